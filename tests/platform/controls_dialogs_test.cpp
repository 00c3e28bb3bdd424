// The window controls and the file dialogs of the platform layer, in a real
// window on a virtual display of the test's own, driven by real X input
// (xdotool): clicks, the check box's tick, what the game sees of clicks, the
// drawing of the controls and the GL state around it, and the dialogs' names,
// folders, OK, Cancel, Enter and Escape.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

std::string WindowId() {
  std::string id = Output("xdotool search --name '^Dashlings$' 2>/dev/null | head -1");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

void Xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

// Runs xdotool commands after a delay while the test blocks in a dialog.
void XdoLater(double seconds, const std::string& commands) {
  std::string line = "(sleep " + std::to_string(seconds) + "; " + commands + ") >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(line.c_str()), 0);
}

// Every window message that arrives within ms milliseconds.
std::vector<int> Messages(int ms) {
  std::vector<int> got;
  uint32_t end = TickMs() + ms;
  while (static_cast<int32_t>(TickMs() - end) < 0) {
    int m = PollEvent();
    if (m) got.push_back(m);
    else SleepMs(5);
  }
  return got;
}

int Count(const std::vector<int>& v, int code) {
  int n = 0;
  for (int m : v) n += m == code;
  return n;
}

class WindowTest : public ::testing::Test {
 protected:
  void Open(int fullscreen) {
    char name[] = "controls_dialogs_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
    ASSERT_EQ(OpenGameWindow(800, 600, "Dashlings", fullscreen), 1);
    // The font comes from the game folder, the working directory at the start.
    ASSERT_GT(GuiTextWidth("LOAD"), 10);
    win = WindowId();
    ASSERT_FALSE(win.empty());
    Xdo("windowfocus " + win);
    Present();
    Messages(200);
    int x = 0, y = 0;
    SDL_GetWindowSize(GameWindowHandle(), &x, &y);
    scale = x / 800.0;
  }
  void SetUp() override { Open(0); }
  void TearDown() override {
    for (int id = 0; id < 30; id++) RemoveControl(id);
    CloseGameWindow();
  }
  // A frame of plain magenta with the controls over it, presented.
  void Present() {
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapGameWindow();
  }
  // Moves the real pointer to a position of the 800 x 600 picture.
  void MoveTo(int px, int py) {
    Xdo("mousemove --window " + win + " " + std::to_string(static_cast<int>(px * scale + 0.5)) + " " +
        std::to_string(static_cast<int>(py * scale + 0.5)));
    Messages(50);
  }
  void ClickAt(int px, int py) {
    MoveTo(px, py);
    Xdo("click 1");
  }
  std::string win;
  double scale = 1.0;
};

// The picture as the controls leave it, read back before presenting.
std::vector<uint8_t> DrawnPicture() {
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawControls();
  std::vector<uint8_t> rgb(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // Rows bottom-up in GL; turn them so that row 0 is the top.
  std::vector<uint8_t> top(rgb.size());
  for (int y = 0; y < 600; y++)
    std::copy_n(&rgb[(599 - y) * 2400], 2400, &top[y * 2400]);
  return top;
}

struct Pixel {
  int r, g, b;
};
Pixel At(const std::vector<uint8_t>& pic, int x, int y) {
  const uint8_t* p = &pic[(y * 800 + x) * 3];
  return {p[0], p[1], p[2]};
}

// Pixels of a rectangle much darker than the button face: the text or tick.
int DarkPixels(const std::vector<uint8_t>& pic, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) n += At(pic, i, j).r + At(pic, i, j).g < 200;
  return n;
}

void SaveForLooking(const std::vector<uint8_t>& pic, const char* name) {
  const char* folder = std::getenv("EDITOR_TEST_SHOTS");
  if (folder) WritePng((std::string(folder) + "/" + name + ".png").c_str(), 800, 600, pic.data());
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls

TEST_F(WindowTest, ClickOnAControlRaisesItsIdAndNothingElse) {
  AddButton(0, 10, 10, 80, 20, "LOAD");
  AddButton(5, 720, 10, 60, 20, "tile >>");
  AddButton(16, 740, 250, 40, 40, "SET");
  AddCheckBox(10, 660, 150, 120, 20, "Show Colmap");
  struct Case {
    int id, x, y;
  } cases[] = {{0, 50, 20}, {5, 750, 20}, {16, 760, 270}, {10, 700, 160}, {0, 11, 11}, {16, 779, 289}};
  for (const Case& c : cases) {
    ClickAt(c.x, c.y);
    std::vector<int> got = Messages(150);
    ASSERT_EQ(got.size(), 1u) << "control " << c.id;
    EXPECT_EQ(got[0], EventControl);
    EXPECT_EQ(EventControlId(), c.id);
  }
  // Just outside a control the click is the game's: a press and a release.
  ClickAt(50, 31);
  std::vector<int> got = Messages(150);
  EXPECT_EQ(Count(got, EventControl), 0);
  EXPECT_EQ(Count(got, EventLeftButtonUp), 1);
}

TEST_F(WindowTest, PressAndReleaseMustBeOnTheSameControl) {
  AddButton(4, 660, 10, 60, 20, "<< tile");
  AddButton(5, 720, 10, 60, 20, "tile >>");
  MoveTo(690, 20);
  Xdo("mousedown 1");
  MoveTo(750, 20);
  Xdo("mouseup 1");
  std::vector<int> got = Messages(150);
  EXPECT_TRUE(got.empty()) << "first message " << got[0];
  // Pressed on the picture, released on a control: neither sees a click.
  MoveTo(400, 300);
  Xdo("mousedown 1");
  MoveTo(750, 20);
  Xdo("mouseup 1");
  got = Messages(150);
  EXPECT_EQ(Count(got, EventControl), 0);
  EXPECT_EQ(Count(got, EventLeftButtonUp), 0);
}

TEST_F(WindowTest, CheckBoxIsTickedBeforeItsEventArrives) {
  AddCheckBox(10, 660, 150, 120, 20, "Show Colmap");
  EXPECT_EQ(CheckBoxState(10), 0);
  ClickAt(670, 160);
  EXPECT_EQ(Count(Messages(100), EventControl), 1);
  EXPECT_EQ(CheckBoxState(10), 1);
  ClickAt(760, 160);
  Messages(100);
  EXPECT_EQ(CheckBoxState(10), 0);
  // A script's "control" click ticks it the same way.
  LoadInputScript("control 10\n");
  std::vector<int> got = Messages(100);
  EXPECT_EQ(Count(got, EventControl), 1);
  EXPECT_EQ(CheckBoxState(10), 1);
  // A new box starts unticked; buttons have no tick.
  AddCheckBox(10, 660, 150, 120, 20, "Show Colmap");
  EXPECT_EQ(CheckBoxState(10), 0);
  AddButton(11, 660, 170, 60, 20, "<< col");
  ClickControl(11);
  EXPECT_EQ(CheckBoxState(11), 0);
}

TEST_F(WindowTest, RemovedControlsTakeNoClicks) {
  AddButton(7, 740, 70, 40, 40, "DEL");
  RemoveControl(7);
  ClickAt(760, 90);
  std::vector<int> got = Messages(150);
  EXPECT_EQ(Count(got, EventControl), 0);
  EXPECT_EQ(Count(got, EventLeftButtonUp), 1);
  ClickControl(7);
  EXPECT_TRUE(Messages(50).empty());
}

TEST_F(WindowTest, DrawingShowsFacesTextHoverPressAndTick) {
  AddButton(0, 10, 10, 80, 20, "LOAD");
  AddButton(3, 10, 550, 80, 20, "EXIT");
  AddCheckBox(10, 660, 150, 120, 20, "Show Colmap");
  MoveTo(400, 300);
  std::vector<uint8_t> plain = DrawnPicture();
  SaveForLooking(plain, "controls_plain");
  // Magenta around the controls, a light grey face inside, dark text on it.
  EXPECT_EQ(At(plain, 5, 5).g, 0);
  EXPECT_EQ(At(plain, 95, 20).g, 0);
  Pixel face = At(plain, 14, 13);
  EXPECT_GT(face.g, 180);
  EXPECT_NEAR(face.r, face.g, 30);
  EXPECT_GT(DarkPixels(plain, 20, 12, 60, 16), 25) << "LOAD has no legible text";
  EXPECT_GT(DarkPixels(plain, 20, 552, 60, 16), 25) << "EXIT has no legible text";
  int untickedDark = DarkPixels(plain, 664, 153, 13, 13);

  // Hover lightens the face; holding the button down darkens it.
  MoveTo(50, 20);
  std::vector<uint8_t> hover = DrawnPicture();
  EXPECT_GT(At(hover, 14, 13).g, face.g);
  Xdo("mousedown 1");
  Messages(100);
  std::vector<uint8_t> pressed = DrawnPicture();
  SaveForLooking(pressed, "controls_pressed");
  EXPECT_LT(At(pressed, 14, 13).g, face.g);
  Xdo("mouseup 1");
  Messages(100);

  ClickControl(10);
  Messages(50);
  MoveTo(400, 300);
  std::vector<uint8_t> ticked = DrawnPicture();
  SaveForLooking(ticked, "controls_ticked");
  EXPECT_GT(DarkPixels(ticked, 664, 153, 13, 13), untickedDark + 8) << "no tick drawn";
}

TEST_F(WindowTest, DrawingLeavesEveryGLStateAsItWas) {
  AddButton(0, 10, 10, 80, 20, "LOAD");
  AddCheckBox(10, 660, 150, 120, 20, "Show Colmap");
  ClickControl(10);
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.05f);
  glEnable(GL_FOG);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glLineWidth(3.0f);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  glViewport(0, 0, 400, 300);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 10, 0, 20, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  GLfloat projection[16], modelview[16], color[4];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

  SwapGameWindow();

  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint value[4];
  glGetIntegerv(GL_TEXTURE_BINDING_2D, value);
  EXPECT_EQ(static_cast<GLuint>(value[0]), texture);
  glGetIntegerv(GL_BLEND_SRC, value);
  EXPECT_EQ(value[0], GL_ONE);
  glGetIntegerv(GL_POLYGON_MODE, value);
  EXPECT_EQ(value[0], GL_LINE);
  glGetIntegerv(GL_MATRIX_MODE, value);
  EXPECT_EQ(value[0], GL_MODELVIEW);
  glGetIntegerv(GL_VIEWPORT, value);
  EXPECT_EQ(value[2], 400);
  GLfloat width;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 3.0f);
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_FLOAT_EQ(color[1], 0.5f);
  GLfloat after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(after[i], projection[i]);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(after[i], modelview[i]);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class FullScreenTest : public WindowTest {
 protected:
  void SetUp() override { Open(1); }
};

TEST_F(FullScreenTest, ControlsAreHitInThePicturesCoordinates) {
  AddButton(5, 720, 10, 60, 20, "tile >>");
  AddButton(3, 10, 550, 80, 20, "EXIT");
  ClickAt(750, 20);
  Messages(150);
  EXPECT_EQ(EventControlId(), 5);
  ClickAt(50, 560);
  std::vector<int> got = Messages(150);
  EXPECT_EQ(Count(got, EventControl), 1);
  EXPECT_EQ(EventControlId(), 3);
}

// ---------------------------------------------------------------------------
// File dialogs

constexpr const char* Title = "Bitte Datei zum saven auswählen";

// Shell that waits (up to 20 s) until the window shows `hex` (an RRGGBB
// colour) somewhere in a rectangle of the picture: a condition, not a delay.
std::string WaitColour(const std::string& win, int x, int y, int w, int h, const std::string& hex) {
  char crop[64];
  std::snprintf(crop, sizeof crop, "%dx%d+%d+%d", w, h, x, y);
  return "for i in $(seq 400); do import -window " + win + " -crop " + crop +
         " -depth 8 txt:- 2>/dev/null | grep -qi '#" + hex + "' && break; sleep 0.05; done";
}

class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder = fs::temp_directory_path() / ("dialog_test_" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "a.map") << "x";
    fs::current_path(folder);
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code e;
    fs::current_path(fs::temp_directory_path(), e);
    fs::remove_all(folder, e);
  }
  // The centre of list row i and of the two buttons (the panel is centred).
  static int RowY(int i) { return 160 + 18 * i + 9; }
  static constexpr int RowX = 300, OkX = 625, OkY = 443, CancelY = 473;
  std::string PressKeys(const std::string& keys) { return "xdotool key --delay 60 " + keys; }
  std::string Type(const std::string& text) { return "xdotool type --delay 40 '" + text + "'"; }
  // The dialog's title bar is on the screen.
  std::string Shown() { return WaitColour(win, 600, 104, 60, 18, "0A246A"); }
  std::string Click(int px, int py) {
    return "xdotool mousemove --window " + win + " " + std::to_string(static_cast<int>(px * scale)) + " " +
           std::to_string(static_cast<int>(py * scale)) + " click 1";
  }
  fs::path folder;
};

