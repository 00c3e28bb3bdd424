// The track editor end to end: the real game in a private copy of the game
// folder, on a virtual display of the test's own, entered from the main menu
// and driven with real X input (xdotool): cursor keys, clicks on the
// controls, the file dialogs, EXIT and Escape, the race on a saved track.
// What the editor did is read back from the ".map" files it saves and from
// pictures of the window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/numbers.h"
#include "tools/fontgen/glyphs.h"

#ifndef DASHLINGS_EXE
#error "DASHLINGS_EXE must name the game's executable"
#endif

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr int Cells = 51, Fields = 10;

// The longest wait for the game to show something, in seconds.
constexpr int WaitSeconds = 90;

// A grid as the test expects it, in memory order (x, y, field).
struct Grid {
  std::vector<int32_t> v = std::vector<int32_t>(Cells * Cells * Fields, 0);
  int32_t& At(int x, int y, int f) { return v[(x * Cells + y) * Fields + f]; }
  int32_t At(int x, int y, int f) const { return v[(x * Cells + y) * Fields + f]; }
};

// Our standard track: every tile drawn, turned, no surfaces, a few objects,
// reserved fields all different.
Grid StandardTrack() {
  Grid g;
  for (int x = 0; x < Cells; x++)
    for (int y = 0; y < Cells; y++) {
      g.At(x, y, 0) = 1 + (x * 7 + y * 3) % 38;
      g.At(x, y, 1) = (x + y) % 4;
      g.At(x, y, 3) = (x % 9 == 0 && y % 7 == 0) ? 1 + (x + y) % 4 : 0;
      g.At(x, y, 4) = (x * 13) % 90;
      for (int f = 5; f < Fields; f++) g.At(x, y, f) = (y * Cells + x) * 10 + f;
    }
  return g;
}

// The file form: y outermost, then x, then the field; 4 bytes little-endian.
std::vector<uint8_t> FileOf(const Grid& g) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < Cells; y++)
    for (int x = 0; x < Cells; x++)
      for (int f = 0; f < Fields; f++) {
        uint32_t value = static_cast<uint32_t>(g.At(x, y, f));
        for (int b = 0; b < 4; b++) bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
      }
  return bytes;
}

Grid GridOf(const std::vector<uint8_t>& bytes) {
  Grid g;
  size_t k = 0;
  for (int y = 0; y < Cells; y++)
    for (int x = 0; x < Cells; x++)
      for (int f = 0; f < Fields; f++, k += 4)
        if (k + 4 <= bytes.size())
          g.At(x, y, f) = static_cast<int32_t>(bytes[k] | bytes[k + 1] << 8 | bytes[k + 2] << 16 |
                                               static_cast<uint32_t>(bytes[k + 3]) << 24);
  return g;
}

