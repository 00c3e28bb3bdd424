// settings_file.cpp - the settings file: where it lives, reading it line by
// line into the settings, and rewriting it with one setting changed. No
// display: paths, text and the platform's file service.
//
// A line is "key = value" (spaces around either are free, keys and values
// are read in any case), or blank, or a comment starting with '#' or ';'.
// The last line of a key counts. Bindings are checked as a whole once every
// line is read: a key two actions would share goes back to its default on
// the line that set it last.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>


#include "game/options/options.h"
#include "game/race/race_state.h"

namespace {

// Longer than any settings file the game writes by far; a longer one is not
// read (and so never overwritten).
constexpr size_t MaxSettingsBytes = 64 << 10;
// A line shown in a message is cut to this many characters.
constexpr size_t ShownLineChars = 40;

const char* const CameraNames[] = {"overhead", "tilted", "angled", "chase"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The line as a message may show it: printable characters only, cut short.
std::string Shown(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (out.size() >= ShownLineChars) {
      out += "...";
      break;
    }
    unsigned char u = static_cast<unsigned char>(c);
    out += u >= 32 && u < 127 ? c : '?';
  }
  return out;
}

// The key of a line ("" for a blank line, a comment or a line without '=').
std::string LineKey(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';') return "";
  size_t eq = t.find('=');
  return eq == std::string::npos ? "" : Lower(Trim(t.substr(0, eq)));
}

// A whole number from 0 to last, or -1.
int Level(const std::string& text, int last) {
  if (text.empty() || text.size() > 3) return -1;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  int n = std::atoi(text.c_str());
  return n <= last ? n : -1;
}

// On or off in the words a person may write; -1 for anything else.
int Switch(const std::string& text) {
  for (const char* yes : {"on", "yes", "true", "1"})
    if (text == yes) return 1;
  for (const char* no : {"off", "no", "false", "0"})
    if (text == no) return 0;
  return -1;
}

constexpr const char* ActionNames[DriveActionCount] = {"throttle", "brake", "left", "right", "handbrake"};

struct ButtonNames {
  const char* display;
  const char* file;
};
constexpr ButtonNames Buttons[GamepadButtonCount] = {
    {"A", "a"},
    {"B", "b"},
    {"X", "x"},
    {"Y", "y"},
    {"BACK", "back"},
    {"START", "start"},
    {"L SHOULDER", "lshoulder"},
    {"R SHOULDER", "rshoulder"},
    {"DPAD UP", "dpad_up"},
    {"DPAD DOWN", "dpad_down"},
    {"DPAD LEFT", "dpad_left"},
    {"DPAD RIGHT", "dpad_right"},
};

GamepadButton ButtonFromFileName(const std::string& name) {
  for (int b = 0; b < GamepadButtonCount; b++)
    if (name == Buttons[b].file) return static_cast<GamepadButton>(b);
  return GamepadButtonCount;
}

// "p1_throttle" or "p2_pad_left": the player, the action and whether it is
// the pad's; false for any other key.
bool BindingKey(const std::string& key, int& player, DriveAction& action, bool& pad) {
  for (int p = 0; p < MaxPlayers; p++)
    for (int a = 0; a < DriveActionCount; a++)
      for (int onPad = 0; onPad < 2; onPad++) {
        std::string name = "p" + std::to_string(p + 1) + (onPad ? "_pad_" : "_") + ActionNames[a];
        if (key != name) continue;
        player = p;
        action = static_cast<DriveAction>(a);
        pad = onPad != 0;
        return true;
      }
  return false;
}

std::string PlayerActionName(int player, DriveAction action) {
  return "PLAYER " + std::to_string(player + 1) + " " + DriveActionName(action);
}

