// track_list.cpp - the practice list: the standard track and the player's own
// tracks, each row with its overview drawn from its grid, its name, its best
// lap and its medal; chosen with the keys, the mouse or the gamepad. Game
// thread; paced like the menu.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cctype>
#include <map>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/career/career_tracks.h"
#include "game/career/progress.h"
#include "game/car/car_model.h"
#include "game/race/hud.h"
#include "game/race/record_file.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"
#include "views/views.h"

namespace {

constexpr int RowTop = 90, RowH = 76, RowsShown = 6, RowLeft = 60, RowW = 680;
constexpr int OverviewSide = 64; // a power of two: the grid's 51 cells in its corner

// Overviews drawn so far, by track content: textures are kept for the run.
std::map<uint64_t, int> Overviews;

bool EndsWithMap(const std::string& name) {
  if (name.size() < 5) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".map";
}

// The name as the game's font writes it: capitals, digits, space, '-', '.'.
std::string ScreenName(const std::string& name) {
  std::string out;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) out += static_cast<char>(std::toupper(u));
    else if (c == '.' || c == '-') out += c;
    else out += ' ';
  }
  return out;
}

void Text(const char* text, int x, int y, float r = 1, float g = 1, float b = 1) {
  DrawText(1, text, x, y, 15, 12, r, g, b, 1.0f);
}

}  // namespace

TrackRow RowOfLoadedTrack(const TrackEntry& track) {
  TrackRow row = {};
  row.track = track;
  uint64_t hash = TrackContentHash();
  auto known = Overviews.find(hash);
  row.overview = known != Overviews.end() ? known->second : (Overviews[hash] = TrackOverviewTexture());
  LapRecord best;
  std::string path = track.recordPath.empty() ? track.path + ".best" : track.recordPath;
  if (ReadTrackRecord(path.c_str(), hash, best).empty()) row.bestLapSteps = static_cast<int>(best.inputs.size());
  // A best lap of laps times over gives the medal of a race driven at its pace.
  row.medal = row.bestLapSteps ? MedalFor(track.medals, row.bestLapSteps * std::max(track.laps, 1)) : MedalNone;
  return row;
}

int TrackOverviewTexture() {
  std::vector<uint8_t> rgb(OverviewSide * OverviewSide * 3, 0);
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) OverviewCellColour(x, y, &rgb[(static_cast<size_t>(y) * OverviewSide + x) * 3]);
  // Black (0x000000) is the key colour: the unused corner stays clear.
  return TextureFromImage(rgb.data(), OverviewSide, OverviewSide, 0x000000, 0, 0, 1);
}

void TakeOwnAuthorLap(TrackEntry& track, std::string& problem) {
  problem.clear();
  std::string path = AuthorLapPath(track.path);
  LapRecord lap;
  std::string found = ReadTrackRecord(path.c_str(), TrackContentHash(), lap);
  if (found == "missing") return;
  // The editor keeps one lap; a career track shared with its author's race
  // brings that race's laps. Either replays to its last lap on its last step.
  int lapsDriven = 0;
  if (found.empty()) {
    for (int n = 1; n <= MaxRaceLaps && lapsDriven == 0; n++) {
      std::string replayed = ReplayAuthorLap(lap, n);
      if (replayed.empty()) lapsDriven = n;
      else if (replayed != "finished early") found = replayed;
    }
    if (lapsDriven == 0 && found.empty()) found = "finished early";
  }
  if (lapsDriven == 0) {
    problem = "AUTHOR LAP OF " + track.name + " IGNORED: " + found;
    std::fprintf(stderr, "dashlings: the author lap %s is ignored: %s\n", path.c_str(), found.c_str());
    return;
  }
  long long race = (static_cast<long long>(lap.inputs.size()) * std::max(track.laps, 1) + lapsDriven - 1) / lapsDriven;
  track.medals = MedalTimesFor(static_cast<int>(std::min<long long>(race, 0x7fffffff)));
  track.authorPath = path;
}

