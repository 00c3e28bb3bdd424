// The other cars of a race as the player hears them, rendered through SDL's
// disk driver into a file: their motors on the grid beside the player's
// car, silent out of earshot, quieter at a middle distance; a knock heard
// close by and not from afar. The player's own motor and the music are
// stopped, so that the recording holds only the other cars.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/race/field_sound.h"
#include "game/race/race.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"

namespace {

std::string Recording() {
  static std::string path = ::testing::TempDir() + "field_sound_" + std::to_string(getpid()) + ".raw";
  return path;
}

size_t RecordedCount() {
  std::FILE* in = std::fopen(Recording().c_str(), "rb");
  if (!in) return 0;
  std::fseek(in, 0, SEEK_END);
  long bytes = std::ftell(in);
  std::fclose(in);
  return static_cast<size_t>(bytes / 2);
}

// The RMS of a fifth of a second of the recording mixed after this call
// (a tenth of a second later, so that what was mixed before is past).
double RmsOfWhatFollows() {
  size_t from = RecordedCount() + 48000 * 2 / 10, count = 48000 * 2 / 5;
  for (int tries = 0; tries < 6000 && RecordedCount() < from + count; tries++) SleepMs(10);
  std::vector<int16_t> samples(count);
  std::FILE* in = std::fopen(Recording().c_str(), "rb");
  if (!in) return -1.0;
  std::fseek(in, static_cast<long>(from * 2), SEEK_SET);
  size_t got = std::fread(samples.data(), 2, count, in);
  std::fclose(in);
  if (got < count) return -1.0;
  double sum = 0.0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / count);
}

class FieldSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", Recording().c_str(), 1);
    StartTestGame("field_sound_test");
  }
  static void TearDownTestSuite() {
    StopSong();
    std::remove(Recording().c_str());
  }
  void SetUp() override {
    NextFieldRules = DefaultFieldRules();
    NextFieldRules.opponents = 3;
    StartRace(race);
    StopSong();
    StopEffect(EffectMotor);
  }
  // Every opponent `cells` cells along x from the player's car.
  void MoveOpponents(int cells) {
    for (int i = FirstOpponentCar; i < FirstOpponentCar + 3; i++) {
      race.cars[i].state = race.cars[PlayerCar].state;
      race.cars[i].state.cellX += cells;
    }
  }
  RaceState race;
};

TEST_F(FieldSoundTest, OtherMotorsAreQuieterWithDistanceAndSilentOutOfEarshot) {
  PlayFieldSounds(race);
  // On the grid: three motors, the nearest loudest.
  for (int k = 0; k < FieldMotorSlots; k++) EXPECT_TRUE(EffectIsPlaying(EffectFieldMotor + k)) << k;
  EXPECT_GT(GetEffectVolume(EffectFieldMotor + 2), 0);
  EXPECT_GE(GetEffectVolume(EffectFieldMotor), GetEffectVolume(EffectFieldMotor + 1));
  EXPECT_GE(GetEffectVolume(EffectFieldMotor + 1), GetEffectVolume(EffectFieldMotor + 2));
  double grid = RmsOfWhatFollows();

  MoveOpponents(3);
  PlayFieldSounds(race);
  double middle = RmsOfWhatFollows();

  MoveOpponents(7);
  PlayFieldSounds(race);
  double far = RmsOfWhatFollows();
  std::printf("other motors: RMS %.0f on the grid, %.0f three cells away, %.0f seven cells away\n", grid, middle,
              far);
  EXPECT_GT(grid, 500.0);
  EXPECT_GT(middle, 20.0);
  EXPECT_LT(middle, grid * 0.5);
  EXPECT_EQ(far, 0.0);
  StopFieldSounds();
  EXPECT_FALSE(EffectIsPlaying(EffectFieldMotor));
}

TEST_F(FieldSoundTest, AKnockIsHeardFromTheCarsPlace) {
  MoveOpponents(7);
  race.cars[FirstOpponentCar].events.hit = true;
  PlayFieldSounds(race);
  EXPECT_FALSE(EffectIsPlaying(EffectFieldHit));
  EXPECT_EQ(RmsOfWhatFollows(), 0.0);

  MoveOpponents(1);
  race.cars[FirstOpponentCar].events.hit = true;
  race.cars[FirstOpponentCar].events.surfaceSound = SurfaceSoundSkid;
  PlayFieldSounds(race);
  StopFieldSounds(); // the motors out of the recording
  EXPECT_TRUE(EffectIsPlaying(EffectFieldHit));
  EXPECT_EQ(GetEffectVolume(EffectFieldHit), VolumeAtDistance(CellSize));
  EXPECT_EQ(GetEffectVolume(EffectFieldSkid), VolumeAtDistance(CellSize));
  EXPECT_GT(RmsOfWhatFollows(), 100.0);
}

}  // namespace
