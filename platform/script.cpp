// script.cpp - the scripted input source. A script is plain text,
// one command per line ('#' starts a comment). Commands run in order; "wait"
// delays the commands after it. Input made here goes through the same state
// as a player's keys and mouse.
//
//   wait MS              run the following commands MS milliseconds later
//   answer yes|no|ok     answer the next message box (queued at load time)
//   dialog PATH          answer the next file dialog with PATH (queued at load)
//   dialog-cancel        cancel the next file dialog (queued at load)
//   down KEY / up KEY    hold or release a key (escape, enter, backspace, tab,
//                        space, delete, home, end, pageup, pagedown, left, up,
//                        right, down, f1..f7, f12, lctrl, rctrl, lshift,
//                        rshift, a, p, r, t, y, z)
//   tap KEY              press a key and release it at once (it still counts
//                        for the next query of that key)
//   move X Y             put the pointer at picture position (X, Y)
//   leave                move the pointer out of the window
//   press / release      left mouse button down / up at the pointer
//   click                press and release
//   control ID           click window control ID
//   focus on|off|real    pretend the window has or lacks the input focus
//   shot NAME            save the next presented frame as NAME.png; the
//                        commands after it wait until it is saved
//   say TEXT             print TEXT on standard output
//   effect SLOT          print the effect slot's frequency and playing state
//   frames               print how many frames have been presented
//   quit                 close the window (ends the program)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services.h"

namespace {

struct ScriptCommand {
  uint32_t at; // milliseconds after the script started
  std::string verb;
  std::string arg1, arg2;
};

// Loaded once; runs while commands remain.
struct ScriptState {
  std::vector<ScriptCommand> commands;
  size_t next;
  bool started;
  uint32_t startTick;
  std::string shotFolder; // "" until --shots or the game names one
  std::string pendingShot;
};
ScriptState Script = {{}, 0, false, 0, "", ""};

// The script's key names; an unknown name is no key.
Key KeyByName(const std::string& name) {
  static const struct { const char* name; Key key; } names[] = {
      {"escape", KeyEscape},     {"enter", KeyEnter},          {"backspace", KeyBackspace},
      {"tab", KeyTab},           {"space", KeySpace},          {"delete", KeyDelete},
      {"home", KeyHome},         {"end", KeyEnd},              {"pageup", KeyPageUp},
      {"pagedown", KeyPageDown}, {"left", KeyLeft},            {"up", KeyUp},
      {"right", KeyRight},       {"down", KeyDown},            {"f1", KeyF1},
      {"f2", KeyF2},             {"f3", KeyF3},                {"f4", KeyF4},
      {"f5", KeyF5},             {"f6", KeyF6},                {"f7", KeyF7},
      {"f12", KeyF12},           {"lctrl", KeyLeftControl},    {"rctrl", KeyRightControl},
      {"lshift", KeyLeftShift},  {"rshift", KeyRightShift},    {"a", KeyA},
      {"p", KeyP},               {"r", KeyR},                  {"t", KeyT},
      {"y", KeyY},               {"z", KeyZ},
  };
  for (const auto& n : names)
    if (name == n.name) return n.key;
  return KeyNone;
}

void Run(const ScriptCommand& c) {
  const std::string& v = c.verb;
  if (v == "down") SetKeyState(KeyByName(c.arg1), true);
  else if (v == "up") SetKeyState(KeyByName(c.arg1), false);
  else if (v == "tap") { SetKeyState(KeyByName(c.arg1), true); SetKeyState(KeyByName(c.arg1), false); }
  else if (v == "move") SetScriptPointer(std::atoi(c.arg1.c_str()), std::atoi(c.arg2.c_str()), true);
  else if (v == "leave") SetScriptPointer(-1, -1, false);
  else if (v == "press") PushWindowMessage(EventLeftButtonDown, 0);
  else if (v == "release") PushWindowMessage(EventLeftButtonUp, 0);
  else if (v == "click") { PushWindowMessage(EventLeftButtonDown, 0); PushWindowMessage(EventLeftButtonUp, 0); }
  else if (v == "control") ClickControl(std::atoi(c.arg1.c_str()));
  else if (v == "focus") SetScriptFocus(c.arg1 == "on" ? 1 : (c.arg1 == "off" ? 0 : -1));
  else if (v == "shot") Script.pendingShot = c.arg1;
  else if (v == "say") { std::printf("%s\n", c.arg1.c_str()); std::fflush(stdout); }
  else if (v == "effect") {
    int slot = std::atoi(c.arg1.c_str());
    std::printf("effect %d frequency %d playing %d\n", slot, GetEffectFrequency(slot), EffectIsPlaying(slot));
    std::fflush(stdout);
  } else if (v == "frames") {
    std::printf("frames %u\n", PresentedFrameCount());
    std::fflush(stdout);
  } else if (v == "quit") CloseRequested();
}

}  // namespace

void LoadInputScript(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  uint32_t at = 0;
  while (std::getline(lines, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptCommand c{at, "", "", ""};
    if (!(words >> c.verb)) continue;
    if (c.verb == "say") {
      std::getline(words, c.arg1);
      if (!c.arg1.empty() && c.arg1[0] == ' ') c.arg1.erase(0, 1);
    } else {
      words >> c.arg1 >> c.arg2;
    }
    if (c.verb == "wait") at += static_cast<uint32_t>(std::atoi(c.arg1.c_str()));
    else if (c.verb == "answer") QueueMessageBoxAnswer(c.arg1 == "yes" ? 1 : (c.arg1 == "ok" ? 2 : 0));
    else if (c.verb == "dialog") QueueDialogAnswer(c.arg1);
    else if (c.verb == "dialog-cancel") QueueDialogAnswer("");
    else Script.commands.push_back(c);
  }
}

void RunDueScriptCommands() {
  if (Script.commands.empty()) return;
  if (!Script.started) {
    Script.started = true;
    Script.startTick = TickMs();
  }
  uint32_t now = TickMs() - Script.startTick;
  // A screenshot shows the state the commands before it made: the commands
  // after it wait until the frame has been saved.
  while (Script.pendingShot.empty() && Script.next < Script.commands.size() &&
         Script.commands[Script.next].at <= now) {
    const ScriptCommand c = Script.commands[Script.next++];
    Run(c);
  }
}

void InjectKey(Key key, bool down) { SetKeyState(key, down); }

void RequestScreenshot(const char* name) { Script.pendingShot = name ? name : ""; }

bool ScreenshotPending() { return !Script.pendingShot.empty(); }

void SetScreenshotFolder(const std::string& folder) { Script.shotFolder = folder; }
const std::string& ScreenshotFolder() { return Script.shotFolder; }

void TakePendingScreenshot() {
  if (Script.pendingShot.empty()) return;
  std::string folder = Script.shotFolder;
  if (folder.empty()) {
    folder = DefaultScreenshotFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  std::string path = folder + "/" + Script.pendingShot + ".png";
  Script.pendingShot.clear();
  if (SaveScreenshot(path.c_str())) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  }
}
