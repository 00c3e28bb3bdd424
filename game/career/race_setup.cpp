// race_setup.cpp - the RACE screen of the track lists: how many computer
// drivers race the chosen track, their level, the laps and the players at
// the screen, chosen with the keys, the mouse or the gamepad and kept for
// the rest of the session. Game thread; paced like the menu.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/race/computer_driver.h"
#include "music/music.h"
#include "platform/platform.h"

namespace {

enum SetupLine { LineOpponents = 0, LineLevel = 1, LineLaps = 2, LinePlayers = 3, SetupLineCount = 4 };
constexpr const char* LineNames[SetupLineCount] = {"OPPONENTS", "LEVEL", "LAPS", "PLAYERS"};

constexpr int LinesTop = 130, LineGap = 56, LabelLeft = 80, ArrowW = 40, ArrowH = 36;
constexpr int LessLeft = 330, MoreLeft = 590; // the two arrows of a line
constexpr int StartLeft = 160, BackLeft = 440, ButtonsTop = 420, ButtonW = 200, ButtonH = 44;
constexpr int GlyphW = 15, GlyphH = 12;

// The choice, kept for the session: made from the command line's rules the
// first time the screen opens.
struct RaceSetupState {
  bool made;
  FieldRules rules;
  int line;  // the line Up and Down chose
};
RaceSetupState Setup;

void Text(const char* text, int x, int y, float r = 1, float g = 1, float b = 1) {
  DrawText(1, text, x, y, GlyphW, GlyphH, r, g, b, 1.0f);
}

// A triangle pointing left (dir -1) or right (1) inside the box at (x, y),
// built from thin upright strips.
void DrawArrow(int x, int y, int dir, bool lit) {
  float shade = lit ? 0.6f : 0.3f;
  DrawRect(x, y, x + ArrowW, y + ArrowH, shade, shade, shade + 0.1f, 0.9f);
  for (int i = 0; i < 16; i++) {
    int column = dir < 0 ? x + 12 + i : x + ArrowW - 12 - i;
    int half = i / 2;
    DrawRect(column, y + ArrowH / 2 - half - 1, column + 1, y + ArrowH / 2 + half + 1, 1.0f, 0.85f, 0.2f, 1.0f);
  }
}

std::string LineValue(const FieldRules& rules, int line) {
  char text[32];
  switch (line) {
    case LineOpponents: std::snprintf(text, sizeof text, "%d", rules.opponents); break;
    case LineLevel: {
      std::string name = DriverLevels[rules.level].name;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return name;
    }
    case LineLaps: std::snprintf(text, sizeof text, "%d", rules.laps); break;
    default: std::snprintf(text, sizeof text, "%d", rules.players); break;
  }
  return text;
}

// One step of a line's value, kept within its range.
void ChangeLine(FieldRules& rules, int line, int by) {
  switch (line) {
    case LineOpponents: rules.opponents = std::clamp(rules.opponents + by, 0, MaxOpponents); break;
    case LineLevel: rules.level = std::clamp(rules.level + by, 0, DriverLevelCount - 1); break;
    case LineLaps: rules.laps = std::clamp(rules.laps + by, 1, MaxRaceLaps); break;
    default: rules.players = std::clamp(rules.players + by, 1, 2); break;
  }
}

int LineTop(int line) { return LinesTop + line * LineGap; }

// What the pointer is over: a line's arrow (line * 2 + 0 less, + 1 more),
// the start button (100), the back button (101), or -1.
int PointedAt(int px, int py) {
  for (int line = 0; line < SetupLineCount; line++) {
    if (PointInRect(LessLeft, LineTop(line), ArrowW, ArrowH, px, py)) return line * 2;
    if (PointInRect(MoreLeft, LineTop(line), ArrowW, ArrowH, px, py)) return line * 2 + 1;
  }
  if (PointInRect(StartLeft, ButtonsTop, ButtonW, ButtonH, px, py)) return 100;
  if (PointInRect(BackLeft, ButtonsTop, ButtonW, ButtonH, px, py)) return 101;
  return -1;
}

}  // namespace

FieldRules& RaceSetupRules() {
  if (!Setup.made) {
    Setup.made = true;
    Setup.rules = NextFieldRules;
    // A race from the list has opponents unless the player takes them away.
    if (Setup.rules.opponents == 0) Setup.rules.opponents = 5;
    Setup.rules.laps = std::clamp(Setup.rules.laps, 1, MaxRaceLaps);
    Setup.rules.players = std::clamp(Setup.rules.players, 1, 2);
  }
  return Setup.rules;
}