static TrackEntry CareerEntry(int i) {
  TrackEntry e = {};
  e.path = CareerMapPath(i);
  e.name = CareerTracks[i].name;
  e.laps = CareerTracks[i].laps;
  e.careerTrack = i;
  e.recordPath = PlayerPath(CareerMapPath(i) + ".best");
  e.authorPath = CareerAuthorPath(i);
  return e;
}

std::vector<TrackRow> CareerTrackRows(const CareerProgress& progress) {
  std::vector<TrackRow> rows;
  for (int i = 0; i < CareerTrackCount; i++) {
    TrackEntry e = CareerEntry(i);
    // A file that is missing or cut short is never made or read in part: its
    // row shows an empty grid, and racing it says what is wrong.
    std::fill(TrackMapBlock, TrackMapBlock + MapValueCount, 0);
    bool readable = LoadWholeTrackMap(e.path.c_str()) == 0;
    LapRecord author;
    if (ReadTrackRecord(CareerAuthorPath(i).c_str(), TrackContentHash(), author).empty())
      e.medals = MedalTimesFor(static_cast<int>(author.inputs.size()));
    TrackRow row = RowOfLoadedTrack(e);
    int tier = i / TracksPerTier;
    row.medal = progress.medals[i];
    row.locked = !TierOpen(progress, tier);
    char note[96];
    if (row.locked) {
      std::snprintf(note, sizeof note, "TIER %d - LOCKED - %d MORE MEDALS IN TIER %d", tier + 1,
                    MedalsToOpenTier - MedalsInTier(progress, tier - 1), tier);
    } else if (!readable) {
      std::snprintf(note, sizeof note, "TIER %d - THE TRACK FILE CANNOT BE READ", tier + 1);
    } else {
      char best[32] = "-", gold[32];
      if (progress.bestSteps[i]) FormatLapTime(progress.bestSteps[i], best, sizeof best);
      FormatLapTime(e.medals.gold, gold, sizeof gold);
      std::snprintf(note, sizeof note, "TIER %d - BEST RACE %s - GOLD %s", tier + 1, best, gold);
    }
    row.note = note;
    rows.push_back(row);
  }
  return rows;
}

TrackEntry PracticeTrackEntry(const std::string& path) {
  TrackEntry e = {};
  e.path = path;
  std::string name = std::filesystem::path(path).filename().string();
  if (EndsWithMap(name)) name.resize(name.size() - 4);
  e.name = ScreenName(name);
  e.laps = 3;
  e.careerTrack = -1;
  return e;
}

std::vector<TrackRow> PracticeTrackRows(std::string& notice) {
  std::vector<TrackEntry> tracks = {StandardTrackEntry()};
  std::vector<std::string> own;
  std::error_code error;
  std::string folder = PlayerPath("maps");
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (!EndsWithMap(name) || name == "test.Map" || IsReplaceTemporary(name)) continue;
    if (!entry.is_regular_file(error)) continue;
    own.push_back(name);
  }
  std::sort(own.begin(), own.end());
  for (const std::string& name : own) tracks.push_back(PracticeTrackEntry(PlayerPath("maps/" + name)));
  std::vector<TrackRow> rows;
  std::string problem;
  // The player's tracks, each with its author lap when one replays.
  auto ownRow = [&](TrackEntry& track) {
    LoadTrackMap(track.path.c_str());
    TakeOwnAuthorLap(track, problem);
    if (!problem.empty()) notice = problem;
    TrackRow row = RowOfLoadedTrack(track);
    if (track.medals.author > 0) {
      char author[32], gold[32];
      FormatLapTime(track.medals.author / std::max(track.laps, 1), author, sizeof author);
      FormatLapTime(track.medals.gold, gold, sizeof gold);
      row.note = std::string("AUTHOR LAP ") + author + " - GOLD " + gold;
    }
    return row;
  };
  rows.push_back(ownRow(tracks[0]));
  // A progress file that does not read opens the first tier only; the
  // career itself says why.
  CareerProgress progress;
  ReadProgressFile(PlayerPath(ProgressFile).c_str(), progress);
  for (const TrackRow& r : CareerTrackRows(progress))
    if (!r.locked) rows.push_back(r);
  for (size_t i = 1; i < tracks.size(); i++) rows.push_back(ownRow(tracks[i]));
  return rows;
}