// The editor's NEW layout over a grid (reserved fields kept).
Grid DefaultLayout(Grid g) {
  for (int x = 0; x < Cells; x++)
    for (int y = 0; y < Cells; y++) {
      bool line = x == 10 || x == 40 || y == 10 || y == 40;
      bool square = x >= 11 && x <= 39 && y >= 11 && y <= 39;
      g.At(x, y, 0) = square ? 1 : (line ? 2 : 22);
      for (int f = 1; f < 5; f++) g.At(x, y, f) = 0;
    }
  return g;
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Centres of the editor's controls by id (the 800 x 600 layout).
struct Point {
  int x, y;
};
constexpr Point ControlCentre[20] = {
    {50, 20},   {50, 40},   {50, 60},   {50, 560},  {690, 20},  {750, 20},  {760, 50},
    {760, 90},  {690, 120}, {750, 120}, {700, 160}, {690, 180}, {750, 180}, {720, 200},
    {690, 240}, {750, 240}, {760, 270}, {760, 310}, {690, 340}, {750, 340},
};
enum {
  Load = 0, Save = 1, New = 2, Exit = 3, TileDown = 4, TileUp = 5, TileSet = 6, TileDel = 7,
  TileTurnLeft = 8, TileTurnRight = 9, ShowColmap = 10, ColDown = 11, ColUp = 12, SetColmap = 13,
  MeshDown = 14, MeshUp = 15, MeshSet = 16, MeshDel = 17, MeshTurnLeft = 18, MeshTurnRight = 19,
};

// Menu buttons: the middle of each hit box.
constexpr Point PracticeButton = {300, 360}, EditorButton = {300, 477};

struct Picture {
  std::vector<uint8_t> rgb;
  bool Has() const { return rgb.size() == 800u * 600u * 3u; }
  int R(int x, int y) const { return rgb[(y * 800 + x) * 3]; }
  int G(int x, int y) const { return rgb[(y * 800 + x) * 3 + 1]; }
  int B(int x, int y) const { return rgb[(y * 800 + x) * 3 + 2]; }
};

// Reads a status line back from the picture through the font's glyph shapes:
// glyphs 12 x 16 pixels from x = left, rows from y = top; each design cell
// is sampled at its middle, and a blank cell is a space; the line ends with
// the dark strip behind it. The letter O and the digit 0 share a shape and
// read as 0 (Shapes gives the text as it reads).
std::string Shapes(std::string text) {
  for (char& c : text)
    if (c == 'O') c = '0';
  return text;
}

std::string ReadStatusLine(const Picture& p, int left, int top, int glyphs) {
  std::string text;
  for (int i = 0; i < glyphs; i++) {
    int x0 = left + i * 12;
    if (x0 + 12 > 800) break;
    // The line ends where its dark strip does.
    if (p.R(x0 + 6, top - 2) + p.G(x0 + 6, top - 2) + p.B(x0 + 6, top - 2) > 330) break;
    bool on[5][3];
    bool any = false;
    for (int r = 0; r < 5; r++)
      for (int c = 0; c < 3; c++) {
        int x = x0 + (c * 5 * 12 + 30) / 16, y = top + r * 3 + 1;
        on[r][c] = p.R(x, y) > 200; // white, amber or red
        any = any || on[r][c];
      }
    char found = any ? '#' : ' ';
    for (const BlockGlyph& g : BlockGlyphs) {
      bool same = true;
      for (int r = 0; r < 5; r++)
        for (int c = 0; c < 3; c++) same = same && on[r][c] == (g.rows[r][c] == '#');
      if (same && any && found == '#') found = g.code == 'O' ? '0' : g.code;
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class EditorGame : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() / ("editor_e2e_" + std::to_string(getpid()));
    fs::remove_all(work);
    game = work / "game";
    fs::create_directories(game / "maps");
    // The executable is copied (it finds its data beside its real path); the
    // data folders are shared read-only; maps/ is the test's own.
    fs::path real = fs::path(DASHLINGS_EXE).parent_path();
    fs::copy_file(DASHLINGS_EXE, game / "dashlings");
    for (const char* folder : {"dattex", "datobj", "datcar", "datgui", "datsfx", "editor"})
      if (fs::exists(real / folder)) fs::create_directory_symlink(real / folder, game / folder);
    // maps/ holds ground textures beside the tracks.
    for (const fs::directory_entry& e : fs::directory_iterator(real / "maps", ec))
      if (e.path().extension() != ".Map" && e.path().extension() != ".map")
        fs::create_symlink(e.path(), game / "maps" / e.path().filename());
    WriteFile(game / "maps" / "test.Map", FileOf(StandardTrack()));
    const char* shots = std::getenv("EDITOR_TEST_SHOTS");
    shotFolder = shots ? fs::path(shots) : work;
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code e;
    fs::remove_all(work, e);
  }

  // Starts the game; the script answers the "Fullscreen?" question with No.
  void Start(const std::string& script = "") {
    fs::path scriptFile = work / "script";
    std::ofstream(scriptFile) << "answer no\n" << script;
    std::string exe = (game / "dashlings").string(), s = scriptFile.string(), out = (work / "out").string();
    std::string shots = work.string();
    const char* argv[] = {exe.c_str(), "--script", s.c_str(), "--shots", shots.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    Require(posix_spawn(&pid, exe.c_str(), &files, nullptr, const_cast<char**>(argv), environ) == 0,
            "the game could not be started");
    posix_spawn_file_actions_destroy(&files);
    WaitFor([&] {
      std::string ids = Output("xdotool search --name '^Dashlings$' 2>/dev/null");
      for (size_t at = 0; at < ids.size();) {
        size_t end = ids.find('\n', at);
        std::string id = ids.substr(at, end - at);
        at = end == std::string::npos ? ids.size() : end + 1;
        if (Output("xdotool getwindowgeometry " + id + " 2>/dev/null").find("800x600") != std::string::npos)
          window = id;
      }
      return !window.empty();
    });
    Require(!window.empty(), "no 800x600 window");
    Xdo("windowfocus " + window);
    // The menu is up when its first frame shows (a new window is black).
    Require(WaitFor([&] {
      Picture p = Look();
      if (!p.Has()) return false;
      int lit = 0;
      for (size_t i = 0; i < p.rgb.size(); i += 3) lit += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 30;
      return lit > 1000;
    }), "the menu shows no frame");
  }

  // What the test sees now, for the message of a step that did not happen:
  // whether the game still runs (and the end of what it said), what the
  // window shows with its status lines. The picture is kept.
  std::string Seen() {
    std::string seen;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
      seen = "the game ended with status " + std::to_string(status);
      pid = 0;
    } else {
      seen = "the game still runs";
    }
    std::ifstream log(work / "out");
    std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    if (said.size() > 1500) said = "..." + said.substr(said.size() - 1500);
    Picture p = Look();
    fs::path kept = fs::temp_directory_path() / ("editor_e2e_last_seen_" + std::to_string(getpid()) + ".png");
    fs::copy_file(shotFolder / "look.png", kept, fs::copy_options::overwrite_existing, ec);
    if (!p.Has()) return seen + "; no picture of the window; its output:\n" + said;
    seen += DialogShown() ? "; a file dialog is up" : (QuestionShown() ? "; a question is up" : "");
    seen += ControlsShown() ? "; the editor's controls are shown" : "; no editor controls";
    seen += "; the status lines read:\n  " + ReadStatusLine(p, 10, 508, 64) + "\n  " + ReadStatusLine(p, 10, 530, 64) +
            "\n  " + ReadStatusLine(p, 100, 552, 58) + "\n  " + ReadStatusLine(p, 10, 578, 64);
    return seen + "\nthe picture is " + kept.string() + "; the game's output:\n" + said;
  }
  // A step the rest of the test needs: when it did not happen, the test
  // ends here, saying what it saw, instead of waiting in vain at every
  // step that follows.
  void Require(bool happened, const std::string& what) {
    if (!happened) throw std::runtime_error(what + "; " + Seen());
  }

  void Xdo(const std::string& args) {
    Require(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0, "xdotool " + args + " failed");
  }
  void MoveTo(Point p) { Xdo("mousemove --window " + window + " " + std::to_string(p.x) + " " + std::to_string(p.y)); }
  void ClickAt(Point p, int times = 1) {
    MoveTo(p);
    Sleep(0.05);
    Xdo("click --repeat " + std::to_string(times) + " --delay 40 1");
    Sleep(0.15);
  }
  void Control(int id, int times = 1) { ClickAt(ControlCentre[id], times); }
  // Taps a key n times, each press short (a key held across a key step
  // would count there too) and far enough from the next to land on a key
  // step of its own.
  void Tap(const std::string& key, int n) {
    for (int i = 0; i < n; i++) {
      Xdo("key --delay 0 " + key);
      Sleep(0.15);
    }
    Sleep(0.05);
  }
  void Hold(const std::string& key, double seconds) {
    Xdo("keydown " + key);
    Sleep(seconds);
    Xdo("keyup " + key);
    Sleep(0.15);
  }

  // The window as it is shown now.
  Picture Look(const char* keepAs = nullptr) {
    fs::path file = shotFolder / (std::string(keepAs ? keepAs : "look") + ".png");
    std::string f = file.string();
    // A failed grab leaves the picture empty, which the caller's checks show.
    [[maybe_unused]] int grabbed = std::system(("import -window " + window + " " + f + " 2>/dev/null").c_str());
    Picture p;
    std::string rgb = Output("convert " + f + " -depth 8 rgb:- 2>/dev/null");
    p.rgb.assign(rgb.begin(), rgb.end());
    return p;
  }

  // Whether the editor's controls are on the screen: LOAD's face is there.
  bool ControlsShown() {
    Picture p = Look();
    if (!p.Has()) return false;
    // LOAD or NEW shows the button face (plain or lit by the pointer).
    int face = 0;
    for (int y : {13, 53})
      for (int x = 14; x < 86; x++) {
        bool plain = p.R(x, y) == 212 && p.G(x, y) == 208 && p.B(x, y) == 200;
        bool lit = p.R(x, y) == 232 && p.G(x, y) == 230 && p.B(x, y) == 224;
        face += plain || lit;
      }
    return face > 80;
  }
  // Waits up to WaitSeconds for a condition on what the window shows. A busy
  // machine makes the game slow, never the test wrong: the limit only bounds
  // how long a broken game is waited for.
  template <typename Condition>
  bool WaitFor(Condition condition, double seconds = WaitSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Sleep(0.1);
    }
    return true;
  }
  bool WaitControls(bool shown) {
    return WaitFor([&] { return ControlsShown() == shown; });
  }

  // The window once all input sent so far has been drawn: two pictures in a
  // row are the same.
  Picture Settled(const char* keepAs) {
    Picture last = Look(keepAs), now;
    WaitFor([&] {
      now = Look(keepAs);
      bool same = now.Has() && now.rgb == last.rgb;
      last = now;
      return same;
    });
    return last;
  }

  // Whether a file dialog is on the screen: its blue title bar, centred in
  // the picture (a 560 x 400 panel), is there.
  bool DialogShown() {
    Picture p = Look();
    if (!p.Has()) return false;
    int blue = 0;
    for (int x = 123; x < 677; x++)
      blue += std::abs(p.R(x, 104) - 10) < 8 && std::abs(p.G(x, 104) - 36) < 8 && std::abs(p.B(x, 104) - 106) < 8;
    return blue > 400;
  }
  // Whether the editor's Yes/No question is up: its dark panel fills the
  // middle of the picture.
  bool QuestionShown() {
    Picture p = Look();
    if (!p.Has()) return false;
    int panel = 0;
    for (int x = 160; x < 640; x++) panel += std::abs(p.R(x, 232) - 31) < 6 && std::abs(p.G(x, 232) - 26) < 6 && std::abs(p.B(x, 232) - 51) < 6;
    return panel > 300;
  }
  bool WaitDialog(bool shown) {
    return WaitFor([&] { return DialogShown() == shown; });
  }

  // Types NAME into the dialog now open in place of its initial ".map" and
  // confirms it; waits until the dialog is gone.
  void AnswerDialog(const std::string& name) {
    Require(WaitDialog(true), "no dialog for " + name);
    Xdo("key --delay 40 End BackSpace BackSpace BackSpace BackSpace");
    Xdo("type --delay 20 '" + name + "'");
    Xdo("key Return");
    Require(WaitDialog(false), "the dialog for " + name + " stayed open");
  }

  void EnterEditorFromMenu() {
    MoveTo(EditorButton);
    Sleep(0.2);
    Xdo("click 1");
    Require(WaitControls(true), "the editor did not open");
  }

  // SAVE through the dialog: the typed name replaces the initial ".map".
  Grid SaveAs(const std::string& name) {
    fs::path file = name[0] == '/' ? fs::path(name) : game / name;
    Control(Save);
    AnswerDialog(name);
    // The save is done when the dialog has closed (it is written in place of
    // the old file in one step); the wait covers a slow file system.
    Require(WaitFor([&] { return fs::file_size(file, ec) == 104040u; }), "no track saved as " + name);
    return GridOf(FileBytes(file));
  }

  // Waits until the cursor cell's line reads `text`: what was pressed or
  // clicked before has been done.
  void WaitCellLine(const std::string& text, const std::string& after) {
    Require(WaitFor([&] {
      Picture p = Look();
      return p.Has() && ReadStatusLine(p, 10, 508, 64) == Shapes(text);
    }), "the cell line never read \"" + text + "\" after " + after);
  }

  void LoadFrom(const std::string& path) {
    Control(Load);
    AnswerDialog(path);
  }

  fs::path work, game, shotFolder;
  pid_t pid = -1;
  std::string window;
  std::error_code ec;
};

// The cells where two grids differ, as "x,y".
std::vector<std::string> Differences(const Grid& a, const Grid& b) {
  std::vector<std::string> cells;
  for (int x = 0; x < Cells; x++)
    for (int y = 0; y < Cells; y++)
      for (int f = 0; f < Fields; f++)
        if (a.At(x, y, f) != b.At(x, y, f)) {
          cells.push_back(std::to_string(x) + "," + std::to_string(y));
          break;
        }
  return cells;
}

}  // namespace

