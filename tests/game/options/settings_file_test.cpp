// The settings file without a window: every kind of line a person or a
// damaged disk may leave in it read or named, the bindings checked as a
// whole, and a rewrite that changes one line and keeps all the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/options/options.h"
#include "platform/services.h"
#include "tests/support/test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Folder {
  fs::path path = MakeTestFolder("dash_settings");
  ~Folder() { RemoveTestFolder(path); }
};

}  // namespace

// What each kind of line does: the setting it leaves (by its file text) and
// how many lines are named, with a word the naming must hold.
TEST(SettingsFile, EveryKindOfLineIsReadOrNamed) {
  struct Case {
    const char* text;
    const char* key;
    const char* value; // the setting's value once read
    size_t problems;
    const char* named; // a part of the first problem
  };
  const Case cases[] = {
      {"", "music_volume", "10", 0, ""},
      {"music_volume = 7\n", "music_volume", "7", 0, ""},
      {"  MUSIC_VOLUME=7  \r\neffects_volume\t=\t0\r\n", "music_volume", "7", 0, ""},
      {"  MUSIC_VOLUME=7  \r\neffects_volume\t=\t0\r\n", "effects_volume", "0", 0, ""},
      {"\xEF\xBB\xBFmusic_volume = 3", "music_volume", "3", 0, ""},
      {"# a comment\n; another\n\n   \n", "music_volume", "10", 0, ""},
      {"music_volume = 11\n", "music_volume", "10", 1, "line 1 (music_volume = 11): a volume is a number from 0 to 10"},
      {"music_volume = -1\n", "music_volume", "10", 1, "0 to 10"},
      {"music_volume = 7x\n", "music_volume", "10", 1, "0 to 10"},
      {"music_volume =\n", "music_volume", "10", 1, "0 to 10"},
      {"music_volume = 99999999999999999999\n", "music_volume", "10", 1, "0 to 10"},
      {"music_volume = 3\nmusic_volume = 5\n", "music_volume", "5", 0, ""},
      {"music_volume 7\n", "music_volume", "10", 1, "not a \"key = value\" line"},
      {"\nwarp_speed = 9\n", "music_volume", "10", 1, "line 2 (warp_speed = 9): no such setting"},
      {"camera = chase\n", "camera", "chase", 0, ""},
      {"camera = sideways\n", "camera", "overhead", 1, "overhead, tilted, angled and chase"},
      {"ghost = off\ncontact = no\n", "ghost", "off", 0, ""},
      {"ghost = off\ncontact = no\n", "contact", "off", 0, ""},
      {"ghost = maybe\n", "ghost", "on", 1, "on or off"},
      {"fullscreen = yes\n", "fullscreen", "yes", 0, ""},
      {"fullscreen = sometimes\n", "fullscreen", "", 1, "yes or no"},
      {"p1_throttle = u\n", "p1_throttle", "u", 0, ""},
      {"p1_throttle = U\n", "p1_throttle", "u", 0, ""},
      {"p1_throttle = escape\n", "p1_throttle", "up", 1, "ESCAPE ENDS THE GAME"},
      {"p1_throttle = f3\n", "p1_throttle", "up", 1, "F3 CHOOSES A CAMERA"},
      {"p1_throttle = hyperspace\n", "p1_throttle", "up", 1, "no such key"},
      // Another action's key: the line that takes it goes back to the default.
      {"p1_throttle = w\n", "p1_throttle", "up", 1, "W is PLAYER 2 THROTTLE already"},
      {"p1_brake = u\np2_brake = u\n", "p1_brake", "u", 1, "line 2 (p2_brake = u): U is PLAYER 1 BRAKE already"},
      {"p1_brake = u\np2_brake = u\n", "p2_brake", "s", 1, ""},
      // Two players swapping keys, set one after the other, is no clash.
      {"p1_throttle = w\np2_throttle = up\n", "p1_throttle", "w", 0, ""},
      {"p1_throttle = w\np2_throttle = up\n", "p2_throttle", "up", 0, ""},
      {"p1_pad_throttle = x\np1_pad_handbrake = a\n", "p1_pad_throttle", "x", 0, ""},
      {"p1_pad_brake = a\n", "p1_pad_brake", "b", 1, "A is PLAYER 1 THROTTLE already"},
      {"p2_pad_brake = a\n", "p1_pad_throttle", "a", 1, ""},
      {"p1_throttle = q\n", "p1_throttle", "up", 1, "Q IS THE CAMERA KEY OF PLAYER 2"},
      {"p1_pad_throttle = start\n", "p1_pad_throttle", "a", 1, "START PAUSES THE RACE"},
      {"p1_pad_throttle = trigger\n", "p1_pad_throttle", "a", 1, "no such gamepad button"},
  };
  Folder folder;
  fs::path path = folder.path / "settings.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(path, c.text);
    GameSettings s = DefaultSettings();
    std::vector<std::string> problems;
    SettingsFile file = ReadSettingsFile(path.string(), s, problems);
    EXPECT_TRUE(file.writable);
    EXPECT_EQ(SettingValueText(s, c.key), c.value);
    ASSERT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems[0]);
    if (c.problems) {
      EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    }
  }
}

