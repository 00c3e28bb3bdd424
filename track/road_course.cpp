// road_course.cpp - the course of a lap derived from the track grid, and the
// track check that tells an editor what a driver would hit.
//
// The course numbers every road cell by its distance (in 4-neighbour steps
// along the road) from the start line, measured forwards with the line itself
// taken out of the road. Neighbouring cells differ by at most one, so every
// way along the road from the line round to the line passes every number in
// between: the cells of one number form a gate across the road, and the
// lap counter can ask for the gates in order without knowing the track's
// shape. Pure rules over the grid: any cell values, garbage included.
#include <cmath>
#include <string>
#include <vector>

#include "track/track.h"

// Asphalt tiles 1..21 are road; rough ground, barriers and reset cells are not.
bool IsCourseRoad(int x, int y) {
  if (x < 1 || y < 1 || x > 49 || y > 49) return false;
  int tile = TrackMap(x, y, FieldTile);
  int surface = TrackMap(x, y, FieldSurface);
  if (tile < 1 || tile > 21) return false;
  return surface != 1 && surface != 2 && surface != 11; // rough, barrier, reset
}

namespace {

// A closed road shorter than this has no room for two gates and a line.
constexpr int ShortestLap = 6;

}  // namespace

void BuildLapCourse(LapCourse& course, int startX, int startY, float heading) {
  course.hasLapLine = false;
  course.length = 0;
  course.gates[0] = course.gates[1] = 0;
  for (auto& column : course.progress)
    for (int16_t& p : column) p = -1;
  if (!IsCourseRoad(startX, startY)) return;

  // The driving direction as one grid step along its larger axis.
  float fx = -std::cos(heading), fy = -std::sin(heading);
  int dx = 0, dy = 0;
  if (std::fabs(fx) >= std::fabs(fy)) dx = fx >= 0 ? 1 : -1;
  else dy = fy >= 0 ? 1 : -1;

  // The start line: the run of road across the road through the start cell.
  std::vector<int> line; // cell indices x * 51 + y
  bool onLine[51][51] = {};
  for (int side = -1; side <= 1; side += 2)
    for (int k = side < 0 ? 0 : 1;; k++) {
      int x = startX + side * k * dy, y = startY + side * k * dx;
      if (!IsCourseRoad(x, y)) break;
      onLine[x][y] = true;
      line.push_back(x * 51 + y);
    }

  // Distances forwards from the line, the line taken out of the road.
  std::vector<int> distance(51 * 51, -1), queue;
  for (int c : line) {
    int x = c / 51 + dx, y = c % 51 + dy;
    if (IsCourseRoad(x, y) && !onLine[x][y] && distance[x * 51 + y] < 0) {
      distance[x * 51 + y] = 1;
      queue.push_back(x * 51 + y);
    }
  }
  const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (size_t i = 0; i < queue.size(); i++) {
    int x = queue[i] / 51, y = queue[i] % 51;
    for (const auto& s : steps) {
      int nx = x + s[0], ny = y + s[1];
      if (!IsCourseRoad(nx, ny) || onLine[nx][ny] || distance[nx * 51 + ny] >= 0) continue;
      distance[nx * 51 + ny] = distance[queue[i]] + 1;
      queue.push_back(nx * 51 + ny);
    }
  }

  // The lap closes where the road comes back to the line from behind.
  int length = -1;
  for (int c : line) {
    int x = c / 51 - dx, y = c % 51 - dy;
    if (x < 0 || y < 0 || x > 50 || y > 50) continue;
    int d = distance[x * 51 + y];
    if (!onLine[x][y] && d > 0 && (length < 0 || d + 1 < length)) length = d + 1;
  }
  if (length < ShortestLap) return;

  course.hasLapLine = true;
  course.length = length;
  course.gates[0] = static_cast<int>(std::lround(length / 3.0));
  course.gates[1] = static_cast<int>(std::lround(2.0 * length / 3.0));
  // Cells further than the lap's end (the far lane of a wide road just
  // before the line, spurs) count as the lap's last cells.
  for (int x = 0; x < 51; x++)
    for (int y = 0; y < 51; y++) {
      int d = distance[x * 51 + y];
      if (d > 0) course.progress[x][y] = static_cast<int16_t>(d < length ? d : length - 1);
    }
  for (int c : line) course.progress[c / 51][c % 51] = 0;
}


// Objects are the loaded ones (1..20 index the object tables); other values
// draw nothing and stop nobody.
static bool HasObject(int x, int y) {
  int object = TrackMap(x, y, FieldObject);
  return object >= 1 && object <= 20;
}

std::string CheckTrack() {
  std::string problem;
  if (!IsCourseRoad(StartCellX, StartCellY)) {
    problem = "NO ROAD AT THE START";
  } else {
    static LapCourse course; // 5 KB, built once per check
    BuildLapCourse(course, StartCellX, StartCellY, StartHeading);
    if (!course.hasLapLine) problem = "NO CLOSED ROAD AT START";
  }
  int objects = 0, firstX = 0, firstY = 0;
  for (int y = 1; y <= 49; y++)
    for (int x = 1; x <= 49; x++)
      if (IsCourseRoad(x, y) && HasObject(x, y) && objects++ == 0) {
        firstX = x;
        firstY = y;
      }
  if (objects > 0) {
    if (!problem.empty()) problem += ". ";
    std::string at = "X " + std::to_string(firstX) + " Y " + std::to_string(firstY);
    if (objects == 1) problem += "AN OBJECT ON THE ROAD AT " + at;
    else problem += std::to_string(objects) + " OBJECTS ON THE ROAD. FIRST " + at;
  }
  return problem;
}