namespace {

// How the list races the track chosen, kept for the session: a time trial
// alone, or a RACE against computer drivers (set up on its own screen).
enum ListMode { ModeTimeTrial = 0, ModeRace = 1 };
int ChosenMode = ModeTimeTrial;

constexpr int ModeTop = 24, ModeH = 32;
struct ModeButton {
  int left, width;
  const char* caption;
};
constexpr ModeButton ModeButtons[] = {{420, 190, "TIME TRIAL"}, {620, 150, "RACE"}};

int PointedMode(int px, int py) {
  for (int m = 0; m < 2; m++)
    if (PointInRect(ModeButtons[m].left, ModeTop, ModeButtons[m].width, ModeH, px, py)) return m;
  return -1;
}

}  // namespace

void DrawTrackList(const char* title, const std::vector<TrackRow>& rows, int chosen, int first,
                   const std::string& notice, int mode) {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  ClearScreen();
  BeginBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, 0.08f, 0.1f, 0.16f, 1.0f);
  DrawText(1, title, 20, 20, 30, 36, 1.0f, 0.85f, 0.2f, 1.0f);
  if (!notice.empty()) Text(notice.c_str(), 30, 64, 1.0f, 0.5f, 0.4f);
  char text[96], time[32];
  int last = std::min(static_cast<int>(rows.size()), first + RowsShown);
  for (int i = first; i < last; i++) {
    const TrackRow& row = rows[i];
    int top = RowTop + (i - first) * RowH;
    float shade = i == chosen ? 0.45f : 0.2f;
    DrawRect(RowLeft, top, RowLeft + RowW, top + RowH - 6, shade, shade, shade + 0.1f, 0.9f);
    if (row.overview)
      DrawSpriteEx(row.overview, RowLeft + 4, top + 3, OverviewSide, OverviewSide, row.locked ? 0.35f : 1.0f,
                   row.locked ? 0.35f : 1.0f, row.locked ? 0.35f : 1.0f, 1.0f);
    float dim = row.locked ? 0.5f : 1.0f;
    Text(row.track.name.c_str(), RowLeft + 80, top + 8, dim, dim, dim);
    if (!row.note.empty()) Text(row.note.c_str(), RowLeft + 80, top + 50, 1.0f * dim, 0.8f * dim, 0.4f * dim);
    if (row.bestLapSteps) FormatLapTime(row.bestLapSteps, time, sizeof time);
    std::snprintf(text, sizeof text, "BEST LAP %s    %d LAPS", row.bestLapSteps ? time : "-", row.track.laps);
    Text(text, RowLeft + 80, top + 29, 0.7f, 0.8f, 1.0f);
    if (row.track.medals.author > 0) {
      std::snprintf(text, sizeof text, "MEDAL %s", MedalName(row.medal));
      Text(text, RowLeft + 480, top + 12, 1.0f, 0.8f, 0.3f);
    }
  }
  if (mode < 0) {
    Text("UP DOWN CHOOSE    ENTER RACE    BACKSPACE BACK", 40, 570, 0.6f, 0.6f, 0.6f);
  } else {
    for (int m = 0; m < 2; m++) {
      const ModeButton& b = ModeButtons[m];
      float shade = m == mode ? 0.55f : 0.2f;
      DrawRect(b.left, ModeTop, b.left + b.width, ModeTop + ModeH, shade, shade * 0.9f, shade * 0.4f, 0.9f);
      Text(b.caption, b.left + 6, ModeTop + 10, m == mode ? 1.0f : 0.6f, m == mode ? 1.0f : 0.6f, m == mode ? 1.0f : 0.6f);
    }
    DrawText(1, "UP DOWN TRACK  LEFT RIGHT TIME TRIAL OR RACE  ENTER GO  BACKSPACE BACK", 0, 570, 11, 10, 0.6f,
             0.6f, 0.6f, 1.0f);
  }
  EndBlend();
  FlipScreen();
}

