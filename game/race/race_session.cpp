// race_session.cpp - laps, records, the ghost, the lap display, pause, reset
// and replays on top of the race loop's fixed steps.
//
// Every lap is recorded as it is driven: the car's state where it began and
// the driver's input in each step. The car model is deterministic in single
// precision, so those inputs driven from that state give the same lap bit for
// bit; the ghost and the replays are that lap driven again by the same model,
// each on a car of its own.
#include "game/race/race_session.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "game/race/hud.h"
#include "game/race/laps.h"
#include "game/race/track_record.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

constexpr int SplitShownSteps = 3 * 80; // the split stays three seconds

// Reset at race start (StartRaceSession). The cars themselves, with their
// laps, belong to the race (RaceState).
struct SessionState {
  LapCourse course;
  int step;
  bool hudShown;
  bool paused;     // P
  bool focusLost;  // the window is not active
  std::string recordPath;
  uint64_t trackHash;
  LapRecord best;  // the ghost's lap
  bool hasBest;
  LapRecord current; // the lap being driven: its start and inputs so far
  LapRecord last;    // the last completed lap
  bool hasLast;
  const LapRecord* replay;
  bool replayReported;
  int surfaceBefore;
  int splitUntil;
  DriveInput lastInput;
};
SessionState Session;

// The ghost drives the best lap from its start, on a car of its own.
void StartGhost(RaceState& race) {
  RaceCar& ghost = race.cars[GhostCar];
  ghost = RaceCar{};
  ghost.active = Session.hasBest && !Session.best.inputs.empty();
  ghost.state = Session.best.start;
  ghost.state.carModel = Session.best.carModel;
  ghost.previous = ghost.state;
  ghost.source = DrivenByRecord;
  ghost.record = &Session.best.inputs;
}

// A new lap starts at the current step from the player car's current state.
void BeginLap(RaceState& race) {
  Session.current.trackHash = Session.trackHash;
  Session.current.start = race.cars[PlayerCar].state;
  Session.current.inputs.clear();
  StartGhost(race);
}

// What the record's reading and storing tell the player, on the terminal and
// on the screen: a record set aside, one not stored.
void Say(const std::vector<std::string>& said) {
  for (const std::string& line : said) TellPlayer(line, true);
}

// Loads the record of this track's content (track_record.h).
void LoadRecord() {
  std::vector<std::string> said;
  Session.hasBest = LoadTrackRecord(Session.recordPath, Session.trackHash, Session.best, said);
  Say(said);
}

void CompleteLap(RaceState& race, LapEvent event) {
  const CarState& car = race.cars[PlayerCar].state;
  const LapCounter& laps = race.cars[PlayerCar].laps;
  LapRecord& lap = Session.current;
  lap.carModel = car.carModel;
  lap.endCellX = car.cellX;
  lap.endCellY = car.cellY;
  lap.endOffsetX = car.offsetX;
  lap.endOffsetY = car.offsetY;
  lap.endHeading = car.heading;
  Session.last = lap;
  Session.hasLast = true;
  // Heard at the line: the fanfare for a new best, the chime for any other lap.
  PlayEffect(event == LapBestCompleted ? EffectBestLap : EffectLap);
  if (laps.hasSplit) Session.splitUntil = Session.step + SplitShownSteps;
  if (event == LapBestCompleted && !Session.replay && lap.inputs.size() <= static_cast<size_t>(MaxLapRecordSteps)) {
    Session.best = lap;
    Session.hasBest = true;
    if (!Session.recordPath.empty()) {
      // A faster record that another game stored meanwhile stays, and is the
      // best to beat and the ghost from now on.
      std::vector<std::string> said;
      if (StoreBestLap(Session.recordPath, lap, Session.best, said) == RecordWasFaster)
        race.cars[PlayerCar].laps.bestLapSteps = static_cast<int>(Session.best.inputs.size());
      Say(said);
    }
  }
  BeginLap(race);
}