TEST_F(EditorGame, ControlsChangeExactlyTheCursorCell) {
  Start();
  EnterEditorFromMenu();
  // The first visit starts at (0, 0).
  Tap("Right", 3);
  Tap("Down", 2);
  Control(TileUp, 40);       // stops at 38
  Control(TileSet);
  Control(TileTurnLeft);     // (3 + 2) % 4 = 1 -> 0
  Control(TileTurnLeft);     // 0 -> 3
  Control(TileTurnRight);    // 3 -> 0
  Control(TileTurnLeft);     // 0 -> 3
  Control(ColUp, 15);        // stops at 11
  Control(SetColmap);
  Control(MeshUp, 6);        // stops at 4
  Control(MeshSet);
  Control(MeshTurnRight, 20);
  Grid expected = StandardTrack();
  expected.At(3, 2, 0) = 38;
  expected.At(3, 2, 1) = 3;
  expected.At(3, 2, 2) = 11;
  expected.At(3, 2, 3) = 4;
  expected.At(3, 2, 4) += 80;
  Grid saved = SaveAs((work / "a.map").string());
  EXPECT_EQ(Differences(GridOf(FileBytes(work / "a.map")), expected), std::vector<std::string>{});
  EXPECT_EQ(Differences(saved, expected), std::vector<std::string>{});

  // The other group's DEL and rotation leave the tile group's fields alone.
  Control(MeshTurnLeft, 3);
  Control(TileDel);
  expected.At(3, 2, 0) = 0;
  expected.At(3, 2, 1) = 0;
  expected.At(3, 2, 2) = 0;
  expected.At(3, 2, 4) -= 12;
  saved = SaveAs((work / "b.map").string());
  EXPECT_EQ(Differences(GridOf(FileBytes(work / "b.map")), expected), std::vector<std::string>{});
  Control(MeshDel);
  Control(TileDown, 50);     // stops at 1
  Control(MeshDown, 9);      // stops at 1
  Control(ColDown, 20);      // stops at 0
  Control(TileSet);
  Control(MeshSet);
  Control(SetColmap);
  expected.At(3, 2, 0) = 1;
  expected.At(3, 2, 2) = 0;
  expected.At(3, 2, 3) = 1;
  expected.At(3, 2, 4) = 0;
  saved = SaveAs((work / "c.map").string());
  EXPECT_EQ(Differences(saved, expected), std::vector<std::string>{});
}

