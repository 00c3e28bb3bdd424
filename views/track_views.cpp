// track_views.cpp - the track views: the ground tiles or the objects of the
// cells around a reference cell, drawn with the reference cell's centre at the
// origin of the current modelview matrix. The caller has set up projection,
// camera, fog and culling. Each view leaves the matrix stack as it found it,
// texturing on with texture 0 bound, and no other state changed.
//
// Reads the grid (track/track.h) and the catalogue's tile textures and object
// meshes (assets/assets.h); draws through the engine only. Game thread only.
#include "engine/engine.h"
#include "assets/assets.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

// The texture of a tile number; a number outside the table is no texture, so
// its quad is drawn plain like tile 0.
static int TileTexture(int tile) {
  return tile >= 0 && tile < TileTextureCount ? AssetCatalogue.TileTextures[tile] : 0;
}

// True for an object number that names an entry of the object tables (0 is
// "no object"; numbers outside the tables are treated the same way).
static bool IsObject(int object) { return object >= 1 && object < ObjectCount; }

// Quarter turns reduced to 0..3, so that any stored value gives one of the
// four exact orientations (4 looks like 0, -1 like 3).
static float QuarterTurnDegrees(int quarterTurns) {
  int turns = quarterTurns % 4;
  if (turns < 0) turns += 4;
  return 90.0f * static_cast<float>(turns);
}

// One cell's tile: a 4 x 4 quad on the ground, counter-clockwise seen from
// above so that its upper side is the front face. s runs along -z and t along
// +x before the rotation.
static void DrawTile(const ViewCell& cell) {
  int tile = TrackMap(cell.x, cell.y, FieldTile);
  int rotation = TrackMap(cell.x, cell.y, FieldTileRotation);
  PushMatrix();
  Translate(CellSize * static_cast<float>(cell.dx), 0.0f, CellSize * static_cast<float>(cell.dy));
  RotateY(QuarterTurnDegrees(rotation));
  // A tile out of sight would give no fragment: it costs no draw.
  if (!GroundQuadIsOutsideView(CellSize / 2.0f, 0.0f)) {
    BindTexture(TileTexture(tile));
    DrawGroundQuad(CellSize / 2.0f, 0.0f); // the tile quad: one cell
  }
  PopMatrix();
}

// One cell's object, if it has one: its mesh at the cell centre, turned about
// the vertical axis by objectRotation whole degrees (meshes were scaled when
// the catalogue loaded them).
static void DrawObject(const ViewCell& cell) {
  int object = TrackMap(cell.x, cell.y, FieldObject);
  if (!IsObject(object)) return;
  int rotation = TrackMap(cell.x, cell.y, FieldObjectRotation);
  BindTexture(AssetCatalogue.ObjectTextures[object]);
  DrawList(AssetCatalogue.ObjectMeshes[object], CellSize * static_cast<float>(cell.dx), 0.0f,
           CellSize * static_cast<float>(cell.dy), 0.0f, static_cast<float>(rotation), 0.0f);
}

// The list buffer is shared by all views: only one view draws at a time.
static ViewCell VisitedCells[MaxViewCells];

static void DrawTiles(int count) {
  for (int i = 0; i < count; i++) DrawTile(VisitedCells[i]);
  BindTexture(0);
}

static void DrawObjects(int count) {
  for (int i = 0; i < count; i++) DrawObject(VisitedCells[i]);
  BindTexture(0);
}

// The tiles last-first under the depth test that also passes ties: drawn after
// what stands on them, the same picture as drawn first-first before it under
// the plain test. Where depths tie, a tile drawn later under "less or equal"
// wins just as one drawn earlier under "less" does, so every pixel keeps the
// fragment it had: the nearest, and among equally near ones the tile that came
// first, then the object or car that came first. Hidden ground is then turned
// away by the depth test before it is shaded.
static void DrawTilesBeneath(int count) {
  BeginBackdrop();
  for (int i = count - 1; i >= 0; i--) DrawTile(VisitedCells[i]);
  BindTexture(0);
  EndBackdrop();
}

static void DrawWindowObjects(const ViewWindow& window, int cx, int cy) {
  DrawObjects(ListWindowCells(window, cx, cy, VisitedCells));
}

// The cells a view draws, in its drawing order: its windows, or for a view
// with a reach the window -reach..reach thinned to the cone in front of it.
static int ListViewTiles(const CameraView& view) {
  if (view.reach > 0) return ListChaseCells(view.cellX, view.cellY, view.heading, view.reach, ChaseTilesConeBack, VisitedCells);
  return ListWindowCells(view.tiles, view.cellX, view.cellY, VisitedCells);
}

static int ListViewObjects(const CameraView& view) {
  if (view.reach > 0)
    return ListChaseCells(view.cellX, view.cellY, view.heading, view.reach, ChaseObjectsConeBack, VisitedCells);
  return ListWindowCells(view.objects, view.cellX, view.cellY, VisitedCells);
}

void DrawViewTiles(const CameraView& view) { DrawTiles(ListViewTiles(view)); }
void DrawViewObjects(const CameraView& view) { DrawObjects(ListViewObjects(view)); }
void DrawViewTilesBeneath(const CameraView& view) { DrawTilesBeneath(ListViewTiles(view)); }

void DrawEditorTiles(int cx, int cy) { DrawTiles(ListWindowCells(EditorTilesWindow, cx, cy, VisitedCells)); }
void DrawEditorObjects(int cx, int cy) { DrawWindowObjects(EditorObjectsWindow, cx, cy); }
