// views.h - the track views: the grid around a reference cell drawn for each
// race camera and for the editor, the chase camera's view cone, and the editor
// frame. Drawing goes through the engine; the grid and the catalogue are read.
#pragma once

#include <string>

void DrawOverheadTiles(int cx, int cy);
void DrawOverheadObjects(int cx, int cy);
void DrawTiltedTiles(int cx, int cy);
void DrawTiltedObjects(int cx, int cy);
void DrawAngledTiles(int cx, int cy);
void DrawAngledObjects(int cx, int cy);
void DrawChaseTiles(int cx, int cy, int h, int R);
void DrawChaseObjects(int cx, int cy, int h, int R);
void DrawEditorTiles(int cx, int cy);
void DrawEditorObjects(int cx, int cy);
void DrawEditorColmap(int cx, int cy);
int PointInTriangle(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py);

// Editor state that the editor frame shows. The track editor keeps its cursor
// and selections here; the cursor is kept between editor visits.
struct EditorViewState {
  int cursorX, cursorY; // 0..50
  int selectedTile;     // 1..38
  int selectedMesh;     // 1..4
  int showColmap;       // 0 or 1
  std::string status;   // the outcome of the last SAVE while it is shown ("" none)
  int statusIsFailure;  // 1 when status tells of a failed save
};
extern EditorViewState EditorView;

// Draws one complete editor frame around EditorView's cursor and presents it.
void DrawEditorFrame();
