// career.h - the career and the screens around a race: medal times from an
// author time, the results screen after a race's last lap, and the race of a
// chosen track from start to results. Game thread.
#pragma once

#include <string>
#include <vector>

#include "game/race/race.h"

struct CareerProgress; // progress.h

enum Medal { MedalNone = 0, MedalBronze = 1, MedalSilver = 2, MedalGold = 3 };

// A race's medal times in race steps for the whole race (all laps); all 0
// where the track has no author time.
struct MedalTimes {
  int author;
  int gold, silver, bronze;
};

// The medal times an author time gives (docs/career.md: gold 105 %, silver
// 115 %, bronze 130 % of it, each rounded up to a whole step).
MedalTimes MedalTimesFor(int authorSteps);
// The medal a finished race's total wins.
Medal MedalFor(const MedalTimes& medals, int totalSteps);
// The medal's name as the screens write it ("GOLD"; "NONE").
const char* MedalName(Medal medal);

enum ResultsChoice { ResultsRetry = 1, ResultsNext = 2, ResultsMenu = 3 };

// The results of a finished race on the track called `trackName`: the total,
// each lap as a bar against the medal times' pace, the best lap, the medal
// won and the time the next medal needs. Enter or R (the gamepad's A) choose
// Retry, N (Y) the next track when there is one, Backspace (B, Back) the
// menu; the buttons take clicks too. Escape ends the program.
ResultsChoice RunResultsScreen(const std::string& trackName, const RaceResult& result, const MedalTimes& medals,
                               bool hasNext);

// One frame of the results screen, drawn and presented without input (the
// picture set and the results screen's own loop).
void DrawResultsScreen(const std::string& trackName, const RaceResult& result, const MedalTimes& medals,
                       bool hasNext, int highlight);

// A track a list offers: its file, its name as the screens write it, the laps
// of its race and its medal times (all 0 without an author time).
struct TrackEntry {
  std::string path;
  std::string name;
  int laps;
  MedalTimes medals;
  int careerTrack;         // its place in the career's table, -1 for none
  std::string recordPath;  // its best lap's record, "" for "<path>.best"
  std::string authorPath;  // its author lap, the ghost until a best lap; "" none
};

// The standard track in the player's folder, three laps, no medal times.
TrackEntry StandardTrackEntry();

// A track file of the player's as the practice list offers it.
TrackEntry PracticeTrackEntry(const std::string& path);

// Races tracks[index] with the countdown, its results after the last lap,
// then again (Retry) or the next track of the list (Next track) until the
// player goes back (Backspace in the race or Menu on the results).
// In the career (progress given) each finished race's time and medal are
// taken into it and written, and Next track goes on only to an open tier.
// With `field` the races are run under its rules (opponents, their level,
// the laps, the players) instead of the command line's; medals and the
// career's progress are kept only from races without opponents over the
// track's own laps.
// A track whose file cannot be raced (missing, unreadable; for the career
// also not a whole track or without a lap line) is not started: the reason
// is told the player and returned, for the list to show ("" otherwise).
std::string RaceTracksFrom(const std::vector<TrackEntry>& tracks, size_t index, CareerProgress* progress = nullptr,
                           const FieldRules* field = nullptr);

// A row of the track list: the track, its overview picture (a texture drawn
// from its grid, 0 none), its best lap (0 none) and its medal.
struct TrackRow {
  TrackEntry track;
  int overview;
  int bestLapSteps;
  Medal medal;
  bool locked;       // shown, not raced
  std::string note;  // a line under the name ("TIER 2 - LOCKED ...")
};

// The practice list: the standard track, the career's tracks of the open
// tiers, then every "*.map" in the player's maps folder by name. Loads each
// into the grid to draw it and read its record; `notice` gets what the list
// should say (an author lap ignored), else it is left as it is.
std::vector<TrackRow> PracticeTrackRows(std::string& notice);
// The texture of a track's overview: a pixel per cell, coloured by its tile
// and surface, the start cell white; from the grid as it is now.
int TrackOverviewTexture();
// --career-check: prints a line per career track (its name, laps, author
// time, the three medal times and "author lap: same" when its shipped replay
// reaches the author time bit for bit) and ends the program, with exit code 1
// when any does not. Needs no display.
[[noreturn]] void RunCareerCheck();