// The initial ".map" starts selected, so typing replaces it (it used to go
// in front of it); a name without an extension gets the type's ".map".
TEST_F(DialogTest, TypingReplacesTheSelectedInitialNameAndEnterConfirms) {
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {{"my track;x", "my track;x.map"}, {"t.MAP", "t.MAP"}, {"$(touch pwned)", "$(touch pwned).map"},
               {"old.map.bak", "old.map.bak"}};
  for (const Case& c : cases) {
    XdoLater(0, Shown() + "; " + Type(c.typed) + "; " + PressKeys("Return"));
    std::string path = AskSavePath(Title, ".map", "map (*.map)");
    EXPECT_EQ(path, (folder / c.saved).string()) << c.typed;
    // The dialog only names a file; it neither creates nor runs anything.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    // Its keys stay in the dialog.
    EXPECT_FALSE(IsKeyDown(KeyEnter));
    Present(); // the next dialog is waited for, not this one's last picture
  }
  // Without a "(*.ext)" type nothing is added.
  XdoLater(0, Shown() + "; " + Type("plain") + "; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, "", "all files"), (folder / "plain").string());
}

TEST_F(DialogTest, HomeEndDeleteLeftRightAndControlAEditTheName) {
  // ".map" selected; Home keeps it and types in front: "ab.map"; End and four
  // Backspaces: "ab"; Home, Delete: "b"; Ctrl+A and typing: "new"; Left twice
  // and typing: "nXew"; End: "nXew2"; Ctrl+A, Right and typing: "nXew2!".
  XdoLater(0, Shown() + "; " + PressKeys("Home") + "; " + Type("ab") + "; " + PressKeys("End BackSpace BackSpace BackSpace BackSpace Home Delete") +
                    "; " + PressKeys("ctrl+a") + "; " + Type("new") + "; " + PressKeys("Left Left") + "; " + Type("X") + "; " +
                    PressKeys("End") + "; " + Type("2") + "; " + PressKeys("ctrl+a Right") + "; " + Type("!") + "; " +
                    PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / "nXew2!.map").string());
  Present();
  // Left with the text selected goes to its start; Delete there takes one character.
  XdoLater(0, Shown() + "; " + PressKeys("Left Delete") + "; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, "xtrack.map", "map (*.map)"), (folder / "track.map").string());
}

TEST_F(DialogTest, EscapeCancelsAndLeavesNoKeyBehind) {
  MoveTo(400, 300);
  XdoLater(0.8, Type("zz") + "; " + PressKeys("Escape"));
  EXPECT_EQ(AskOpenPath(Title, ".map", "map (*.map)"), "");
  std::vector<int> got = Messages(300);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(IsKeyDown(KeyEscape));
}

TEST_F(DialogTest, CancelButtonCancelsAndItsClickStaysInTheDialog) {
  AddButton(1, 600, 460, 100, 30, "under Cancel");
  XdoLater(0.8, Click(OkX, CancelY));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), "");
  std::vector<int> got = Messages(300);
  EXPECT_EQ(Count(got, EventControl), 0);
  EXPECT_EQ(Count(got, EventLeftButtonUp), 0);
}

