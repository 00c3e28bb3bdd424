// track_overview.cpp - the whole grid as a picture: the colour each cell
// shows (its tile and surface), used by the track list's small pictures and
// by the editor's overview (M), which draws every cell as a square with the
// start arrow and the cursor over it. Reads the grid; draws through the
// engine only. Game thread.
#include <cstdint>

#include "engine/engine.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

void OverviewCellColour(int x, int y, uint8_t rgb[3]) {
  int tile = TrackMap(x, y, FieldTile), surface = TrackMap(x, y, FieldSurface);
  uint8_t c[3] = {40, 110, 40}; // grass
  if (tile >= 1 && tile <= 21) c[0] = c[1] = c[2] = 120; // asphalt
  // The surface numbers of the map file, as the car model reads them.
  switch (surface) {
    case 1: c[0] = 140, c[1] = 110, c[2] = 60; break;  // rough: brown
    case 2: c[0] = 200, c[1] = 50, c[2] = 40; break;   // barrier: red
    case 3: c[0] = 90, c[1] = 170, c[2] = 200; break;  // slick: blue
    case 4: c[0] = 200, c[1] = 230, c[2] = 255; break; // ice: pale blue
    case 5: c[0] = 250, c[1] = 160, c[2] = 30; break;  // boost: orange
    case 11: c[0] = 20, c[1] = 20, c[2] = 30; break;   // reset: near black
    default: break;
  }
  if (x == StartCellX && y == StartCellY) c[0] = c[1] = c[2] = 255;
  rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

bool PickOverviewCell(int px, int py, int* x, int* y) {
  if (px < OverviewLeft || py < OverviewTop) return false;
  int cellX = (px - OverviewLeft) / OverviewCellPixels, cellY = (py - OverviewTop) / OverviewCellPixels;
  if (cellX >= MapSize || cellY >= MapSize) return false;
  *x = cellX;
  *y = cellY;
  return true;
}

void DrawEditorOverview(const EditorViewState& view) {
  const int side = MapSize * OverviewCellPixels;
  // A light frame, then each cell a square of its colour.
  DrawRect(OverviewLeft - 3, OverviewTop - 3, OverviewLeft + side + 3, OverviewTop + side + 3, 0.85f, 0.85f, 0.85f,
           1.0f);
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      uint8_t c[3];
      OverviewCellColour(x, y, c);
      int left = OverviewLeft + x * OverviewCellPixels, top = OverviewTop + y * OverviewCellPixels;
      DrawRect(left, top, left + OverviewCellPixels, top + OverviewCellPixels, c[0] / 255.0f, c[1] / 255.0f,
               c[2] / 255.0f, 1.0f);
    }
  const float half = OverviewCellPixels / 2.0f;
  // A start off the grid (a damaged file) has no arrow.
  if (StartCellX >= 0 && StartCellX < MapSize && StartCellY >= 0 && StartCellY < MapSize)
    DrawStartArrow2D(OverviewLeft + StartCellX * OverviewCellPixels + half,
                     OverviewTop + StartCellY * OverviewCellPixels + half, 2.6f * OverviewCellPixels);
  // The cursor: a white square frame round its cell over a dark one, so it
  // shows over pale ice as over dark reset ground.
  int left = OverviewLeft + view.cursorX * OverviewCellPixels, top = OverviewTop + view.cursorY * OverviewCellPixels;
  const int right = left + OverviewCellPixels, bottom = top + OverviewCellPixels;
  const float shades[2] = {0.1f, 1.0f};
  const int widths[2] = {5, 3};
  for (int i = 0; i < 2; i++) {
    int w = widths[i];
    float s = shades[i];
    DrawRect(left - w, top - w, right + w, top, s, s, s, 1.0f);
    DrawRect(left - w, bottom, right + w, bottom + w, s, s, s, 1.0f);
    DrawRect(left - w, top, left, bottom, s, s, s, 1.0f);
    DrawRect(right, top, right + w, bottom, s, s, s, 1.0f);
  }
}
