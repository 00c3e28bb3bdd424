// The race session on the real window with the real catalogue and the
// standard track: the picture with the lap display hidden is the race scene
// alone, laps driven by a simple pilot are counted and recorded, the ghost
// drives the best lap in step with the next one, and each recorded lap played
// back through the race's own step ends bit for bit where it ended.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"
#include "track/track.h"

namespace {

std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> rgb(ScreenWidth * ScreenHeight * 3);
  ReadScreenPixels(ScreenWidth, ScreenHeight, rgb.data());
  return rgb;
}

void Hold(Key key, bool down) { InjectKey(key, down); }

// Steers towards the middle lane's corners of the standard track, lifts in
// the corners and pulls the handbrake on every ice or slick cell.
struct Pilot {
  int next = 1;
  int handbrakeOnIce = 0;
  void Step(const CarState& car) {
    static const int corners[][2] = {{16, 11}, {40, 11}, {40, 22}, {30, 22}, {30, 32},
                                     {40, 32}, {40, 42}, {8, 42},  {8, 11}};
    float x = car.cellX + car.offsetX / 4.0f, y = car.cellY + car.offsetY / 4.0f;
    float tx = static_cast<float>(corners[next][0]), ty = static_cast<float>(corners[next][1]);
    if (std::hypot(tx - x, ty - y) < 2.5f) next = next % 8 + 1;
    float target = std::atan2(-(ty - y), -(tx - x));
    float error = std::remainder(target - car.heading, 6.2831853f);
    Hold(KeyLeft, error < -0.08f);
    Hold(KeyRight, error > 0.08f);
    Hold(KeyUp, std::fabs(error) < 0.6f || car.speed < 0.15f);
    int surface = TrackMap(car.cellX, car.cellY, FieldSurface);
    bool slide = surface == SurfaceIce || surface == SurfaceSlick;
    Hold(KeyLeftControl, slide);
    if (slide) handbrakeOnIce++;
  }
};

class RaceSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartTestGame("race_session_test");
  }
  static void TearDownTestSuite() { StopSong(); }
  void SetUp() override {
    for (Key key : {KeyUp, KeyLeft, KeyRight, KeyLeftControl}) InjectKey(key, false);
    std::remove("maps/test.Map.best");
    StartRace(race);
  }
  void Steps(int n) {
    for (int i = 0; i < n; i++) RaceStep(race);
  }
  void TapKey(Key key) {
    InjectKey(key, true);
    UpdateRaceControls(race, true);
    InjectKey(key, false);
    UpdateRaceControls(race, true);
  }
  CarState& Player() { return race.cars[PlayerCar].state; }
  RaceState race;
};

}  // namespace

TEST_F(RaceSessionTest, HiddenHudLeavesTheRacePictureAsItWas) {
  InjectKey(KeyUp, true);
  Steps(150);
  for (int mode : {OverheadView, TiltedView, AngledView, ChaseView}) {
    race.camera.mode = mode;
    Steps(2);
    RacePicture picture = PictureOfRace(race, 1.0f);
    DrawRaceScene(picture.cars[PlayerCar], picture.models[PlayerCar], picture.cameraMode);
    std::vector<uint8_t> scene = Pixels();
    ASSERT_TRUE(GetRaceSession(race).hudShown);
    DrawRacePicture(picture); // with the lap display, whose state must not leak
    std::vector<uint8_t> withHud = Pixels();
    TapKey(KeyTab);
    ASSERT_FALSE(GetRaceSession(race).hudShown);
    DrawRacePicture(picture);
    EXPECT_TRUE(Pixels() == scene) << "camera " << mode;
    // The display changes its corner only.
    int inside = 0, outside = 0;
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) {
        size_t i = (static_cast<size_t>(y) * ScreenWidth + x) * 3;
        bool differs = withHud[i] != scene[i] || withHud[i + 1] != scene[i + 1] || withHud[i + 2] != scene[i + 2];
        (x < 190 && y < 90 ? inside : outside) += differs;
      }
    EXPECT_GT(inside, 500) << "camera " << mode;
    EXPECT_EQ(outside, 0) << "camera " << mode;
    TapKey(KeyTab);
  }
}

