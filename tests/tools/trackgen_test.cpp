// The standard track as the build generates it: the start cell on the road,
// the road a closed loop round an infield, every cell's tile edges fitting its
// neighbours', run-off, barriers and the reset ring where they belong, the
// scenery off the road, a lap driven with the real car model, and the rule
// that a rebuild never overwrites a track the player saved.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <queue>
#include <string>
#include <vector>

#include "game/car/car_model.h"
#include "game/game.h"
#include "platform/platform.h"
#include "tests/tools/game_files.h"
#include "tools/texgen/kit.h"
#include "track/track.h"

// The car model plays effects; the lap needs no sound.
void PlayEffect(int) {}

namespace {

bool Drivable(int x, int y) {
  if (x < 1 || y < 1 || x > 49 || y > 49) return false;
  int s = TrackMap(x, y, FieldSurface);
  return s == SurfaceRoad || s == SurfaceBoost || s == SurfaceIce || s == SurfaceSlick;
}

class StandardTrack : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap();
    ASSERT_EQ(ReadFileBytes(GENERATED_TRACK).size(), size_t(MapFileBytes));
    LoadTrackMap(GENERATED_TRACK);
  }
  static int Tile(int x, int y) { return TrackMap(x, y, FieldTile); }
  static int Surface(int x, int y) { return TrackMap(x, y, FieldSurface); }
  // Cells reachable from (x, y) through cells that pass `ok`, 4-neighbour steps.
  template <typename Ok>
  static std::vector<std::vector<bool>> Reach(int x0, int y0, Ok ok) {
    std::vector<std::vector<bool>> seen(MapSize, std::vector<bool>(MapSize, false));
    std::queue<std::pair<int, int>> q;
    if (ok(x0, y0)) q.push({x0, y0}), seen[x0][y0] = true;
    while (!q.empty()) {
      auto [x, y] = q.front();
      q.pop();
      const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& s : step) {
        int nx = x + s[0], ny = y + s[1];
        if (nx < 0 || ny < 0 || nx >= MapSize || ny >= MapSize || seen[nx][ny] || !ok(nx, ny)) continue;
        seen[nx][ny] = true;
        q.push({nx, ny});
      }
    }
    return seen;
  }
};

TEST_F(StandardTrack, TheCarStartsOnTheRoadFacingAlongIt) {
  EXPECT_EQ(Surface(16, 11), SurfaceRoad);
  EXPECT_GE(Tile(16, 11), 1);
  EXPECT_LE(Tile(16, 11), 21); // an asphalt piece
  // Heading 110 radians points towards +x: the road runs on that way, and it
  // is three cells wide there.
  for (int x = 16; x <= 30; x++)
    for (int y = 10; y <= 12; y++) EXPECT_TRUE(Drivable(x, y)) << x << "," << y;
  EXPECT_LT(std::cos(110.0), -0.99);
}

TEST_F(StandardTrack, TheRoadIsAClosedLoopWithAStartLine) {
  // The start/finish line crosses the road ahead of the start.
  int line = 0;
  for (int y = 0; y < MapSize; y++) line += Tile(18, y) == TileStartLine || Tile(18, y) == TileStartLineKerb;
  EXPECT_EQ(line, 3);
  // All the road is one piece...
  auto road = Reach(16, 11, [](int x, int y) { return Drivable(x, y); });
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++)
      if (Drivable(x, y)) {
        EXPECT_TRUE(road[x][y]) << "road cell " << x << "," << y << " is cut off";
      }
  // ...and with the line's column blocked, the cell past the line still leads
  // round to the cell before it: the road is a loop.
  auto round = Reach(19, 11, [](int x, int y) { return !(x == 18 && y >= 10 && y <= 12) && Drivable(x, y); });
  EXPECT_TRUE(round[17][11]);
  // The loop encloses an infield that the outside cannot reach without
  // crossing the road.
  auto outside = Reach(1, 1, [](int x, int y) { return !Drivable(x, y); });
  EXPECT_FALSE(outside[20][25]);
  EXPECT_FALSE(Drivable(20, 25));
}

