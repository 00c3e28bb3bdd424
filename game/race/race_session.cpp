// race_session.cpp - laps, records, the ghost, the lap display, pause, reset
// and replays on top of the race loop's fixed steps.
//
// Every lap is recorded as it is driven: the car's state where it began and
// the driver's input in each step. The car model is deterministic in single
// precision, so those inputs driven from that state give the same lap bit for
// bit; the ghost and the replays are that lap driven again by the same model,
// each on a car of its own.
#include "game/race/race_session.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "game/race/field_sound.h"
#include "game/race/hud.h"
#include "game/race/laps.h"
#include "game/race/track_record.h"
#include "game/showcase/demo_driver.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

constexpr int SplitShownSteps = 3 * 80; // the split stays three seconds
constexpr int CountdownBeatSteps = 80;  // a second for each of 3, 2, 1
constexpr int CountdownSteps = 3 * CountdownBeatSteps;
constexpr int GoShownSteps = 80;        // "GO" stays a second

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
  LapRecord best;  // the best lap, which the ghost drives
  bool hasBest;
  bool ghostIsRace; // the ghost drives the author's race from GO instead
  bool ghostHidden; // G
  LapRecord current; // the lap being driven: its start and inputs so far
  LapRecord last;    // the last completed lap
  bool hasLast;
  const LapRecord* replay;
  bool replayReported;
  int surfaceBefore;
  int splitUntil;
  DriveInput lastInput;
  RaceRules rules;
  int countdownLeft; // steps before GO
  CarState heldCar;  // the player's car as it stands until GO
  DemoDriver autoDriver; // drives the player's car while a script asks it to
  DemoDriver secondAutoDriver; // the same for the second player's car
  bool lapRespawned;     // the lap being driven had a respawn: its inputs no longer replay it
  bool lapFromStart;     // the lap being driven began on the start cell at rest
  LapRecord fastestFromStart; // the fastest whole lap begun so, for an author lap
  bool hasFromStart;
  int goStep;        // the step GO was given at
  bool finished;     // the last lap of the rules is done
  int lapTimes[MaxRaceLaps];
  int lapsTimed;
  int recordBefore;  // the best lap stored before this race
};
SessionState Session;

// The ghost drives the best lap from its start, on a car of its own.
void StartGhost(RaceState& race) {
  RaceCar& ghost = race.cars[GhostCar];
  ghost = RaceCar{};
  const LapRecord& lap = Session.ghostIsRace ? *Session.rules.authorGhost : Session.best;
  // The ghost belongs to time trials: a race with others has none.
  ghost.active = IsTimeTrial(race.field.rules) && (Session.hasBest || Session.ghostIsRace) && !lap.inputs.empty() &&
                 !Session.rules.ghostOff;
  ghost.state = lap.start;
  ghost.state.carModel = lap.carModel;
  ghost.previous = ghost.state;
  ghost.source = DrivenByRecord;
  ghost.record = &lap.inputs;
}

