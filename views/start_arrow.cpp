// start_arrow.cpp - the start cell and the direction a race starts in, drawn
// as an arrow for the editor: flat on the ground of the 3D view, and over the
// start cell of the whole-grid overview. The arrow is one shape in its own
// frame (along +x, a unit long), placed by its centre, its length and the
// start heading; a dark rim under a yellow fill keeps it readable over road,
// grass and the surface overlay. Game thread; draws through the engine only.
#include <cmath>

#include "engine/engine.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

namespace {

// The outline, from the tail round to the tip and back, in the arrow's frame
// (x along the start direction, y across it); the shaft and the head are
// each a quad (the head's tip given twice).
constexpr float Shaft[4][2] = {{-0.5f, -0.11f}, {0.08f, -0.11f}, {0.08f, 0.11f}, {-0.5f, 0.11f}};
constexpr float Head[4][2] = {{0.02f, -0.32f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.02f, 0.32f}};

// The direction the car leaves the start cell in, in grid terms (+x east,
// +y towards higher rows): the car moves along (-cos, -sin) of its heading.
void StartDirection(float* ux, float* uy) {
  *ux = -std::cos(StartHeading);
  *uy = -std::sin(StartHeading);
}

// Calls put(a, b) for each corner of one quad scaled by `grow` around the
// arrow's centre (a along the arrow, b across it).
template <typename Put>
void ArrowQuads(float grow, Put put) {
  for (const auto* quad : {Shaft, Head}) {
    BeginQuads();
    for (int i = 0; i < 4; i++) put(quad[i][0] * grow, quad[i][1] * grow);
    EndPrimitive();
  }
}

}  // namespace

void DrawStartArrow3D(int cx, int cy) {
  // A track file may put its start anywhere an int reaches: the offset is
  // taken in 64 bits, and a start off the window draws nothing.
  const long long dx = static_cast<long long>(StartCellX) - cx, dy = static_cast<long long>(StartCellY) - cy;
  if (dx < EditorTilesWindow.dxFirst || dx > EditorTilesWindow.dxLast || dy < EditorTilesWindow.dyFirst ||
      dy > EditorTilesWindow.dyLast)
    return;
  float ux, uy;
  StartDirection(&ux, &uy);
  const float mx = CellSize * static_cast<float>(dx), mz = CellSize * static_cast<float>(dy);
  const float length = CellSize * 0.85f; // inside its cell
  BindTexture(0);
  DisableCulling();
  // The rim first, a little lower, then the fill over it.
  const float heights[2] = {0.40f, 0.42f}, grows[2] = {1.18f, 1.0f};
  const float colours[2][3] = {{0.08f, 0.05f, 0.15f}, {1.0f, 0.88f, 0.1f}};
  for (int layer = 0; layer < 2; layer++) {
    SetDrawColor(colours[layer][0], colours[layer][1], colours[layer][2], 1.0f);
    ArrowQuads(grows[layer], [&](float a, float b) {
      // b runs to the left of the direction as seen from above: (-uy, ux).
      Vertex(mx + length * (a * ux - b * uy), heights[layer], mz + length * (a * uy + b * ux));
    });
  }
  SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
  EnableCulling();
}

void DrawStartArrow2D(float centreX, float centreY, float length) {
  float ux, uy;
  StartDirection(&ux, &uy);
  BindTexture(0);
  const float grows[2] = {1.25f, 1.0f};
  const float colours[2][3] = {{0.08f, 0.05f, 0.15f}, {1.0f, 0.88f, 0.1f}};
  for (int layer = 0; layer < 2; layer++) {
    SetDrawColor(colours[layer][0], colours[layer][1], colours[layer][2], 1.0f);
    ArrowQuads(grows[layer], [&](float a, float b) {
      Vertex(centreX + length * (a * ux - b * uy), centreY + length * (a * uy + b * ux), 0.0f);
    });
  }
  SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
}