TEST_F(StandardTrack, EveryTileFitsItsNeighbours) {
  for (int x = 1; x < 50; x++)
    for (int y = 1; y < 50; y++) {
      int t = Tile(x, y), r = TrackMap(x, y, FieldTileRotation);
      ASSERT_TRUE(t >= 1 && t <= TileLast) << x << "," << y;
      const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
      for (int side = 0; side < 4; side++) {
        int nx = x + dx[side], ny = y + dy[side];
        if (nx < 1 || ny < 1 || nx > 49 || ny > 49) continue;
        std::string mine = KitEdge(t, r, side);
        std::string theirs = KitEdge(Tile(nx, ny), TrackMap(nx, ny, FieldTileRotation), (side + 2) % 4);
        EXPECT_TRUE(KitEdgesFit(mine, theirs))
            << "cell " << x << "," << y << " (" << TileTable[t].name << ") side " << side << ": " << mine << " against "
            << theirs;
        // Where a road cell's picture shows road up to an edge, the cell
        // beyond is road too; where it shows its kerb along the edge, not.
        if (Drivable(x, y) && mine.find('R') != std::string::npos) {
          EXPECT_TRUE(Drivable(nx, ny)) << x << "," << y << " side " << side;
        }
        if (Drivable(x, y) && (mine == "K" || mine == "L")) {
          EXPECT_FALSE(Drivable(nx, ny)) << x << "," << y << " side " << side;
        }
      }
    }
}

// Round the road lies run-off; tyre walls stand across the ends of the
// straights, and whatever lies past the run-off (the grass and the grid's
// outer ring) sends the car back to the start, so no car is ever stranded
// outside the circuit nor pinned along a wall it slides into.
TEST_F(StandardTrack, RunOffBarriersAndTheResetSurfaceSurroundTheRoad) {
  int kinds[12] = {};
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      int s = Surface(x, y);
      ASSERT_TRUE(s >= 0 && s <= 11) << x << "," << y;
      kinds[s]++;
      bool ring = x == 0 || y == 0 || x == 50 || y == 50;
      if (ring) {
        EXPECT_EQ(s, SurfaceReset) << x << "," << y;
      }
      if (!Drivable(x, y) || ring) continue;
      // Beside the road lies rough run-off, never a barrier straight away.
      const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
      for (int k = 0; k < 4; k++) {
        int n = Surface(x + dx[k], y + dy[k]);
        EXPECT_TRUE(Drivable(x + dx[k], y + dy[k]) || n == SurfaceRough) << x << "," << y;
      }
    }
  EXPECT_GT(kinds[SurfaceBoost], 0);
  EXPECT_GT(kinds[SurfaceIce] + kinds[SurfaceSlick], 0);
  // Every cell that no car reaches without crossing a wall or the reset
  // surface is reset surface: nothing strands a car outside the circuit.
  auto inside = Reach(16, 11, [&](int x, int y) { return Surface(x, y) != SurfaceBarrier && Surface(x, y) != SurfaceReset; });
  int walls = 0;
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      if (!inside[x][y] && Surface(x, y) != SurfaceBarrier && !Drivable(x, y)) {
        EXPECT_EQ(Surface(x, y), SurfaceReset) << "stranded at " << x << "," << y;
      }
      if (Surface(x, y) != SurfaceBarrier) continue;
      // A wall stands only across a straight's end: looking from it over the
      // run-off, a long row of road lies straight ahead.
      walls++;
      int longest = 0;
      const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
      for (int k = 0; k < 4; k++) {
        int run = 0;
        for (int i = 1; i <= 3 + 8 && Surface(x + dx[k] * i, y + dy[k] * i) != SurfaceReset; i++) {
          run = Drivable(x + dx[k] * i, y + dy[k] * i) ? run + 1 : 0;
          longest = std::max(longest, run);
        }
      }
      EXPECT_GE(longest, 6) << "a wall along the road at " << x << "," << y;
    }
  EXPECT_GT(walls, 0);
}

TEST_F(StandardTrack, SceneryStandsOffTheRoad) {
  int counts[5] = {};
  for (int x = 1; x < 50; x++)
    for (int y = 1; y < 50; y++) {
      int o = TrackMap(x, y, FieldObject);
      ASSERT_TRUE(o >= 0 && o <= 4) << x << "," << y;
      counts[o]++;
      if (o) {
        EXPECT_FALSE(Drivable(x, y)) << "object on the road at " << x << "," << y;
      }
    }
  for (int o = 1; o <= 4; o++) EXPECT_GT(counts[o], 0) << "object " << o;
}