TEST_F(EditorGame, ArrowKeysMoveEverySixthStepAndStopAtTheEdges) {
  Start();
  EnterEditorFromMenu();
  Tap("Down", 2); // (0, 2)
  // Held for 60 steps of 12.5 ms the arrow moves the cursor 10 cells.
  Hold("Right", 0.75);
  Control(TileDel);
  Grid saved = SaveAs((work / "a.map").string());
  std::vector<std::string> changed = Differences(saved, StandardTrack());
  ASSERT_EQ(changed.size(), 1u);
  int x = std::atoi(changed[0].c_str());
  EXPECT_EQ(changed[0].substr(changed[0].find(',')), ",2");
  // Real key events reach the game with some delay on a busy machine; the
  // exact count (10 cells for 60 steps) is pinned by the editor rules test.
  EXPECT_GE(x, 8);
  EXPECT_LE(x, 16);

  // Far past the edges: the cursor stops at 0 and at 50.
  Hold("Left", 1.5);
  Hold("Up", 0.6);
  Control(MeshUp, 3);
  Control(MeshSet);       // (0, 0)
  Hold("Right", 4.2);
  Hold("Down", 4.2);
  Control(TileUp, 4);
  Control(TileSet);       // (50, 50)
  Grid expected = StandardTrack();
  expected.At(x, 2, 0) = expected.At(x, 2, 1) = expected.At(x, 2, 2) = 0;
  expected.At(0, 0, 3) = 4;
  expected.At(50, 50, 0) = 5;
  saved = SaveAs((work / "b.map").string());
  EXPECT_EQ(Differences(saved, expected), std::vector<std::string>{});
}

TEST_F(EditorGame, NewLoadAndCancelledDialogs) {
  Grid other = StandardTrack();
  for (int f = 0; f < Fields; f++) other.At(25, 26, f) = -1000 - f;
  WriteFile(work / "other.map", FileOf(other));
  Start();
  EnterEditorFromMenu();
  Control(New);
  Grid fresh = DefaultLayout(StandardTrack());
  Grid saved = SaveAs((work / "new.map").string());
  EXPECT_EQ(Differences(GridOf(FileBytes(work / "new.map")), fresh), std::vector<std::string>{});

  // LOAD cancelled with Escape: the grid stays, and the editor stays open.
  Control(Load);
  ASSERT_TRUE(WaitDialog(true)) << "LOAD showed no dialog";
  Xdo("key Escape");
  ASSERT_TRUE(WaitDialog(false)) << "Escape did not close the dialog";
  ASSERT_TRUE(WaitControls(true)) << "Escape in the dialog also left the editor";
  saved = SaveAs((work / "after_cancel.map").string());
  EXPECT_EQ(Differences(GridOf(FileBytes(work / "after_cancel.map")), fresh), std::vector<std::string>{});

  // SAVE cancelled with the Cancel button: no file, nothing else changes.
  size_t files = std::distance(fs::directory_iterator(work), fs::directory_iterator());
  Control(Save);
  ASSERT_TRUE(WaitDialog(true)) << "SAVE showed no dialog";
  Xdo("type --delay 20 'never'");
  ClickAt({625, 473});
  ASSERT_TRUE(WaitDialog(false)) << "Cancel did not close the dialog";
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), static_cast<long>(files));
  ASSERT_TRUE(WaitControls(true));

  LoadFrom((work / "other.map").string());
  saved = SaveAs((work / "loaded.map").string());
  EXPECT_EQ(Differences(GridOf(FileBytes(work / "loaded.map")), other), std::vector<std::string>{});
}

