// results_screen.cpp - the screen after a race's last lap: the total, a bar
// for each lap against the pace each medal needs, the best lap, the medal won
// and what the next one needs, and the Retry, Next track and Menu buttons.
// Game thread; paced like the menu.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "game/career/career.h"
#include "assets/assets.h"
#include "game/race/hud.h"
#include "game/race/opponents.h"
#include "music/music.h"
#include "platform/platform.h"

namespace {

// Shows how a race went and waits until the player picks retry, next track or menu.
// RunResultsScreen loops: it finds the button under the pointer, draws a whole frame through
// DrawResultsScreen, then reads input. DrawResultsScreen takes one of two layouts: the finish
// order when the result holds places, otherwise the lap chart with best lap and medals. Both end
// in DrawButtons, which presents the frame. Times are counted in steps, and the button table is
// shared by drawing and hit testing.
constexpr int GlyphW = 15, GlyphH = 12, LineH = 20;
constexpr int OrderTop = 110;
constexpr int ChartLeft = 150, ChartRight = 640, ChartTop = 150, BarH = 22, BarGap = 8;

struct ResultsButton {
  ResultsChoice choice;
  int left;
  const char* caption;
};
// A button's position here plus one is its highlight number, 0 meaning none, so the drawing and
// the click handling both depend on this order. Each loop over the table counts to 3.
constexpr ResultsButton Buttons[] = {
    {ResultsRetry, 90, "RETRY"},
    {ResultsNext, 320, "NEXT TRACK"},
    {ResultsMenu, 550, "MENU"},
};
constexpr int ButtonTop = 520, ButtonW = 180, ButtonH = 40;

struct Colour {
  float r, g, b;
};
// Indexed by Medal value, so the order must follow that enum, with no medal at 0.
constexpr Colour MedalColours[] = {
    {0.6f, 0.6f, 0.6f},  // none
    {0.8f, 0.5f, 0.25f}, // bronze
    {0.8f, 0.85f, 0.9f}, // silver
    {1.0f, 0.8f, 0.15f}, // gold
};

void Text(const char* text, int x, int y, Colour c = {1.0f, 1.0f, 1.0f}) {
  DrawText(1, text, x, y, GlyphW, GlyphH, c.r, c.g, c.b, 1.0f);
}

// Zero or less means there is no time to show and gives a dash.
void Time(int steps, char* out, int size) {
  if (steps > 0) FormatLapTime(steps, out, size);
  else std::snprintf(out, size, "-");
}

// Per lap, a medal's total is the pace line of an even race.
int PerLap(int total, int laps) { return laps > 0 ? total / laps : total; }

// Bars and pace lines share one scale, so their lengths compare directly. The longest of the
// bronze pace and the laps driven sets it, with a tenth to spare: at 1000 steps the scale is 490 /
// 1100, and that bar is 445 pixels of the 490.
void DrawLapChart(const RaceResult& result, const MedalTimes& medals) {
  // At least 1, as it divides the medal totals; the loops use result.laps itself, so a race of no
  // laps draws no bars.
  int laps = std::max(result.laps, 1);
  int longest = std::max(PerLap(medals.bronze, laps), 1);
  for (int i = 0; i < result.laps; i++) longest = std::max(longest, result.lapSteps[i]);
  float scale = (ChartRight - ChartLeft) / (longest * 1.1f);
  char time[32], line[64];
  for (int i = 0; i < result.laps; i++) {
    int top = ChartTop + i * (BarH + BarGap);
    int steps = result.lapSteps[i];
    // Medal times are for the whole race, so a lap is judged as if every lap took as long: 1000
    // steps in a race of 3 laps is rated as 3000.
    Medal pace = MedalFor(medals, steps * laps);
    Colour c = MedalColours[pace];
    // With no author time there are no medals to colour by; green marks the best lap, and any lap
    // equal to it, among blue ones.
    if (medals.author <= 0) c = steps == result.bestLapSteps ? Colour{0.4f, 1.0f, 0.4f} : Colour{0.5f, 0.7f, 1.0f};
    DrawRect(ChartLeft, top, ChartLeft + static_cast<int>(steps * scale), top + BarH, c.r, c.g, c.b, 0.9f);
    std::snprintf(line, sizeof line, "LAP %d", i + 1);
    Text(line, ChartLeft - 120, top + 5);
    Time(steps, time, sizeof time);
    // In a column of its own right of the chart, clear of the pace lines.
    Text(time, ChartRight + 20, top + 5);
  }
  if (medals.author <= 0) return;
  // The pace lines, gold nearest the start.
  int bottom = ChartTop + result.laps * (BarH + BarGap);
  // The leading 0 stands in for no medal, so a Medal value indexes this directly.
  const int lines[] = {0, medals.bronze, medals.silver, medals.gold};
  for (int m = MedalBronze; m <= MedalGold; m++) {
    int x = ChartLeft + static_cast<int>(PerLap(lines[m], laps) * scale);
    const Colour& c = MedalColours[m];
    DrawRect(x - 1, ChartTop - 10, x + 2, bottom, c.r, c.g, c.b, 1.0f);
  }
}

// The buttons and the keys' line at the bottom; the frame presented.
void DrawButtons(bool hasNext, int highlight) {
  for (int i = 0; i < 3; i++) {
    const ResultsButton& b = Buttons[i];
    // Without a next track that button stays dark even under the pointer.
    bool usable = b.choice != ResultsNext || hasNext;
    float shade = !usable ? 0.15f : (highlight == i + 1 ? 0.6f : 0.3f);
    DrawRect(b.left, ButtonTop, b.left + ButtonW, ButtonTop + ButtonH, shade, shade, shade + 0.1f, 0.9f);
    Text(b.caption, b.left + 5, ButtonTop + 14, usable ? Colour{1, 1, 1} : Colour{0.5f, 0.5f, 0.5f});
  }
  Text("ENTER OR R RETRY    N NEXT    BACKSPACE MENU", 60, 580, {0.6f, 0.6f, 0.6f});
  // Closes the blending DrawResultsScreen began, so anything drawn for this frame has to come
  // before this call.
  EndBlend();
  FlipScreen();
}

// A race with opponents: every car in its place with its total, the
// player's row lit; the player's laps beside it.
void DrawFinishOrder(const RaceResult& result) {
  char text[96], time[32];
  for (int i = 0; i < result.placesCount; i++) {
    const FinishPlace& p = result.places[i];
    int top = OrderTop + i * LineH;
    bool player = p.slot == PlayerCar;
    if (player) DrawRect(24, top - 4, 500, top + GlyphH + 4, 0.35f, 0.3f, 0.1f, 0.9f);
    // Left unset for a car that did not finish; the row below then prints words in place of the
    // time.
    if (p.finished) FormatLapTime(p.totalSteps, time, sizeof time);
    char model[16] = "";
    // Stops at 15 characters, so the zero-filled array keeps its terminator.
    for (int c = 0; c < 15 && CarTable[p.model].name[c]; c++)
      model[c] = static_cast<char>(std::toupper(static_cast<unsigned char>(CarTable[p.model].name[c])));
    std::snprintf(text, sizeof text, "%2d %-9s %-9s %s", i + 1, CarSlotName(p.slot), model,
                  p.finished ? time : "NOT FINISHED");
    Text(text, 30, top, player ? Colour{1.0f, 0.85f, 0.2f} : Colour{1.0f, 1.0f, 1.0f});
  }
  Text("YOUR LAPS", 540, OrderTop, {0.7f, 0.8f, 1.0f});
  for (int i = 0; i < result.laps; i++) {
    FormatLapTime(result.lapSteps[i], time, sizeof time);
    std::snprintf(text, sizeof text, "LAP %d %s", i + 1, time);
    Colour c = result.lapSteps[i] == result.bestLapSteps ? Colour{0.4f, 1.0f, 0.4f} : Colour{1.0f, 1.0f, 1.0f};
    Text(text, 540, OrderTop + (i + 1) * LineH, c);
  }
  Text("RECORDS. MEDALS AND AUTHOR LAPS COUNT", 30, 452, {0.6f, 0.7f, 0.8f});
  Text("ONLY IN TIME TRIALS - NO OPPONENTS", 30, 472, {0.6f, 0.7f, 0.8f});
}

}  // namespace