// One step of the ghost. What its step makes heard is not played: only the
// player's car is heard.
void StepGhost(RaceCar& ghost) {
  if (!ghost.active) return;
  if (ghost.recordStep >= ghost.record->size()) {
    ghost.active = false;
    return;
  }
  StepRaceCar(ghost, NextDriveInput(ghost));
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

void ReportReplayEnd(const CarState& car) {
  const LapRecord& r = *Session.replay;
  bool same = car.cellX == r.endCellX && car.cellY == r.endCellY && car.offsetX == r.endOffsetX &&
              car.offsetY == r.endOffsetY && car.heading == r.endHeading;
  std::printf("replay: ended on step %d at cell (%d, %d), offset (%.9g, %.9g), heading %.9g: %s\n", Session.step,
              car.cellX, car.cellY, car.offsetX, car.offsetY, car.heading,
              same ? "the same as recorded" : "DIFFERENT from the recording");
  std::fflush(stdout);
  Session.replayReported = true;
}

}  // namespace

void StartRaceSession(RaceState& race, const char* trackPath, const LapRecord* replay) {
  Session = SessionState{};
  // Gamepad presses made before the race (in the menu) do not act on it.
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  Session.hudShown = true;
  Session.replay = replay;
  Session.trackHash = TrackContentHash();
  Session.recordPath = trackPath ? std::string(trackPath) + ".best" : std::string();
  RaceCar& player = race.cars[PlayerCar];
  BuildLapCourse(Session.course, player.state.cellX, player.state.cellY, player.state.heading);
  if (replay) {
    player.state = replay->start;
    player.source = DrivenByRecord;
    player.record = &replay->inputs;
    player.recordStep = 0;
  } else if (trackPath) {
    LoadRecord();
  }
  ResetLapCounter(player.laps, Session.hasBest ? static_cast<int>(Session.best.inputs.size()) : 0);
  RestartLap(player.laps, 0);
  BeginLap(race);
}

DriveInput NextDriveInput(RaceCar& car) {
  if (car.source == DrivenByRecord) {
    const std::vector<DriveInput>& inputs = *car.record;
    return car.recordStep < inputs.size() ? inputs[car.recordStep++] : DriveInput{};
  }
  return CombinedDriveInput(KeyboardDriveInput(), GamepadDriveInput(Gamepad()));
}

DriveInput KeyboardDriveInput() {
  // Read in the race's order: Up, Down, Left Ctrl, Left, Right.
  bool up = IsKeyDown(KeyUp) != 0;
  bool down = IsKeyDown(KeyDown) != 0;
  bool handbrake = IsKeyDown(KeyLeftControl) != 0;
  bool left = IsKeyDown(KeyLeft) != 0;
  bool right = IsKeyDown(KeyRight) != 0;
  DriveInput input;
  input.throttle = up ? 1 : (down ? -1 : 0);
  input.steer = left ? -1 : (right ? 1 : 0);
  input.handbrake = handbrake;
  return input;
}

DriveInput GamepadDriveInput(const GamepadState& pad) {
  if (!pad.connected) return DriveInput{};
  // Past these the stick and the triggers count as held: a stick resting a
  // little off centre or a trigger touched lightly does nothing.
  constexpr float StickDeadZone = 0.3f, TriggerDeadZone = 0.2f;
  bool forwards = pad.rightTrigger > TriggerDeadZone || pad.held[PadA];
  bool brake = pad.leftTrigger > TriggerDeadZone || pad.held[PadB];
  bool left = pad.leftX < -StickDeadZone || pad.held[PadDpadLeft];
  bool right = pad.leftX > StickDeadZone || pad.held[PadDpadRight];
  DriveInput input;
  input.throttle = forwards ? 1 : (brake ? -1 : 0);
  input.steer = left ? -1 : (right ? 1 : 0);
  input.handbrake = pad.held[PadX];
  return input;
}

DriveInput CombinedDriveInput(const DriveInput& a, const DriveInput& b) {
  DriveInput input;
  input.throttle = (a.throttle > 0 || b.throttle > 0) ? 1 : ((a.throttle < 0 || b.throttle < 0) ? -1 : 0);
  input.steer = (a.steer < 0 || b.steer < 0) ? -1 : ((a.steer > 0 || b.steer > 0) ? 1 : 0);
  input.handbrake = a.handbrake || b.handbrake;
  return input;
}

