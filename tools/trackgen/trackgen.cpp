// trackgen - builds the standard track "maps/test.Map": a circuit three cells
// wide that starts at cell (16, 11) heading east along the top straight and
// runs clockwise (as the overhead camera shows it) through eight corners, with
// kerbs, a start/finish line, a boost strip, ice and oil patches, sand run-off,
// tyre walls across the ends of the straights (at the outsides of the
// corners, met head-on), grass beyond the run-off, scenery objects, and
// everything past the run-off (the grass and the grid's outer ring) set to
// reset the car: a car that leaves the circuit is held by a wall it meets
// head-on or goes back to the start, never stranded where no road can be
// reached nor pinned along a wall it slides into.
//
// The file is written only when it is missing or still holds the bytes that a
// previous run wrote (kept in a reference copy), so a track that the player
// saved under the same name survives every rebuild.
//
// With --course it builds a career track instead from a course file: the
// middle lane's corners and the patches of surface laid on it (see
// game/career/tracks/README), with the same kerbs, run-off, walls and reset
// ground, the start line and boxes, and tyre stacks and trees; that file is
// always written.
//
// Usage: trackgen MAP_FILE REFERENCE_FILE
//        trackgen --course COURSE_FILE MAP_FILE
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "tools/texgen/kit.h"
#include "track/track.h"

namespace {

// Surface types as the driving model reads them.
enum Surface { Road = 0, Rough = 1, Barrier = 2, Slick = 3, Ice = 4, Boost = 5, Reset = 11 };

struct Cell {
  int tile, rotation, surface, object, objectRotation;
};
// The grid being built, indexed [x][y].
Cell Grid[MapSize][MapSize];
bool IsRoad[MapSize][MapSize];
int RoadDistance[MapSize][MapSize]; // cells to the nearest road cell (8-neighbour steps)

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < MapSize && y < MapSize; }
bool RoadAt(int x, int y) { return Inside(x, y) && IsRoad[x][y]; }

// The middle lane of the circuit, corner by corner, clockwise from the start.
struct Point {
  int x, y;
};
std::vector<Point> Corners = {{8, 11},  {40, 11}, {40, 22}, {30, 22}, {30, 32},
                              {40, 32}, {40, 42}, {8, 42},  {8, 11}};

// A patch of a course file: a rectangle of cells (corners included) and what
// is laid there.
enum PatchKind { PatchIce, PatchSlick, PatchBoost, PatchRough };
struct Patch {
  PatchKind kind;
  int x1, y1, x2, y2;
  int rotation; // boost chevrons: east 0, north 1, west 2, south 3
};
std::vector<Patch> Patches;
bool CareerCourse; // built from a course file

void LayRoad() {
  for (size_t i = 0; i + 1 < Corners.size(); i++) {
    Point a = Corners[i], b = Corners[i + 1];
    int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
    for (Point p = a;; p.x += sx, p.y += sy) {
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) IsRoad[p.x + dx][p.y + dy] = true;
      if (p.x == b.x && p.y == b.y) break;
    }
  }
}

// One step counter-clockwise (as seen from above) of a grid offset.
Point TurnLeft(Point d) { return {d.y, -d.x}; }