void DrawResultsScreen(const std::string& trackName, const RaceResult& result, const MedalTimes& medals,
                       bool hasNext, int highlight) {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  ClearScreen();
  BeginBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, 0.08f, 0.1f, 0.16f, 1.0f);
  char text[96], time[32];
  DrawText(1, "RESULTS", 20, 20, 30, 36, 1.0f, 0.85f, 0.2f, 1.0f);
  Text(trackName.c_str(), 30, 70, {0.7f, 0.8f, 1.0f});
  Time(result.totalSteps, time, sizeof time);
  // With opponents the frame ends in this branch: no chart, record or medal is drawn.
  if (result.placesCount > 0) {
    int place = 0;
    for (int i = 0; i < result.placesCount; i++)
      if (result.places[i].slot == PlayerCar) place = i + 1;
    std::snprintf(text, sizeof text, "P%d/%d    TOTAL %s", place, result.placesCount, time);
    Text(text, 400, 70, {1.0f, 0.85f, 0.2f});
    DrawFinishOrder(result);
    DrawButtons(hasNext, highlight);
    return;
  }
  std::snprintf(text, sizeof text, "TOTAL %s", time);
  Text(text, 30, 100);
  DrawLapChart(result, medals);

  int y = 360;
  Time(result.bestLapSteps, time, sizeof time);
  // A previous record of 0 counts as none. Equalling the record is not a new one: against 1000
  // steps, 999 is and 1000 is not.
  bool record = result.recordBeforeSteps == 0 || result.bestLapSteps < result.recordBeforeSteps;
  std::snprintf(text, sizeof text, "BEST LAP %s%s", time, record ? " - NEW RECORD" : "");
  Text(text, 30, y);
  if (medals.author > 0) {
    Medal won = MedalFor(medals, result.totalSteps);
    std::snprintf(text, sizeof text, "MEDAL %s", MedalName(won));
    Text(text, 30, y + LineH, MedalColours[won]);
    // No entry for no medal here, unlike the chart's table, hence the index less one.
    const int targets[] = {medals.bronze, medals.silver, medals.gold};
    for (int m = MedalBronze; m <= MedalGold; m++) {
      Time(targets[m - 1], time, sizeof time);
      std::snprintf(text, sizeof text, "%s %s", MedalName(static_cast<Medal>(m)), time);
      // Gold goes on the top row, bronze two rows down.
      Text(text, 500, y + (MedalGold - m) * LineH, MedalColours[m]);
    }
    if (won < MedalGold) {
      Medal next = static_cast<Medal>(won + 1);
      // The gap is for the whole race, not per lap: a total of 3100 against a target of 3000 shows
      // the time of 100 steps.
      Time(result.totalSteps - targets[next - 1], time, sizeof time);
      std::snprintf(text, sizeof text, "%s NEEDS %s LESS", MedalName(next), time);
      Text(text, 30, y + 2 * LineH, MedalColours[next]);
    }
  } else {
    Text("NO MEDAL TIMES FOR THIS TRACK", 30, y + LineH, MedalColours[MedalNone]);
  }

  DrawButtons(hasNext, highlight);
}