TEST_F(EditorGame, ExitAndEscapeReturnToTheMenuKeepingTheCursor) {
  Start();
  EnterEditorFromMenu();
  // Nothing changed yet: EXIT asks nothing.
  Tap("Right", 2);
  Tap("Down", 1); // (2, 1)
  Control(TileUp, 4);
  Control(ShowColmap);
  Control(Exit);
  ASSERT_TRUE(WaitControls(false)) << "EXIT did not return to the menu";

  EnterEditorFromMenu();
  // The check box starts unticked again: no dark tick inside its square.
  Picture p = Look("second_visit");
  ASSERT_TRUE(p.Has());
  int dark = 0;
  for (int y = 156; y < 164; y++)
    for (int x = 666; x < 674; x++) dark += p.R(x, y) < 100;
  EXPECT_EQ(dark, 0);
  Control(TileSet); // the selection is back at tile 1, the cursor still at (2, 1)
  // Unsaved work: Escape asks first; No stays, Yes (Enter) leaves.
  Hold("Escape", 0.2);
  ASSERT_TRUE(WaitFor([&] { return QuestionShown(); })) << "no question before unsaved work is dropped";
  Look("discard_question");
  ClickAt({490, 316}); // NO
  ASSERT_TRUE(WaitFor([&] { return !QuestionShown(); }));
  EXPECT_TRUE(ControlsShown()) << "No left the editor";
  Hold("Escape", 0.2);
  ASSERT_TRUE(WaitFor([&] { return QuestionShown(); }));
  Xdo("key Return");
  ASSERT_TRUE(WaitControls(false)) << "Escape did not return to the menu";

  // The grid is reloaded at entry: the unsaved SET is gone.
  EnterEditorFromMenu();
  Grid saved = SaveAs((work / "a.map").string());
  EXPECT_EQ(Differences(saved, StandardTrack()), std::vector<std::string>{});
  Control(TileSet);
  Grid expected = StandardTrack();
  expected.At(2, 1, 0) = 1;
  saved = SaveAs((work / "b.map").string());
  EXPECT_EQ(Differences(saved, expected), std::vector<std::string>{});
}

TEST_F(EditorGame, ColmapOverlayShowsTheSurfaceTypes) {
  ASSERT_TRUE(fs::exists(game / "editor" / "coltype11.zkt")) << "the game content is not built";
  Start();
  EnterEditorFromMenu();
  Tap("Right", 5);
  Tap("Down", 5); // (5, 5): the whole window around it is drawn
  Control(ColUp, 11);
  Control(SetColmap);
  Tap("Left", 2);
  Control(SetColmap);
  Tap("Up", 2);
  Control(ColDown, 7);
  Control(SetColmap);
  Tap("Right", 2);
  Tap("Down", 2); // back at (5, 5)
  MoveTo({400, 590});
  Picture plain = Settled("editor_plain");
  Control(ShowColmap);
  MoveTo({400, 590});
  // The overlay frame has been drawn when the ground changes.
  Picture overlay;
  WaitFor([&] {
    overlay = Look("editor_colmap");
    int changed = 0;
    for (int y = 200; y < 420 && overlay.Has() && plain.Has(); y++)
      for (int x = 200; x < 600; x++) changed += plain.R(x, y) != overlay.R(x, y);
    return changed > 2000;
  });
  overlay = Settled("editor_colmap");
  ASSERT_TRUE(plain.Has() && overlay.Has());
  // The overlay changes the ground around the cursor and nothing of the 2D
  // layer (readout, previews) or far cells without a surface type.
  int changed = 0;
  for (int y = 200; y < 420; y++)
    for (int x = 200; x < 600; x++) changed += plain.R(x, y) != overlay.R(x, y) || plain.G(x, y) != overlay.G(x, y);
  EXPECT_GT(changed, 2000);
  int changed2d = 0;
  for (int y = 30; y < 110; y++)
    for (int x = 660; x < 740; x++) changed2d += plain.R(x, y) != overlay.R(x, y);
  EXPECT_EQ(changed2d, 0);
}

