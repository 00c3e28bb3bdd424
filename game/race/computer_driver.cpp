// computer_driver.cpp - the racing line and the driver that follows it.
//
// The car turns about a fixed radius whatever its speed, but its velocity
// lags behind its heading more the faster it goes, so a corner is taken by
// coming into it slowly enough: the driver looks along the line ahead, and
// for each point there asks for no more speed than it could still brake
// down to the speed that point's turn allows.
#include "game/race/computer_driver.h"

#include <cmath>
#include <cstring>

#include "platform/numbers.h"

const DriverLevelRule DriverLevels[DriverLevelCount] = {
    {"easy", 0.80f, 1.3f},   // Easy: well below the top speed, early into the brakes
    {"medium", 0.90f, 1.1f}, // Medium
    {"hard", 1.0f, 1.0f},    // Hard: flat out where the line allows
};

int FindDriverLevel(const char* name) {
  for (int i = 0; i < DriverLevelCount; i++)
    if (std::strcmp(DriverLevels[i].name, name) == 0) return i;
  return -1;
}

namespace {

constexpr float TopSpeed = 0.4f;        // the car model's top speed, world units a step
constexpr float SlowestCorner = 0.16f;  // the speed for the sharpest turn
constexpr float TurnSlowing = 0.08f;    // speed given up per radian of turn ahead
constexpr float BrakingPerCell = 0.05f; // speed it can shed in a cell of braking
constexpr int LookAhead = 10;           // line points it looks at for corners
constexpr int StuckSteps = 80;          // a second of no headway: back away
constexpr int BackingSteps = 50;

float WrapAngle(float a) {
  while (a > PiF) a -= 2.0f * PiF;
  while (a < -PiF) a += 2.0f * PiF;
  return a;
}

int Wrap(int i, int n) { return ((i % n) + n) % n; }

bool OnRoad(float gx, float gy) {
  return IsCourseRoad(static_cast<int>(std::floor(gx + 0.5f)), static_cast<int>(std::floor(gy + 0.5f)));
}

// The line point nearest (gx, gy): near the last one when the car is still
// close to it, anywhere on the line otherwise (a reset, the first step).
int NearestPoint(const RacingLine& line, float gx, float gy, int last) {
  auto distance = [&](int i) {
    float dx = line.x[i] - gx, dy = line.y[i] - gy;
    return dx * dx + dy * dy;
  };
  int best = -1;
  float bestDistance = 0;
  if (last >= 0) {
    for (int k = -3; k <= 8; k++) {
      int i = Wrap(last + k, line.count);
      float d = distance(i);
      if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    if (bestDistance < 2.5f * 2.5f) return best;
  }
  best = 0;
  bestDistance = distance(0);
  for (int i = 1; i < line.count; i++) {
    float d = distance(i);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

}  // namespace

void BuildRacingLine(RacingLine& line, const LapCourse& course) {
  line.count = 0;
  if (!course.hasLapLine || course.length > MaxLinePoints) return;
  const int n = course.length;
  static float sumX[MaxLinePoints], sumY[MaxLinePoints];
  static int cells[MaxLinePoints];
  for (int i = 0; i < n; i++) sumX[i] = sumY[i] = 0, cells[i] = 0;
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      int p = course.progress[x][y];
      if (p < 0 || p >= n) continue;
      sumX[p] += static_cast<float>(x);
      sumY[p] += static_cast<float>(y);
      cells[p]++;
    }
  static float midX[MaxLinePoints], midY[MaxLinePoints];
  for (int i = 0; i < n; i++) {
    if (cells[i] == 0) return; // progress always passes every number; never here
    midX[i] = line.x[i] = sumX[i] / static_cast<float>(cells[i]);
    midY[i] = line.y[i] = sumY[i] / static_cast<float>(cells[i]);
  }
  line.count = n;
  // Smoothing pulls the line to the inside of each corner; a point pulled
  // off the road goes back half way to the gate's middle until it is on it.
  static float nextX[MaxLinePoints], nextY[MaxLinePoints];
  for (int pass = 0; pass < 6; pass++) {
    for (int i = 0; i < n; i++) {
      float sx = 0, sy = 0;
      for (int k = -2; k <= 2; k++) sx += line.x[Wrap(i + k, n)], sy += line.y[Wrap(i + k, n)];
      nextX[i] = sx / 5.0f;
      nextY[i] = sy / 5.0f;
      for (int tries = 0; tries < 4 && !OnRoad(nextX[i], nextY[i]); tries++) {
        nextX[i] = (nextX[i] + midX[i]) / 2.0f;
        nextY[i] = (nextY[i] + midY[i]) / 2.0f;
      }
    }
    for (int i = 0; i < n; i++) line.x[i] = nextX[i], line.y[i] = nextY[i];
  }
}

float LineHeading(const RacingLine& line, int i) {
  int a = Wrap(i - 1, line.count), b = Wrap(i + 1, line.count);
  return std::atan2(-(line.y[b] - line.y[a]), -(line.x[b] - line.x[a]));
}

ComputerDriver MakeComputerDriver(int level, float lane) {
  ComputerDriver d = {};
  d.level = level < 0 ? 0 : (level >= DriverLevelCount ? DriverLevelCount - 1 : level);
  d.lane = lane;
  d.lineIndex = -1;
  return d;
}

DriveInput ComputerDriverInput(ComputerDriver& d, const RacingLine& line, const CarState& car) {
  DriveInput input = {};
  if (line.count < 3) return input;
  const DriverLevelRule& rule = DriverLevels[d.level];
  float gx = static_cast<float>(car.cellX) + car.offsetX / CellSize;
  float gy = static_cast<float>(car.cellY) + car.offsetY / CellSize;
  d.lineIndex = NearestPoint(line, gx, gy, d.lineIndex);

  // Aim a little way along the line, further the faster the car goes,
  // and to the side of it the driver keeps to.
  float speed = std::fabs(car.speed);
  int aim = Wrap(d.lineIndex + 2 + static_cast<int>(speed * 6.0f), line.count);
  float aimHeading = LineHeading(line, aim);
  float tx = line.x[aim] - std::sin(aimHeading) * d.lane;
  float ty = line.y[aim] + std::cos(aimHeading) * d.lane;
  if (!OnRoad(tx, ty)) tx = line.x[aim], ty = line.y[aim];
  float wanted = std::atan2(-(ty - gy), -(tx - gx));
  float off = WrapAngle(wanted - car.heading);

  if (d.reverseSteps > 0) {
    // Backing away from what holds it, turned so that it points along the
    // line when it drives on.
    d.reverseSteps--;
    input.throttle = -1;
    input.steer = d.reverseSteer;
    return input;
  }

  // The fastest it may go now: for each point ahead, the speed of the turn
  // there plus what it can brake away before it gets there.
  float limit = TopSpeed * rule.pace;
  float here = LineHeading(line, d.lineIndex);
  for (int k = 1; k <= LookAhead; k++) {
    float turn = std::fabs(WrapAngle(LineHeading(line, d.lineIndex + k + 1) - here));
    float corner = TopSpeed * rule.pace - TurnSlowing * rule.cornerCare * turn;
    if (corner < SlowestCorner * rule.pace) corner = SlowestCorner * rule.pace;
    float allowed = corner + BrakingPerCell * static_cast<float>(k - 1) / rule.cornerCare;
    if (allowed < limit) limit = allowed;
  }
  // Pointing well away from the line: turn in slowly first.
  if (std::fabs(off) > 1.2f && limit > 0.15f) limit = 0.15f;

  if (car.speed > limit + 0.03f) input.throttle = -1;
  else if (car.speed > limit) input.throttle = 0;
  else input.throttle = 1;
  const float dead = 0.04f;
  input.steer = off > dead ? 1 : (off < -dead ? -1 : 0);

  // Asking for speed and not getting it (a wall, a car in the way).
  if (input.throttle > 0 && speed < 0.03f) d.slowSteps++;
  else d.slowSteps = 0;
  if (d.slowSteps > StuckSteps) {
    d.slowSteps = 0;
    d.reverseSteps = BackingSteps;
    // Steering turns the heading the same way backwards as forwards.
    d.reverseSteer = off > 0 ? 1 : -1;
  }
  return input;
}
