// The editor's rules without a picture: the keys on every 6th fixed step with
// the clamps, the twenty controls' effects on the cursor cell and the
// selections (clamps, wraps, what DEL clears), entry, and LOAD/SAVE through
// scripted dialog answers (a cancelled LOAD changes nothing).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "platform/platform.h"
#include "tests/support/test_files.h"
#include "track/track.h"
#include "trackeditor/editor_internal.h"
#include "views/views.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// A standard track of our own: every field of every cell distinct.
int32_t StandardValue(int x, int y, int f) { return (y * 51 + x) * 10 + f + 7; }

void WriteStandardTrack(const fs::path& file) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < 51; y++)
    for (int x = 0; x < 51; x++)
      for (int f = 0; f < 10; f++) {
        uint32_t v = static_cast<uint32_t>(StandardValue(x, y, f));
        for (int b = 0; b < 4; b++) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
      }
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a script line now (keys, dialog answers): the pump runs due commands.
void Script(const std::string& line) {
  LoadInputScript(line + "\n");
  PollEvent();
}

// A real control click: the control takes it, then the editor handles it.
void Click(int id) {
  LoadInputScript("control " + std::to_string(id) + "\n");
  ASSERT_EQ(PollEvent(), EventControl);
  HandleEditorControl(EventControlId());
}

void Steps(int n) {
  for (int i = 0; i < n; i++) EditorStep();
}

std::vector<std::string> Questions;

class EditorRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "editor_rules_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
  }
  void SetUp() override {
    folder = MakeTestFolder("editor_rules");
    fs::create_directories(folder / "maps");
    WriteStandardTrack(folder / "maps" / "test.Map");
    fs::current_path(folder);
    InitTrackMap();
    EditorMode = TrackEditorState{};
    // Every question is answered Yes and remembered.
    Questions.clear();
    EditorQuestionAnswer = [](const std::string& q) {
      Questions.push_back(q);
      return true;
    };
    EnterEditor();
  }
  void TearDown() override {
    RemoveEditorControls();
    for (const char* key : {"up", "down", "left", "right", "escape"}) Script(std::string("up ") + key);
    while (PollEvent()) {
    }
    std::error_code e;
    fs::current_path(fs::temp_directory_path(), e);
    RemoveTestFolder(folder);
  }
  fs::path folder;
};

}  // namespace

TEST_F(EditorRules, EntryLoadsTheStandardTrackAndResetsTheSelections) {
  EXPECT_EQ(TrackMap(3, 4, FieldObject), StandardValue(3, 4, FieldObject));
  EXPECT_EQ(TrackMap(50, 50, 9), StandardValue(50, 50, 9));
  // A second visit: the cursor stays, selections and the tick start again.
  EditorMode.view.cursorX = 12;
  EditorMode.view.cursorY = 34;
  Click(5);
  Click(15);
  Click(12);
  Click(10);
  EXPECT_EQ(CheckBoxState(10), 1);
  TrackMap(0, 0, 0) = -1;
  RemoveEditorControls();
  EnterEditor();
  EXPECT_EQ(EditorMode.view.cursorX, 12);
  EXPECT_EQ(EditorMode.view.cursorY, 34);
  EXPECT_EQ(EditorMode.view.selectedTile, 1);
  EXPECT_EQ(EditorMode.view.selectedMesh, 1);
  EXPECT_EQ(EditorMode.view.showColmap, 0);
  EXPECT_EQ(EditorMode.selectedSurface, 0);
  EXPECT_EQ(EditorMode.exitRequested, 0);
  EXPECT_EQ(CheckBoxState(10), 0);
  EXPECT_EQ(TrackMap(0, 0, 0), StandardValue(0, 0, 0));
}

