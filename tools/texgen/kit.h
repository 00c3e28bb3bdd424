// kit.h - the track tile kit as the generators use it: a name for each tile
// number of the tile table (assets/assets.h, which holds each tile's file,
// name and edges) and the rule by which two edges fit.
//
// A tileRotation of 1 turns the picture a quarter turn counter-clockwise, so
// the tile's east edge then faces north. Two cells fit when one's profile is
// the other's read backwards; besides, a kerb or edge line along an edge
// (K, L) faces sand, icy asphalt sits beside asphalt, and X fits anything.
#pragma once

#include <string>

#include "assets/assets.h"

// The tile numbers the painting and the track generator name.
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

// Directions on the ground as the overhead camera shows them.
enum KitDirection { North = 0, East = 1, South = 2, West = 3 };

// The profile a tile turned by `rotation` quarter turns shows towards `side`.
inline std::string KitEdge(int tile, int rotation, int side) {
  if (tile < 1 || tile > TileLast) return "";
  int r = ((rotation % 4) + 4) % 4;
  return TileTable[tile].edges[(side + r) % 4];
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