void DrawRaceSetup(const TrackRow& row, const FieldRules& rules, int line, int pointed) {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  ClearScreen();
  BeginBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, 0.08f, 0.1f, 0.16f, 1.0f);
  DrawText(1, "RACE", 20, 20, 30, 36, 1.0f, 0.85f, 0.2f, 1.0f);
  Text(row.track.name.c_str(), 30, 76, 0.7f, 0.8f, 1.0f);
  if (row.overview) DrawSpriteEx(row.overview, 680, 20, 96, 96, 1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < SetupLineCount; i++) {
    int top = LineTop(i);
    float shade = i == line ? 0.35f : 0.18f;
    DrawRect(LabelLeft - 20, top - 6, MoreLeft + ArrowW + 20, top + ArrowH + 6, shade, shade, shade + 0.1f, 0.9f);
    Text(LineNames[i], LabelLeft, top + 12);
    DrawArrow(LessLeft, top, -1, pointed == i * 2);
    DrawArrow(MoreLeft, top, 1, pointed == i * 2 + 1);
    std::string value = LineValue(rules, i);
    // Centred between the arrows; a glyph is drawn one glyph in from x.
    int width = static_cast<int>(value.size()) * GlyphW;
    Text(value.c_str(), (LessLeft + ArrowW + MoreLeft) / 2 - width / 2 - GlyphW, top + 12, 1.0f, 0.85f, 0.2f);
  }
  DrawText(1, "RECORDS. MEDALS AND AUTHOR LAPS COUNT ONLY IN TIME TRIALS", 40, 372, 11, 9, 0.6f, 0.7f, 0.8f, 1.0f);
  const struct {
    int left;
    const char* caption;
    int id;
  } buttons[] = {{StartLeft, "START RACE", 100}, {BackLeft, "BACK", 101}};
  for (const auto& b : buttons) {
    float shade = pointed == b.id ? 0.6f : 0.3f;
    DrawRect(b.left, ButtonsTop, b.left + ButtonW, ButtonsTop + ButtonH, shade, shade, shade + 0.1f, 0.9f);
    Text(b.caption, b.left + 12, ButtonsTop + 16);
  }
  DrawText(1, "UP DOWN CHOOSE  LEFT RIGHT CHANGE  ENTER START  BACKSPACE BACK", 20, 570, 12, 10, 0.6f, 0.6f, 0.6f,
           1.0f);
  EndBlend();
  FlipScreen();
}

bool RunRaceSetup(const TrackRow& row, FieldRules& rules) {
  for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyBackspace}) ForgetKeyPresses(key);
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  FieldRules& kept = RaceSetupRules();
  SetScreenName("race-setup");
  for (;;) {
    int px = PointerX(0), py = PointerY(0);
    int pointed = PointedAt(px, py);
    DrawRaceSetup(row, kept, Setup.line, pointed);
    int event = PollEvent();
    if (IsKeyDown(KeyEscape)) ProgramEnd();
    int move = TakeKeyPresses(KeyDown) - TakeKeyPresses(KeyUp);
    if (GamepadPressed(PadDpadDown)) move++;
    if (GamepadPressed(PadDpadUp)) move--;
    Setup.line = std::clamp(Setup.line + move, 0, SetupLineCount - 1);
    int change = TakeKeyPresses(KeyRight) - TakeKeyPresses(KeyLeft) + TakeWheelSteps();
    if (GamepadPressed(PadDpadRight)) change++;
    if (GamepadPressed(PadDpadLeft)) change--;
    if (change) ChangeLine(kept, Setup.line, change);
    bool start = IsKeyPressed(KeyEnter) || GamepadPressed(PadA);
    bool back = IsKeyPressed(KeyBackspace) || GamepadPressed(PadB) || GamepadPressed(PadBack);
    if (event == EventLeftButtonUp && pointed >= 0) {
      if (pointed == 100) start = true;
      else if (pointed == 101) back = true;
      else {
        Setup.line = pointed / 2;
        ChangeLine(kept, Setup.line, pointed % 2 ? 1 : -1);
      }
    }
    if (back) return false;
    if (start) {
      rules = kept;
      return true;
    }
    SleepMs(12);
  }
}
