// Laps derived from the track: the course on the standard track, a small
// hand-built oval and tracks without a closed road, and the lap counter's
// rules (a valid lap, a cut across the infield, driving backwards over the
// line, the split against the best lap).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/numbers.h"
#include "game/race/laps.h"
#include "track/track.h"

namespace {

// StartHeading (track.h), the car's start heading, points east (+x).

struct Cell {
  int x, y;
};

// Fills the grid with rough sand.
void ClearGrid() {
  InitTrackMap();
  for (int x = 0; x < 51; x++)
    for (int y = 0; y < 51; y++) {
      TrackMap(x, y, FieldTile) = 22;
      TrackMap(x, y, FieldSurface) = 1;
    }
}

void LayRoad(int x, int y) {
  TrackMap(x, y, FieldTile) = 1;
  TrackMap(x, y, FieldSurface) = 0;
}

// A one-cell-wide ring of road x 10..20, y 11..16 through the start cell (16, 11).
void LayOval(bool closed = true) {
  ClearGrid();
  for (int x = 10; x <= 20; x++) LayRoad(x, 11), LayRoad(x, 16);
  for (int y = 11; y <= 16; y++) {
    LayRoad(20, y);
    if (closed) LayRoad(10, y);
  }
}

// The cells passed going straight from a to b (a excluded), one step at a time.
void AppendLeg(std::vector<Cell>& path, Cell a, Cell b) {
  while (a.x != b.x || a.y != b.y) {
    a.x += (b.x > a.x) - (b.x < a.x);
    a.y += (b.y > a.y) - (b.y < a.y);
    path.push_back(a);
  }
}

std::vector<Cell> Route(const std::vector<Cell>& corners) {
  std::vector<Cell> path;
  for (size_t i = 0; i + 1 < corners.size(); i++) AppendLeg(path, corners[i], corners[i + 1]);
  return path;
}

// Drives the counter along the path, one cell per step from `step` on;
// returns the laps completed.
int Drive(LapCounter& counter, const LapCourse& course, const std::vector<Cell>& path, int& step) {
  int before = counter.lapsDone;
  for (const Cell& c : path) UpdateLapCounter(counter, course, c.x, c.y, ++step);
  return counter.lapsDone - before;
}

// The middle lane of the standard track, corner by corner, clockwise.
const std::vector<Cell> StandardLap = {{16, 11}, {40, 11}, {40, 22}, {30, 22}, {30, 32},
                                       {40, 32}, {40, 42}, {8, 42},  {8, 11},  {16, 11}};

class StandardTrack : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap();
    LoadTrackMap(GENERATED_TRACK);
    BuildLapCourse(course, 16, 11, StartHeading);
    ResetLapCounter(counter, 0);
  }
  LapCourse course;
  LapCounter counter;
  int step = 0;
};

}  // namespace

TEST(LapCourseTest, HandBuiltOvalIsNumberedInDrivingOrder) {
  LayOval();
  LapCourse course;
  BuildLapCourse(course, 16, 11, StartHeading);
  ASSERT_TRUE(course.hasLapLine);
  EXPECT_EQ(course.length, 30); // the ring's perimeter
  EXPECT_EQ(course.progress[16][11], 0);
  EXPECT_EQ(course.progress[17][11], 1);
  EXPECT_EQ(course.progress[20][11], 4);
  EXPECT_EQ(course.progress[20][16], 9);
  EXPECT_EQ(course.progress[15][11], 29);
  EXPECT_EQ(course.progress[16][12], -1); // the infield
  EXPECT_EQ(course.gates[0], 10);
  EXPECT_EQ(course.gates[1], 20);
  // Facing west the same ring runs the other way round.
  BuildLapCourse(course, 16, 11, StartHeading + PiF);
  EXPECT_EQ(course.progress[15][11], 1);
  EXPECT_EQ(course.progress[17][11], 29);
}

