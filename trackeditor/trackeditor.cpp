// trackeditor.cpp - the track editor mode: entry, the fixed-step frame loop
// with the cursor keys, one window event per frame, and the way back to the
// main menu.
//
// The editor advances in fixed steps of 12.5 ms of the millisecond clock, as
// the race does, so a held arrow key moves the cursor one cell every 6 steps
// (13 cells a second) on any machine; each pass of the loop runs the steps
// that are due, draws one frame, handles one event and sleeps until the next
// step. Runs on the game thread; plays no music.
#include "trackeditor/trackeditor.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/editor_internal.h"
#include "views/views.h"

// The cursor stays on the grid, outer ring included.
static int ClampCell(int v) { return v < 0 ? 0 : (v > MapSize - 1 ? MapSize - 1 : v); }

void EnterEditor() {
  EditorMode.exitRequested = 0;
  EditorMode.trackPath = PlayerPath(StandardTrack);
  LoadTrackMap(EditorMode.trackPath.c_str());
  ClearHistory(EditorMode.history);
  CreateEditorControls();
  EditorMode.view.selectedTile = 1;
  EditorMode.view.selectedMesh = 1;
  EditorMode.view.showColmap = 0;
  EditorMode.view.showOverview = 0;
  EditorMode.selectedSurface = 0;
  EditorMode.view.status.clear();
  EditorMode.view.statusIsFailure = 0;
  EditorMode.view.checkText.clear();
  EditorMode.testDriveRequested = 0;
  ForgetEarlierPresses();
}

// Ctrl and Shift are asked only when Z or Y went down: asking them on every
// step would forget a press that ended before the letter's step came.
static bool ControlHeld() { return IsKeyDown(KeyLeftControl) || IsKeyDown(KeyRightControl); }
static bool ShiftHeld() { return IsKeyDown(KeyLeftShift) || IsKeyDown(KeyRightShift); }

// Undo and redo act on every step, once per press.
static void ApplyHistoryKeys() {
  bool z = IsKeyPressed(KeyZ);
  bool y = IsKeyPressed(KeyY);
  if (!z && !y) return;
  bool control = ControlHeld();
  bool shift = ShiftHeld();
  if (!control) return;
  if (z && !shift) UndoEditorChange();
  else RedoEditorChange();
}

void EditorStep() {
  ApplyHistoryKeys();
  if (IsKeyPressed(KeyT)) RequestTestDrive();
  if (IsKeyPressed(KeyM)) EditorMode.view.showOverview = !EditorMode.view.showOverview;
  EditorMode.keyDivider = EditorMode.keyDivider + 1;
  if (EditorMode.keyDivider <= 5) return;
  EditorMode.keyDivider = 0;
  // Every key is asked on every key step, in this order.
  if (IsKeyDown(KeyUp)) EditorMode.view.cursorY = EditorMode.view.cursorY - 1;
  if (IsKeyDown(KeyDown)) EditorMode.view.cursorY = EditorMode.view.cursorY + 1;
  if (IsKeyDown(KeyLeft)) EditorMode.view.cursorX = EditorMode.view.cursorX - 1;
  if (IsKeyDown(KeyRight)) EditorMode.view.cursorX = EditorMode.view.cursorX + 1;
  if (IsKeyPressed(KeyEscape)) EditorMode.exitRequested = 1;
  EditorMode.view.cursorX = ClampCell(EditorMode.view.cursorX);
  EditorMode.view.cursorY = ClampCell(EditorMode.view.cursorY);
}

void ExpireEditorStatus(uint32_t now) {
  if (!EditorMode.view.status.empty() && now - EditorMode.statusShownAt >= StatusShownMs) {
    EditorMode.view.status.clear();
    EditorMode.view.statusIsFailure = 0;
    EditorMode.view.checkText.clear();
  }
}

// The editor camera run backwards: the ray from the eye (35 units above and
// 20 towards +z from the cursor cell, pitched 60 degrees down, a 45-degree
// field of view) through the picture pixel meets the ground in a cell.
bool PickEditorCell(int px, int py, int* dx, int* dy) {
  const double t = std::tan(22.5 * Pi / 180.0), aspect = static_cast<double>(ScreenWidth) / ScreenHeight;
  double ex = (2.0 * (px + 0.5) / ScreenWidth - 1.0) * t * aspect;
  double ey = (1.0 - 2.0 * (py + 0.5) / ScreenHeight) * t, ez = -1.0;
  const double c = std::cos(60.0 * Pi / 180.0), s = std::sin(60.0 * Pi / 180.0);
  // The eye's axes in the world: the pitch turned back.
  double wy = ey * c + ez * s, wz = -ey * s + ez * c;
  if (wy >= -1e-9) return false; // at or above the horizon
  double along = -35.0 / wy;
  double x = along * ex, z = 20.0 + along * wz;
  int cellX = static_cast<int>(std::floor(x / CellSize + 0.5)), cellY = static_cast<int>(std::floor(z / CellSize + 0.5));
  // Only the cells the editor draws around the cursor can be picked.
  if (cellX < -5 || cellX > 5 || cellY < -5 || cellY > 3) return false;
  *dx = cellX;
  *dy = cellY;
  return true;
}

