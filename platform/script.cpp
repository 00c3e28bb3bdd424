// script.cpp - the scripted input source. A script is plain text,
// one command per line ('#' starts a comment). Commands run in order; "wait"
// delays the commands after it. Input made here goes through the same state
// as a player's keys and mouse.
//
//   wait MS              run the following commands MS milliseconds later
//   answer yes|no|ok     answer the next message box (queued at load time)
//   dialog PATH          answer the next file dialog with PATH (queued at load)
//   dialog-cancel        cancel the next file dialog (queued at load)
//   down KEY / up KEY    hold or release a key (escape, left, up, right, down,
//                        f1..f7, f12, lctrl, enter, backspace, tab, p, r,
//                        or a hexadecimal virtual-key code)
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
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  int failedShots; // screenshots that could not be saved
};
ScriptState Script = {{}, 0, false, 0, "", "", 0};

int KeyByName(const std::string& name) {
  static const struct { const char* name; int key; } names[] = {
      {"escape", KeyEscape}, {"left", KeyLeft},   {"up", KeyUp},     {"right", KeyRight},
      {"down", KeyDown},     {"f1", KeyF1},       {"f2", KeyF2},     {"f3", KeyF3},
      {"f4", KeyF4},         {"f5", KeyF5},       {"f6", KeyF6},     {"f7", KeyF7},
      {"lctrl", KeyLeftControl}, {"enter", KeyEnter}, {"backspace", KeyBackspace},
      {"tab", KeyTab},       {"p", KeyP},         {"r", KeyR},       {"f12", KeyF12},
  };
  for (const auto& n : names)
    if (name == n.name) return n.key;
  return static_cast<int>(std::strtol(name.c_str(), nullptr, 16));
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

void InjectKey(int virtualKey, bool down) { SetKeyState(virtualKey, down); }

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
  errno = 0;
  if (SaveScreenshot(path.c_str())) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    // Every picture that did not reach its file is said, and counted.
    Script.failedShots++;
    std::fprintf(stderr, "dashlings: cannot save the screenshot %s: %s\n", path.c_str(),
                 errno ? std::strerror(errno) : "no picture to read");
  }
}

int FailedScreenshotCount() { return Script.failedShots; }
