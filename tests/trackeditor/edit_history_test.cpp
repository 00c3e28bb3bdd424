// The edit history on its own: steps undone and redone give back each grid
// bit for bit, undo past the start and redo past the end change nothing, a
// new change drops the redo branch (and a saved state on it), the history
// keeps its depth, and the saved-state marker follows undo and redo.
#include <gtest/gtest.h>

#include <vector>

#include "trackeditor/edit_history.h"

namespace {

using Grid = std::vector<int32_t>;

struct Editing {
  EditHistory history{};
  Grid grid = Grid(MapValueCount, 0);
  int cx = -1, cy = -1;
  Editing() { ClearHistory(history); }
  // Changes the grid with `change` at cell (x, y) and records it.
  template <typename Change>
  bool Edit(int x, int y, Change change) {
    Grid before = grid;
    change(grid);
    return RecordEdit(history, before.data(), grid.data(), x, y);
  }
  bool Undo() { return UndoEdit(history, grid.data(), &cx, &cy); }
  bool Redo() { return RedoEdit(history, grid.data(), &cx, &cy); }
};

}  // namespace

TEST(EditHistory, UndoAndRedoGiveBackEveryStateAndMoveTheCursor) {
  Editing e;
  std::vector<Grid> states{e.grid};
  e.Edit(3, 4, [](Grid& g) { g[3 * 510 + 4 * 10] = 17; });
  states.push_back(e.grid);
  // A whole-grid step (NEW, LOAD), negative and extreme values included.
  e.Edit(0, 0, [](Grid& g) {
    for (int i = 0; i < MapValueCount; i++) g[i] = i % 3 ? INT32_MIN + i : INT32_MAX - i;
  });
  states.push_back(e.grid);
  e.Edit(50, 50, [](Grid& g) { g[MapValueCount - 1] = 0; g[MapValueCount - 6] = -4; });
  states.push_back(e.grid);

  for (int s = 3; s > 0; s--) {
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.grid, states[s - 1]) << "after undoing step " << s;
  }
  EXPECT_EQ(e.cx, 3);
  EXPECT_EQ(e.cy, 4);
  // Past the start: nothing changes.
  EXPECT_FALSE(e.Undo());
  EXPECT_EQ(e.grid, states[0]);
  for (int s = 1; s <= 3; s++) {
    ASSERT_TRUE(e.Redo());
    EXPECT_EQ(e.grid, states[s]);
  }
  EXPECT_EQ(e.cx, 50);
  EXPECT_FALSE(e.Redo());
  EXPECT_EQ(e.grid, states[3]);
}

TEST(EditHistory, NoChangeMakesNoStepAndANewChangeDropsTheRedoBranch) {
  Editing e;
  EXPECT_FALSE(e.Edit(1, 1, [](Grid&) {}));
  EXPECT_FALSE(e.Undo());
  e.Edit(1, 1, [](Grid& g) { g[10] = 1; });
  e.Edit(2, 2, [](Grid& g) { g[20] = 2; });
  ASSERT_TRUE(e.Undo());
  e.Edit(5, 5, [](Grid& g) { g[30] = 3; });
  EXPECT_FALSE(e.Redo()) << "the undone step came back after a new change";
  EXPECT_EQ(e.grid[20], 0);
  EXPECT_EQ(e.grid[30], 3);
  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.grid, Grid(MapValueCount, 0));
}

TEST(EditHistory, KeepsAThousandStepsAndForgetsOnlyOlderOnes) {
  Editing e;
  for (int i = 1; i <= HistoryDepth + 5; i++) e.Edit(i % 51, 0, [i](Grid& g) { g[0] = i; });
  int undone = 0;
  while (e.Undo()) undone++;
  EXPECT_EQ(undone, HistoryDepth);
  EXPECT_GE(HistoryDepth, 1000);
  EXPECT_EQ(e.grid[0], 5); // the state before the oldest step kept
}

TEST(EditHistory, TheSavedMarkerFollowsUndoAndRedo) {
  Editing e;
  EXPECT_FALSE(HasUnsavedChanges(e.history));
  e.Edit(1, 1, [](Grid& g) { g[10] = 1; });
  EXPECT_TRUE(HasUnsavedChanges(e.history));
  MarkSaved(e.history);
  EXPECT_FALSE(HasUnsavedChanges(e.history));
  e.Edit(1, 1, [](Grid& g) { g[10] = 2; });
  EXPECT_TRUE(HasUnsavedChanges(e.history));
  e.Undo();
  EXPECT_FALSE(HasUnsavedChanges(e.history));
  e.Undo();
  EXPECT_TRUE(HasUnsavedChanges(e.history));
  e.Redo();
  EXPECT_FALSE(HasUnsavedChanges(e.history));
  // The saved state lies on a branch that a new change drops: no position
  // matches the file any more.
  e.Undo();
  e.Edit(2, 2, [](Grid& g) { g[20] = 5; });
  e.Undo();
  EXPECT_TRUE(HasUnsavedChanges(e.history));
  e.Redo();
  EXPECT_TRUE(HasUnsavedChanges(e.history));
}
