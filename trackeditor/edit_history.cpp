// edit_history.cpp - undo and redo steps as lists of changed grid values.
//
// A step keeps only the values that changed, so a click costs a few bytes
// and a NEW or LOAD at most the whole grid (26,010 changes). Steps are
// applied in order, so an undo followed by a redo gives back the grid bit for
// bit.
#include "trackeditor/edit_history.h"

void ClearHistory(EditHistory& history) {
  history.steps.clear();
  history.position = 0;
  history.savedAt = 0;
}

bool RecordEdit(EditHistory& history, const int32_t* before, const int32_t* after, int cursorX, int cursorY) {
  EditStep step{cursorX, cursorY, {}};
  for (int i = 0; i < MapValueCount; i++)
    if (before[i] != after[i]) step.changes.push_back({static_cast<uint16_t>(i), before[i], after[i]});
  if (step.changes.empty()) return false;
  // A new change drops the steps that could have been redone; a saved state
  // among them can no longer be reached.
  if (history.savedAt > static_cast<long>(history.position)) history.savedAt = -1;
  history.steps.resize(history.position);
  history.steps.push_back(std::move(step));
  history.position++;
  if (history.steps.size() > static_cast<size_t>(HistoryDepth)) {
    history.steps.pop_front();
    history.position--;
    if (history.savedAt >= 0) history.savedAt--; // at -1 now when it was the oldest
  }
  return true;
}

bool UndoEdit(EditHistory& history, int32_t* grid, int* cursorX, int* cursorY) {
  if (history.position == 0) return false;
  const EditStep& step = history.steps[--history.position];
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) grid[it->index] = it->before;
  *cursorX = step.cursorX;
  *cursorY = step.cursorY;
  return true;
}

bool RedoEdit(EditHistory& history, int32_t* grid, int* cursorX, int* cursorY) {
  if (history.position >= history.steps.size()) return false;
  const EditStep& step = history.steps[history.position++];
  for (const ValueChange& c : step.changes) grid[c.index] = c.after;
  *cursorX = step.cursorX;
  *cursorY = step.cursorY;
  return true;
}

void MarkSaved(EditHistory& history) { history.savedAt = static_cast<long>(history.position); }

bool HasUnsavedChanges(const EditHistory& history) {
  return history.savedAt != static_cast<long>(history.position);
}
