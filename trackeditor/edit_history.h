// edit_history.h - the editor's undo and redo: every change of the grid is
// one step holding the values it changed (before and after) and the cursor
// cell it was made on. Pure bookkeeping over a grid of MapValueCount
// integers: no display, no files. Game thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "track/track.h"

// Steps kept; the oldest is forgotten when a new one would exceed this.
constexpr int HistoryDepth = 1000;

// One value of the grid as a step changed it.
struct ValueChange {
  uint16_t index; // element of the grid block (MapValueCount < 65536)
  int32_t before, after;
};

struct EditStep {
  int cursorX, cursorY; // the cell the change was made on
  std::vector<ValueChange> changes;
};

// Cleared at every editor entry (the grid just loaded is the saved state).
struct EditHistory {
  std::deque<EditStep> steps;
  size_t position; // steps[0..position) are done, the rest can be redone
  long savedAt;    // position that matches the last saved file, -1 none
};

// Empties the history; the grid as it is now counts as saved.
void ClearHistory(EditHistory& history);

// Records the change from `before` to `after` (both whole grids) made on the
// cursor cell as one step. Drops any redo branch. Returns false, and records
// nothing, when the grids are the same.
bool RecordEdit(EditHistory& history, const int32_t* before, const int32_t* after, int cursorX, int cursorY);

// Takes the last done step back in `grid` (or does the next undone step
// again); the step's cursor cell goes to *cursorX, *cursorY. False, with
// nothing changed, at the start (or the end) of the history.
bool UndoEdit(EditHistory& history, int32_t* grid, int* cursorX, int* cursorY);
bool RedoEdit(EditHistory& history, int32_t* grid, int* cursorX, int* cursorY);

// The grid now is the one last saved.
void MarkSaved(EditHistory& history);
// True when the grid differs from the last saved state by the steps between.
bool HasUnsavedChanges(const EditHistory& history);