TEST_F(EditorGame, TrackSavedAsTestMapIsTheOneTheRaceDrives) {
  // The script reports the rough-ground effect's state twice a second.
  ASSERT_TRUE(fs::exists(game / "datsfx" / "002.wav")) << "the game content is not built";
  std::string script;
  for (int i = 0; i < 100; i++) script += "wait 500\neffect 4\n";
  Start(script);
  EnterEditorFromMenu();
  // The race starts on cell (16, 11): give it rough ground.
  Tap("Right", 16);
  Tap("Down", 11);
  Control(ColUp);
  Control(SetColmap);
  Grid saved = SaveAs("maps/test.Map");
  Grid expected = StandardTrack();
  expected.At(16, 11, 2) = 1;
  EXPECT_EQ(Differences(GridOf(FileBytes(game / "maps" / "test.Map")), expected), std::vector<std::string>{});
  Control(Exit);
  ASSERT_TRUE(WaitControls(false));
  std::string before = Output("cat " + (work / "out").string());
  EXPECT_EQ(before.find("playing 1"), std::string::npos);
  MoveTo(PracticeButton);
  Sleep(0.2);
  Xdo("click 1");
  std::string after;
  // PRACTICE lists the tracks: Enter races the first, the standard track's file.
  WaitFor([&] {
    Tap("Return", 1);
    after = Output("cat " + (work / "out").string()).substr(before.size());
    return after.find("playing 1") != std::string::npos;
  });
  EXPECT_NE(after.find("effect 4 frequency"), std::string::npos) << "no reports after the race started";
  EXPECT_NE(after.find("playing 1"), std::string::npos) << "the car is not on the saved rough cell";
}

// Pixels of the editor's bottom status line (right of EXIT) in a colour.
int StatusPixels(const Picture& p, int r, int g, int b) {
  int n = 0;
  for (int y = 550; y < 572; y++)
    for (int x = 96; x < 790; x++) n += std::abs(p.R(x, y) - r) < 8 && std::abs(p.G(x, y) - g) < 8 && std::abs(p.B(x, y) - b) < 8;
  return n;
}

// Every SAVE tells its outcome on the bottom line, in the game's bitmap font,
// clear of the controls, for a few seconds: white for a save, red for a failure.
TEST_F(EditorGame, EverySaveShowsItsOutcomeForAFewSeconds) {
  Start();
  EnterEditorFromMenu();
  Picture before = Look();
  ASSERT_TRUE(before.Has());
  int white = StatusPixels(before, 255, 255, 255), red = StatusPixels(before, 255, 89, 89);
  auto waitFor = [&](auto condition, double seconds) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
         std::chrono::steady_clock::now() < end; Sleep(0.1)) {
      Picture p = Look("status");
      if (p.Has() && condition(p)) return true;
    }
    return false;
  };
  SaveAs("maps/test.Map");
  EXPECT_TRUE(waitFor([&](const Picture& p) { return StatusPixels(p, 255, 255, 255) > white + 300; }, 10))
      << "no \"SAVED maps/test.Map\" on the screen";
  EXPECT_TRUE(ControlsShown()) << "the status covers the controls";
  EXPECT_TRUE(waitFor([&](const Picture& p) { return StatusPixels(p, 255, 255, 255) < white + 20; }, 15))
      << "the status stays on the screen";

  // A folder that does not exist: the save fails, and says so in red.
  Control(Save);
  Sleep(0.6);
  Xdo("key --delay 40 End BackSpace BackSpace BackSpace BackSpace");
  Xdo("type --delay 20 'no/such/folder.map'");
  Xdo("key Return");
  EXPECT_TRUE(waitFor([&](const Picture& p) { return StatusPixels(p, 255, 89, 89) > red + 300; }, 10))
      << "a failed save looks like nothing happened";
  EXPECT_FALSE(fs::exists(game / "no"));
  EXPECT_TRUE(ControlsShown());
}

// Ctrl+Z and Ctrl+Y with real keys: edits taken back and done again give
// back each saved state byte for byte, NEW included; undo past the start and
// redo after a new change (the dropped branch) change nothing.
TEST_F(EditorGame, UndoAndRedoGiveBackEachSavedState) {
  Start();
  EnterEditorFromMenu();
  Tap("Right", 4);
  Tap("Down", 3); // (4, 3)
  Control(TileUp, 2);
  Control(TileSet);
  Control(MeshTurnRight, 2);
  std::vector<uint8_t> first = FileOf(SaveAs("first.map"));
  Control(New);
  Tap("Left", 1);
  Control(MeshSet);
  std::vector<uint8_t> second = FileOf(SaveAs("second.map"));
  ASSERT_NE(first, second);
  auto keys = [&](const std::string& key, int n) {
    for (int i = 0; i < n; i++) {
      Xdo("key --delay 30 " + key);
      Sleep(0.15);
    }
  };
  keys("ctrl+z", 2); // the object SET and NEW
  EXPECT_EQ(FileOf(SaveAs("undone.map")), first);
  keys("ctrl+y", 1);
  keys("ctrl+shift+z", 1);
  EXPECT_EQ(FileOf(SaveAs("redone.map")), second);
  keys("ctrl+z", 20); // past the start
  EXPECT_EQ(FileOf(SaveAs("start.map")), FileOf(StandardTrack()));
  keys("ctrl+y", 1);  // the tile SET again
  Control(TileDel);   // a new change: the rest cannot be redone
  keys("ctrl+y", 3);
  Grid expected = StandardTrack();
  expected.At(4, 3, 0) = expected.At(4, 3, 1) = expected.At(4, 3, 2) = 0;
  EXPECT_EQ(Differences(SaveAs("branch.map"), expected), std::vector<std::string>{});
}