bool BackToMenuRequested() {
  bool key = IsKeyDown(KeyBackspace) != 0;
  bool pad = GamepadPressed(PadBack) != 0;
  return key || pad;
}

void BeforeRaceStep(const RaceState& race) {
  const CarState& car = race.cars[PlayerCar].state;
  Session.surfaceBefore = TrackMap(car.cellX, car.cellY, FieldSurface);
}

void AfterRaceStep(RaceState& race, const DriveInput& input) {
  RaceCar& player = race.cars[PlayerCar];
  Session.step++;
  Session.lastInput = input;
  Session.current.inputs.push_back(input);
  StepGhost(race.cars[GhostCar]);
  if (Session.surfaceBefore == SurfaceReset) {
    // The car drove onto a reset surface and is back on the start cell.
    RestartLap(player.laps, Session.step);
    BeginLap(race);
  } else {
    LapEvent event = UpdateLapCounter(player.laps, Session.course, player.state.cellX, player.state.cellY, Session.step);
    if (event >= LapCompleted) CompleteLap(race, event);
  }
  if (Session.replay && player.recordStep >= player.record->size() && !Session.replayReported)
    ReportReplayEnd(player.state);
}

bool ReplayFinished() { return Session.replay && Session.replayReported; }

bool UpdateRaceControls(RaceState& race, bool windowActive) {
  Session.focusLost = !windowActive;
  if (IsKeyPressed(KeyTab)) Session.hudShown = !Session.hudShown;
  bool keyP = IsKeyPressed(KeyP);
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
  if (IsKeyPressed(KeyF12)) SaveLastLapAsReplay();
  if (IsKeyPressed(KeyR) && !Session.paused && !Session.replay) {
    // Back to the start, as a reset surface does.
    RaceCar& player = race.cars[PlayerCar];
    ReturnCarToStart(player.state);
    RestartLap(player.laps, Session.step);
    BeginLap(race);
  }
  return Session.paused || ReplayFinished();
}

void DrawRaceSessionOverlay(const RacePicture& picture) {
  const RacePose& player = picture.cars[PlayerCar];
  if (picture.shown[GhostCar]) {
    const RacePose& g = picture.cars[GhostCar];
    int dx = g.cellX - player.cellX, dy = g.cellY - player.cellY;
    if (dx >= -14 && dx <= 14 && dy >= -14 && dy <= 14)
      DrawGhostCar(picture.models[GhostCar], g.offsetX + CellSize * dx, g.offsetY + CellSize * dy, g.carYaw,
                   g.wheelAngle, g.wheelSpin, g.speed);
  }
  if (Session.hudShown) {
    const LapCounter& laps = picture.playerLaps;
    HudValues v = {};
    v.hasLapLine = Session.course.hasLapLine;
    v.lapNumber = laps.lapsDone + 1;
    v.lapSteps = CurrentLapSteps(laps, Session.step);
    v.lastLapSteps = laps.lastLapSteps;
    v.bestLapSteps = laps.bestLapSteps;
    v.showSplit = laps.hasSplit && Session.step < Session.splitUntil;
    v.splitSteps = laps.lastSplitSteps;
    v.speed = player.speed;
    DrawLapHud(v);
  }
  if (ReplayFinished()) DrawReplayEndedBanner();
  else if (Session.paused || Session.focusLost) DrawPausedBanner();
  DrawNotices();
}

RaceSessionView GetRaceSession(const RaceState& race) {
  const LapCounter& laps = race.cars[PlayerCar].laps;
  RaceSessionView v = {};
  v.step = Session.step;
  v.lastInput = Session.lastInput;
  v.lapsDone = laps.lapsDone;
  v.lastLapSteps = laps.lastLapSteps;
  v.bestLapSteps = laps.bestLapSteps;
  v.hasLapLine = Session.course.hasLapLine;
  v.paused = Session.paused;
  v.hudShown = Session.hudShown;
  return v;
}

const LapRecord& LastLapRecord() { return Session.last; }
