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

#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/editor_internal.h"
#include "views/views.h"

TrackEditorState EditorMode;

// The cursor stays on the grid, outer ring included.
static int ClampCell(int v) { return v < 0 ? 0 : (v > MapSize - 1 ? MapSize - 1 : v); }

void EnterEditor() {
  EditorMode.exitRequested = 0;
  LoadTrackMap("maps/test.Map");
  CreateEditorControls();
  EditorMode.view.selectedTile = 1;
  EditorMode.view.selectedMesh = 1;
  EditorMode.view.showColmap = 0;
  EditorMode.selectedSurface = 0;
  EditorMode.view.status.clear();
  EditorMode.view.statusIsFailure = 0;
  // Presses made before the editor opened (an Escape tried in the menu, say)
  // are not meant for it: ask each key once so that only keys pressed or held
  // from now on count. Keys held now still count at the first key step.
  const int keys[] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEscape};
  for (int key : keys) GetAsyncKeyState(key);
}

void EditorStep() {
  EditorMode.keyDivider = EditorMode.keyDivider + 1;
  if (EditorMode.keyDivider <= 5) return;
  EditorMode.keyDivider = 0;
  // Every key is asked on every key step, in this order.
  if (GetAsyncKeyState(KeyUp)) EditorMode.view.cursorY = EditorMode.view.cursorY - 1;
  if (GetAsyncKeyState(KeyDown)) EditorMode.view.cursorY = EditorMode.view.cursorY + 1;
  if (GetAsyncKeyState(KeyLeft)) EditorMode.view.cursorX = EditorMode.view.cursorX - 1;
  if (GetAsyncKeyState(KeyRight)) EditorMode.view.cursorX = EditorMode.view.cursorX + 1;
  if (GetAsyncKeyState(KeyEscape)) EditorMode.exitRequested = 1;
  EditorMode.view.cursorX = ClampCell(EditorMode.view.cursorX);
  EditorMode.view.cursorY = ClampCell(EditorMode.view.cursorY);
}

void ExpireEditorStatus(uint32_t now) {
  if (!EditorMode.view.status.empty() && now - EditorMode.statusShownAt >= StatusShownMs) {
    EditorMode.view.status.clear();
    EditorMode.view.statusIsFailure = 0;
  }
}

int TrackEditor() {
  EnterEditor();
  FixedStepClock clock = {};
  int event = 0;
  for (;;) {
    int steps = StepsDue(clock, TickMs());
    if (steps > 0) {
      for (int i = 0; i < steps && !EditorMode.exitRequested; i++) EditorStep();
      ExpireEditorStatus(TickMs());
      DrawEditorFrame(EditorMode.view);
      // One event per frame; the last one is handed back to the outer loop.
      event = PollEvent();
      if (event == EventControl && HandleEditorControl(EventControlId())) {
        // The time spent in a dialog is not made up for.
        RestartSteps(clock, TickMs());
      }
      if (EditorMode.exitRequested) break;
    }
    uint32_t wait = MsUntilNextStep(clock, TickMs());
    if (wait > 0) SleepMs(wait);
  }
  RemoveEditorControls();
  return event;
}

void DrawEditorSnapshot(int cursorX, int cursorY, int showColmap) {
  EnterEditor();
  EditorMode.view.cursorX = ClampCell(cursorX);
  EditorMode.view.cursorY = ClampCell(cursorY);
  EditorMode.view.showColmap = showColmap ? 1 : 0;
  DrawEditorFrame(EditorMode.view);
  RemoveEditorControls();
}
