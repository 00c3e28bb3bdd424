// race_session.cpp - laps, records, the ghost, the lap display, pause, reset
// and replays on top of the race loop's fixed steps.
//
// Every lap is recorded as it is driven: the car's state where it began and
// the driver's keys in each step. The car model is deterministic in single
// precision, so those keys driven from that state give the same lap bit for
// bit; the ghost and the replays are that lap driven again by the same model.
#include "game/race_session.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "game/hud.h"
#include "game/laps.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

constexpr int SplitShownSteps = 3 * 80; // the split stays three seconds

// Reset at race start (StartRaceSession).
struct SessionState {
  LapCourse course;
  LapCounter laps;
  int step;
  bool hudShown;
  bool paused;     // P
  bool focusLost;  // the window is not active
  std::string recordPath;
  uint64_t trackHash;
  LapRecord best;  // the ghost's lap
  bool hasBest;
  LapRecord current; // the lap being driven: its start and keys so far
  LapRecord last;    // the last completed lap
  bool hasLast;
  CarState ghost;
  size_t ghostStep;
  bool ghostActive;
  const LapRecord* replay;
  size_t replayStep;
  bool replayReported;
  int surfaceBefore;
  int splitUntil;
  uint8_t lastKeys;
  bool heldTab, heldP, heldR, heldF12;
};
SessionState Session;

// True on the pass a key goes down.
bool Pressed(int key, bool& held) {
  bool down = GetAsyncKeyState(key) != 0;
  bool edge = down && !held;
  held = down;
  return edge;
}

void StartGhost() {
  Session.ghostActive = Session.hasBest && !Session.best.keys.empty();
  Session.ghost = Session.best.start;
  Session.ghostStep = 0;
}

// A new lap starts at the current step from the car's current state.
void BeginLap() {
  Session.current.trackHash = Session.trackHash;
  Session.current.start = Car;
  Session.current.keys.clear();
  StartGhost();
}

std::string HashText(uint64_t hash) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

// Loads the record of this track's content. A record made on another
// content of the track is set aside under a name with its content hash, and
// one set aside earlier for this content is taken back.
void LoadRecord() {
  std::string problem = ReadTrackRecord(Session.recordPath.c_str(), Session.trackHash, Session.best);
  if (problem == "made on another track") {
    std::string aside = Session.recordPath + "." + HashText(Session.best.trackHash);
    TellPlayer(Session.recordPath + " was made on another version of the track; kept as " + aside, true);
    std::rename(Session.recordPath.c_str(), aside.c_str());
    std::string mine = Session.recordPath + "." + HashText(Session.trackHash);
    if (std::rename(mine.c_str(), Session.recordPath.c_str()) == 0)
      problem = ReadTrackRecord(Session.recordPath.c_str(), Session.trackHash, Session.best);
    else
      problem = "missing";
  }
  if (problem.empty()) {
    Session.hasBest = true;
  } else if (problem != "missing") {
    TellPlayer(Session.recordPath + " ignored: " + problem, true);
  }
}

void CompleteLap(LapEvent event) {
  LapRecord& lap = Session.current;
  lap.carModel = Car.carModel;
  lap.endCellX = Car.cellX;
  lap.endCellY = Car.cellY;
  lap.endOffsetX = Car.offsetX;
  lap.endOffsetY = Car.offsetY;
  lap.endHeading = Car.heading;
  Session.last = lap;
  Session.hasLast = true;
  // Heard at the line: the fanfare for a new best, the chime for any other lap.
  PlayEffect(event == LapBestCompleted ? EffectBestLap : EffectLap);
  if (Session.laps.hasSplit) Session.splitUntil = Session.step + SplitShownSteps;
  if (event == LapBestCompleted && !Session.replay && lap.keys.size() <= static_cast<size_t>(MaxLapRecordSteps)) {
    if (!Session.recordPath.empty()) {
      std::string problem = WriteLapRecordFile(Session.recordPath.c_str(), lap);
      if (!problem.empty()) TellPlayer("the best lap was not stored: " + problem, true);
    }
    Session.best = lap;
    Session.hasBest = true;
  }
  BeginLap();
}

// One step of the ghost, silent: the car model runs on the ghost's state.
void StepGhost() {
  if (!Session.ghostActive) return;
  if (Session.ghostStep >= Session.best.keys.size()) {
    Session.ghostActive = false;
    return;
  }
  uint8_t keys = Session.best.keys[Session.ghostStep++];
  CarState player = Car;
  Car = Session.ghost;
  SetEffectsMuted(1);
  UpdateCar(ThrottleOf(keys), SteerOf(keys), HandbrakeOf(keys));
  SetEffectsMuted(0);
  Session.ghost = Car;
  Car = player;
}