// Chooses every road cell's tile from which of its neighbours are road.
void TileRoad() {
  const Point sides[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; // north, east, south, west
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      if (!IsRoad[x][y]) continue;
      bool off[4];
      int count = 0;
      for (int s = 0; s < 4; s++) count += off[s] = !RoadAt(x + sides[s].x, y + sides[s].y);
      Cell& c = Grid[x][y];
      c.surface = Road;
      if (count == 0) {
        c.tile = TilePlain;
        // The nub of an inner corner points at the one diagonal off the road;
        // the kit's nub sits at the south-east and turns counter-clockwise.
        const Point diagonals[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}; // SE, NE, NW, SW
        for (int r = 0; r < 4; r++)
          if (!RoadAt(x + diagonals[r].x, y + diagonals[r].y)) c.tile = TileKerbInner, c.rotation = r;
      } else if (count == 1) {
        // The kerb faces the side off the road: north 0, west 1, south 2, east 3.
        const int rotation[4] = {0, 3, 2, 1};
        for (int s = 0; s < 4; s++)
          if (off[s]) c.tile = TileKerb, c.rotation = rotation[s];
      } else {
        // Outer corner: north-west 0, south-west 1, south-east 2, north-east 3.
        c.tile = TileKerbCurve;
        if (off[North] && off[West]) c.rotation = 0;
        if (off[South] && off[West]) c.rotation = 1;
        if (off[South] && off[East]) c.rotation = 2;
        if (off[North] && off[East]) c.rotation = 3;
      }
    }
  // Widen every outer corner into the two-cell curve: the corner cell and its
  // neighbours along both straights take the three curve pieces.
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      Cell& c = Grid[x][y];
      if (!IsRoad[x][y] || c.tile != TileKerbCurve) continue;
      Point east{1, 0}, south{0, 1};
      for (int k = 0; k < c.rotation; k++) east = TurnLeft(east), south = TurnLeft(south);
      Cell& north = Grid[x + east.x][y + east.y];
      Cell& west = Grid[x + south.x][y + south.y];
      c.tile = TileWideCurveCorner;
      north = {TileWideCurveNorth, c.rotation, Road, 0, 0};
      west = {TileWideCurveWest, c.rotation, Road, 0, 0};
    }
}

void MeasureDistances() {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) RoadDistance[x][y] = IsRoad[x][y] ? 0 : 1000;
  for (bool changed = true; changed;) {
    changed = false;
    for (int x = 0; x < MapSize; x++)
      for (int y = 0; y < MapSize; y++)
        for (int dx = -1; dx <= 1; dx++)
          for (int dy = -1; dy <= 1; dy++)
            if (Inside(x + dx, y + dy) && RoadDistance[x + dx][y + dy] + 1 < RoadDistance[x][y]) {
              RoadDistance[x][y] = RoadDistance[x + dx][y + dy] + 1;
              changed = true;
            }
  }
}

uint32_t Noise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393U + static_cast<uint32_t>(y) * 668265263U + seed * 2246822519U;
  h = (h ^ (h >> 13)) * 1274126177U;
  return h ^ (h >> 16);
}

// Sand run-off two cells deep, tyre walls in the third ring where a car meets
// them head-on, grass (reset) beyond.
constexpr int BarrierRing = 3;

// The longest unbroken row of road cells met from (x, y) towards (dx, dy), up
// to the first cell past the run-off.
int RoadAhead(int x, int y, int dx, int dy) {
  int longest = 0, run = 0;
  for (x += dx, y += dy; Inside(x, y) && RoadDistance[x][y] < BarrierRing; x += dx, y += dy) {
    run = IsRoad[x][y] ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}

// A wall cell stays only where a car meets it head-on: across the end of a
// straight, in line with its road, where a car that goes straight on at a
// corner arrives square to it. Crossing a straight sideways passes three road
// cells in a row; a straight is longer than that. Along the sides of the straights,
// and beside the road's ends in the run-off, there is no wall: the barrier
// pushes a car back along its own heading, so a car that slides into a wall
// at a shallow angle with Up held would go back and forth against it, pinned,
// until the player steered away. There the run-off ends in the reset surface.
constexpr int HeadOnRoad = 6;

bool WallMetHeadOn(int x, int y) {
  const int sides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& s : sides)
    if (RoadAhead(x, y, s[0], s[1]) >= HeadOnRoad) return true;
  return false;
}