// Sets the setting `key` from `value` (lower case); "" or why it cannot.
std::string ReadSettingValue(GameSettings& s, const std::string& key, const std::string& value) {
  if (key == "music_volume" || key == "effects_volume") {
    int level = Level(value, MaxSoundVolume);
    if (level < 0) return "a volume is a number from 0 to " + std::to_string(MaxSoundVolume);
    (key == "music_volume" ? s.musicVolume : s.effectsVolume) = level;
    return "";
  }
  if (key == "fullscreen") {
    int on = Switch(value);
    if (on < 0) return "it is yes or no";
    s.fullScreen = on;
    return "";
  }
  if (key == "ghost" || key == "contact") {
    int on = Switch(value);
    if (on < 0) return "it is on or off";
    (key == "ghost" ? s.ghost : s.contact) = on != 0;
    return "";
  }
  if (key == "camera") {
    for (int m = 0; m < 4; m++)
      if (value == CameraNames[m]) {
        s.camera = m;
        return "";
      }
    return "the cameras are overhead, tilted, angled and chase";
  }
  int player;
  DriveAction action;
  bool pad;
  if (!BindingKey(key, player, action, pad)) return "no such setting";
  if (pad) {
    GamepadButton button = ButtonFromFileName(value);
    if (button == GamepadButtonCount) return "no such gamepad button";
    std::string refusal = ButtonRefusal(button);
    if (!refusal.empty()) return refusal;
    s.controls[player].buttons[action] = button;
    return "";
  }
  Key k = KeyFromScriptName(value.c_str());
  if (k == KeyNone) return "no such key";
  std::string refusal = KeyRefusal(k);
  if (!refusal.empty()) return refusal;
  s.controls[player].keys[action] = k;
  return "";
}

// The file line that set each binding (0: the default).
struct BindingLines {
  int keys[MaxPlayers][DriveActionCount];
  int buttons[MaxPlayers][DriveActionCount];
};

// Takes back, one at a time, the binding set last of two that share a key
// (or, within a player, a gamepad button), until none do: the defaults never
// share one.
void CheckBindings(GameSettings& s, BindingLines& from, const std::vector<std::string>& lines,
                   std::vector<std::string>& problems) {
  const int slots = MaxPlayers * DriveActionCount;
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < slots && !again; i++)
      for (int j = i + 1; j < slots && !again; j++) {
        int pi = i / DriveActionCount, ai = i % DriveActionCount, pj = j / DriveActionCount, aj = j % DriveActionCount;
        if (s.controls[pi].keys[ai] != s.controls[pj].keys[aj]) continue;
        bool laterIsJ = from.keys[pj][aj] > from.keys[pi][ai];
        int p = laterIsJ ? pj : pi, a = laterIsJ ? aj : ai, op = laterIsJ ? pi : pj, oa = laterIsJ ? ai : aj;
        int line = from.keys[p][a];
        if (line == 0) continue; // two defaults: they never meet
        problems.push_back("line " + std::to_string(line) + " (" + Shown(lines[line - 1]) + "): " +
                           KeyDisplayName(s.controls[p].keys[a]) + " is " +
                           PlayerActionName(op, static_cast<DriveAction>(oa)) + " already");
        s.controls[p].keys[a] = DefaultControls(p).keys[a];
        from.keys[p][a] = 0;
        again = true;
      }
    for (int p = 0; p < MaxPlayers && !again; p++)
      for (int a = 0; a < DriveActionCount && !again; a++)
        for (int b = a + 1; b < DriveActionCount && !again; b++) {
          if (s.controls[p].buttons[a] != s.controls[p].buttons[b]) continue;
          int later = from.buttons[p][b] > from.buttons[p][a] ? b : a, other = later == b ? a : b;
          int line = from.buttons[p][later];
          if (line == 0) continue;
          problems.push_back("line " + std::to_string(line) + " (" + Shown(lines[line - 1]) + "): " +
                             ButtonDisplayName(s.controls[p].buttons[later]) + " is " +
                             PlayerActionName(p, static_cast<DriveAction>(other)) + " already");
          s.controls[p].buttons[later] = DefaultControls(p).buttons[later];
          from.buttons[p][later] = 0;
          again = true;
        }
  }
}

}  // namespace

GameSettings DefaultSettings() {
  GameSettings s = {};
  s.musicVolume = s.effectsVolume = MaxSoundVolume;
  s.fullScreen = -1;
  s.camera = OverheadView;
  s.ghost = true;
  s.contact = true;
  for (int p = 0; p < MaxPlayers; p++) s.controls[p] = DefaultControls(p);
  return s;
}