TEST(LapCourseTest, NoClosedRoadThroughTheStartMeansNoLapLine) {
  LapCourse course;
  LayOval(false); // a U: the road never comes back to the line
  BuildLapCourse(course, 16, 11, StartHeading);
  EXPECT_FALSE(course.hasLapLine);
  ResetTrackMap(); // the editor's NEW: a square of asphalt, no loop
  BuildLapCourse(course, 16, 11, StartHeading);
  EXPECT_FALSE(course.hasLapLine);
  LayOval();
  BuildLapCourse(course, 15, 13, StartHeading); // start cell in the infield
  EXPECT_FALSE(course.hasLapLine);
  InitTrackMap(); // all zero: no road at all
  BuildLapCourse(course, 16, 11, StartHeading);
  EXPECT_FALSE(course.hasLapLine);
  LapCounter counter;
  ResetLapCounter(counter, 0);
  EXPECT_EQ(UpdateLapCounter(counter, course, 16, 11, 1), LapNothing);
}

TEST_F(StandardTrack, CourseRunsRoundTheWholeCircuitAcrossItsWidth) {
  ASSERT_TRUE(course.hasLapLine);
  // Three lanes; the middle lane is about 24+11+10+10+10+10+32+31 cells.
  EXPECT_GT(course.length, 130);
  EXPECT_LT(course.length, 160);
  for (int y = 10; y <= 12; y++) EXPECT_EQ(course.progress[16][y], 0) << y; // the line spans the road
  EXPECT_EQ(course.progress[16][9], -1);
  EXPECT_EQ(course.progress[16][13], -1);
  EXPECT_LT(course.progress[30][11], course.progress[40][22]);
  EXPECT_LT(course.progress[40][32], course.progress[8][42]);
}

TEST_F(StandardTrack, DrivingTheMiddleLaneCountsOneLapWithItsTime) {
  std::vector<Cell> lap = Route(StandardLap);
  EXPECT_EQ(Drive(counter, course, lap, step), 1);
  EXPECT_EQ(counter.lastLapSteps, static_cast<int>(lap.size()));
  EXPECT_EQ(counter.bestLapSteps, counter.lastLapSteps);
  EXPECT_FALSE(counter.hasSplit);
  // Wandering onto the sand and back between gates still counts.
  std::vector<Cell> wide = Route({{16, 11}, {40, 11}, {40, 22}, {30, 22}, {30, 32}, {40, 32}, {40, 42},
                                  {24, 42}, {24, 45}, {20, 45}, {20, 42}, {8, 42}, {8, 11}, {16, 11}});
  EXPECT_EQ(Drive(counter, course, wide, step), 1);
}

TEST_F(StandardTrack, CutAcrossTheInfieldDoesNotCount) {
  // From the first right-hander straight across the infield to the far side.
  std::vector<Cell> cut = Route({{16, 11}, {40, 11}, {40, 22}, {30, 22}, {8, 22}, {8, 11}, {16, 11}});
  EXPECT_EQ(Drive(counter, course, cut, step), 0);
  // The next full lap counts, timed from the start of the cut one.
  std::vector<Cell> lap = Route(StandardLap);
  EXPECT_EQ(Drive(counter, course, lap, step), 1);
  EXPECT_EQ(counter.lastLapSteps, step);
}

