// view_cells.h - which cells of the grid each track view visits, in the order
// it draws them. Shared by the drawing code of this folder and its tests; no
// drawing happens here.
#pragma once

#include "views/views.h"

// The editor's windows.
constexpr ViewWindow EditorTilesWindow = {-5, 3, -5, 5};
constexpr ViewWindow EditorObjectsWindow = {-5, 3, -5, 5};
constexpr ViewWindow EditorColmapWindow = {-5, 2, -5, 5};

// How far behind the reference cell the chase cone reaches, in world units.
constexpr int ChaseTilesConeBack = 60;
constexpr int ChaseObjectsConeBack = 70;

// One visited cell: its offset from the reference cell and its grid index.
struct ViewCell {
  int dx, dy;
  int x, y;
};

// Only cells 1..49 on each axis are ever drawn, so no list is longer than this.
constexpr int MaxViewCells = 49 * 49;

// Lists the drawable cells (0 < x < MapLimitX, 0 < y < MapLimitY, and inside
// the grid) of the window around (cx, cy), in drawing order. Returns the count.
int ListWindowCells(const ViewWindow& window, int cx, int cy, ViewCell* out);

// The chase views' list: the window -R..R on both axes, keeping only the
// drawable cells that lie inside the view cone for heading h (whole degrees)
// reaching coneBack units behind the reference cell.
int ListChaseCells(int cx, int cy, int h, int R, int coneBack, ViewCell* out);

// Draws what the editor frame shows before it is presented (everything but
// the final FlipScreen), so that tests can read the picture back.
void DrawEditorPicture(const EditorViewState& view);

// The editor's own views of the grid around (cx, cy), drawn by the editor
// frame: tiles, objects and the surface overlay (each cell's type picture,
// blended 0.3 units above the ground).
void DrawEditorTiles(int cx, int cy);
void DrawEditorObjects(int cx, int cy);
void DrawEditorColmap(int cx, int cy);
// The whole grid, each cell a square, with the start arrow and the cursor
// (2D, the frame's projection set; draws no controls).
void DrawEditorOverview(const EditorViewState& view);
// The start cell and its direction as an arrow: on the ground of the 3D view
// around cursor cell (cx, cy), with the cursor cell's centre at the origin
// (only while the start cell is in the tiles' window); or in 2D with its
// centre at (centreX, centreY) and `length` pixels long.
void DrawStartArrow3D(int cx, int cy);
void DrawStartArrow2D(float centreX, float centreY, float length);

// 1 when (px, py) lies inside or on the edge of the triangle, else 0; exact
// for any int corners.
int PointInTriangle(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py);