TEST_F(EditorRules, HeldArrowMovesOneCellEverySixthStepAndStopsAtTheEdges) {
  Script("down right");
  Steps(60);
  EXPECT_EQ(EditorMode.view.cursorX, 10);
  EXPECT_EQ(EditorMode.view.cursorY, 0);
  Steps(6 * 45);
  EXPECT_EQ(EditorMode.view.cursorX, 50);
  Script("up right");
  Script("down down");
  Steps(6 * 60);
  EXPECT_EQ(EditorMode.view.cursorY, 50);
  Script("up down");
  Script("down left");
  Script("down up");
  Steps(6 * 3);
  EXPECT_EQ(EditorMode.view.cursorX, 47);
  EXPECT_EQ(EditorMode.view.cursorY, 47);
  Steps(6 * 60);
  EXPECT_EQ(EditorMode.view.cursorX, 0);
  EXPECT_EQ(EditorMode.view.cursorY, 0);
}

TEST_F(EditorRules, TappedKeyCountsOnceAtTheNextKeyStep) {
  Steps(2); // somewhere between two key steps
  Script("tap right");
  Steps(3);
  EXPECT_EQ(EditorMode.view.cursorX, 0);
  Steps(1);
  EXPECT_EQ(EditorMode.view.cursorX, 1);
  Steps(60);
  EXPECT_EQ(EditorMode.view.cursorX, 1);
  // Two taps before one key step are one press.
  Script("tap down");
  Script("tap down");
  Steps(6);
  EXPECT_EQ(EditorMode.view.cursorY, 1);
}

// M shows the whole grid and hides it again, on any step, once per press;
// the cursor keys still move the cursor under it; a new visit starts with
// the 3D view.
TEST_F(EditorRules, MTogglesTheOverviewOncePerPress) {
  EXPECT_EQ(EditorMode.view.showOverview, 0);
  Script("down m");
  Steps(1);
  EXPECT_EQ(EditorMode.view.showOverview, 1);
  Steps(12); // held: no second toggle
  EXPECT_EQ(EditorMode.view.showOverview, 1);
  Script("up m");
  Script("tap right");
  Steps(6);
  EXPECT_EQ(EditorMode.view.cursorX, 1);
  Script("tap m");
  Steps(1);
  EXPECT_EQ(EditorMode.view.showOverview, 0);
  Script("tap m");
  Steps(1);
  RemoveEditorControls();
  EnterEditor();
  EXPECT_EQ(EditorMode.view.showOverview, 0);
}

TEST_F(EditorRules, EscapeIsSeenOnKeyStepsOnly) {
  Steps(1);
  Script("tap escape");
  Steps(4);
  EXPECT_EQ(EditorMode.exitRequested, 0);
  Steps(1);
  EXPECT_EQ(EditorMode.exitRequested, 1);
}

TEST_F(EditorRules, PressesMadeBeforeEntryDoNotCount) {
  RemoveEditorControls();
  Script("tap escape");
  Script("tap right");
  EnterEditor();
  Steps(12);
  EXPECT_EQ(EditorMode.exitRequested, 0);
  EXPECT_EQ(EditorMode.view.cursorX, 0);
}

// The Escape that ended a test drive may still be down when the editor comes
// back: it does not end the editor, and the next press does.
TEST_F(EditorRules, EscapeHeldFromBeforeEntryCountsOnlyWhenPressedAgain) {
  RemoveEditorControls();
  Script("down escape");
  EnterEditor();
  Steps(18);
  EXPECT_EQ(EditorMode.exitRequested, 0) << "the held Escape ended the editor";
  Script("up escape");
  Steps(6);
  EXPECT_EQ(EditorMode.exitRequested, 0);
  Script("down escape");
  Steps(6);
  EXPECT_EQ(EditorMode.exitRequested, 1);
}

// n clicks of one control, then optionally one of another.
std::vector<int> Repeat(int id, int n, int then = -1) {
  std::vector<int> clicks(n, id);
  if (then >= 0) clicks.push_back(then);
  return clicks;
}

struct ControlCase {
  const char* what;
  std::vector<int> clicks;
  int32_t before[5];  // tile, tileRotation, surface, object, objectRotation
  int32_t after[5];
};

