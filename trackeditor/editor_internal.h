// editor_internal.h - what the track editor's own files share. Not included
// outside trackeditor/ (and its tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trackeditor/edit_history.h"
#include "views/views.h"

// The editor's state, all 0 at program start. The cursor (view.cursorX/Y) and
// keyDivider are kept between editor visits; the selections, showColmap,
// exitRequested and the SAVE outcome are reset at entry.
struct TrackEditorState {
  EditorViewState view; // what the editor frame shows
  int selectedSurface; // 0..11, placed by "Set Colmap"
  int exitRequested;   // 1 after EXIT or Escape
  int keyDivider;      // 0..5, lets the keys act on every 6th step
  uint32_t statusShownAt; // TickMs when the SAVE or LOAD outcome (EditorMode.view.status) was set
  EditHistory history;  // undo and redo; emptied at entry
  std::string trackPath; // the file being edited: the one loaded or last saved
  int testDriveRequested; // 1 after T or TEST: the outer loop runs the test drive
  std::vector<int32_t> gridOfDrive; // the grid as the test drive found it
};

// How long the outcome of a SAVE or a failed LOAD stays on the screen.
constexpr uint32_t StatusShownMs = 4000;
extern TrackEditorState EditorMode;

// Number of editor controls; their ids are 0..EditorControlCount - 1: the
// twenty of the editor's layout and TEST (id 20, under NEW).
constexpr int EditorControlCount = 21;
constexpr int ControlTestDrive = 20;

// Resets the entry state, loads the standard track and creates the controls.
void EnterEditor();
// Asks for a test drive: the track check goes on the status line and the
// editor's loop ends with testDriveRequested set.
void RequestTestDrive();
// One fixed step of 12.5 ms: every 6th step applies the arrow keys and
// Escape, then clamps the cursor into 0..50.
void EditorStep();
// Creates the twenty controls in id order / removes them.
void CreateEditorControls();
void RemoveEditorControls();
// The mouse wheel steps through the selections as "tile >>" and "<< tile" do
// (away from the user: up), or through the objects when the pointer (picture
// pixel px, py) is over the object part of the right column.
void TurnPreviewByWheel(int steps, int px, int py);
// Presses made before now are not meant for what comes next: asks each of the
// editor's keys once, so only keys pressed or held from now on count.
void ForgetEarlierPresses();
// Shows a Yes/No question over the editor picture until it is answered: a
// click on YES or NO, Enter (yes) or Escape (no). True for yes.
bool AskEditorQuestion(const std::string& question);
// When set (tests without a window), answers every question in place of the
// player; null in the game.
extern bool (*EditorQuestionAnswer)(const std::string& question);
// True when there are no unsaved changes, or the player agrees to drop them.
bool MayDiscardChanges();
// The cell offset from the cursor (dx -5..5, dy -5..3) that the editor's 3D
// view shows at picture pixel (px, py); false off the drawn cells.
bool PickEditorCell(int px, int py, int* dx, int* dy);
// Ctrl+Z takes the last grid change back, Ctrl+Y or Ctrl+Shift+Z does it
// again; the cursor goes to the cell of the change. False when there was
// nothing to take back (or to do again).
bool UndoEditorChange();
bool RedoEditorChange();
// Acts on a click of control id. Returns 1 when a file dialog was shown.
int HandleEditorControl(int id);
// The line shown after a SAVE: "SAVED path", or "SAVE FAILED: reason" for the
// errno value of the failure.
std::string SaveOutcomeText(const std::string& path, int error);
// The line shown after a LOAD that kept the grid: "LOAD FAILED: reason" for
// the result of LoadWholeTrackMap.
std::string LoadFailureText(int error);
// The name of a surface type on the status line ("ICE", "SURFACE 7").
std::string SurfaceName(int32_t surface);
// The track check's finding as a status line.
std::string TrackCheckText();
// Sets the status lines' texts from the editor state (before each frame).
void UpdateEditorStatusText();
// Clears the SAVE outcome once it has been shown for StatusShownMs.
void ExpireEditorStatus(uint32_t now);