std::string KeyRefusal(Key key) {
  switch (key) {
    case KeyNone: return "no key";
    case KeyEscape: return "ESCAPE ENDS THE GAME";
    case KeyEnter: return "ENTER PUTS THE CAR BACK ON THE ROAD";
    case KeyBackspace: return "BACKSPACE GOES BACK TO THE MENU";
    case KeyTab: return "TAB HIDES THE LAP DISPLAY";
    case KeyF1: case KeyF2: case KeyF3: case KeyF4: return std::string(KeyDisplayName(key)) + " CHOOSES A CAMERA";
    case KeyF5: case KeyF6: case KeyF7: return std::string(KeyDisplayName(key)) + " CHOOSES A CAR";
    case KeyF11: return "F11 SWITCHES THE FULL SCREEN";
    case KeyF12: return "F12 SAVES A REPLAY";
    case KeyP: return "P PAUSES THE RACE";
    case KeyR: return "R PUTS THE CAR BACK AT THE START";
    case KeyG: return "G HIDES THE GHOST";
    case KeyQ: return "Q IS THE CAMERA KEY OF PLAYER 2";
    case KeyE: return "E IS THE CAR KEY OF PLAYER 2";
    case KeyF: return "F PUTS THE CAR OF PLAYER 2 BACK ON THE ROAD";
    default: return "";
  }
}

std::string ButtonRefusal(GamepadButton button) {
  switch (button) {
    case PadY: return "Y PUTS THE CAR BACK ON THE ROAD";
    case PadBack: return "BACK GOES BACK TO THE MENU";
    case PadStart: return "START PAUSES THE RACE";
    case PadLeftShoulder: return "L SHOULDER CHOOSES A CAMERA";
    case PadRightShoulder: return "R SHOULDER CHOOSES A CAR";
    default: return button >= 0 && button < GamepadButtonCount ? "" : "no button";
  }
}

const char* ButtonDisplayName(GamepadButton button) {
  return button >= 0 && button < GamepadButtonCount ? Buttons[button].display : "";
}

const char* ButtonFileName(GamepadButton button) {
  return button >= 0 && button < GamepadButtonCount ? Buttons[button].file : "";
}

const char* ActionFileName(DriveAction action) {
  return action >= 0 && action < DriveActionCount ? ActionNames[action] : "";
}

std::string KeyUsedElsewhere(const PlayerControls (&controls)[MaxPlayers], Key key, int player, DriveAction action) {
  for (int p = 0; p < MaxPlayers; p++)
    for (int a = 0; a < DriveActionCount; a++)
      if ((p != player || a != action) && controls[p].keys[a] == key)
        return PlayerActionName(p, static_cast<DriveAction>(a));
  return "";
}

std::string ButtonUsedElsewhere(const PlayerControls& controls, GamepadButton button, DriveAction action) {
  for (int a = 0; a < DriveActionCount; a++)
    if (a != action && controls.buttons[a] == button) return DriveActionName(static_cast<DriveAction>(a));
  return "";
}

std::vector<std::string> SettingKeys() {
  std::vector<std::string> keys = {"music_volume", "effects_volume", "fullscreen", "camera", "ghost", "contact"};
  for (int onPad = 0; onPad < 2; onPad++)
    for (int p = 0; p < MaxPlayers; p++)
      for (int a = 0; a < DriveActionCount; a++)
        keys.push_back("p" + std::to_string(p + 1) + (onPad ? "_pad_" : "_") + ActionNames[a]);
  return keys;
}

std::string SettingValueText(const GameSettings& s, const std::string& key) {
  if (key == "music_volume") return std::to_string(s.musicVolume);
  if (key == "effects_volume") return std::to_string(s.effectsVolume);
  if (key == "fullscreen") return s.fullScreen < 0 ? "" : (s.fullScreen ? "yes" : "no");
  if (key == "camera") return s.camera >= 0 && s.camera < 4 ? CameraNames[s.camera] : "";
  if (key == "ghost") return s.ghost ? "on" : "off";
  if (key == "contact") return s.contact ? "on" : "off";
  int player;
  DriveAction action;
  bool pad;
  if (!BindingKey(key, player, action, pad)) return "";
  return pad ? ButtonFileName(s.controls[player].buttons[action]) : KeyScriptName(s.controls[player].keys[action]);
}


