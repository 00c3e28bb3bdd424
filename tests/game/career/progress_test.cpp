// The career's progress: its file read back as written, every kind of damage
// refused, the tiers opened by medals, and a race taken only when better.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/career/progress.h"
#include "platform/little_endian.h"

namespace {

// Tracks 0 and 5 hold different medals and times and the rest stay zero, so a mixed-up index or a
// lost empty entry shows when the file is read back.
CareerProgress Sample() {
  CareerProgress p = {};
  p.medals[0] = MedalGold;
  p.bestSteps[0] = 3600;
  p.medals[5] = MedalBronze;
  p.bestSteps[5] = 4100;
  return p;
}

// The last four bytes hold the checksum of all bytes before them. Recomputing it after an edit
// means the refusal must come from the edited field, not from a stale checksum.
void FixChecksum(std::vector<uint8_t>& bytes) {
  WriteLE32(bytes.data() + bytes.size() - 4, FileChecksum(bytes.data(), bytes.size() - 4));
}

}  // namespace

TEST(Progress, ReadsBackAsWrittenThroughTheFile) {
  std::string path = testing::TempDir() + "progress_test.progress";
  ASSERT_EQ(WriteProgressFile(path.c_str(), Sample()), "");
  CareerProgress read;
  ASSERT_EQ(ReadProgressFile(path.c_str(), read), "");
  for (int i = 0; i < CareerTrackCount; i++) {
    EXPECT_EQ(read.medals[i], Sample().medals[i]) << i;
    EXPECT_EQ(read.bestSteps[i], Sample().bestSteps[i]) << i;
  }
  std::remove(path.c_str());
  EXPECT_EQ(ReadProgressFile(path.c_str(), read), "missing");
}

// The edits rely on the file layout: magic at byte 0, version at 4, track count at 8, and the
// first track's record at 12, whose 32-byte name puts its medal at byte 44. The short and
// wrong-magic cases leave the checksum stale yet expect their own messages, so those checks must
// come before the checksum's.
TEST(Progress, DamageOfEveryKindIsRefused) {
  const std::vector<uint8_t> good = EncodeProgress(Sample());
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
    const char* problem;
  } cases[] = {
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 9); }, "wrong length"},
      {"one byte changed", [](std::vector<uint8_t>& b) { b[20] ^= 1; }, "checksum does not match"},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a progress file"},
      {"other magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a progress file"},
      {"newer version", [](std::vector<uint8_t>& b) { WriteLE32(b.data() + 4, ProgressVersion + 1), FixChecksum(b); },
       "made by a newer version of the game"},
      {"more tracks than the career", [](std::vector<uint8_t>& b) { WriteLE32(b.data() + 8, 13), FixChecksum(b); },
       "wrong length"},
      {"a medal past gold", [](std::vector<uint8_t>& b) { WriteLE32(b.data() + 12 + 32, 4), FixChecksum(b); },
       "bad medal or time"},
      {"an unterminated name", [](std::vector<uint8_t>& b) { b[12 + 31] = 'x', FixChecksum(b); }, "bad track name"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    // Starts filled, so the medal check below proves that a refused file clears old progress
    // instead of leaving it in place.
    CareerProgress p = Sample();
    EXPECT_EQ(DecodeProgress(bytes.data(), bytes.size(), p), c.problem) << c.what;
    EXPECT_EQ(p.medals[0], MedalNone) << c.what;
  }
}

TEST(Progress, ATierOpensWithEnoughMedalsOfTheOneBefore) {
  CareerProgress p = {};
  EXPECT_TRUE(TierOpen(p, 0));
  EXPECT_FALSE(TierOpen(p, 1));
  p.medals[0] = MedalBronze;
  p.medals[1] = MedalGold;
  EXPECT_FALSE(TierOpen(p, 1));
  p.medals[3] = MedalSilver;
  // Counts tracks with a medal, whatever its colour: bronze, gold and silver give 3, while the two
  // before were not enough.
  EXPECT_EQ(MedalsInTier(p, 0), 3);
  EXPECT_TRUE(TierOpen(p, 1));
  // Medals of tier 1 do not open tier 3 past tier 2.
  EXPECT_FALSE(TierOpen(p, 2));
  for (int i = 4; i < 7; i++) p.medals[i] = MedalBronze;
  EXPECT_TRUE(TierOpen(p, 2));
  // One past the last tier index stays closed.
  EXPECT_FALSE(TierOpen(p, CareerTiers));
}

TEST(Progress, ARaceIsTakenOnlyWhereItImproves) {
  CareerProgress p = {};
  // A stored time of 0 means no race yet, so 5000 steps count as an improvement.
  EXPECT_TRUE(TakeCareerRace(p, 2, 5000, MedalBronze));
  EXPECT_FALSE(TakeCareerRace(p, 2, 5100, MedalBronze));
  EXPECT_EQ(p.bestSteps[2], 5000);
  // A faster race keeps the better medal already won, and the other way round.
  p.medals[2] = MedalGold;
  EXPECT_TRUE(TakeCareerRace(p, 2, 4900, MedalSilver));
  EXPECT_EQ(p.medals[2], MedalGold);
  EXPECT_EQ(p.bestSteps[2], 4900);
  EXPECT_FALSE(TakeCareerRace(p, CareerTrackCount, 100, MedalGold));
  // Zero steps is no valid time, so even a gold medal with it is refused.
  EXPECT_FALSE(TakeCareerRace(p, 0, 0, MedalGold));
}