// R: back to the start cell facing the start direction, as a reset surface
// does (the car's grip, wheels and model are kept).
void PutCarOnStart() {
  CarState now = Car;
  ResetCar();
  CarState start = Car;
  Car = now;
  Car.velocityX = Car.velocityY = 0.0f;
  Car.offsetX = Car.offsetY = 0.0f;
  Car.cellX = start.cellX;
  Car.cellY = start.cellY;
  Car.speed = 0.0f;
  Car.heading = start.heading;
}

// Most replays saved under one second's name ("-2" ... before ".lap").
constexpr int MaxReplaysPerSecond = 1000;

// F12: the last lap under a name of its own, "replays/lap-DATE-TIME.lap", or
// with "-2", "-3", ... when that second's name is taken (by an earlier save
// or another game): the name is claimed by creating the file, then written.
void SaveLastLapAsReplay() {
  if (!Session.hasLast) {
    TellPlayer("no lap completed yet, nothing to save", true);
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(PlayerPath("replays"), error);
  char stamp[64];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "replays/lap-%Y%m%d-%H%M%S", std::localtime(&now));
  std::string name;
  for (int n = 1; n <= MaxReplaysPerSecond && name.empty(); n++) {
    std::string candidate = PlayerPath(std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".lap");
    if (CreateEmptyFile(candidate.c_str())) name = candidate;
    else if (!std::filesystem::exists(candidate, error)) break; // the folder refuses new files
  }
  if (name.empty()) {
    TellPlayer("the replay was not saved: no new file can be made in " + PlayerPath("replays"), true);
    return;
  }
  std::string problem = WriteLapRecordFile(name.c_str(), Session.last);
  if (problem.empty()) {
    TellPlayer("the last lap was saved as " + name);
  } else {
    std::remove(name.c_str()); // the empty file that claimed the name
    TellPlayer("the replay was not saved: " + problem, true);
  }
}

void ReportReplayEnd() {
  const LapRecord& r = *Session.replay;
  bool same = Car.cellX == r.endCellX && Car.cellY == r.endCellY && Car.offsetX == r.endOffsetX &&
              Car.offsetY == r.endOffsetY && Car.heading == r.endHeading;
  std::printf("replay: ended on step %d at cell (%d, %d), offset (%.9g, %.9g), heading %.9g: %s\n", Session.step,
              Car.cellX, Car.cellY, Car.offsetX, Car.offsetY, Car.heading,
              same ? "the same as recorded" : "DIFFERENT from the recording");
  std::fflush(stdout);
  Session.replayReported = true;
}

}  // namespace

void StartRaceSession(const char* trackPath, const LapRecord* replay) {
  Session = SessionState{};
  // Gamepad presses made before the race (in the menu) do not act on it.
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  Session.hudShown = true;
  Session.replay = replay;
  Session.trackHash = TrackContentHash();
  Session.recordPath = trackPath ? std::string(trackPath) + ".best" : std::string();
  BuildLapCourse(Session.course, Car.cellX, Car.cellY, Car.heading);
  if (replay) {
    Car = replay->start;
  } else if (trackPath) {
    LoadRecord();
  }
  ResetLapCounter(Session.laps, Session.hasBest ? static_cast<int>(Session.best.keys.size()) : 0);
  RestartLap(Session.laps, 0);
  BeginLap();
}

uint8_t NextDriveKeys() {
  if (Session.replay) {
    const std::vector<uint8_t>& keys = Session.replay->keys;
    return Session.replayStep < keys.size() ? keys[Session.replayStep++] : 0;
  }
  uint8_t keys = 0;
  // Read in the race's order: Up, Down, Left Ctrl, Left, Right.
  if (GetAsyncKeyState(KeyUp)) keys |= DriveUp;
  if (GetAsyncKeyState(KeyDown)) keys |= DriveDown;
  if (GetAsyncKeyState(KeyLeftControl)) keys |= DriveHandbrake;
  if (GetAsyncKeyState(KeyLeft)) keys |= DriveLeft;
  if (GetAsyncKeyState(KeyRight)) keys |= DriveRight;
  return keys | GamepadDriveKeys(Gamepad());
}