// The status lines say where the cursor stands and what stands there, which
// surface "Set Colmap" would place, the file and whether it is saved.
TEST_F(EditorGame, StatusLinesShowTheCellTheSelectedSurfaceAndTheFile) {
  Start();
  EnterEditorFromMenu();
  Tap("Right", 16);
  Tap("Down", 11);
  Control(ColUp, 4); // ice
  MoveTo({400, 300});
  Picture p = Settled("status_lines");
  ASSERT_TRUE(p.Has());
  Grid track = StandardTrack();
  std::string tile = "X 16 Y 11  TILE " + std::to_string(track.At(16, 11, 0)) + " ROT " +
                     std::to_string(track.At(16, 11, 1));
  EXPECT_EQ(ReadStatusLine(p, 10, 508, 64), Shapes(tile + "  ROAD  NO OBJECT"));
  EXPECT_EQ(ReadStatusLine(p, 10, 530, 64), Shapes("SET COLMAP ICE  MAPS/TEST.MAP"));
  Control(SetColmap);
  Control(MeshSet);
  MoveTo({400, 300});
  p = Settled("status_lines_changed");
  EXPECT_EQ(ReadStatusLine(p, 10, 508, 64), Shapes(tile + "  ICE  OBJECT 1 ROT " + std::to_string(track.At(16, 11, 4))));
  EXPECT_EQ(ReadStatusLine(p, 10, 530, 64), Shapes("SET COLMAP ICE  MAPS/TEST.MAP  UNSAVED"));
  // After a SAVE: the file without the mark, and the track check.
  SaveAs("maps/other.map");
  MoveTo({400, 300});
  p = Look("status_after_save");
  std::string file = ReadStatusLine(p, 10, 530, 64);
  EXPECT_EQ(file.substr(file.size() - 15), Shapes("/MAPS/OTHER.MAP")) << file; // the dialog gives the whole path
  // The standard test track has 20 objects on asphalt and none at the start.
  EXPECT_EQ(ReadStatusLine(p, 10, 578, 64), Shapes("NO ROAD AT THE START. 20 OBJECTS ON THE ROAD. FIRST X 9 Y 7"));
}

// T and TEST drive the grid as it stands, unsaved changes included, without
// touching maps/test.Map or storing a record; Escape and Backspace come back
// to the editor with the grid, the cursor and the history as they were. An
// empty grid drives too.
TEST_F(EditorGame, TestDriveLeavesTheTrackFileAndComesBackToTheSameEditor) {
  std::vector<uint8_t> standard = FileOf(StandardTrack());
  WriteFile(work / "empty.map", FileOf(Grid()));
  // The copied game folder may hold a record of the player's own laps; only
  // a record the test drives store would count against them.
  for (const fs::directory_entry& e : fs::directory_iterator(game / "maps"))
    if (e.path().string().find(".best") != std::string::npos) fs::remove(e.path());
  Start();
  EnterEditorFromMenu();
  Tap("Right", 16);
  Tap("Down", 11); // the start cell
  Control(TileUp, 2);
  Control(TileSet);
  Grid track = StandardTrack();
  auto cellLine = [&](int tile, int object) {
    return "X 16 Y 11  TILE " + std::to_string(tile) + " ROT " + std::to_string(track.At(16, 11, 1)) + "  ROAD  " +
           (object ? "OBJECT 1 ROT " + std::to_string(track.At(16, 11, 4)) : std::string("NO OBJECT"));
  };
  WaitCellLine(cellLine(3, 0), "tile SET");
  Xdo("key t");
  Require(WaitControls(false), "T started no test drive");
  Sleep(1.0);
  // Held as a player holds it: the editor is back while it is still down.
  Hold("Escape", 0.3);
  Require(WaitControls(true), "Escape did not come back to the editor");
  Grid expected = track;
  expected.At(16, 11, 0) = 3;
  EXPECT_EQ(Differences(SaveAs("driven.map"), expected), std::vector<std::string>{});
  EXPECT_EQ(FileBytes(game / "maps" / "test.Map"), standard);
  // The cursor stayed on (16, 11) and the history holds the SET. Each step
  // is waited for: a Ctrl+Z not yet taken when SAVE is clicked would be
  // dropped by the dialog.
  Control(MeshSet);
  WaitCellLine(cellLine(3, 1), "object SET");
  Xdo("key --delay 30 ctrl+z");
  WaitCellLine(cellLine(3, 0), "the first Ctrl+Z");
  Xdo("key --delay 30 ctrl+z");
  WaitCellLine(cellLine(track.At(16, 11, 0), 0), "the second Ctrl+Z");
  EXPECT_EQ(FileOf(SaveAs("undone.map")), standard);

  // An empty grid, through TEST and back with Backspace.
  LoadFrom((work / "empty.map").string());
  ClickAt({50, 80}); // TEST, under NEW
  Require(WaitControls(false), "TEST started no test drive");
  Xdo("keydown Up");
  Sleep(1.0);
  Xdo("keyup Up");
  Xdo("key BackSpace");
  Require(WaitControls(true), "Backspace did not come back to the editor");
  EXPECT_EQ(Differences(SaveAs("empty_after.map"), Grid()), std::vector<std::string>{});
  EXPECT_EQ(FileBytes(game / "maps" / "test.Map"), standard);
  for (const fs::directory_entry& e : fs::directory_iterator(game / "maps"))
    EXPECT_EQ(e.path().string().find(".best"), std::string::npos) << "a record was stored: " << e.path();
}