void LayGround() {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      if (IsRoad[x][y]) continue;
      Cell& c = Grid[x][y];
      int d = RoadDistance[x][y];
      c.surface = Rough;
      bool wall = d == BarrierRing && WallMetHeadOn(x, y);
      if (d < BarrierRing) {
        c.tile = Noise(x, y, 1) % 9 == 0 ? TilePebbles : TileSand;
      } else if (d > BarrierRing) {
        // Beyond the wall: a car that got past it is sent back to the start.
        c.tile = Noise(x, y, 2) % 7 == 0 ? TileFlowers : TileGrass;
        c.surface = Reset;
      } else {
        c.surface = Barrier;
        // Which neighbours lie on the run-off side decides the barrier piece.
        auto sand = [&](int dx, int dy) { return Inside(x + dx, y + dy) && RoadDistance[x + dx][y + dy] < BarrierRing; };
        bool n = sand(0, -1), e = sand(1, 0), s = sand(0, 1), w = sand(-1, 0);
        int count = n + e + s + w;
        if ((n && s) || (e && w)) {
          // Run-off on both sides: no room for a wall here.
          c.surface = Rough;
          c.tile = TileSand;
        } else if (count == 1) {
          c.tile = TileBarrier; // sand to the south at rotation 0
          c.rotation = s ? 0 : (e ? 1 : (n ? 2 : 3));
        } else if (count >= 2) {
          c.tile = TileBarrierCorner; // grass only in the north-west quarter at rotation 0
          c.rotation = (s && e) ? 0 : ((n && e) ? 1 : ((n && w) ? 2 : 3));
        } else {
          c.tile = TileBarrierInner; // sand only in the south-east quarter at rotation 0
          c.rotation = sand(1, 1) ? 0 : (sand(1, -1) ? 1 : (sand(-1, -1) ? 2 : 3));
        }
        if (!wall && c.surface == Barrier) {
          // No wall here: the grass's edge piece of the same shape, and reset.
          c.surface = Reset;
          c.tile = c.tile == TileBarrier ? TileGrassEdge : (c.tile == TileBarrierCorner ? TileGrassCorner : TileGrassInner);
        }
      }
    }
}

// Gravel traps in the run-off outside each corner. Gravel is laid on the
// grid's vertices (vertex (x, y) is the north-west corner of cell (x, y)); each
// cell then takes the gravel piece that its four corners call for, so the
// patch's border runs through the middle of the cells and bends round with the
// kit's quarter circles.
bool GravelAt[MapSize + 1][MapSize + 1];

void LayGravelTraps() {
  auto runoff = [](int x, int y) {
    return Inside(x, y) && RoadDistance[x][y] >= 1 && RoadDistance[x][y] < BarrierRing && Grid[x][y].surface == Rough;
  };
  for (int vx = 1; vx < MapSize; vx++)
    for (int vy = 1; vy < MapSize; vy++) {
      if (!(runoff(vx - 1, vy - 1) && runoff(vx, vy - 1) && runoff(vx - 1, vy) && runoff(vx, vy))) continue;
      // Near a corner's outer cell, and on the outside of the bend (the
      // outer cell's sand lies north-west of it at rotation 0).
      const int out[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (int x = 0; x < MapSize; x++)
        for (int y = 0; y < MapSize; y++) {
          if (Grid[x][y].tile != TileWideCurveCorner) continue;
          float dx = vx - (x + 0.5f), dy = vy - (y + 0.5f);
          const int* o = out[Grid[x][y].rotation & 3];
          if (std::fabs(dx) <= 4 && std::fabs(dy) <= 4 && o[0] * dx + o[1] * dy > -3) GravelAt[vx][vy] = true;
        }
    }
  // Two gravel corners diagonally opposite each other have no piece: drop
  // such vertices until none is left.
  for (bool changed = true; changed;) {
    changed = false;
    for (int x = 0; x < MapSize; x++)
      for (int y = 0; y < MapSize; y++) {
        bool nw = GravelAt[x][y], ne = GravelAt[x + 1][y], sw = GravelAt[x][y + 1], se = GravelAt[x + 1][y + 1];
        if ((nw && se && !ne && !sw) || (ne && sw && !nw && !se)) {
          GravelAt[x][y] = GravelAt[x + 1][y] = GravelAt[x][y + 1] = GravelAt[x + 1][y + 1] = false;
          changed = true;
        }
      }
  }
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      bool nw = GravelAt[x][y], ne = GravelAt[x + 1][y], sw = GravelAt[x][y + 1], se = GravelAt[x + 1][y + 1];
      int count = nw + ne + sw + se;
      if (count == 0) continue;
      Cell& c = Grid[x][y];
      if (count == 4) {
        c.tile = TileGravel, c.rotation = 0;
      } else if (count == 1) {
        // Gravel in one quarter: north-west 0, south-west 1, south-east 2, north-east 3.
        c.tile = TileGravelCorner;
        c.rotation = nw ? 0 : (sw ? 1 : (se ? 2 : 3));
      } else if (count == 3) {
        // Sand in one quarter: south-east 0, north-east 1, north-west 2, south-west 3.
        c.tile = TileGravelInner;
        c.rotation = !se ? 0 : (!ne ? 1 : (!nw ? 2 : 3));
      } else {
        // Gravel in one half: north 0, west 1, south 2, east 3.
        c.tile = TileGravelEdge;
        c.rotation = (nw && ne) ? 0 : ((nw && sw) ? 1 : ((sw && se) ? 2 : 3));
      }
    }
}