TEST_F(RaceSessionTest, PilotedLapsAreCountedGhostedAndReplayedBitForBit) {
  ASSERT_TRUE(GetRaceSession(race).hasLapLine);
  Pilot pilot;
  std::vector<LapRecord> laps;
  std::vector<CarState> firstLapTrace; // the car after each step of lap 1
  bool ghostChecked = false;
  int ghostSteps = 0;
  for (int step = 0; step < 80 * 200 && laps.size() < 3; step++) {
    pilot.Step(Player());
    int before = GetRaceSession(race).lapsDone;
    RaceStep(race);
    RaceSessionView s = GetRaceSession(race);
    if (s.lapsDone == 0) firstLapTrace.push_back(Player());
    if (s.lapsDone > before) {
      // The line sounds: the fanfare for a new best, the chime otherwise.
      bool best = s.bestLapSteps == s.lastLapSteps;
      EXPECT_EQ(EffectIsPlaying(EffectBestLap), best ? 1 : 0) << "lap " << s.lapsDone;
      EXPECT_EQ(EffectIsPlaying(EffectLap), best ? 0 : 1) << "lap " << s.lapsDone;
      StopEffect(EffectBestLap);
      StopEffect(EffectLap);
      laps.push_back(LastLapRecord());
      continue; // the ghost starts its lap from here
    }
    // During lap 2 the ghost drives lap 1 (the best) in the same steps.
    const RaceCar& ghost = race.cars[GhostCar];
    if (s.lapsDone == 1 && ghost.active && ghostSteps < static_cast<int>(firstLapTrace.size())) {
      const CarState& then = firstLapTrace[ghostSteps++];
      ASSERT_EQ(ghost.state.cellX, then.cellX);
      ASSERT_EQ(ghost.state.cellY, then.cellY);
      ASSERT_EQ(ghost.state.offsetX, then.offsetX);
      ASSERT_EQ(ghost.state.offsetY, then.offsetY);
      ghostChecked = true;
    }
  }
  ASSERT_EQ(laps.size(), 3u) << "the pilot did not finish three laps";
  EXPECT_TRUE(ghostChecked);
  EXPECT_GT(pilot.handbrakeOnIce, 0);
  EXPECT_EQ(laps[0].inputs.size(), firstLapTrace.size() + 1);
  RaceSessionView s = GetRaceSession(race);
  EXPECT_EQ(s.lastLapSteps, static_cast<int>(laps[2].inputs.size()));
  // The best lap went to the record beside the track.
  LapRecord stored;
  ASSERT_EQ(ReadTrackRecord("maps/test.Map.best", TrackContentHash(), stored), "");
  EXPECT_EQ(static_cast<int>(stored.inputs.size()), s.bestLapSteps);

  for (const LapRecord& lap : laps) {
    for (Key key : {KeyUp, KeyLeft, KeyRight, KeyLeftControl}) InjectKey(key, false);
    StartRaceSession(race, "maps/test.Map", &lap);
    for (size_t i = 0; i < lap.inputs.size(); i++) RaceStep(race);
    EXPECT_TRUE(ReplayFinished());
    EXPECT_EQ(Player().cellX, lap.endCellX);
    EXPECT_EQ(Player().cellY, lap.endCellY);
    EXPECT_EQ(Player().offsetX, lap.endOffsetX);
    EXPECT_EQ(Player().offsetY, lap.endOffsetY);
    EXPECT_EQ(Player().heading, lap.endHeading);
    EXPECT_EQ(GetRaceSession(race).lapsDone, 1); // the replayed lap counts as a lap
  }
}

TEST_F(RaceSessionTest, PauseStopsTheRaceAndResetPutsTheCarBackOnTheStart) {
  TapKey(KeyP);
  EXPECT_TRUE(GetRaceSession(race).paused);
  EXPECT_TRUE(UpdateRaceControls(race, true)); // the loop runs no steps
  TapKey(KeyP);
  EXPECT_FALSE(UpdateRaceControls(race, true));
  InjectKey(KeyUp, true);
  Steps(200);
  EXPECT_NE(Player().cellX, 16);
  InjectKey(KeyUp, false);
  TapKey(KeyR);
  EXPECT_EQ(Player().cellX, 16);
  EXPECT_EQ(Player().cellY, 11);
  EXPECT_EQ(Player().speed, 0.0f);
  EXPECT_EQ(Player().heading, 110.0f);
}