// A LOAD that fails says why on the bottom line, in red, and keeps the work
// and its name: the SAVE after it writes the work. A track just loaded has
// nothing unsaved, and EXIT leaves without asking.
TEST_F(EditorGame, AFailedLoadSaysWhyAndKeepsTheWork) {
  WriteFile(work / "short.map", {1, 2, 3, 4, 5, 6, 7, 8});
  Grid other = StandardTrack();
  other.At(5, 5, 0) = 7;
  WriteFile(work / "other.map", FileOf(other));
  Start();
  EnterEditorFromMenu();
  Control(TileUp);
  Control(TileSet); // tile 2 at (0, 0): unsaved work
  Control(Load);
  Require(WaitFor([&] { return QuestionShown(); }), "LOAD did not ask before dropping the work");
  Xdo("key Return");
  AnswerDialog((work / "short.map").string());
  MoveTo({400, 300});
  // The line is shown for a few seconds; the ground past its end may read
  // as more glyphs.
  const std::string said = Shapes("LOAD FAILED: WRONG SIZE");
  std::string failure, file;
  int red = 0;
  WaitFor([&] {
    Picture p = Look("load_failed");
    if (!p.Has()) return false;
    failure = ReadStatusLine(p, 100, 552, 58).substr(0, said.size() + 1);
    file = ReadStatusLine(p, 10, 530, 64);
    red = StatusPixels(p, 255, 89, 89);
    return failure == said || failure == said + " ";
  }, 10);
  EXPECT_TRUE(failure == said || failure == said + " ") << failure;
  EXPECT_GT(red, 300) << "the failure is not shown in red";
  EXPECT_EQ(file, Shapes("SET COLMAP ROAD  MAPS/TEST.MAP  UNSAVED"));
  Grid expected = StandardTrack();
  expected.At(0, 0, 0) = 2;
  EXPECT_EQ(Differences(SaveAs("maps/test.Map"), expected), std::vector<std::string>{});

  LoadFrom((work / "other.map").string());
  MoveTo({400, 300});
  Require(WaitFor([&] {
    Picture p = Look("loaded");
    file = p.Has() ? ReadStatusLine(p, 10, 530, 64) : "";
    return file.find(Shapes("/OTHER.MAP")) != std::string::npos;
  }), "the file line does not name the track loaded");
  EXPECT_EQ(file.find("UNSAVED"), std::string::npos) << file;
  Control(Exit);
  Require(WaitControls(false), "EXIT right after a LOAD did not leave the editor");
}

// Input that comes while the game is busy reaches it all in one frame: a
// Ctrl+Z and then a click on SAVE. The undo is done before the SAVE, and
// the dialog does not take the Ctrl let go before it opened as held (Ctrl+A
// would then select the name at the "a" of ".map").
TEST_F(EditorGame, CtrlZAndSaveInOneFrameUndoFirstAndTypeTheWholeName) {
  Start();
  EnterEditorFromMenu();
  Control(TileUp);
  Control(TileSet); // tile 2 at (0, 0)
  WaitCellLine("X 0 Y 0  TILE 2 ROT 0  ROAD  OBJECT 1 ROT 0", "tile SET");
  kill(pid, SIGSTOP);
  Xdo("key --delay 30 ctrl+z");
  MoveTo(ControlCentre[Save]);
  Xdo("click 1");
  kill(pid, SIGCONT);
  AnswerDialog("undone.map");
  Require(WaitFor([&] { return fs::file_size(game / "undone.map", ec) == 104040u; }, 20),
          "no undone.map: the typed name was not the one saved");
  EXPECT_EQ(FileBytes(game / "undone.map"), FileOf(StandardTrack())) << "the Ctrl+Z was dropped";
}

// A left click on a cell of the 3D view moves the cursor there; a click on a
// control still goes to the control.
TEST_F(EditorGame, ClickOnACellMovesTheCursorThere) {
  // Where the editor camera shows world (wx, 0, wz) relative to the cursor.
  auto pixel = [](double wx, double wz) {
    const double c = std::cos(Pi / 3), s = std::sin(Pi / 3);
    double y = -35.0, z = wz - 20.0;
    double ey = y * c - z * s, ez = y * s + z * c;
    double f = 1.0 / std::tan(22.5 * Pi / 180.0);
    return Point{static_cast<int>((wx * f / (800.0 / 600.0) / -ez + 1.0) * 400.0),
                 static_cast<int>((1.0 - ey * f / -ez) * 300.0)};
  };
  Start();
  EnterEditorFromMenu();
  Tap("Right", 10);
  Tap("Down", 10); // (10, 10)
  ClickAt(pixel(4.0 * 3, 4.0 * -2)); // (13, 8)
  Control(TileSet);
  ClickAt(pixel(4.0 * -4, 4.0 * 2)); // (9, 10)
  Control(MeshSet);
  Grid expected = StandardTrack();
  expected.At(13, 8, 0) = 1;
  expected.At(9, 10, 3) = 1;
  EXPECT_EQ(Differences(SaveAs("picked.map"), expected), std::vector<std::string>{});
}

TEST_F(EditorGame, WheelStepsThroughTheTilesAndOverTheObjectPreviewTheObjects) {
  Start();
  EnterEditorFromMenu();
  Tap("Right", 4);
  Tap("Down", 3); // (4, 3)
  auto wheel = [&](Point at, int button, int times) {
    MoveTo(at);
    Sleep(0.05);
    Xdo("click --repeat " + std::to_string(times) + " --delay 40 " + std::to_string(button));
    Sleep(0.15);
  };
  wheel({400, 300}, 4, 6); // over the 3D view: tile 1 -> 7
  wheel({400, 300}, 5, 2); // -> 5
  Control(TileSet);
  wheel({700, 290}, 4, 9); // over the object preview: object 1 -> 4 (the last)
  wheel({700, 290}, 5, 1); // -> 3
  Control(MeshSet);
  wheel({400, 300}, 5, 20); // the tile stops at 1
  Tap("Right", 1);
  Control(TileSet);
  Grid expected = StandardTrack();
  expected.At(4, 3, 0) = 5;
  expected.At(4, 3, 3) = 3;
  expected.At(5, 3, 0) = 1;
  EXPECT_EQ(Differences(SaveAs("wheel.map"), expected), std::vector<std::string>{});
}
