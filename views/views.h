// views.h - the track views: the grid around a reference cell drawn for each
// race camera, and the editor frame. Drawing goes through the engine; the grid
// (track/) and the catalogue (assets/) are read, never written. Game thread.
#pragma once

#include <string>

// Each view draws the cells around the reference cell (cx, cy) with its centre
// at the origin of the current modelview matrix; the caller has set up the
// projection, camera, fog and culling. Tiles are 4 x 4 quads on the ground,
// objects their meshes at the cell centres. The matrix stack is left as it
// was, texturing on with texture 0 bound. Cells outside the grid's drawable
// part (1..MapLimitX - 1, 1..MapLimitY - 1) are never drawn.

// Overhead camera: 11 x 9 cells centred on the reference cell.
void DrawOverheadTiles(int cx, int cy);
void DrawOverheadObjects(int cx, int cy);
// Tilted camera: rows -6..4 around the reference cell, 15 columns of tiles and
// 13 of objects.
void DrawTiltedTiles(int cx, int cy);
void DrawTiltedObjects(int cx, int cy);
// Angled camera: rows -9..4 and columns -4..9 around the reference cell.
void DrawAngledTiles(int cx, int cy);
void DrawAngledObjects(int cx, int cy);
// Chase camera: the cells within R of the reference cell that lie in the view
// cone for heading h (whole degrees).
void DrawChaseTiles(int cx, int cy, int h, int R);
void DrawChaseObjects(int cx, int cy, int h, int R);

// The race's ground, drawn after the objects and the car instead of before
// them: each view's tiles in the opposite order under the depth test that also
// passes ties. The picture is the one that drawing the tiles first gives, while
// the ground hidden by the car and the objects costs only the depth test.
void DrawOverheadTilesBeneath(int cx, int cy);
void DrawTiltedTilesBeneath(int cx, int cy);
void DrawAngledTilesBeneath(int cx, int cy);
void DrawChaseTilesBeneath(int cx, int cy, int h, int R);

// What the editor frame shows: the track editor owns this state and hands it
// to DrawEditorFrame each frame.
struct EditorViewState {
  int cursorX, cursorY; // 0..50
  int selectedTile;     // 1..38
  int selectedMesh;     // 1..4
  int showColmap;       // 0 or 1
  std::string status;   // the outcome of the last SAVE or failed LOAD while it is shown ("" none)
  int statusIsFailure;  // 1 when status tells of a failure
  // The status lines along the bottom, in the game's font (capitals):
  std::string cellText; // the cursor cell: "X 16 Y 11  TILE 3 ROT 1  ROAD  NO OBJECT"
  std::string fileText; // "SET COLMAP ICE", the track's file and "UNSAVED"
  std::string checkText; // what the track check found, while it is shown ("" none)
  std::string question;  // a Yes/No question over the picture ("" none)
};

// Where the question's panel and its two buttons sit (picture pixels).
struct EditorRect {
  int x, y, w, h;
};
constexpr EditorRect QuestionPanel = {150, 220, 500, 130};
constexpr EditorRect QuestionYes = {250, 300, 120, 32};
constexpr EditorRect QuestionNo = {430, 300, 120, 32};

// Draws one complete editor frame around the view's cursor and presents it.
void DrawEditorFrame(const EditorViewState& view);