void Place(int x, int y, int tile, int rotation, int surface) {
  Grid[x][y].tile = tile;
  Grid[x][y].rotation = rotation;
  Grid[x][y].surface = surface;
}

// The start/finish line, the start boxes, arrows before the corners, and the
// special patches.
void PaintMarkings() {
  Place(18, 10, TileStartLineKerb, 0, Road);
  Place(18, 11, TileStartLine, 0, Road);
  Place(18, 12, TileStartLineKerb, 2, Road);
  Place(16, 11, TileStartBox, 0, Road);
  Place(13, 11, TileStartBox, 0, Road);
  // Arrows point the way on the middle lane: east 0, north 1, west 2, south 3.
  Place(34, 11, TileArrow, 0, Road);
  Place(40, 16, TileArrow, 3, Road);
  Place(30, 26, TileArrow, 3, Road);
  Place(40, 37, TileArrow, 3, Road);
  Place(24, 42, TileArrow, 2, Road);
  Place(8, 20, TileArrow, 1, Road);
  // Dashes between the arrows on the long straights.
  for (int x = 22; x <= 30; x += 2) Place(x, 11, TileCentreDashes, 0, Road);
  for (int x = 12; x <= 20; x += 2) Place(x, 42, TileCentreDashes, 0, Road);
  for (int y = 24; y <= 36; y += 2) Place(8, y, TileCentreDashes, 1, Road);
  // A boost strip on the left straight's middle lane, heading north.
  for (int y = 29; y <= 30; y++) Place(8, y, TileBoost, 1, Boost);
  // An ice patch on the bottom straight's middle lane, an oil slick on the
  // right side's.
  for (int x = 29; x <= 31; x++) Place(x, 42, TileIce, 0, Ice);
  Place(40, 18, TileOil, 0, Slick);
}

// Objects: 1 tree, 2 tyre stack, 3 grandstand, 4 traffic cones. They stand on
// the grass or the run-off, never on the road.
void PlaceObjects() {
  auto put = [](int x, int y, int object, int rotation) {
    Grid[x][y].object = object;
    Grid[x][y].objectRotation = rotation;
  };
  // Grandstands behind the barrier along the start straight, facing the track.
  for (int x : {14, 19, 24}) put(x, 5, 3, 0);
  // Tyre stacks where the barrier bends round the outside of a corner, and at
  // the ends of each wall.
  auto grassEdge = [](int x, int y) {
    int t = Grid[x][y].tile;
    return t == TileGrassEdge || t == TileGrassCorner || t == TileGrassInner;
  };
  for (int x = 1; x < MapSize - 1; x++)
    for (int y = 1; y < MapSize - 1; y++) {
      bool end = Grid[x][y].surface == Barrier &&
                 (grassEdge(x - 1, y) || grassEdge(x + 1, y) || grassEdge(x, y - 1) || grassEdge(x, y + 1));
      if ((Grid[x][y].tile == TileBarrierInner && Noise(x, y, 3) % 2 == 0) || end)
        put(x, y, 2, static_cast<int>(Noise(x, y, 4) % 90));
    }
  // Cones on the run-off at the inside of the corners.
  for (Point p : {Point{38, 14}, Point{33, 25}, Point{33, 29}, Point{37, 39}, Point{11, 39}, Point{11, 14}})
    if (!IsRoad[p.x][p.y]) put(p.x, p.y, 4, 0);
  // Trees scattered over the grass, away from the barrier.
  for (int x = 1; x < MapSize - 1; x++)
    for (int y = 1; y < MapSize - 1; y++)
      if (RoadDistance[x][y] > BarrierRing + 1 && Grid[x][y].object == 0 && Noise(x, y, 5) % 9 == 0)
        put(x, y, 1, static_cast<int>(Noise(x, y, 6) % 90) * 4);
}

