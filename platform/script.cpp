// script.cpp - the scripted input source. A script is plain text,
// one command per line ('#' starts a comment). Commands run in order; "wait"
// delays the commands after it. The input they make comes out as events that
// the pump drains like the back end's, into the same state as a player's keys
// and mouse; the answers for message boxes and file dialogs wait here until
// those ask for them.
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
//   effect SLOT          print the effect slot's frequency, playing state and volume
//   frames               print how many frames have been presented
//   until SCREEN         hold the commands after it until the game shows
//                        SCREEN (menu, tracks, race, results, options,
//                        editor); their waits
//                        count on from then
//   told TEXT            hold the commands after it until the game has told the
//                        player a notice containing TEXT (since the script
//                        started); their waits count on from then
//   autodrive on|off [PLAYER]
//                        the game drives player 1's car (PLAYER 2: the second
//                        player's) itself (a careful driver), or no longer
//   quit                 close the window (ends the program)
#include <cstdio>
#include <cstdlib>
#include <deque>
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
  std::deque<ScriptEvent> events;  // made by the commands run, not yet drained
  std::deque<int> boxAnswers;      // 1 yes, 0 no, 2 ok; one per box
  std::deque<std::string> dialogAnswers; // a path, or "" for cancel; one per dialog
  uint32_t held;            // milliseconds the "until" commands held the script so far
  std::string screen;       // as the game last named it
  bool autoDrive[2]; // by player
  std::vector<std::string> told; // the notices told the player, for "told"
};
ScriptState Script = {{}, 0, false, 0, {}, {}, {}, 0, "", {}, {}};

bool WasTold(const std::string& part) {
  for (const std::string& text : Script.told)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

ScriptEvent KeyEvent(const std::string& name, bool down) {
  ScriptEvent e = {};
  e.type = ScriptEventType::Key;
  e.key = KeyFromScriptName(name.c_str());
  e.down = down;
  return e;
}

ScriptEvent PointerEvent(int x, int y, bool inside) {
  ScriptEvent e = {};
  e.type = ScriptEventType::Pointer;
  e.x = x;
  e.y = y;
  e.inside = inside;
  return e;
}

ScriptEvent MessageEvent(WindowMessage message) {
  ScriptEvent e = {};
  e.type = ScriptEventType::Message;
  e.message = message;
  return e;
}

void Emit(const ScriptEvent& e) { Script.events.push_back(e); }

void Run(const ScriptCommand& c) {
  const std::string& v = c.verb;
  if (v == "down") Emit(KeyEvent(c.arg1, true));
  else if (v == "up") Emit(KeyEvent(c.arg1, false));
  else if (v == "tap") { Emit(KeyEvent(c.arg1, true)); Emit(KeyEvent(c.arg1, false)); }
  else if (v == "move") Emit(PointerEvent(std::atoi(c.arg1.c_str()), std::atoi(c.arg2.c_str()), true));
  else if (v == "leave") Emit(PointerEvent(-1, -1, false));
  else if (v == "press") Emit(MessageEvent(EventLeftButtonDown));
  else if (v == "release") Emit(MessageEvent(EventLeftButtonUp));
  else if (v == "click") { Emit(MessageEvent(EventLeftButtonDown)); Emit(MessageEvent(EventLeftButtonUp)); }
  else if (v == "control") {
    ScriptEvent e = {};
    e.type = ScriptEventType::Control;
    e.id = std::atoi(c.arg1.c_str());
    Emit(e);
  } else if (v == "focus") {
    ScriptEvent e = {};
    e.type = ScriptEventType::Focus;
    e.focus = c.arg1 == "on" ? 1 : (c.arg1 == "off" ? 0 : -1);
    Emit(e);
  } else if (v == "shot") RequestScreenshot(c.arg1.c_str());
  else if (v == "say") { std::printf("%s\n", c.arg1.c_str()); std::fflush(stdout); }
  else if (v == "effect") {
    int slot = std::atoi(c.arg1.c_str());
    std::printf("effect %d frequency %d playing %d volume %d\n", slot, GetEffectFrequency(slot), EffectIsPlaying(slot),
                GetEffectVolume(slot));
    std::fflush(stdout);
  } else if (v == "frames") {
    std::printf("frames %u\n", PresentedFrameCount());
    std::fflush(stdout);
  } else if (v == "autodrive") {
    int player = c.arg2 == "2" ? 1 : 0;
    Script.autoDrive[player] = c.arg1 == "on";
  } else if (v == "quit") {
    ScriptEvent e = {};
    e.type = ScriptEventType::Close;
    Emit(e);
  }
}

// Runs the commands whose time has come, up to the first that makes input:
// its events are drained before the commands after it run, so that they act
// in the script's order.
void RunDueCommands() {
  if (Script.commands.empty()) return;
  // The script's waits count from the first pump after it was loaded.
  if (!Script.started) {
    Script.started = true;
    Script.startTick = TickMs();
  }
  uint32_t now = TickMs() - Script.startTick - Script.held;
  // A screenshot shows the state the commands before it made: the commands
  // after it wait until the frame has been saved.
  while (Script.events.empty() && !ScreenshotPending() && Script.next < Script.commands.size() &&
         Script.commands[Script.next].at <= now) {
    const ScriptCommand c = Script.commands[Script.next];
    if (c.verb == "until" || c.verb == "told") {
      if (c.verb == "until" ? Script.screen != c.arg1 : !WasTold(c.arg1)) return;
      // The commands after it run as if it had been reached just now.
      Script.held += now - c.at;
      now = c.at;
    }
    Script.next++;
    Run(c);
  }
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
    if (c.verb == "say" || c.verb == "told") {
      std::getline(words, c.arg1);
      if (!c.arg1.empty() && c.arg1[0] == ' ') c.arg1.erase(0, 1);
    } else {
      words >> c.arg1 >> c.arg2;
    }
    if (c.verb == "wait") at += static_cast<uint32_t>(std::atoi(c.arg1.c_str()));
    else if (c.verb == "answer") Script.boxAnswers.push_back(c.arg1 == "yes" ? 1 : (c.arg1 == "ok" ? 2 : 0));
    else if (c.verb == "dialog") Script.dialogAnswers.push_back(c.arg1);
    else if (c.verb == "dialog-cancel") Script.dialogAnswers.push_back("");
    else Script.commands.push_back(c);
  }
}

void SetScreenName(const char* name) { Script.screen = name; }

void NoteToldText(const std::string& text) {
  if (Script.next < Script.commands.size()) Script.told.push_back(text);
}

bool ScriptAutoDrive(int player) { return player >= 0 && player < 2 && Script.autoDrive[player]; }

bool NextScriptEvent(ScriptEvent& event) {
  if (Script.events.empty()) RunDueCommands();
  if (Script.events.empty()) return false;
  event = Script.events.front();
  Script.events.pop_front();
  return true;
}

bool TakeScriptedBoxAnswer(bool okBox, int& answer) {
  if (Script.boxAnswers.empty() || (Script.boxAnswers.front() == 2) != okBox) return false;
  answer = Script.boxAnswers.front();
  Script.boxAnswers.pop_front();
  return true;
}

bool TakeScriptedDialogAnswer(std::string& answer) {
  if (Script.dialogAnswers.empty()) return false;
  answer = Script.dialogAnswers.front();
  Script.dialogAnswers.pop_front();
  return true;
}

void InjectKey(Key key, bool down) { SetKeyState(key, down); }