TEST_F(DialogTest, ClickedFileAndOkGiveThatFile) {
  // Rows: "..", "sub", "a.map".
  XdoLater(0.8, Click(RowX, RowY(2)) + "; sleep 0.3; " + Click(OkX, OkY));
  EXPECT_EQ(AskOpenPath(Title, ".map", "map (*.map)"), (folder / "a.map").string());
}

TEST_F(DialogTest, DoubleClickedFolderOpensAndTheNameLandsInIt) {
  XdoLater(0.8, "xdotool mousemove --window " + win + " " + std::to_string(static_cast<int>(RowX * scale)) + " " +
                    std::to_string(static_cast<int>(RowY(1) * scale)) + " click --repeat 2 --delay 80 1; sleep 0.3; " +
                    Type("t") + "; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / "sub" / "t.map").string());
  // The next dialog opens in the folder left last; ".." goes back up.
  XdoLater(0.8, "xdotool mousemove --window " + win + " " + std::to_string(static_cast<int>(RowX * scale)) + " " +
                    std::to_string(static_cast<int>(RowY(0) * scale)) + " click --repeat 2 --delay 80 1; sleep 0.3; " +
                    PressKeys("End BackSpace BackSpace BackSpace BackSpace") + "; " + Type("b.map") + "; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / "b.map").string());
}

TEST_F(DialogTest, ScriptAnswersAreTakenWithoutShowingTheDialog) {
  LoadInputScript("dialog /some/where/x.map\ndialog-cancel\n");
  uint32_t start = TickMs();
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), "/some/where/x.map");
  EXPECT_EQ(AskOpenPath(Title, ".map", "map (*.map)"), "");
  EXPECT_LT(TickMs() - start, 500u);
}

class FullScreenDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CloseGameWindow();
    Open(1);
  }
};

TEST_F(FullScreenDialogTest, InitialNameConfirmedWithOk) {
  XdoLater(0.8, Click(OkX, OkY));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / ".map").string());
}

class DialogFileTest : public DialogTest {
 protected:
  // The open dialog's notice (dark red) is on the screen.
  std::string NoticeShown() { return WaitColour(win, 220, 485, 340, 15, "AA0000"); }
};

TEST_F(DialogFileTest, OpenDialogTakesOnlyAFileThatExists) {
  // Enter on the initial ".map" and on a made-up name: the dialog says the
  // file does not exist and stays open; then a name that exists is the answer.
  XdoLater(0, Shown() + "; " + PressKeys("Return") + "; " + NoticeShown() + "; " + Type("nothing") + "; " + PressKeys("Return") +
                  "; " + NoticeShown() + "; " + PressKeys("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace") +
                  "; " + Type("a") + "; " + PressKeys("Return"));
  EXPECT_EQ(AskOpenPath(Title, ".map", "map (*.map)"), (folder / "a.map").string());
  EXPECT_FALSE(fs::exists(folder / ".map"));
  EXPECT_FALSE(fs::exists(folder / "nothing.map"));
  // The save dialog names new files as before.
  XdoLater(0, Shown() + "; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / ".map").string());
}

TEST_F(DialogFileTest, SaveTemporariesAreNeverListed) {
  // What a killed save leaves (today's name and the older one) is not a track.
  std::ofstream(folder / ".save-0123abcd-x1y2z3") << "partial";
  std::ofstream(folder / "a.map.saving-AbC123") << "partial";
  // Rows: "..", "sub", "a.map" and nothing after it.
  XdoLater(0, Shown() + "; " + Click(RowX, RowY(3)) + "; sleep 0.3; " + Click(RowX, RowY(2)) + "; sleep 0.3; " +
                  Click(OkX, OkY));
  EXPECT_EQ(AskOpenPath(Title, ".map", "map (*.map)"), (folder / "a.map").string());
}

TEST_F(DialogFileTest, ListShowsOnlyFoldersAndFilesOfTheType) {
  std::ofstream(folder / "B.MAP") << "x";
  std::ofstream(folder / "dashlings") << "#!/bin/sh\n";
  fs::permissions(folder / "dashlings", fs::perms::owner_exec, fs::perm_options::add);
  std::ofstream(folder / "tex.bmp") << "BM";
  std::ofstream(folder / "notes.map.txt") << "x";
  std::ofstream(folder / "a.map.saving-AbC123") << "partial";
  std::ofstream(folder / "core") << "x";
  // Rows: "..", "sub", "a.map", "B.MAP" (case does not matter) and nothing
  // after them: a click on row 4 leaves the name as it was.
  std::string shot;
  if (const char* shots = std::getenv("EDITOR_TEST_SHOTS"))
    shot = "import -window " + win + " " + shots + "/dialog_filtered.png; ";
  XdoLater(0, Shown() + "; " + shot + Click(RowX, RowY(3)) + "; sleep 0.3; " + Click(OkX, OkY));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / "B.MAP").string());
  Present();
  XdoLater(0, Shown() + "; " + Click(RowX, RowY(4)) + "; sleep 0.3; " + Click(OkX, OkY));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / ".map").string());
  // A type without a pattern lists every file but the temporaries.
  XdoLater(0, Shown() + "; " + Click(RowX, RowY(6)) + "; sleep 0.3; " + Click(OkX, OkY));
  EXPECT_EQ(AskSavePath(Title, "", "all files"), (folder / "notes.map.txt").string());
}

TEST_F(DialogFileTest, LongTypedNameKeepsTheTextCacheSmall) {
  // 1,100 characters typed one by one: every frame sets the name anew.
  std::string typed(1100, 'w');
  XdoLater(0, Shown() + "; xdotool type --delay 2 '" + typed + "'; " + PressKeys("Escape"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), "");
  EXPECT_LE(GuiTextCacheBytes(), size_t(4) << 20);
  // The name is kept whole although only its end is drawn.
  XdoLater(0, Shown() + "; xdotool type --delay 2 '" + typed.substr(0, 1000) + "'; " + PressKeys("Return"));
  EXPECT_EQ(AskSavePath(Title, ".map", "map (*.map)"), (folder / (typed.substr(0, 1000) + ".map")).string());
  EXPECT_LE(GuiTextCacheBytes(), size_t(4) << 20);
}