TEST_F(EditorRules, ControlsChangeOnlyTheCursorCell) {
  const ControlCase cases[] = {
      {"tile SET places the selected tile", {5, 5, 6}, {9, 2, 5, 1, 8}, {3, 2, 5, 1, 8}},
      {"tile >> stops at 38", Repeat(5, 45, 6), {0, 0, 0, 0, 0}, {38, 0, 0, 0, 0}},
      {"<< tile stops at 1", {4, 4, 6}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"tile DEL clears tile, rotation and surface", {7}, {9, 2, 5, 3, 8}, {0, 0, 0, 3, 8}},
      {"<< rot from 0 gives 3", {8}, {1, 0, 0, 0, 0}, {1, 3, 0, 0, 0}},
      {"rot >> from 3 gives 0", {9}, {1, 3, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"a loaded 7 turned left gives 6", {8}, {1, 7, 0, 0, 0}, {1, 6, 0, 0, 0}},
      {"a loaded 7 turned right gives 0", {9}, {1, 7, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"a loaded -5 turned right gives -4", {9}, {1, -5, 0, 0, 0}, {1, -4, 0, 0, 0}},
      {"a loaded -5 turned left gives 3", {8}, {1, -5, 0, 0, 0}, {1, 3, 0, 0, 0}},
      {"col >> stops at 11", Repeat(12, 15, 13), {1, 0, 0, 0, 0}, {1, 0, 11, 0, 0}},
      {"<< col stops at 0", {12, 11, 11, 13}, {1, 0, 5, 0, 0}, {1, 0, 0, 0, 0}},
      {"mesh >> stops at 4", {15, 15, 15, 15, 15, 16}, {1, 0, 0, 0, 0}, {1, 0, 0, 4, 0}},
      {"<< mesh stops at 1; SET keeps the rotation", {14, 16}, {1, 0, 0, 3, 12}, {1, 0, 0, 1, 12}},
      {"mesh DEL leaves the tile alone", {17}, {5, 2, 4, 3, 12}, {5, 2, 4, 0, 0}},
      {"twenty rot >> add 80 degrees", Repeat(19, 20), {0, 0, 0, 1, 0}, {0, 0, 0, 1, 80}},
      {"ninety rot >> add 360 degrees", Repeat(19, 90), {0, 0, 0, 1, 0}, {0, 0, 0, 1, 360}},
      {"<< rot of the object goes below 0", {18, 18}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, -8}},
      {"the object's turn wraps instead of overflowing", {19}, {0, 0, 0, 1, 2147483646}, {0, 0, 0, 1, -2147483646}},
      {"selections alone change no cell", {4, 5, 11, 12, 14, 15, 10}, {9, 2, 5, 3, 8}, {9, 2, 5, 3, 8}},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveEditorControls();
    EnterEditor();
    EditorMode.view.cursorX = 7;
    EditorMode.view.cursorY = 9;
    for (int f = 0; f < 5; f++) TrackMap(7, 9, f) = c.before[f];
    std::vector<int32_t> grid(TrackMapBlock, TrackMapBlock + MapValueCount);
    for (int id : c.clicks) Click(id);
    for (int f = 0; f < 5; f++) EXPECT_EQ(TrackMap(7, 9, f), c.after[f]) << "field " << f;
    for (int f = 0; f < 5; f++) grid[7 * 510 + 9 * 10 + f] = c.after[f];
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), TrackMapBlock)) << "another cell changed";
  }
}

TEST_F(EditorRules, ShowColmapFollowsTheTickAndExitIsRequested) {
  Click(10);
  EXPECT_EQ(EditorMode.view.showColmap, 1);
  Click(10);
  EXPECT_EQ(EditorMode.view.showColmap, 0);
  Click(3);
  EXPECT_EQ(EditorMode.exitRequested, 1);
}

