// views.h - the track views: the race cameras as data, the grid around a
// reference cell drawn for each, and the editor frame. Drawing goes through the engine; the grid
// (track/) and the catalogue (assets/) are read, never written. Game thread.
#pragma once

#include <cstdint>
#include <string>

// A window of cell offsets around the reference cell: dy runs in the outer
// loop, dx in the inner one, each from its first to its last value.
struct ViewWindow {
  int dyFirst, dyLast;
  int dxFirst, dxLast;
};

// The fog a camera's picture is drawn in: its colour and the distances where
// it begins and where it is complete (world units).
struct ViewFog {
  float r, g, b;
  float start, end;
};

// The point a camera's translation follows.
enum CameraFollow {
  FollowCar,          // the car's offset inside its cell
  FollowCameraOffset, // the camera's copy of that offset, wrapped once
  OrbitCar,           // the car's offset, seen from behind at the camera's yaw, distance and height
};

// One race camera as data: how the picture is turned and moved before the
// track is drawn, its fog and which cells it shows. Rows are the race's
// camera numbers (OverheadView, TiltedView, AngledView, ChaseView).
struct RaceCameraRecord {
  const char* name;       // in the names of pictures and benchmark lines
  float rotateX, rotateY; // degrees, in this order; the orbiting camera turns by its pitch and -yaw
  CameraFollow follow;
  float shiftX, shiftY, shiftZ; // the translation is the shift less the followed point (y: the shift alone)
  ViewFog fog;
  ViewWindow tiles, objects; // the cells drawn around the reference cell
  int reach;                 // > 0: instead, the cells this far off that lie in the view cone, and the sky
};
constexpr RaceCameraRecord RaceCameras[] = {
    {"overhead", 85.0f, 0.0f, FollowCar, 0.0f, -35.0f, -2.5f, {0.1f, 0.1f, 0.1f, 48.0f, 51.0f},
     {-4, 4, -5, 5}, {-4, 4, -5, 5}, 0},
    {"tilted", 55.0f, 0.0f, FollowCameraOffset, 0.0f, -30.0f, -20.0f, {0.1f, 0.1f, 0.1f, 48.0f, 51.0f},
     {-6, 4, -7, 7}, {-6, 4, -6, 6}, 0},
    {"angled", 45.0f, 55.0f, FollowCameraOffset, 16.0f, -22.0f, -12.0f, {0.1f, 0.1f, 0.1f, 48.0f, 51.0f},
     {-9, 4, -4, 9}, {-9, 4, -4, 9}, 0},
    {"chase", 0.0f, 0.0f, OrbitCar, 0.0f, 0.0f, 0.0f,
     {195.0f / 255.0f, 207.0f / 255.0f, 208.0f / 255.0f, 45.0f, 55.0f}, {}, {}, 12},
};
constexpr int RaceCameraCount = static_cast<int>(sizeof RaceCameras / sizeof RaceCameras[0]);

// Where a race camera stands in one picture: the car's cell and offset, and
// the camera's own state.
struct CameraPlace {
  int cellX, cellY;
  float carX, carY;           // the car's offset inside its cell
  float offsetX, offsetY;     // the camera's wrapped copy of it
  float yaw, pitch, distance, height;
};

// One picture's camera: a record resolved for a place. A value; making one
// and drawing with it change no state of the race.
struct CameraView {
  float rotateX, rotateY;
  float x, y, z;         // the translation after the rotations
  ViewFog fog;
  int cellX, cellY;      // the reference cell
  ViewWindow tiles, objects;
  int reach;             // > 0: the view cone's cells and the sky instead of the windows
  int heading;           // the view cone's heading, whole degrees
  float skyX, skyZ;      // where the sky's cylinder stands
};

// The view of camera number camera (numbers outside the table are the
// chase camera) from the place given.
CameraView MakeCameraView(int camera, const CameraPlace& place);

// On the identity modelview: the view's rotations and translation, and its
// fog switched on. The caller has set up the projection and culling.
void BeginCameraView(const CameraView& view);

// Each draws the view's cells with the reference cell's centre at the origin
// of the current modelview matrix: tiles are 4 x 4 quads on the ground,
// objects their meshes at the cell centres. The matrix stack is left as it
// was, texturing on with texture 0 bound. Cells outside the grid's drawable
// part (1..MapLimitX - 1, 1..MapLimitY - 1) are never drawn.
void DrawViewTiles(const CameraView& view);
void DrawViewObjects(const CameraView& view);
// The race's ground, drawn after the objects and the car instead of before
// them: the view's tiles in the opposite order under the depth test that also
// passes ties. The picture is the one that drawing the tiles first gives, while
// the ground hidden by the car and the objects costs only the depth test.
void DrawViewTilesBeneath(const CameraView& view);
// The sky of a view with a reach: an open cylinder around the car, seen from
// inside, without fog, drawn as a backdrop after everything opaque; the view's
// fog and culling are on again afterwards. Nothing for the other views.
void DrawViewSky(const CameraView& view);

// What the editor frame shows: the track editor owns this state and hands it
// to DrawEditorFrame each frame.
struct EditorViewState {
  int cursorX, cursorY; // 0..50
  int selectedTile;     // 1..TileLast
  int selectedMesh;     // 1..ObjectLast
  int showColmap;       // 0 or 1
  std::string status;   // the outcome of the last SAVE or failed LOAD while it is shown ("" none)
  int statusIsFailure;  // 1 when status tells of a failure
  // The status lines along the bottom, in the game's font (capitals):
  std::string cellText; // the cursor cell: "X 16 Y 11  TILE 3 ROT 1  ROAD  NO OBJECT"
  std::string fileText; // "SET COLMAP ICE", the track's file and "UNSAVED"
  std::string checkText; // what the track check found, while it is shown ("" none)
  std::string question;  // a Yes/No question over the picture ("" none)
  int showOverview;      // 1: the whole grid from above in place of the 3D view (M)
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

// The editor's overview: cell (x, y) of the whole grid is the square of
// OverviewCellPixels from (OverviewLeft + x * OverviewCellPixels, OverviewTop
// + y * ...), between the editor's two columns of controls.
constexpr int OverviewLeft = 145, OverviewTop = 30, OverviewCellPixels = 9;
// The cell of the overview at picture pixel (px, py); false off the grid.
bool PickOverviewCell(int px, int py, int* x, int* y);
// The colour cell (x, y) shows in a whole-grid picture (RGB): its tile
// (asphalt grey or grass green), tinted by its surface; the start cell white.
void OverviewCellColour(int x, int y, uint8_t rgb[3]);