// Lines a broken disk or another program may leave: a zero byte, bytes that
// are no text, a line far too long. Each is named, shown in printable
// characters and cut short, and the lines around it still count.
TEST(SettingsFile, DamagedLinesAreNamedPrintably) {
  Folder folder;
  fs::path path = folder.path / "settings.ini";
  std::string damaged = std::string("music_volume = 4\ncamera = ch") + '\0' + "se\n\xff\xfe\x01 = \x80\n" +
                        std::string(20000, 'z') + "\neffects_volume = 2\n";
  Write(path, damaged);
  GameSettings s = DefaultSettings();
  std::vector<std::string> problems;
  ReadSettingsFile(path.string(), s, problems);
  EXPECT_EQ(s.musicVolume, 4);
  EXPECT_EQ(s.effectsVolume, 2);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("line 2 (camera = ch?se): it holds a zero byte"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("line 3 (??? = ?)"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("line 4 (" + std::string(40, 'z') + "...)"), std::string::npos);
  for (const std::string& p : problems) {
    EXPECT_LT(p.size(), 160u);
    for (char c : p) EXPECT_TRUE(c >= 32 && c < 127) << p;
  }
}

// A file it cannot read at all is named and never written over; a missing
// one is no trouble and is made (with its folder) by the first change.
TEST(SettingsFile, AnUnreadableFileIsNeverOverwritten) {
  Folder folder;
  struct Case {
    const char* name;
    bool folderInPlace;
    size_t bytes;
  };
  for (const Case& c : {Case{"a folder", true, 0}, Case{"too long", false, (64u << 10) + 1}}) {
    SCOPED_TRACE(c.name);
    fs::path path = folder.path / c.name / "settings.ini";
    fs::create_directories(path.parent_path());
    if (c.folderInPlace) fs::create_directory(path);
    else Write(path, "music_volume = 3\n" + std::string(c.bytes, '#'));
    GameSettings s = DefaultSettings();
    std::vector<std::string> problems;
    SettingsFile file = ReadSettingsFile(path.string(), s, problems);
    EXPECT_FALSE(file.writable);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(path.string()), std::string::npos) << problems[0];
    EXPECT_EQ(s.musicVolume, 10);
    EXPECT_NE(StoreSetting(file, "music_volume", "5"), "");
    if (!c.folderInPlace) EXPECT_EQ(fs::file_size(path), 17 + c.bytes);
    else EXPECT_TRUE(fs::is_directory(path));
  }

#ifndef _WIN32
  // A FIFO in its place is refused before a byte is read: the game never
  // waits for a writer that does not come.
  fs::path fifo = folder.path / "fifo" / "settings.ini";
  fs::create_directories(fifo.parent_path());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  GameSettings withFifo = DefaultSettings();
  std::vector<std::string> fifoProblems;
  SettingsFile fifoFile = ReadSettingsFile(fifo.string(), withFifo, fifoProblems);
  EXPECT_FALSE(fifoFile.writable);
  ASSERT_EQ(fifoProblems.size(), 1u);
  EXPECT_NE(fifoProblems[0].find("not a regular file"), std::string::npos) << fifoProblems[0];
  EXPECT_NE(StoreSetting(fifoFile, "ghost", "off"), "");
  EXPECT_TRUE(fs::is_fifo(fifo));
#endif

  fs::path fresh = folder.path / "not" / "yet" / "settings.ini";
  GameSettings s = DefaultSettings();
  std::vector<std::string> problems;
  SettingsFile file = ReadSettingsFile(fresh.string(), s, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(fs::exists(fresh)) << "reading writes nothing";
  EXPECT_EQ(StoreSetting(file, "camera", "chase"), "");
  std::string text = Read(fresh);
  EXPECT_NE(text.find("\ncamera = chase\n"), std::string::npos) << text;
  EXPECT_EQ(text[0], '#');
}

// Storing a setting replaces that setting's line only: comments, unknown
// keys, unreadable lines and bad values of other keys stay, the file's line
// ends are kept, and a key written twice becomes one line.
TEST(SettingsFile, StoringChangesOneLineAndKeepsTheRest) {
  Folder folder;
  fs::path path = folder.path / "settings.ini";
  struct Case {
    const char* before;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"# mine\nwarp_speed = 9\nmusic_volume = 99\nnonsense\n\n", "music_volume", "4",
       "# mine\nwarp_speed = 9\nmusic_volume = 4\nnonsense\n\n"},
      {"# mine\nwarp_speed = 9\nmusic_volume = 99\nnonsense\n\n", "ghost", "off",
       "# mine\nwarp_speed = 9\nmusic_volume = 99\nnonsense\nghost = off\n\n"},
      {"camera = tilted\r\nghost = on\r\n", "camera", "chase", "camera = chase\r\nghost = on\r\n"},
      {"Camera=tilted\nghost = on\n CAMERA = angled\n", "camera", "chase", "camera = chase\nghost = on\n"},
      {"p1_throttle = q", "p1_brake", "i", "p1_throttle = q\np1_brake = i\n"},
      // Each line's own end stays, a stray carriage return too.
      {"camera = tilted\r\nwarp = 1\r\r\nghost = on\n", "camera", "chase",
       "camera = chase\r\nwarp = 1\r\r\nghost = on\n"},
      {"warp = 1\r\n# no end", "ghost", "off", "warp = 1\r\n# no end\r\nghost = off\r\n"},
      // A byte order mark stays: a second one is a line's own bytes.
      {"\xEF\xBB\xBF\xEF\xBB\xBFwarp = 1\n", "ghost", "off", "\xEF\xBB\xBF\xEF\xBB\xBFwarp = 1\nghost = off\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Write(path, c.before);
    GameSettings s = DefaultSettings();
    std::vector<std::string> problems;
    SettingsFile file = ReadSettingsFile(path.string(), s, problems);
    ASSERT_EQ(StoreSetting(file, c.key, c.value), "");
    EXPECT_EQ(Read(path), c.after);
  }

#ifndef _WIN32
  // A read-only file is refused and stays as it was, and so do the lines.
  Write(path, "music_volume = 2\n");
  MakeReadOnly(path);
  GameSettings s = DefaultSettings();
  std::vector<std::string> problems;
  SettingsFile file = ReadSettingsFile(path.string(), s, problems);
  EXPECT_NE(StoreSetting(file, "music_volume", "8"), "");
  EXPECT_EQ(Read(path), "music_volume = 2\n");
  EXPECT_EQ(file.lines, std::vector<std::string>{"music_volume = 2"});
#endif
}

// Every setting survives being written and read back: its file text reads
// as itself.
TEST(SettingsFile, EverySettingReadsBackAsWritten) {
  GameSettings changed = DefaultSettings();
  changed.musicVolume = 0;
  changed.effectsVolume = 6;
  changed.fullScreen = 1;
  changed.camera = 3;
  changed.ghost = false;
  changed.contact = false;
  changed.controls[0].keys[ActionThrottle] = KeySpace;
  changed.controls[1].keys[ActionHandbrake] = KeyRightShift;
  changed.controls[0].buttons[ActionBrake] = PadDpadDown;
  changed.controls[1].buttons[ActionLeft] = PadDpadUp;
  Folder folder;
  fs::path path = folder.path / "settings.ini";
  GameSettings none = DefaultSettings();
  std::vector<std::string> problems;
  SettingsFile file = ReadSettingsFile(path.string(), none, problems);
  for (const std::string& key : SettingKeys()) ASSERT_EQ(StoreSetting(file, key, SettingValueText(changed, key)), "");
  GameSettings back = DefaultSettings();
  ReadSettingsFile(path.string(), back, problems);
  EXPECT_TRUE(problems.empty()) << problems[0];
  for (const std::string& key : SettingKeys()) EXPECT_EQ(SettingValueText(back, key), SettingValueText(changed, key)) << key;
}

#ifdef _WIN32
TEST(SettingsFile, ItLivesInTheRoamingApplicationData) {
  _wputenv(L"APPDATA=C:\\Users\\me\\AppData\\Roaming");
  EXPECT_EQ(UserSettingsPath(), "C:/Users/me/AppData/Roaming/Dashlings/settings.ini");
  _wputenv(L"APPDATA=");
  EXPECT_EQ(UserSettingsPath(), "");
}
#else
TEST(SettingsFile, ItsPlaceFollowsTheConfigurationFolderRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* passwordHome;
    const char* path;
  };
  const Case cases[] = {
      {"/cfg", "/home/u", nullptr, "/cfg/dashlings/settings.ini"},
      {"/cfg//", "/home/u", nullptr, "/cfg/dashlings/settings.ini"},
      {"relative", "/home/u", nullptr, "/home/u/.config/dashlings/settings.ini"},
      {"", "/home/u/", nullptr, "/home/u/.config/dashlings/settings.ini"},
      {nullptr, "here", "/home/p", "/home/p/.config/dashlings/settings.ini"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsPathFrom(c.xdg, c.home, c.passwordHome), c.path) << (c.xdg ? c.xdg : "(none)");
}
#endif