TEST_F(EditorRules, NewGivesTheDefaultLayout) {
  Click(2);
  EXPECT_EQ(TrackMap(10, 5, FieldTile), 2);
  EXPECT_EQ(TrackMap(11, 11, FieldTile), 1);
  EXPECT_EQ(TrackMap(0, 0, FieldTile), 22);
  EXPECT_EQ(TrackMap(20, 20, FieldObject), 0);
  EXPECT_EQ(TrackMap(20, 20, 7), StandardValue(20, 20, 7)); // reserved kept
}

TEST_F(EditorRules, SaveAndLoadGoThroughTheDialogsPath) {
  std::string saved = (folder / "mine.map").string();
  EditorMode.view.cursorX = 1;
  EditorMode.view.cursorY = 0;
  Click(6);
  Script("dialog " + saved);
  Click(1);
  std::vector<uint8_t> bytes = FileBytes(saved);
  ASSERT_EQ(bytes.size(), 104040u);
  // Cell (1, 0) field 0 is the file's 11th value.
  EXPECT_EQ(bytes[40], 1);
  EXPECT_EQ(bytes[44], StandardValue(1, 0, 1) & 0xFF);

  Click(2); // NEW
  Script("dialog " + saved);
  Click(0); // LOAD
  EXPECT_EQ(TrackMap(1, 0, FieldTile), 1);
  EXPECT_EQ(TrackMap(30, 40, 6), StandardValue(30, 40, 6));
}

TEST_F(EditorRules, CancelledDialogsChangeNothing) {
  std::vector<int32_t> grid(TrackMapBlock, TrackMapBlock + MapValueCount);
  Script("dialog-cancel");
  Click(0); // LOAD cancelled: the grid stays as it was
  EXPECT_TRUE(std::equal(grid.begin(), grid.end(), TrackMapBlock));
  Script("dialog-cancel");
  Click(1); // SAVE cancelled: no file
  EXPECT_TRUE(std::equal(grid.begin(), grid.end(), TrackMapBlock));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // maps/ only
}

// What a LOAD must leave alone when it fails.
struct EditorKept {
  std::vector<int32_t> grid;
  std::string trackPath;
  size_t steps, position;
  bool unsaved;
};

static EditorKept WhatTheEditorHas() {
  return {std::vector<int32_t>(TrackMapBlock, TrackMapBlock + MapValueCount), EditorMode.trackPath,
          EditorMode.history.steps.size(), EditorMode.history.position, HasUnsavedChanges(EditorMode.history)};
}

// LOAD of `path` fails: the grid, its file name and the history are as they
// were, and the bottom line says why in red. "" when so, else what differs.
static std::string LoadFailsKeepingTheWork(const std::string& path, const std::string& shown) {
  EditorKept before = WhatTheEditorHas();
  EditorMode.view.status.clear();
  Script("dialog " + path);
  Click(0);
  EditorKept after = WhatTheEditorHas();
  std::string wrong;
  if (after.grid != before.grid) wrong += " the grid changed;";
  if (after.trackPath != before.trackPath) wrong += " the file name became " + after.trackPath + ";";
  if (after.steps != before.steps || after.position != before.position) wrong += " the history changed;";
  if (after.unsaved != before.unsaved) wrong += " the unsaved mark changed;";
  if (EditorMode.view.status != shown) wrong += " the line says \"" + EditorMode.view.status + "\";";
  if (EditorMode.view.statusIsFailure != 1) wrong += " not shown as a failure;";
  return wrong;
}