// --import FILE [--force]: copies the track FILE (and "FILE.author" with it)
// into the player's maps folder, never over a track there without force;
// ends the program (exit code 1 with the reason when nothing was copied).
// Needs no display.
[[noreturn]] void RunImport(const std::string& file, bool force);

// One frame of the track list under `title` with row `chosen` lit, from row
// `first` down; presented.
// `mode` lights the TIME TRIAL (0) or the RACE (1) button; -1 shows neither.
void DrawTrackList(const char* title, const std::vector<TrackRow>& rows, int chosen, int first,
                   const std::string& notice = std::string(), int mode = -1);
// The track list screen: Up and Down (the d-pad, the wheel) choose a row,
// Enter (A, a click) races it, Backspace (B, Back) goes back. Returns when
// the player goes back, from the list, the race or its results.
void RunPracticeList();
// A track list under `title` (with a line `notice` under it) until a row
// that is not locked is chosen (its index) or the player goes back (-1).
// With `asRace` the list offers a time trial or a RACE (Left and Right, the
// d-pad, a click on the buttons at the top; the choice is kept for the
// session) and says which was taken.
int ChooseTrack(const char* title, const std::vector<TrackRow>& rows, const std::string& notice,
                bool* asRace = nullptr);
// ChooseTrack with the RACE offered: a RACE goes on to its set-up screen
// (RunRaceSetup), and back from there to the list. On a RACE `rules` are
// the field's rules chosen.
int ChooseTrackAndRules(const char* title, const std::vector<TrackRow>& rows, const std::string& notice,
                        FieldRules& rules, bool& asRace);

// The RACE screen for the track of `row` (named "race-setup" for scripts):
// the opponents (0 to 11), their level, the laps (1 to 9) and the players
// (1 or 2), each line chosen with Up and Down (the d-pad) and changed with
// Left and Right (the d-pad, the wheel, a click on its arrows). Enter (A,
// START RACE) gives the rules chosen in `rules` and true; Backspace (B,
// Back, BACK) false. What was chosen is kept for the rest of the session.
bool RunRaceSetup(const TrackRow& row, FieldRules& rules);
// The rules the RACE screen shows next: the last chosen, or at first the
// command line's with five opponents when it named none.
FieldRules& RaceSetupRules();
// One frame of the RACE screen with line `line` lit and the pointer over
// `pointed` (an arrow: line * 2, + 1 for the right one; 100 START RACE, 101
// BACK; -1 nothing); presented.
void DrawRaceSetup(const TrackRow& row, const FieldRules& rules, int line, int pointed);
// The row of the track now in the grid, with its best lap read from its record.
TrackRow RowOfLoadedTrack(const TrackEntry& track);

// The career's tracks as rows of its list, locked where their tier is.
std::vector<TrackRow> CareerTrackRows(const CareerProgress& progress);

// A track of the player's author lap: "<trackPath>.author", one lap from the
// start at rest, as the career's are stored.
std::string AuthorLapPath(const std::string& trackPath);
// After a test drive in the editor: the fastest lap from the start `lap`
// offered as the author lap of the track being edited (a Yes/No question),
// when the track is saved with no change since and the lap replays bit for
// bit; what came of it is told the player.
struct LapRecord;
void OfferAuthorLap(const LapRecord& lap);
// Reads the author lap beside the player's track now in the grid: when it
// replays bit for bit (one lap from the editor, or a shared career track's
// race of its laps), the track gets medal times (its laps at the author's
// pace, by the fixed factors) and the lap as its ghost. A lap that
// does not fit or replay is ignored; `problem` then says why ("" otherwise,
// also when there is none).
void TakeOwnAuthorLap(TrackEntry& track, std::string& problem);

// The career: its list of tracks by tier (a tier locked until enough medals
// of the one before are won), each raced with the author's lap as the ghost
// until the player has a best lap of their own; each finished race's medal
// and time kept in the progress file. A damaged progress file is set aside
// (renamed "<file>.damaged") and said so, on standard error and on screen.
void RunCareer();