SettingsFile ReadSettingsFile(const std::string& path, GameSettings& settings, std::vector<std::string>& problems) {
  SettingsFile file = {};
  file.path = path;
  file.lineEnd = "\n";
  file.writable = !path.empty();
  if (path.empty()) {
    file.trouble = "there is no home folder to keep them in";
    return file;
  }
  std::vector<uint8_t> bytes;
  int failure = ReadWholeFile(path.c_str(), MaxSettingsBytes, bytes);
  if (failure == ENOENT) return file;
  if (failure != 0) {
    std::string why = failure == EFBIG    ? "it is longer than a settings file can be"
                      : failure == EINVAL ? "it is not a regular file"
                                          : std::strerror(failure);
    file.writable = false;
    file.trouble = path + " could not be read (" + why + ")";
    problems.push_back("the settings in " + file.trouble + "; it is left as it is");
    return file;
  }
  std::string text(bytes.begin(), bytes.end());
  file.byteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (file.byteOrderMark) text.erase(0, 3);
  if (text.find("\r\n") != std::string::npos) file.lineEnd = "\r\n";
  // Each line keeps its own end, so that a rewrite gives back its bytes.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    std::string ending = end == std::string::npos ? "" : "\n";
    if (end == std::string::npos) end = text.size();
    if (!ending.empty() && end > start && text[end - 1] == '\r') {
      ending = "\r\n";
      end--;
    }
    file.lines.push_back(text.substr(start, end - start));
    file.ends.push_back(ending);
    start = end + ending.size();
  }

  BindingLines from = {};
  for (size_t i = 0; i < file.lines.size(); i++) {
    const std::string& line = file.lines[i];
    int number = static_cast<int>(i + 1);
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    std::string where = "line " + std::to_string(number) + " (" + Shown(line) + "): ";
    if (line.find('\0') != std::string::npos) {
      problems.push_back(where + "it holds a zero byte");
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      problems.push_back(where + "it is not a \"key = value\" line");
      continue;
    }
    std::string key = Lower(Trim(t.substr(0, eq))), value = Lower(Trim(t.substr(eq + 1)));
    std::string why = ReadSettingValue(settings, key, value);
    if (!why.empty()) {
      problems.push_back(where + why);
      continue;
    }
    int player;
    DriveAction action;
    bool pad;
    if (BindingKey(key, player, action, pad)) (pad ? from.buttons : from.keys)[player][action] = number;
  }
  CheckBindings(settings, from, file.lines, problems);
  return file;
}

std::string StoreSetting(SettingsFile& file, const std::string& key, const std::string& value) {
  if (file.path.empty() || !file.writable) return file.trouble;
  std::vector<std::string> lines = file.lines, ends = file.ends;
  if (lines.empty()) {
    lines.push_back("# Dashlings settings: the options screen writes them, one \"key = value\" a line.");
    ends.push_back(file.lineEnd);
  }
  std::string line = key + " = " + value;
  // The key's first line takes the new value; later ones of the same key go.
  bool placed = false;
  for (size_t i = 0; i < lines.size();) {
    if (LineKey(lines[i]) != key) {
      i++;
    } else if (!placed) {
      lines[i++] = line;
      placed = true;
    } else {
      lines.erase(lines.begin() + static_cast<long>(i));
      ends.erase(ends.begin() + static_cast<long>(i));
    }
  }
  if (!placed) {
    // After the last line that holds anything: blank lines at the end stay there.
    size_t at = lines.size();
    while (at > 0 && Trim(lines[at - 1]).empty()) at--;
    if (at > 0 && ends[at - 1].empty()) ends[at - 1] = file.lineEnd; // the last line had no end
    lines.insert(lines.begin() + static_cast<long>(at), line);
    ends.insert(ends.begin() + static_cast<long>(at), file.lineEnd);
  }
  std::string text = file.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (size_t i = 0; i < lines.size(); i++) text += lines[i] + ends[i];
  std::error_code error;
  std::filesystem::create_directories(Utf8Path(file.path).parent_path(), error);
  int failure = ReplaceFile(file.path.c_str(), text.data(), text.size());
  if (failure != 0) return file.path + " could not be written (" + std::strerror(failure) + ")";
  file.lines = lines;
  file.ends = ends;
  return "";
}