// Every LOAD that fails, whatever the reason, keeps the work: the grid, its
// file name and the history stay, the line says why, nothing is created, and
// a SAVE afterwards writes the work (not an empty grid) over the track.
TEST_F(EditorRules, EveryFailedLoadKeepsTheGridItsNameAndTheHistory) {
  EditorMode.view.cursorX = 4;
  EditorMode.view.cursorY = 5;
  Click(6); // tile SET: unsaved work, one step
  std::vector<int32_t> work(TrackMapBlock, TrackMapBlock + MapValueCount);
  std::ofstream(folder / "short.map") << "8 bytes!";
  std::ofstream(folder / "empty.map").flush();
  std::ofstream(folder / "long.map") << std::string(104041, 'x');
  struct Case {
    std::string path, shown;
  };
  std::vector<Case> cases = {
      {"short.map", "LOAD FAILED: wrong size"},
      {"empty.map", "LOAD FAILED: wrong size"},
      {"long.map", "LOAD FAILED: wrong size"},
      {"maps", "LOAD FAILED: that is a folder"},
      {"nothing.map", "LOAD FAILED: no such file"},
      {".map", "LOAD FAILED: no such file"},
#ifndef _WIN32
      // A regular file whose read fails (the kernel refuses to read address 0).
      {"/proc/self/mem", "LOAD FAILED: read error"},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(LoadFailsKeepingTheWork(c.path, c.shown), "") << c.path;
  EXPECT_FALSE(fs::exists(folder / "nothing.map"));
  EXPECT_FALSE(fs::exists(folder / ".map"));
  EXPECT_EQ(Questions, std::vector<std::string>(cases.size(), "Discard unsaved changes?"));

  // The history still takes the SET back and does it again.
  ASSERT_TRUE(UndoEditorChange());
  EXPECT_EQ(TrackMap(4, 5, FieldTile), StandardValue(4, 5, FieldTile));
  ASSERT_TRUE(RedoEditorChange());
  Script("dialog " + EditorMode.trackPath);
  Click(1);
  EXPECT_EQ(EditorMode.view.status, "SAVED " + EditorMode.trackPath);
  std::vector<uint8_t> saved = FileBytes(folder / "maps" / "test.Map");
  ASSERT_EQ(saved.size(), 104040u);
  EXPECT_EQ(saved[(5 * 51 + 4) * 40], 1) << "the SAVE did not write the work";
  // A LOAD that works clears what was said about the grid before.
  Script("dialog maps/test.Map");
  Click(0);
  EXPECT_EQ(EditorMode.view.status, "");
  EXPECT_EQ(EditorMode.view.checkText, "");
  EXPECT_TRUE(std::equal(work.begin(), work.end(), TrackMapBlock));

  // The race's own rule is unchanged: a missing standard track is created empty.
  fs::remove(folder / "maps" / "test.Map");
  LoadTrackMap("maps/test.Map");
  EXPECT_TRUE(fs::exists(folder / "maps" / "test.Map"));
  EXPECT_EQ(TrackMap(11, 11, FieldTile), 0);
}

// A track the player may not read, or one another program holds open.
TEST_F(EditorRules, LoadOfATrackThatCannotBeOpenedKeepsTheWork) {
  Click(6);
  fs::path track = folder / "maps" / "test.Map";
#ifdef _WIN32
  // Held open without sharing: the LOAD fails, and once the other program
  // lets go, a SAVE under the same name writes the work, not zeros.
  {
    FileHeldOpen other(track);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(LoadFailsKeepingTheWork(track.string(), "LOAD FAILED: file is in use"), "");
  }
  Script("dialog " + track.string());
  Click(1);
  std::vector<uint8_t> saved = FileBytes(track);
  ASSERT_EQ(saved.size(), 104040u);
  EXPECT_EQ(saved[0], 1) << "the SAVE did not write the work";
#else
  ASSERT_EQ(chmod(track.c_str(), 0), 0);
  auto check = [&] { return LoadFailsKeepingTheWork(track.string(), "LOAD FAILED: no permission"); };
  if (geteuid() != 0) {
    EXPECT_EQ(check(), "");
    return;
  }
  // Root reads any file: the LOAD runs as an ordinary user in a child.
  const uid_t nobody = 65534;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
    std::string wrong = check();
    ssize_t written = write(report[1], wrong.data(), wrong.size());
    _exit(written == static_cast<ssize_t>(wrong.size()) ? 0 : 101);
  }
  close(report[1]);
  std::string wrong;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) wrong.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child could not become an ordinary user";
  EXPECT_EQ(wrong, "");