// F12 tells its outcome on the screen as well as on the terminal, and saves
// quickly in a row never overwrite each other.
TEST_F(RaceSessionTest, SavedLapsGetNamesOfTheirOwnAndTheOutcomeIsShown) {
  std::filesystem::remove_all("replays");
  auto newestNotice = [] {
    std::vector<PlayerNotice> shown = NoticesOnScreen(TickMs());
    return shown.empty() ? PlayerNotice{} : shown.back();
  };
  TapKey(KeyF12);
  PlayerNotice nothing = newestNotice();
  EXPECT_EQ(nothing.text, "no lap completed yet, nothing to save");
  EXPECT_TRUE(nothing.failure);
  // The notice is drawn over the race picture, along the bottom left.
  RacePicture picture = PictureOfRace(race, 1.0f);
  DrawRaceScene(picture.cars[PlayerCar], picture.models[PlayerCar], picture.cameraMode);
  std::vector<uint8_t> scene = Pixels();
  DrawRacePicture(picture);
  std::vector<uint8_t> shown = Pixels();
  int changed = 0;
  for (int y = 540; y < 575; y++)
    for (int x = 0; x < 400; x++) {
      size_t i = (static_cast<size_t>(y) * ScreenWidth + x) * 3;
      changed += shown[i] != scene[i] || shown[i + 1] != scene[i + 1] || shown[i + 2] != scene[i + 2];
    }
  EXPECT_GT(changed, 2000) << "no notice line on the race picture";

  Pilot pilot;
  for (int step = 0; step < 80 * 100 && GetRaceSession(race).lapsDone == 0; step++) {
    pilot.Step(Player());
    RaceStep(race);
  }
  ASSERT_EQ(GetRaceSession(race).lapsDone, 1) << "the pilot did not finish a lap";
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++) {
    TapKey(KeyF12);
    PlayerNotice saved = newestNotice();
    EXPECT_FALSE(saved.failure) << saved.text;
    ASSERT_EQ(saved.text.rfind("the last lap was saved as replays/lap-", 0), 0u) << saved.text;
    names.push_back(saved.text.substr(std::string("the last lap was saved as ").size()));
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[0], names[2]);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("replays")) {
    LapRecord lap;
    EXPECT_EQ(ReadTrackRecord(entry.path().string().c_str(), TrackContentHash(), lap), "") << entry.path();
    EXPECT_EQ(lap.inputs, LastLapRecord().inputs);
    files++;
  }
  EXPECT_EQ(files, 3);
}

// Another game on the same track stored a faster lap while this race ran:
// this race's first lap, its own best so far, leaves that record in place
// and races on against it.
TEST_F(RaceSessionTest, FasterRecordStoredMeanwhileStaysTheRecord) {
  LapRecord other = {};
  other.trackHash = TrackContentHash();
  other.start = Player();
  other.endCellX = Player().cellX;
  other.endCellY = Player().cellY;
  other.inputs.assign(100, DriveInput{1, 0, false});
  ASSERT_EQ(WriteLapRecordFile("maps/test.Map.best", other), "");
  Pilot pilot;
  for (int step = 0; step < 80 * 100 && GetRaceSession(race).lapsDone == 0; step++) {
    pilot.Step(Player());
    RaceStep(race);
  }
  ASSERT_EQ(GetRaceSession(race).lapsDone, 1) << "the pilot did not finish a lap";
  EXPECT_EQ(GetRaceSession(race).bestLapSteps, 100);
  LapRecord stored;
  ASSERT_EQ(ReadTrackRecord("maps/test.Map.best", TrackContentHash(), stored), "");
  EXPECT_EQ(stored.inputs.size(), 100u);
}