// A new lap starts at the current step from the player car's current state.
void BeginLap(RaceState& race) {
  Session.current.trackHash = Session.trackHash;
  Session.current.start = race.cars[PlayerCar].state;
  Session.current.inputs.clear();
  Session.lapRespawned = false;
  const CarState& car = race.cars[PlayerCar].state;
  Session.lapFromStart = car.cellX == StartCellX && car.cellY == StartCellY && car.speed == 0.0f &&
                         car.velocityX == 0.0f && car.velocityY == 0.0f;
  // The author's race runs on from GO through every lap.
  if (!Session.ghostIsRace || Session.step == Session.goStep) StartGhost(race);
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
  if (Session.lapsTimed < MaxRaceLaps) Session.lapTimes[Session.lapsTimed++] = laps.lastLapSteps;
  if (Session.rules.laps > 0 && laps.lapsDone >= Session.rules.laps) Session.finished = true;
  bool whole = !Session.replay && !Session.lapRespawned && lap.inputs.size() <= static_cast<size_t>(MaxLapRecordSteps);
  if (whole && Session.lapFromStart &&
      (!Session.hasFromStart || lap.inputs.size() < Session.fastestFromStart.inputs.size())) {
    Session.fastestFromStart = lap;
    Session.hasFromStart = true;
    if (Session.rules.offersAuthorLap) {
      // The editor offers it as the track's author lap after the drive.
      char time[32];
      FormatLapTime(static_cast<int>(lap.inputs.size()), time, sizeof time);
      TellPlayer(std::string("LAP FROM THE START ") + time + " - ESCAPE OFFERS IT AS AUTHOR LAP");
    }
  }
  if (event == LapBestCompleted && whole) {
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

// Back at the last gate passed this lap (the start line before the first),
// standing in the middle of the road and facing along it; the clock runs on.
void PutBackAtLastGate(RaceCar& player, const LapCourse& course) {
  CarState& car = player.state;
  LapCounter& laps = player.laps;
  int gate = laps.gatesPassed > 0 ? course.gates[laps.gatesPassed - 1] : 0;
  std::vector<int> cells, ahead;
  if (course.hasLapLine)
    for (int x = 0; x < MapSize; x++)
      for (int y = 0; y < MapSize; y++) {
        if (course.progress[x][y] == gate) cells.push_back(x * MapSize + y);
        if (course.progress[x][y] == (gate + 2) % course.length) ahead.push_back(x * MapSize + y);
      }
  float oldHeading = car.heading;
  ReturnCarToStart(car);
  if (!cells.empty() && !ahead.empty()) {
    // The cells of a gate run across the road: the middle one of them.
    int cell = cells[cells.size() / 2];
    float ax = 0.0f, ay = 0.0f;
    for (int c : ahead) ax += c / MapSize, ay += c % MapSize;
    ax /= ahead.size(), ay /= ahead.size();
    car.cellX = cell / MapSize;
    car.cellY = cell % MapSize;
    // The car moves along (-cos, -sin) of its heading; the turn is the
    // shortest from the old heading, so the camera follows without a spin.
    float target = std::atan2(-(ay - car.cellY), -(ax - car.cellX));
    car.heading = oldHeading + std::remainder(target - oldHeading, 6.2831853f);
  } else {
    car.heading = oldHeading + std::remainder(StartHeading - oldHeading, 6.2831853f);
  }
  car.carYaw = HeadingToYaw(car.heading);
  player.previous = car;
  laps.lastProgress = gate;
}

void RespawnAtLastGate(RaceState& race) {
  PutBackAtLastGate(race.cars[PlayerCar], Session.course);
  Session.lapRespawned = true;
}

}  // namespace

void (*PauseOptionsHook)();

void StartRaceSession(RaceState& race, const char* trackPath, const LapRecord* replay, const RaceRules& rules) {
  Session = SessionState{};
  Session.rules = rules;
  Session.autoDriver = MakeDemoDriver(false, 1);
  Session.secondAutoDriver = MakeDemoDriver(false, 2);
  if (Session.rules.laps > MaxRaceLaps) Session.rules.laps = MaxRaceLaps;
  if (rules.countdown && !replay) Session.countdownLeft = CountdownSteps;
  // Gamepad presses made before the race (in the menu) do not act on it.
  for (int p = 0; p < MaxGamepads; p++)
    for (int b = 0; b < GamepadButtonCount; b++) PlayerGamepadPressed(p, b);
  Session.hudShown = true;
  Session.ghostHidden = RacePreferences.ghostHidden;
  Session.replay = replay;
  Session.trackHash = TrackContentHash();
  Session.recordPath = !trackPath ? std::string() : (rules.recordPath.empty() ? std::string(trackPath) + ".best" : rules.recordPath);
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
  Session.ghostIsRace = !Session.hasBest && rules.authorGhost && !replay;
  Session.recordBefore = Session.hasBest ? static_cast<int>(Session.best.inputs.size()) : 0;
  ResetLapCounter(player.laps, Session.recordBefore);
  RestartLap(player.laps, 0);
  BeginLap(race);
}

DriveInput NextDriveInput(RaceCar& car) {
  if (car.source == DrivenByRecord) {
    const std::vector<DriveInput>& inputs = *car.record;
    return car.recordStep < inputs.size() ? inputs[car.recordStep++] : DriveInput{};
  }
  // A script may hand the car to the careful driver; it starts at GO.
  if (ScriptAutoDrive()) return Session.countdownLeft > 0 ? DriveInput{} : DemoDriverInput(Session.autoDriver, car.state);
  return CombinedDriveInput(KeyboardDriveInput(Controls[0]), GamepadDriveInput(Gamepad(), Controls[0]));
}

DriveInput SecondPlayerDriveInput(const RaceCar& car) {
  if (Session.countdownLeft > 0) return DriveInput{};
  if (ScriptAutoDrive(1)) return DemoDriverInput(Session.secondAutoDriver, car.state);
  return CombinedDriveInput(KeyboardDriveInput(Controls[1]), GamepadDriveInput(PlayerGamepad(1), Controls[1]));
}

bool BackToMenuRequested() {
  bool key = IsKeyDown(KeyBackspace) != 0;
  bool pad = GamepadPressed(PadBack) != 0;
  bool secondPad = PlayerGamepadPressed(1, PadBack) != 0;
  return key || pad || secondPad;
}

void BeforeRaceStep(const RaceState& race) {
  const CarState& car = race.cars[PlayerCar].state;
  Session.surfaceBefore = TrackMap(car.cellX, car.cellY, FieldSurface);
}

DriveInput HeldUntilGo(const DriveInput& input) { return Session.countdownLeft > 0 ? DriveInput{} : input; }

bool RaceFinished() { return Session.finished; }

RaceResult GetRaceResult(const RaceState& race) {
  RaceResult r = {};
  r.finished = Session.finished;
  r.laps = Session.lapsTimed;
  for (int i = 0; i < Session.lapsTimed; i++) {
    r.lapSteps[i] = Session.lapTimes[i];
    if (r.bestLapSteps == 0 || Session.lapTimes[i] < r.bestLapSteps) r.bestLapSteps = Session.lapTimes[i];
  }
  r.totalSteps = Session.finished ? race.cars[PlayerCar].laps.lapStartStep - Session.goStep : 0;
  r.recordBeforeSteps = Session.recordBefore;
  if (Session.finished && !IsTimeTrial(race.field.rules))
    r.placesCount = FinishOrder(race, Session.step, Session.goStep, r.places);
  return r;
}

// One step of the countdown: a chime on each of 3, 2 and 1, the fanfare at
// GO, where the lap, its recording and the ghost start.
void CountDown(RaceState& race) {
  // Held: the car leaves GO exactly as it stood at the start (only the
  // model may change), as an author's lap starts.
  RaceCar& player = race.cars[PlayerCar];
  // The race is set up by now: the state before the first step is the start.
  if (Session.countdownLeft == CountdownSteps) Session.heldCar = player.previous;
  int model = player.state.carModel;
  player.state = Session.heldCar;
  player.state.carModel = model;
  player.previous = player.state;
  if (Session.countdownLeft % CountdownBeatSteps == 0) PlayEffect(EffectLap);
  Session.countdownLeft--;
  if (Session.countdownLeft > 0) return;
  PlayEffect(EffectBestLap);
  Session.goStep = Session.step;
  RestartLap(race.cars[PlayerCar].laps, Session.step);
  // The opponents' first laps count from GO too (they stay behind the line).
  for (int i = FirstOpponentCar; i < FirstOpponentCar + MaxOpponents; i++) race.cars[i].laps.lapStartStep = Session.step;
  if (race.cars[SecondPlayerCar].active) RestartLap(race.cars[SecondPlayerCar].laps, Session.step);
  BeginLap(race);
}

void AfterRaceStep(RaceState& race, const DriveInput& input) {
  RaceCar& player = race.cars[PlayerCar];
  Session.step++;
  if (Session.countdownLeft > 0) {
    CountDown(race);
    return;
  }
  if (Session.finished) return;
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
  // Either player's pad pauses the race for both.
  if (PlayerGamepadPressed(1, PadStart)) padStart = true;
  if (keyP || padStart) {
    Session.paused = !Session.paused;
    if (Session.paused) {
      PauseSong();
      StopEffect(EffectMotor);
      StopEffect(EffectSecondMotor);
      StopFieldSounds();
    } else {
      ResumeSong();
      PlayEffectLooped(EffectMotor, 1);
      if (race.cars[SecondPlayerCar].active) PlayEffectLooped(EffectSecondMotor, 1);
    }
  }
  if (IsKeyPressed(KeyF12)) SaveLastLapAsReplay();
  if (IsKeyPressed(KeyG)) Session.ghostHidden = !Session.ghostHidden;
  bool respawn = IsKeyPressed(KeyEnter);
  bool padY = GamepadPressed(PadY) != 0, keyO = IsKeyPressed(KeyO);
  if (padY) respawn = true;
  if (Session.paused && PauseOptionsHook && (keyO || padY)) {
    PauseOptionsHook();
    SetScreenName("race");
    Session.ghostHidden = RacePreferences.ghostHidden;
    race.field.rules.contact = NextFieldRules.contact;
    respawn = false;
  }
  if (respawn && !Session.paused && !Session.replay && Session.countdownLeft == 0 && !Session.finished)
    RespawnAtLastGate(race);
  // The second player's: F or their pad's Y.
  bool secondRespawn = IsKeyPressed(KeyF) != 0;
  if (PlayerGamepadPressed(1, PadY)) secondRespawn = true;
  if (secondRespawn && race.cars[SecondPlayerCar].active && !Session.paused && Session.countdownLeft == 0 &&
      race.field.finishStep[SecondPlayerCar] == 0)
    PutBackAtLastGate(race.cars[SecondPlayerCar], race.field.course);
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
  if (picture.shown[GhostCar] && !Session.ghostHidden) {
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
    // The clock starts at GO.
    v.lapSteps = Session.countdownLeft > 0 ? 0 : CurrentLapSteps(laps, Session.step);
    v.lastLapSteps = laps.lastLapSteps;
    v.bestLapSteps = laps.bestLapSteps;
    v.showSplit = laps.hasSplit && Session.step < Session.splitUntil;
    v.splitSteps = laps.lastSplitSteps;
    v.speed = player.speed;
    v.position = picture.position;
    v.racingCars = picture.racingCars;
    v.finished = picture.finished;
    DrawLapHud(v);
  }
  if (Session.countdownLeft > 0) {
    char beat[2] = {static_cast<char>('0' + (Session.countdownLeft + CountdownBeatSteps - 1) / CountdownBeatSteps), 0};
    DrawCountdown(beat);
  } else if (Session.rules.countdown && Session.step - Session.goStep < GoShownSteps) {
    DrawCountdown("GO");
  }
  if (ReplayFinished()) DrawReplayEndedBanner();
  else if (Session.paused || Session.focusLost) DrawPausedBanner(Session.paused && PauseOptionsHook);
  DrawNotices();
}

void DrawPlayerOverlay(const RacePicture& picture, int player, const ViewArea& area) {
  const LapCounter& laps = picture.laps[player];
  const RacePose& pose = picture.cars[PlayerSlot(player)];
  if (Session.hudShown) {
    HudValues v = {};
    v.hasLapLine = Session.course.hasLapLine;
    // A finished player's display stays on their last lap.
    bool done = picture.finishSteps[player] != 0;
    v.lapNumber = done ? laps.lapsDone : laps.lapsDone + 1;
    v.lapSteps = Session.countdownLeft > 0 ? 0 : (done ? laps.lastLapSteps : CurrentLapSteps(laps, Session.step));
    v.lastLapSteps = laps.lastLapSteps;
    v.bestLapSteps = laps.bestLapSteps;
    // The split shows for a while after the lap it belongs to.
    v.showSplit = laps.hasSplit && laps.lapsDone > 0 && Session.step - laps.lapStartStep < SplitShownSteps;
    v.splitSteps = laps.lastSplitSteps;
    v.speed = pose.speed;
    v.position = picture.positions[player];
    v.racingCars = picture.racingCars;
    v.finished = picture.finishSteps[player] != 0;
    DrawLapHud(v, area);
    DrawPlayerLabel(player == 0 ? "PLAYER 1" : "PLAYER 2", area);
  }
  if (Session.countdownLeft > 0) {
    char beat[2] = {static_cast<char>('0' + (Session.countdownLeft + CountdownBeatSteps - 1) / CountdownBeatSteps), 0};
    DrawCountdown(beat, area);
  } else if (Session.rules.countdown && Session.step - Session.goStep < GoShownSteps) {
    DrawCountdown("GO", area);
  }
  if (picture.finishSteps[player] != 0) {
    PlayerResults r = {};
    r.position = picture.positions[player];
    r.racingCars = picture.racingCars;
    r.totalSteps = picture.finishSteps[player] - Session.goStep;
    r.bestLapSteps = laps.bestLapSteps;
    r.waiting = picture.finishSteps[1 - player] == 0;
    DrawPlayerResults(r, area);
  }
}

void DrawSplitScreenOverlay(const RacePicture&) {
  DrawSplitLine();
  if (Session.paused || Session.focusLost) DrawPausedBanner();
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
  v.countdownSteps = Session.countdownLeft;
  v.goStep = Session.goStep;
  return v;
}

const LapRecord& LastLapRecord() { return Session.last; }

bool FastestLapFromStart(LapRecord& lap) {
  if (!Session.hasFromStart) return false;
  lap = Session.fastestFromStart;
  return true;
}
