// hud.h - the race's lap display, drawn over the race picture in the game's
// bitmap font in the top-left corner, the "PAUSED" and "REPLAY ENDED"
// banners, and the notice lines that the race and the menu show.
#pragma once

#include "views/views.h"

struct HudValues {
  bool hasLapLine;    // false: "NO LAP LINE" instead of the lap values
  int lapNumber;      // the lap being driven, from 1
  int lapSteps;       // race steps into the current lap
  int lastLapSteps;   // 0: no lap completed yet
  int bestLapSteps;   // 0: no best yet
  bool showSplit;     // just after a lap against a best
  int splitSteps;     // the lap minus the best before it
  float speed;        // world units per race step
  int position;       // the player's place ("P2/4"), shown with more than one car
  int racingCars;
  bool finished;      // the race is over for the player: "FINISHED P2"
};

// Race steps as seconds with two decimals ("45.67"; minutes as "1-05.23").
void FormatLapTime(int steps, char* out, int size);
// Draws the lap display (2D overlay over whatever was drawn) in the area's
// top-left corner: the whole screen's, or a half's of a split screen.
void DrawLapHud(const HudValues& values, const ViewArea& area = WholeViewArea());
// Draws "PAUSED" in the middle of the picture; with withKeys, the keys of
// the pause under it.
void DrawPausedBanner(bool withKeys = false);
// Draws a countdown's "3", "2", "1" or "GO" large in the middle of the picture
// (or of the area).
void DrawCountdown(const char* text, const ViewArea& area = WholeViewArea());

// A split screen's player's name ("PLAYER 2") in the area's top-right corner.
void DrawPlayerLabel(const char* name, const ViewArea& area);
// What a player of a split screen finished with, shown across their half.
struct PlayerResults {
  int position, racingCars;
  int totalSteps;    // from GO to the finish
  int bestLapSteps;  // 0: none
  bool waiting;      // the other player is still racing
};
void DrawPlayerResults(const PlayerResults& results, const ViewArea& area);
// The line between the halves of a split screen; the whole screen is the
// drawing area again afterwards.
void DrawSplitLine();
// Draws "REPLAY ENDED" in the middle of the picture, with the keys that go on.
void DrawReplayEndedBanner();
// Draws the notices to the player (TellPlayer) along the bottom left, the
// newest lowest, each on a dark strip; failures in red.
void DrawNotices();
// From now on DrawNotices draws nothing (the picture set's frames must not
// depend on what the run had to say).
void HideNotices();