// A course's start line and boxes, then its patches: ice, oil and boost
// chevrons on its road cells, sand shortcuts (rough, never reset) off it.
void PaintCourse() {
  Place(18, 10, TileStartLineKerb, 0, Road);
  Place(18, 11, TileStartLine, 0, Road);
  Place(18, 12, TileStartLineKerb, 2, Road);
  Place(16, 11, TileStartBox, 0, Road);
  Place(13, 11, TileStartBox, 0, Road);
  for (const Patch& p : Patches)
    for (int x = std::min(p.x1, p.x2); x <= std::max(p.x1, p.x2); x++)
      for (int y = std::min(p.y1, p.y2); y <= std::max(p.y1, p.y2); y++) {
        if (!Inside(x, y) || x == 0 || y == 0 || x == MapSize - 1 || y == MapSize - 1) continue;
        if (p.kind == PatchRough) {
          if (!IsRoad[x][y]) Place(x, y, Noise(x, y, 7) % 5 == 0 ? TilePebbles : TileDirt, 0, Rough);
          continue;
        }
        if (!IsRoad[x][y]) continue;
        if (p.kind == PatchIce) Place(x, y, TileIce, 0, Ice);
        if (p.kind == PatchSlick) Place(x, y, TileOil, 0, Slick);
        if (p.kind == PatchBoost) Place(x, y, TileBoost, p.rotation, Boost);
      }
}

// A course's objects: tyre stacks along its walls, trees on its grass.
void PlaceCourseObjects() {
  for (int x = 1; x < MapSize - 1; x++)
    for (int y = 1; y < MapSize - 1; y++) {
      Cell& c = Grid[x][y];
      if (c.surface == Barrier && Noise(x, y, 3) % 3 == 0) c.object = 2, c.objectRotation = static_cast<int>(Noise(x, y, 4) % 90);
      if (c.surface == Reset && RoadDistance[x][y] > BarrierRing + 1 && Noise(x, y, 5) % 9 == 0)
        c.object = 1, c.objectRotation = static_cast<int>(Noise(x, y, 6) % 90) * 4;
    }
}

// Reads a course file; prints what is wrong and returns false when it is
// not one.
bool ReadCourse(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "trackgen: cannot read %s\n", path);
    return false;
  }
  Corners.clear();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    bool ok = true;
    if (word == "road") {
      std::vector<int> values;
      for (int v; words >> v;) values.push_back(v);
      ok = words.eof() && values.size() % 2 == 0;
      for (size_t i = 0; ok && i < values.size(); i += 2) {
        Point p{values[i], values[i + 1]};
        if (p.x < 5 || p.y < 5 || p.x > MapSize - 6 || p.y > MapSize - 6) ok = false;
        Corners.push_back(p);
      }
    } else {
      Patch patch = {};
      const char* kinds[] = {"ice", "slick", "boost", "rough"};
      int kind = -1;
      for (int k = 0; k < 4; k++)
        if (word == kinds[k]) kind = k;
      patch.kind = static_cast<PatchKind>(kind);
      ok = kind >= 0 && static_cast<bool>(words >> patch.x1 >> patch.y1 >> patch.x2 >> patch.y2);
      if (ok && patch.kind == PatchBoost) ok = static_cast<bool>(words >> patch.rotation) && patch.rotation >= 0 && patch.rotation < 4;
      std::string rest;
      if (ok && words >> rest) ok = false; // nothing may follow
      if (ok) Patches.push_back(patch);
    }
    if (!ok) {
      std::fprintf(stderr, "%s:%d: cannot read \"%s\"\n", path, number, line.c_str());
      return false;
    }
  }
  // Straight legs only, closed, and through the start cell eastwards first.
  bool closed = Corners.size() >= 5 && Corners.front().x == Corners.back().x && Corners.front().y == Corners.back().y;
  for (size_t i = 0; closed && i + 1 < Corners.size(); i++)
    if (Corners[i].x != Corners[i + 1].x && Corners[i].y != Corners[i + 1].y) closed = false;
  bool start = Corners.size() >= 2 && Corners[0].y == StartCellY && Corners[1].y == StartCellY &&
               Corners[0].x <= StartCellX - 4 && Corners[1].x >= StartCellX + 6;
  if (!closed || !start) {
    std::fprintf(stderr, "%s: the road must be a closed run of straight legs, the first one east along y %d from x %d or less to %d or more\n",
                 path, StartCellY, StartCellX - 4, StartCellX + 6);
    return false;
  }
  CareerCourse = true;
  return true;
}