// The middle of the road, cell by cell, from just past the start line round to
// just before it: the cheapest path when cells next to the road's edge cost more.
std::vector<std::pair<int, int>> RacingLine() {
  const int inf = 1 << 28;
  std::vector<int> cost(MapSize * MapSize, inf), from(MapSize * MapSize, -1);
  auto id = [](int x, int y) { return x * MapSize + y; };
  auto edgy = [](int x, int y) {
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (!Drivable(x + dx, y + dy)) return true;
    return false;
  };
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  cost[id(19, 11)] = 0;
  q.push({0, id(19, 11)});
  while (!q.empty()) {
    auto [c, k] = q.top();
    q.pop();
    if (c > cost[k]) continue;
    int x = k / MapSize, y = k % MapSize;
    const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto& s : step) {
      int nx = x + s[0], ny = y + s[1];
      if (!Drivable(nx, ny) || (nx == 18 && ny >= 10 && ny <= 12)) continue;
      int nc = c + 1 + (edgy(nx, ny) ? 6 : 0);
      if (nc < cost[id(nx, ny)]) {
        cost[id(nx, ny)] = nc;
        from[id(nx, ny)] = k;
        q.push({nc, id(nx, ny)});
      }
    }
  }
  std::vector<std::pair<int, int>> path;
  for (int k = id(17, 11); k != -1; k = from[k]) path.insert(path.begin(), {k / MapSize, k % MapSize});
  return path;
}

// A lap with the real car model: a scripted driver steers for a point a few
// cells ahead on the middle of the road, lifts off when the road bends away,
// and must come round to the start line again without being reset.
TEST_F(StandardTrack, TheCarModelDrivesALap) {
  std::vector<std::pair<int, int>> line = RacingLine();
  ASSERT_GT(line.size(), 100u);
  ASSERT_EQ(line.front(), std::make_pair(19, 11));
  CarState car = StartingCar();
  size_t progress = 0;
  int offRoad = 0, frames = 0;
  bool lapped = false;
  for (; frames < 40000 && !lapped; frames++) {
    float gx = car.cellX + car.offsetX / CellSize, gy = car.cellY + car.offsetY / CellSize;
    // Progress: the nearest point of the line among the next few.
    for (size_t k = progress; k < std::min(line.size(), progress + 6); k++) {
      float dk = std::hypot(line[k].first - gx, line[k].second - gy);
      float dp = std::hypot(line[progress].first - gx, line[progress].second - gy);
      if (dk < dp) progress = k;
    }
    size_t aim = std::min(line.size() - 1, progress + 3);
    float tx = line[aim].first - gx, ty = line[aim].second - gy;
    float fx = -std::cos(car.heading), fy = -std::sin(car.heading); // the way the car points
    float angle = std::atan2(fx * ty - fy * tx, fx * tx + fy * ty);
    int steer = angle > 0.04f ? 1 : (angle < -0.04f ? -1 : 0);
    int throttle = (std::fabs(angle) > 0.45f && car.speed > 0.22f) ? 0 : 1;
    int cellX = car.cellX;
    UpdateCar(car, DriveInput{throttle, steer, false}, TrackMapBlock);
    if (!Drivable(car.cellX, car.cellY)) offRoad++;
    ASSERT_FALSE(progress > 20 && car.cellX == 16 && car.cellY == 11 && car.speed == 0.0f)
        << "the car was sent back to the start after " << frames << " frames";
    // The lap ends when the car crosses the line again after going round.
    if (progress + 4 >= line.size() && cellX < 18 && car.cellX >= 18) lapped = true;
  }
  EXPECT_TRUE(lapped) << "stuck near cell " << car.cellX << "," << car.cellY << " after " << frames << " frames, "
                      << progress << " of " << line.size() << " cells along the line";
  EXPECT_LT(offRoad, frames / 20) << "frames off the road";
}

// ---- the rule of the rebuild ----------------------------------------------------

class TrackRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("trackgen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  int Run() {
    std::string cmd = std::string(TRACKGEN) + " " + (dir / "test.Map").string() + " " + (dir / "ref").string() + " > /dev/null";
    return std::system(cmd.c_str());
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((dir / name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::vector<uint8_t> Get(const std::string& name) { return ReadFileBytes((dir / name).string()); }
  std::filesystem::path dir;
};

TEST_F(TrackRebuild, WritesAMissingTrackAndKeepsOneThePlayerSaved) {
  std::vector<uint8_t> generated = ReadFileBytes(GENERATED_TRACK);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Get("test.Map"), generated);
  EXPECT_EQ(Get("ref"), generated);
  // The player saves a track of their own under the same name.
  std::vector<uint8_t> saved(MapFileBytes, 7);
  Put("test.Map", saved);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Get("test.Map"), saved);
  // An empty file (what loading a missing track leaves behind) holds no track.
  Put("test.Map", {});
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Get("test.Map"), generated);
  Put("test.Map", saved);
  // A track left as an older build wrote it is replaced by the new one.
  std::vector<uint8_t> older(MapFileBytes, 3);
  Put("test.Map", older);
  Put("ref", older);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Get("test.Map"), generated);
}

}  // namespace