TEST_F(StandardTrack, DrivingBackwardsOverTheLineCountsNothing) {
  // Back and forth over the line.
  std::vector<Cell> rock = Route({{16, 11}, {12, 11}, {20, 11}, {12, 11}, {20, 11}});
  EXPECT_EQ(Drive(counter, course, rock, step), 0);
  // A whole lap the wrong way round.
  std::vector<Cell> reverse(StandardLap.rbegin(), StandardLap.rend());
  std::vector<Cell> wrongWay = Route({{20, 11}, {16, 11}});
  std::vector<Cell> back = Route(reverse);
  wrongWay.insert(wrongWay.end(), back.begin(), back.end());
  EXPECT_EQ(Drive(counter, course, wrongWay, step), 0);
  EXPECT_EQ(Drive(counter, course, back, step), 0);
  // Past both gates, back through the second one, then round the outside
  // over the sand to the last straight and over the line: the second gate
  // was taken back, so no lap.
  std::vector<Cell> trick = Route({{16, 11}, {40, 11}, {40, 22}, {30, 22}, {30, 32}, {40, 32}, {40, 42}, {14, 42},
                                   {40, 42}, {40, 46}, {5, 46}, {5, 30}, {8, 30}, {8, 11}, {16, 11}});
  ResetLapCounter(counter, 0);
  EXPECT_EQ(Drive(counter, course, trick, step), 0);
}

TEST(LapCounterTest, SplitAgainstTheBestAndTheBestKept) {
  LayOval();
  LapCourse course;
  BuildLapCourse(course, 16, 11, StartHeading);
  LapCounter counter;
  ResetLapCounter(counter, 0);
  std::vector<Cell> ring = Route({{16, 11}, {20, 11}, {20, 16}, {10, 16}, {10, 11}, {16, 11}});
  ASSERT_EQ(ring.size(), 30u);
  int step = 0;
  // Laps driven at different speeds: each cell held for some steps. A lap
  // ends on the step the car enters the line cell.
  struct Lap { int stepsPerCell; int time; LapEvent event; int best; int split; bool hasSplit; };
  const Lap laps[] = {
      {3, 29 * 3 + 1, LapBestCompleted, 88, 0, false},
      {2, 2 + 29 * 2 + 1, LapBestCompleted, 61, 61 - 88, true},
      {4, 1 + 29 * 4 + 1, LapCompleted, 61, 118 - 61, true},
      {2, 3 + 29 * 2 + 1, LapCompleted, 61, 62 - 61, true},
      {2, 1 + 29 * 2 + 1, LapBestCompleted, 60, 60 - 61, true},
      // As fast as the best: no new best.
      {2, 1 + 29 * 2 + 1, LapCompleted, 60, 0, true},
  };
  for (const Lap& l : laps) {
    LapEvent last = LapNothing;
    for (const Cell& c : ring)
      for (int k = 0; k < l.stepsPerCell; k++) {
        LapEvent e = UpdateLapCounter(counter, course, c.x, c.y, ++step);
        if (e >= LapCompleted) last = e;
      }
    EXPECT_EQ(last, l.event);
    EXPECT_EQ(counter.lastLapSteps, l.time);
    EXPECT_EQ(counter.bestLapSteps, l.best);
    EXPECT_EQ(counter.hasSplit, l.hasSplit);
    if (l.hasSplit) {
      EXPECT_EQ(counter.lastSplitSteps, l.split);
    }
  }
  EXPECT_EQ(counter.lapsDone, 6);
  // A stored record is the best to beat from the first lap on.
  ResetLapCounter(counter, 50);
  EXPECT_EQ(counter.bestLapSteps, 50);
}

TEST(LapCounterTest, RestartPutsTheLapBackOnTheLine) {
  LayOval();
  LapCourse course;
  BuildLapCourse(course, 16, 11, StartHeading);
  LapCounter counter;
  ResetLapCounter(counter, 0);
  int step = 0;
  std::vector<Cell> most = Route({{16, 11}, {20, 11}, {20, 16}, {10, 16}, {10, 12}});
  Drive(counter, course, most, step);
  EXPECT_EQ(counter.gatesPassed, 2);
  RestartLap(counter, step); // R or a reset surface: back on the start cell
  EXPECT_EQ(counter.gatesPassed, 0);
  EXPECT_EQ(CurrentLapSteps(counter, step + 5), 5);
  std::vector<Cell> rest = Route({{16, 11}, {15, 11}, {16, 11}});
  EXPECT_EQ(Drive(counter, course, rest, step), 0);
}
