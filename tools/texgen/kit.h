// kit.h - the track tile kit: every tile number of the catalogue's tile table
// with its name and what lies on each of its four edges.
//
// A tile is described as it appears with tileRotation 0 in the overhead camera
// and the editor: north is up (world -z), east is right (world +x). A
// tileRotation of 1 turns the picture a quarter turn counter-clockwise, so the
// tile's east edge then faces north.
//
// Edge profiles are read clockwise round the tile (the north edge from west to
// east, the east edge from north to south, and so on), one letter per band:
//   R asphalt (plain road)      K kerb running along the edge    L painted edge line along the edge
//   S sand   G grass   V gravel   D dirt   N snow   T stone   B barrier wall   C start chequer
//   I icy asphalt   X chequered frame blocks (fit anything)
// "KR" on an east edge: the kerb band at its north end, then road. Two cells fit
// when one's profile is the other's read backwards; besides, a kerb or edge
// line along an edge (K, L) faces sand, icy asphalt sits beside asphalt, and X
// fits anything.
#pragma once

#include <string>

enum KitTileNumber {
  TilePlain = 1,          // plain asphalt
  TileFrame = 2,          // red and white kerb blocks (the frame of a new track)
  TileKerb = 3,           // straight: kerb along the north edge
  TileKerbCurve = 4,      // outer corner: kerb arc round the north-west
  TileKerbInner = 5,      // inner corner: kerb nub at the south-east corner
  TileKerbChamfer = 6,    // diagonal corner: kerb from the east edge's top to the south edge's left end
  TileKerbFiller = 7,     // diagonal filler: kerb nub at the north-west corner
  TileWideCurveCorner = 8,// wide curve (2 x 2 cells), its north-west cell
  TileWideCurveNorth = 9, // wide curve, its north-east cell
  TileWideCurveWest = 10, // wide curve, its south-west cell
  TileStartLine = 11,     // start/finish chequer running north-south
  TileStartLineKerb = 12, // start/finish chequer with the kerb along the north edge
  TileStartBox = 13,      // start grid box, facing east
  TileArrow = 14,         // direction arrow pointing east
  TileLine = 15,          // straight: white edge line along the north edge
  TileLineCurve = 16,     // outer corner with an edge line
  TileLineInner = 17,     // inner corner with an edge line
  TileCentreDashes = 18,  // dashed centre line running east-west
  TileBoost = 19,         // boost chevrons pointing east
  TileIce = 20,           // frozen asphalt
  TileOil = 21,           // oil slick on asphalt
  TileSand = 22,          // plain sand
  TileGrass = 23,
  TileGravel = 24,
  TileDirt = 25,
  TileSnow = 26,
  TileStone = 27,         // stone setts
  TileGrassEdge = 28,     // grass in the north half, sand in the south half
  TileGrassCorner = 29,   // grass in the north-west quarter only
  TileGrassInner = 30,    // grass except the south-east quarter
  TileBarrier = 31,       // barrier wall east-west through the middle, grass north, sand south
  TileBarrierCorner = 32, // barrier bending round a north-west corner (grass outside)
  TileBarrierInner = 33,  // barrier bending round a south-east grass quarter
  TileGravelEdge = 34,    // gravel in the north half, sand in the south half
  TileGravelCorner = 35,  // gravel in the north-west quarter only
  TileGravelInner = 36,   // gravel except the south-east quarter
  TileFlowers = 37,       // grass with flowers
  TilePebbles = 38,       // sand with pebbles and stones
};

constexpr int KitFirstTile = 1;
constexpr int KitLastTile = 38;

struct KitTile {
  int number;
  const char* file;   // path inside the game folder
  const char* name;
  const char* edges[4]; // north, east, south, west, each read clockwise
};