ResultsChoice RunResultsScreen(const std::string& trackName, const RaceResult& result, const MedalTimes& medals,
                               bool hasNext) {
  // Keys and buttons still held from the race act only once pressed again.
  for (Key key : {KeyEnter, KeyR, KeyN, KeyBackspace}) ForgetKeyPresses(key);
  // Called only to use up presses left from the race; the answers are dropped.
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  PlaySong(MenuSong, MenuSongLength, SongFromMemory);
  SetScreenName("results");
  int lastEvent = EventNone;
  // Zero means nothing chosen yet and keeps the loop going, so no button's choice may have that
  // value.
  ResultsChoice choice = static_cast<ResultsChoice>(0);
  while (!choice) {
    int px = PointerX(0), py = PointerY(0), highlight = 0;
    for (int i = 0; i < 3; i++)
      if (PointInRect(Buttons[i].left, ButtonTop, ButtonW, ButtonH, px, py)) highlight = i + 1;
    DrawResultsScreen(trackName, result, medals, hasNext, highlight);
    lastEvent = PollEvent();
    if (IsKeyDown(KeyEscape)) ProgramEnd();
    // Later tests overwrite earlier ones within a frame: menu beats next, next beats retry, and a
    // click on a usable button beats them all.
    if (IsKeyPressed(KeyEnter) || IsKeyPressed(KeyR) || GamepadPressed(PadA)) choice = ResultsRetry;
    if ((IsKeyPressed(KeyN) || GamepadPressed(PadY)) && hasNext) choice = ResultsNext;
    if (IsKeyPressed(KeyBackspace) || GamepadPressed(PadB) || GamepadPressed(PadBack)) choice = ResultsMenu;
    // The highlight was found before this frame was drawn, so the click goes to the button shown
    // lit.
    if (lastEvent == EventLeftButtonUp && highlight > 0) {
      ResultsChoice clicked = Buttons[highlight - 1].choice;
      if (clicked != ResultsNext || hasNext) choice = clicked;
    }
    SleepMs(12);
  }
  PlaySong(nullptr, 0, 0);
  return choice;
}