int ChooseTrack(const char* title, const std::vector<TrackRow>& rows, const std::string& notice, bool* asRace) {
  for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyBackspace}) ForgetKeyPresses(key);
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  PlaySong(MenuSong, MenuSongLength, SongFromMemory);
  int chosen = 0, first = 0, count = static_cast<int>(rows.size());
  int race = -1;
  SetScreenName("tracks");
  {
    while (race < 0) {
      DrawTrackList(title, rows, chosen, first, notice, asRace ? ChosenMode : -1);
      int event = PollEvent();
      if (IsKeyDown(KeyEscape)) ProgramEnd();
      int move = TakeWheelSteps() * -1;
      // Every press moves a row, also two that one slow frame took together.
      move += TakeKeyPresses(KeyDown) - TakeKeyPresses(KeyUp);
      if (GamepadPressed(PadDpadDown)) move++;
      if (GamepadPressed(PadDpadUp)) move--;
      chosen = std::clamp(chosen + move, 0, count - 1);
      int px = PointerX(0), py = PointerY(0);
      int pointed = -1;
      if (px >= RowLeft && px < RowLeft + RowW && py >= RowTop && py < RowTop + RowsShown * RowH) {
        int i = first + (py - RowTop) / RowH;
        if (i < count) pointed = i;
      }
      if (event == EventLeftButtonUp && pointed >= 0) chosen = race = pointed;
      if (asRace) {
        int modeMove = TakeKeyPresses(KeyRight) - TakeKeyPresses(KeyLeft);
        if (GamepadPressed(PadDpadRight)) modeMove++;
        if (GamepadPressed(PadDpadLeft)) modeMove--;
        ChosenMode = std::clamp(ChosenMode + modeMove, 0, 1);
        int clickedMode = event == EventLeftButtonUp ? PointedMode(px, py) : -1;
        if (clickedMode >= 0) ChosenMode = clickedMode;
      }
      if (IsKeyPressed(KeyEnter) || GamepadPressed(PadA)) race = chosen;
      if (race >= 0 && rows[race].locked) race = -1;
      if (IsKeyPressed(KeyBackspace) || GamepadPressed(PadB) || GamepadPressed(PadBack)) {
        PlaySong(nullptr, 0, 0);
        return -1;
      }
      if (chosen < first) first = chosen;
      if (chosen >= first + RowsShown) first = chosen - RowsShown + 1;
      SleepMs(12);
    }
  }
  PlaySong(nullptr, 0, 0);
  if (asRace) *asRace = ChosenMode == ModeRace;
  return race;
}

int ChooseTrackAndRules(const char* title, const std::vector<TrackRow>& rows, const std::string& notice,
                        FieldRules& rules, bool& asRace) {
  for (;;) {
    int row = ChooseTrack(title, rows, notice, &asRace);
    if (row < 0 || !asRace) return row;
    // Back from the RACE screen is back in the list.
    if (RunRaceSetup(rows[row], rules)) return row;
  }
}

void RunPracticeList() {
  // A track that cannot be raced brings the list back with the reason.
  std::string failure;
  for (;;) {
    std::string notice;
    std::vector<TrackRow> rows = PracticeTrackRows(notice);
    if (!failure.empty()) notice = failure;
    FieldRules rules;
    bool asRace = false;
    int race = ChooseTrackAndRules("PRACTICE", rows, notice, rules, asRace);
    if (race < 0) return;
    std::vector<TrackEntry> tracks;
    for (const TrackRow& r : rows) tracks.push_back(r.track);
    failure = RaceTracksFrom(tracks, static_cast<size_t>(race), nullptr, asRace ? &rules : nullptr);
    if (failure.empty()) return;
  }
}