inline constexpr KitTile Kit[] = {
    {1, "dattex/asphaltstrasse0.zkt", "plain asphalt", {"R", "R", "R", "R"}},
    {2, "dattex/asphaltstrasse1.zkt", "kerb blocks (frame)", {"X", "X", "X", "X"}},
    {3, "dattex/asphaltstrasse2.zkt", "kerb straight", {"K", "KR", "R", "RK"}},
    {4, "dattex/asphaltstrasse3.zkt", "kerb outer corner", {"S", "KR", "RK", "S"}},
    {5, "dattex/asphaltstrasse4.zkt", "kerb inner corner", {"R", "RK", "KR", "R"}},
    {6, "dattex/asphaltstrasse5.zkt", "kerb diagonal corner", {"S", "KR", "RK", "S"}},
    {7, "dattex/asphaltstrasse6.zkt", "kerb diagonal filler", {"KR", "R", "R", "RK"}},
    {8, "dattex/asphaltstrasse7.zkt", "wide curve: corner cell", {"S", "SKR", "RKS", "S"}},
    {9, "dattex/asphaltstrasse8.zkt", "wide curve: north cell", {"S", "KR", "R", "RKS"}},
    {10, "dattex/asphaltstrasse9.zkt", "wide curve: west cell", {"SKR", "R", "RK", "S"}},
    {11, "dattex/asphaltstrasse10.zkt", "start/finish line", {"RCR", "R", "RCR", "R"}},
    {12, "dattex/asphaltstrasse11.zkt", "start/finish line at the kerb", {"K", "KR", "RCR", "RK"}},
    {13, "dattex/asphaltstrasse12.zkt", "start grid box", {"R", "R", "R", "R"}},
    {14, "dattex/asphaltstrasse13.zkt", "direction arrow", {"R", "R", "R", "R"}},
    {15, "dattex/asphaltstrasse14.zkt", "edge line straight", {"L", "LR", "R", "RL"}},
    {16, "dattex/asphaltstrasse15.zkt", "edge line outer corner", {"S", "LR", "RL", "S"}},
    {17, "dattex/asphaltstrasse16.zkt", "edge line inner corner", {"R", "RL", "LR", "R"}},
    {18, "dattex/asphaltstrasse17.zkt", "centre dashes", {"R", "R", "R", "R"}},
    {19, "dattex/asphaltstrasse18.zkt", "boost chevrons", {"R", "R", "R", "R"}},
    {20, "dattex/asphaltstrasse19.zkt", "frozen asphalt", {"I", "I", "I", "I"}},
    {21, "dattex/asphaltstrasse20.zkt", "oil slick", {"R", "R", "R", "R"}},
    {22, "maps/sand1.zkt", "sand", {"S", "S", "S", "S"}},
    {23, "maps/sand2.zkt", "grass", {"G", "G", "G", "G"}},
    {24, "maps/sand3.zkt", "gravel", {"V", "V", "V", "V"}},
    {25, "maps/sand4.zkt", "dirt", {"D", "D", "D", "D"}},
    {26, "maps/sand5.zkt", "snow", {"N", "N", "N", "N"}},
    {27, "maps/sand6.zkt", "stone setts", {"T", "T", "T", "T"}},
    {28, "maps/sand7.zkt", "grass edge", {"G", "GS", "S", "SG"}},
    {29, "maps/sand8.zkt", "grass outer corner", {"GS", "S", "S", "SG"}},
    {30, "maps/sand9.zkt", "grass inner corner", {"G", "GS", "SG", "G"}},
    {31, "maps/sand10.zkt", "barrier straight", {"G", "GBS", "S", "SBG"}},
    {32, "maps/sand11.zkt", "barrier outer corner", {"GBS", "S", "S", "SBG"}},
    {33, "maps/sand12.zkt", "barrier inner corner", {"G", "GBS", "SBG", "G"}},
    {34, "maps/sand13.zkt", "gravel edge", {"V", "VS", "S", "SV"}},
    {35, "maps/sand14.zkt", "gravel outer corner", {"VS", "S", "S", "SV"}},
    {36, "maps/sand15.zkt", "gravel inner corner", {"V", "VS", "SV", "V"}},
    {37, "maps/sand16.zkt", "grass with flowers", {"G", "G", "G", "G"}},
    {38, "maps/sand17.zkt", "sand with pebbles", {"S", "S", "S", "S"}},
};

// Directions on the ground as the overhead camera shows them.
enum KitDirection { North = 0, East = 1, South = 2, West = 3 };

// The profile a tile turned by `rotation` quarter turns shows towards `side`.
inline std::string KitEdge(int tile, int rotation, int side) {
  if (tile < KitFirstTile || tile > KitLastTile) return "";
  int r = ((rotation % 4) + 4) % 4;
  return Kit[tile - 1].edges[(side + r) % 4];
}

// True when the two profiles can face each other across a shared edge.
inline bool KitEdgesFit(const std::string& a, const std::string& b) {
  if (a == "X" || b == "X") return true;
  std::string rb(b.rbegin(), b.rend());
  if (a == rb) return true;
  auto pair = [&](const char* p, const char* q) { return (a == p && b == q) || (a == q && b == p); };
  // A tyre wall may end where the grass's edge goes on along the sand.
  return pair("K", "S") || pair("L", "S") || pair("I", "R") || pair("GBS", "SG") || pair("SBG", "GS");
}
