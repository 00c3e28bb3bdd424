// Placeholder views until the real ones land: draw nothing.
#include "views/views.h"

// Defines track view functions that return at once, under signatures track_views.cpp also defines,
// so one program can link only one of the two.
EditorViewState EditorView;
void DrawOverheadTiles(int, int) {}
void DrawOverheadObjects(int, int) {}
void DrawTiltedTiles(int, int) {}
void DrawTiltedObjects(int, int) {}
void DrawAngledTiles(int, int) {}
void DrawAngledObjects(int, int) {}
void DrawChaseTiles(int, int, int, int) {}
void DrawChaseObjects(int, int, int, int) {}
void DrawEditorTiles(int, int) {}
void DrawEditorObjects(int, int) {}
void DrawEditorColmap(int, int) {}
// Reports every point as outside, even a corner, so a cone test resting on it keeps no cell.
int PointInTriangle(int, int, int, int, int, int, int, int) { return 0; }
void DrawEditorFrame() {}