// A left click on the 3D view or the overview (the controls had it first)
// moves the cursor to the cell under the pointer.
static void PickCursorCell() {
  int dx, dy, x = PointerX(0), y = PointerY(0);
  if (x < 0 || y < 0) return;
  if (EditorMode.view.showOverview) {
    int cellX, cellY;
    if (!PickOverviewCell(x, y, &cellX, &cellY)) return;
    EditorMode.view.cursorX = cellX;
    EditorMode.view.cursorY = cellY;
    return;
  }
  if (!PickEditorCell(x, y, &dx, &dy)) return;
  EditorMode.view.cursorX = ClampCell(EditorMode.view.cursorX + dx);
  EditorMode.view.cursorY = ClampCell(EditorMode.view.cursorY + dy);
}

// The frame loop, until EXIT, Escape or a test drive.
static int RunEditorLoop() {
  SetScreenName("editor");
  FixedStepClock clock = {};
  int event = 0;
  for (;;) {
    int steps = StepsDue(clock, TickMs());
    if (steps > 0) {
      for (int i = 0; i < steps && !EditorMode.exitRequested && !EditorMode.testDriveRequested; i++) EditorStep();
      ExpireEditorStatus(TickMs());
      UpdateEditorStatusText();
      DrawEditorFrame(EditorMode.view);
      // One event per frame; the last one is handed back to the outer loop.
      event = PollEvent();
      // The wheel first: its steps came before any click of this pump.
      if (int wheel = TakeWheelSteps()) TurnPreviewByWheel(wheel, PointerX(0), PointerY(0));
      // A Ctrl+Z or Ctrl+Y that came in with the click (a busy game takes a
      // whole burst of input in one pump) is done first: left for the next
      // step, it would be lost when the click opens a dialog.
      if (event == EventControl) ApplyHistoryKeys();
      if (event == EventControl && HandleEditorControl(EventControlId())) {
        // The time spent in a dialog is not made up for.
        RestartSteps(clock, TickMs());
      }
      if (event == EventLeftButtonUp) PickCursorCell();
      // Leaving with unsaved changes asks first; No stays in the editor.
      if (EditorMode.exitRequested && !MayDiscardChanges()) {
        EditorMode.exitRequested = 0;
        RestartSteps(clock, TickMs());
      }
      if (EditorMode.exitRequested || EditorMode.testDriveRequested) break;
    }
    uint32_t wait = MsUntilNextStep(clock, TickMs());
    if (wait > 0) SleepMs(wait);
  }
  if (EditorMode.testDriveRequested) {
    // The frame with the track check on it is shown; the grid is kept as the
    // drive finds it, whatever the race does.
    UpdateEditorStatusText();
    DrawEditorFrame(EditorMode.view);
    EditorMode.gridOfDrive.assign(TrackMapBlock, TrackMapBlock + MapValueCount);
  }
  RemoveEditorControls();
  return event;
}

int TrackEditor() {
  EnterEditor();
  return RunEditorLoop();
}

bool TestDriveRequested() { return EditorMode.testDriveRequested != 0; }

std::string EditedTrackPath() { return EditorMode.trackPath; }

bool EditedTrackIsSaved() { return !EditorMode.trackPath.empty() && !HasUnsavedChanges(EditorMode.history); }

int ResumeTrackEditor() {
  if (EditorMode.gridOfDrive.size() == static_cast<size_t>(MapValueCount))
    std::copy(EditorMode.gridOfDrive.begin(), EditorMode.gridOfDrive.end(), TrackMapBlock);
  EditorMode.testDriveRequested = 0;
  EditorMode.exitRequested = 0;
  CreateEditorControls();
  // The check box is made afresh, unticked.
  EditorMode.view.showColmap = 0;
  EditorMode.statusShownAt = TickMs(); // the track check is shown again for a while
  ForgetEarlierPresses();
  return RunEditorLoop();
}

void DrawEditorSnapshot(int cursorX, int cursorY, int showColmap, int showOverview) {
  EnterEditor();
  EditorMode.view.cursorX = ClampCell(cursorX);
  EditorMode.view.cursorY = ClampCell(cursorY);
  EditorMode.view.showColmap = showColmap ? 1 : 0;
  EditorMode.view.showOverview = showOverview ? 1 : 0;
  UpdateEditorStatusText();
  // What the game told before (no sound device, say) is no part of the picture.
  EditorMode.view.status.clear();
  EditorMode.view.statusIsFailure = 0;
  DrawEditorFrame(EditorMode.view);
  RemoveEditorControls();
}