uint8_t GamepadDriveKeys(const GamepadState& pad) {
  if (!pad.connected) return 0;
  // Past these the stick and the triggers count as held: a stick resting a
  // little off centre or a trigger touched lightly does nothing.
  constexpr float StickDeadZone = 0.3f, TriggerDeadZone = 0.2f;
  uint8_t keys = 0;
  if (pad.rightTrigger > TriggerDeadZone || pad.held[PadA]) keys |= DriveUp;
  if (pad.leftTrigger > TriggerDeadZone || pad.held[PadB]) keys |= DriveDown;
  if (pad.held[PadX]) keys |= DriveHandbrake;
  if (pad.leftX < -StickDeadZone || pad.held[PadDpadLeft]) keys |= DriveLeft;
  if (pad.leftX > StickDeadZone || pad.held[PadDpadRight]) keys |= DriveRight;
  return keys;
}

bool BackToMenuRequested() {
  bool key = GetAsyncKeyState(KeyBackspace) != 0;
  bool pad = GamepadPressed(PadBack) != 0;
  return key || pad;
}

void BeforeRaceStep() { Session.surfaceBefore = TrackMap(Car.cellX, Car.cellY, FieldSurface); }

void AfterRaceStep(uint8_t keys) {
  Session.step++;
  Session.lastKeys = keys;
  Session.current.keys.push_back(keys);
  StepGhost();
  if (Session.surfaceBefore == SurfaceReset) {
    // The car drove onto a reset surface and is back on the start cell.
    RestartLap(Session.laps, Session.step);
    BeginLap();
  } else {
    LapEvent event = UpdateLapCounter(Session.laps, Session.course, Car.cellX, Car.cellY, Session.step);
    if (event >= LapCompleted) CompleteLap(event);
  }
  if (Session.replay && Session.replayStep >= Session.replay->keys.size() && !Session.replayReported)
    ReportReplayEnd();
}

bool ReplayFinished() { return Session.replay && Session.replayReported; }

bool UpdateRaceControls(bool windowActive) {
  Session.focusLost = !windowActive;
  if (Pressed(KeyTab, Session.heldTab)) Session.hudShown = !Session.hudShown;
  bool keyP = Pressed(KeyP, Session.heldP);
  bool padStart = GamepadPressed(PadStart) != 0;
  if (keyP || padStart) {
    Session.paused = !Session.paused;
    if (Session.paused) {
      PauseSong();
      StopEffect(EffectMotor);
    } else {
      ResumeSong();
      PlayEffectLooped(EffectMotor, 1);
    }
  }
  if (Pressed(KeyF12, Session.heldF12)) SaveLastLapAsReplay();
  if (Pressed(KeyR, Session.heldR) && !Session.paused && !Session.replay) {
    PutCarOnStart();
    RestartLap(Session.laps, Session.step);
    BeginLap();
  }
  return Session.paused || ReplayFinished();
}

void DrawRaceSessionOverlay() {
  if (Session.ghostActive) {
    const CarState& g = Session.ghost;
    int dx = g.cellX - Car.cellX, dy = g.cellY - Car.cellY;
    if (dx >= -14 && dx <= 14 && dy >= -14 && dy <= 14)
      DrawGhostCar(Session.best.carModel, g.offsetX + CellSize * dx, g.offsetY + CellSize * dy, g.carYaw,
                   g.wheelAngle, g.wheelSpin, g.speed);
  }
  if (Session.hudShown) {
    HudValues v = {};
    v.hasLapLine = Session.course.hasLapLine;
    v.lapNumber = Session.laps.lapsDone + 1;
    v.lapSteps = CurrentLapSteps(Session.laps, Session.step);
    v.lastLapSteps = Session.laps.lastLapSteps;
    v.bestLapSteps = Session.laps.bestLapSteps;
    v.showSplit = Session.laps.hasSplit && Session.step < Session.splitUntil;
    v.splitSteps = Session.laps.lastSplitSteps;
    v.speed = Car.speed;
    DrawLapHud(v);
  }
  if (ReplayFinished()) DrawReplayEndedBanner();
  else if (Session.paused || Session.focusLost) DrawPausedBanner();
  DrawNotices();
}

RaceSessionView GetRaceSession() {
  RaceSessionView v = {};
  v.step = Session.step;
  v.lastKeys = Session.lastKeys;
  v.lapsDone = Session.laps.lapsDone;
  v.lastLapSteps = Session.laps.lastLapSteps;
  v.bestLapSteps = Session.laps.bestLapSteps;
  v.hasLapLine = Session.course.hasLapLine;
  v.paused = Session.paused;
  v.hudShown = Session.hudShown;
  v.ghostActive = Session.ghostActive;
  v.ghostOffsetX = Session.ghost.offsetX;
  v.ghostOffsetY = Session.ghost.offsetY;
  v.ghostCellX = Session.ghost.cellX;
  v.ghostCellY = Session.ghost.cellY;
  return v;
}

const LapRecord& LastLapRecord() { return Session.last; }