void Build() {
  for (auto& column : Grid)
    for (Cell& c : column) c = {TileGrass, 0, Rough, 0, 0};
  LayRoad();
  MeasureDistances();
  LayGround();
  TileRoad();
  LayGravelTraps();
  if (CareerCourse) {
    PaintCourse();
    PlaceCourseObjects();
  } else {
    PaintMarkings();
    PlaceObjects();
  }
  // The outer ring, never drawn, sends a car that gets there back to the start.
  for (int i = 0; i < MapSize; i++) {
    Grid[i][0].surface = Grid[i][MapSize - 1].surface = Reset;
    Grid[0][i].surface = Grid[MapSize - 1][i].surface = Reset;
  }
}

// The built grid in the game's grid (reserved fields 0), then as the bytes of
// a ".map" file.
std::vector<uint8_t> Encode() {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      const Cell& c = Grid[x][y];
      const int32_t values[MapFields] = {c.tile, c.rotation, c.surface, c.object, c.objectRotation, 0, 0, 0, 0, 0};
      for (int field = 0; field < MapFields; field++) TrackMap(x, y, field) = values[field];
    }
  std::vector<uint8_t> out(MapFileBytes);
  uint8_t* p = out.data();
  for (int y = 0; y < MapSize; y++)
    for (int x = 0; x < MapSize; x++)
      for (int field = 0; field < MapFields; field++, p += 4) WriteLES32(p, TrackMap(x, y, field));
  return out;
}

bool Read(const char* path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  out.clear();
  int ch;
  while ((ch = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(ch));
  std::fclose(f);
  return true;
}

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  std::string tempPath = std::string(path) + ".part";
  FILE* f = std::fopen(tempPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(tempPath.c_str(), path) == 0;
  if (!ok) std::remove(tempPath.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--course") == 0) {
    if (!ReadCourse(argv[2])) return 1;
    Build();
    std::vector<uint8_t> bytes = Encode();
    std::string problem = CheckTrack();
    if (!problem.empty()) {
      std::fprintf(stderr, "trackgen: %s: %s\n", argv[2], problem.c_str());
      return 1;
    }
    if (!Write(argv[3], bytes)) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: trackgen MAP_FILE REFERENCE_FILE\n");
    return 2;
  }
  Build();
  std::vector<uint8_t> fresh = Encode(), current, previous;
  bool exists = Read(argv[1], current);
  bool hadReference = Read(argv[2], previous);
  // An empty file holds no track (the game creates one when it finds none).
  if (!exists || current.empty() || current == fresh || (hadReference && current == previous)) {
    // Written even when unchanged, so that the build sees the file as new.
    if (!Write(argv[1], fresh)) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", argv[1]);
      return 1;
    }
  } else {
    std::printf("trackgen: %s holds a track saved by the player; left as it is\n", argv[1]);
  }
  if (!(hadReference && previous == fresh) && !Write(argv[2], fresh)) {
    std::fprintf(stderr, "trackgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