#endif
}

// Every SAVE tells its outcome; a failed one says why, and nothing was written.
TEST_F(EditorRules, EverySaveTellsItsOutcome) {
  struct Case {
    std::string path, shown;
    int failure;
  };
  fs::create_directory(folder / "locked");
  std::ofstream(folder / "locked" / "t.map") << "old";
  fs::permissions(folder / "locked" / "t.map", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string longest = std::string(238, 'l') + ".map"; // 242 bytes, legal
  const Case cases[] = {
      {"maps/test.Map", "SAVED maps/test.Map", 0},
      {longest, "SAVED " + longest, 0},
      {std::string(256, 'l'), "SAVE FAILED: name too long", 1},
      {"locked/t.map", "SAVE FAILED: file is read-only", 1},
      {"no/such/folder.map", "SAVE FAILED: no such folder", 1},
      {"locked", "SAVE FAILED: that is a folder", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EditorMode.view.status.clear();
    Script("dialog " + c.path);
    Click(1);
    EXPECT_EQ(EditorMode.view.status, c.shown);
    EXPECT_EQ(EditorMode.view.statusIsFailure, c.failure);
    if (!c.failure) {
      EXPECT_EQ(fs::file_size(folder / c.path), 104040u);
    }
  }
  EXPECT_EQ(FileBytes(folder / "locked" / "t.map"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The errors that need a full disk or a read-only mount to happen.
  EXPECT_EQ(SaveOutcomeText("x", ENOSPC), "SAVE FAILED: disk full");
#ifdef EDQUOT // no disk quotas on Windows
  EXPECT_EQ(SaveOutcomeText("x", EDQUOT), "SAVE FAILED: disk full");
#endif
  EXPECT_EQ(SaveOutcomeText("x", EROFS), "SAVE FAILED: folder is read-only");
  EXPECT_EQ(SaveOutcomeText("x", EACCES), "SAVE FAILED: folder is read-only");
  EXPECT_EQ(SaveOutcomeText("x", EBUSY), "SAVE FAILED: file is in use");
  EXPECT_EQ(SaveOutcomeText("x", EIO), "SAVE FAILED");
  // Shown for a few seconds, then gone; entering the editor clears it.
  uint32_t shownAt = EditorMode.statusShownAt;
  ExpireEditorStatus(shownAt + StatusShownMs - 1);
  EXPECT_FALSE(EditorMode.view.status.empty());
  ExpireEditorStatus(shownAt + StatusShownMs);
  EXPECT_TRUE(EditorMode.view.status.empty());
  Script("dialog maps/test.Map");
  Click(1);
  RemoveEditorControls();
  EnterEditor();
  EXPECT_TRUE(EditorMode.view.status.empty());
}

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) take back and redo every grid change a
// control made, NEW and LOAD as one step each, with the cursor going to the
// changed cell; a plain Z does nothing; SAVE marks the saved state.
TEST_F(EditorRules, UndoAndRedoKeysTakeBackEveryChange) {
  auto grid = [] { return std::vector<int32_t>(TrackMapBlock, TrackMapBlock + MapValueCount); };
  auto keys = [](const std::string& line) {
    Script(line);
    EditorStep();
    Script("up z");
    Script("up y");
    Script("up lctrl");
    Script("up lshift");
    EditorStep();
  };
  const std::string ctrlZ = "down lctrl\ndown z", ctrlY = "down lctrl\ndown y", ctrlShiftZ = "down lctrl\ndown lshift\ndown z";
  std::vector<std::vector<int32_t>> states{grid()};
  EXPECT_FALSE(HasUnsavedChanges(EditorMode.history));
  EditorMode.view.cursorX = 7;
  EditorMode.view.cursorY = 8;
  Click(6); // tile SET
  Click(9); // rot >>
  states.push_back(grid());
  EXPECT_TRUE(HasUnsavedChanges(EditorMode.history));
  Click(2); // NEW
  states.push_back(grid());
  Script("dialog maps/test.Map");
  Click(0); // LOAD
  states.push_back(grid());
  EXPECT_EQ(EditorMode.history.steps.size(), 4u);
  EXPECT_FALSE(HasUnsavedChanges(EditorMode.history)) << "the grid just loaded is the saved one";
  EditorMode.view.cursorX = 30;
  keys("down z"); // Z alone
  EXPECT_EQ(grid(), states[3]);
  keys(ctrlZ);
  EXPECT_EQ(grid(), states[2]);
  keys(ctrlZ);
  EXPECT_EQ(grid(), states[1]);
  keys(ctrlZ);
  EXPECT_EQ(EditorMode.view.cursorX, 7);
  EXPECT_EQ(EditorMode.view.cursorY, 8);
  keys(ctrlZ);
  EXPECT_EQ(grid(), states[0]);
  EXPECT_TRUE(HasUnsavedChanges(EditorMode.history)); // the LOAD's grid is the saved one
  keys(ctrlZ); // past the start
  EXPECT_EQ(grid(), states[0]);
  keys(ctrlY);
  keys(ctrlShiftZ);
  EXPECT_EQ(grid(), states[1]);
  Script("dialog saved.map");
  Click(1);
  EXPECT_FALSE(HasUnsavedChanges(EditorMode.history));
  EXPECT_EQ(EditorMode.trackPath, "saved.map");
  keys(ctrlY);
  EXPECT_EQ(grid(), states[2]);
  EXPECT_TRUE(HasUnsavedChanges(EditorMode.history));
  // A second visit starts with no history.
  RemoveEditorControls();
  EnterEditor();
  EXPECT_TRUE(EditorMode.history.steps.empty());
}

// A grid that LOAD or NEW just put there has nothing unsaved: the line has
// no UNSAVED mark and EXIT leaves without asking. Undoing it brings the
// question back; doing it again takes it away.
TEST_F(EditorRules, LoadAndNewLeaveNothingUnsaved) {
  const std::pair<const char*, int> controls[] = {{"LOAD", 0}, {"NEW", 2}};
  for (const auto& [what, id] : controls) {
    SCOPED_TRACE(what);
    Click(6); // an edit to be dropped
    if (id == 0) Script("dialog maps/test.Map");
    Questions.clear();
    Click(id);
    EXPECT_EQ(Questions, std::vector<std::string>{"Discard unsaved changes?"});
    UpdateEditorStatusText();
    EXPECT_EQ(EditorMode.view.fileText.find("UNSAVED"), std::string::npos) << EditorMode.view.fileText;
    Questions.clear();
    Click(3); // EXIT
    EXPECT_TRUE(MayDiscardChanges());
    EXPECT_TRUE(Questions.empty()) << "EXIT asked about a grid just loaded";
    ASSERT_TRUE(UndoEditorChange());
    EXPECT_TRUE(HasUnsavedChanges(EditorMode.history));
    ASSERT_TRUE(RedoEditorChange());
    EXPECT_FALSE(HasUnsavedChanges(EditorMode.history));
    EditorMode.exitRequested = 0;
  }
}

// With the history full, every new change drops the oldest step: the saved
// state still tells the grid apart from the file. A SAVE and one more edit
// leave the edit unsaved, so EXIT asks; once the saved state has dropped off
// the history, no undo gets back to it.
TEST_F(EditorRules, TheSavedStateHoldsWhenTheHistoryIsFull) {
  TrackMap(0, 0, FieldObject) = 1;
  for (int i = 0; i < HistoryDepth; i++) Click(19); // the object's rot >>
  ASSERT_EQ(EditorMode.history.steps.size(), static_cast<size_t>(HistoryDepth));
  Script("dialog maps/test.Map");
  Click(1);
  ASSERT_EQ(EditorMode.view.status, "SAVED maps/test.Map");
  Click(19);
  Questions.clear();
  Click(3); // EXIT
  EXPECT_FALSE(MayDiscardChanges() && Questions.empty()) << "EXIT left without asking";
  EXPECT_EQ(Questions, std::vector<std::string>{"Discard unsaved changes?"});
  ASSERT_TRUE(UndoEditorChange());
  EXPECT_FALSE(HasUnsavedChanges(EditorMode.history)) << "one undo gives back the saved grid";
  ASSERT_TRUE(RedoEditorChange());
  for (int i = 0; i < HistoryDepth; i++) Click(19);
  int readAsSaved = 0;
  while (UndoEditorChange()) readAsSaved += !HasUnsavedChanges(EditorMode.history);
  EXPECT_EQ(readAsSaved, 0) << "an undo reached a saved state that dropped off the history";
  EditorMode.exitRequested = 0;
}

// NEW, LOAD and EXIT ask before unsaved changes go, and only then; SAVE over
// another existing file asks before replacing it. No keeps everything.
TEST_F(EditorRules, UnsavedWorkIsNeverDroppedWithoutAsking) {
  Click(2); // nothing unsaved: no question
  EXPECT_TRUE(Questions.empty());
  EditorQuestionAnswer = [](const std::string& q) {
    Questions.push_back(q);
    return false;
  };
  std::vector<int32_t> grid(TrackMapBlock, TrackMapBlock + MapValueCount);
  Click(6);
  grid = std::vector<int32_t>(TrackMapBlock, TrackMapBlock + MapValueCount);
  Click(2);
  Click(0); // No: no dialog is shown
  EXPECT_TRUE(std::equal(grid.begin(), grid.end(), TrackMapBlock)) << "No still dropped the work";
  EXPECT_EQ(Questions, (std::vector<std::string>{"Discard unsaved changes?", "Discard unsaved changes?"}));
  // SAVE: over a new name, over the edited file: no question; over another file: asked.
  std::ofstream(folder / "other.map") << "old";
  Questions.clear();
  Script("dialog " + (folder / "maps" / "test.Map").string());
  Click(1);
  Script("dialog other.map");
  Click(1);
  EXPECT_EQ(Questions, (std::vector<std::string>{"Replace other.map?"}));
  EXPECT_EQ(FileBytes(folder / "other.map"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// Picking: the pixel where the editor camera shows a cell's centre gives
// that cell; the middle of the picture is the cursor cell; the sky and the
// cells outside the drawn window give nothing.
TEST(EditorPicking, ThePixelOfACellGivesThatCell) {
  // The camera forwards: world (4 dx, 0, 4 dy) relative to the cursor.
  auto pixel = [](double wx, double wz, int& px, int& py) {
    const double c = std::cos(Pi / 3), s = std::sin(Pi / 3);
    double y = -35.0, z = wz - 20.0;
    double ey = y * c - z * s, ez = y * s + z * c;
    double f = 1.0 / std::tan(22.5 * Pi / 180.0);
    px = static_cast<int>((wx * f / (800.0 / 600.0) / -ez + 1.0) * 400.0);
    py = static_cast<int>((1.0 - ey * f / -ez) * 300.0);
  };
  int dx = 99, dy = 99;
  ASSERT_TRUE(PickEditorCell(400, 300, &dx, &dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  for (int cy = -5; cy <= 3; cy++)
    for (int cx = -5; cx <= 5; cx++) {
      int px, py;
      pixel(4.0 * cx + 0.7, 4.0 * cy - 0.6, px, py);
      if (px < 0 || px >= 800 || py < 0 || py >= 600) continue;
      ASSERT_TRUE(PickEditorCell(px, py, &dx, &dy)) << cx << "," << cy;
      EXPECT_EQ(dx, cx);
      EXPECT_EQ(dy, cy);
    }
  EXPECT_FALSE(PickEditorCell(400, 0, &dx, &dy)); // far beyond the drawn rows
}
