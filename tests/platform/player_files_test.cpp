// Where the player's files live: the XDG rules that name the installed game's
// player folder, and the portable folder, where every path stays as it is.
// (The installed layout itself is tested end to end: tests/e2e/installed_game.sh.)
#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"

namespace {

struct FolderCase {
  const char* xdgDataHome; // nullptr: unset
  const char* home;
  const char* folder;
};

TEST(PlayerFiles, TheFolderFollowsTheXdgRules) {
  const FolderCase cases[] = {
      {"/data", "/home/ann", "/data/dashlings/"},                // XDG_DATA_HOME wins
      {"/data/", "/home/ann", "/data/dashlings/"},               // a trailing slash is not doubled
      {nullptr, "/home/ann", "/home/ann/.local/share/dashlings/"}, // unset: the default under HOME
      {"", "/home/ann", "/home/ann/.local/share/dashlings/"},    // empty counts as unset
      {"data", "/home/ann", "/home/ann/.local/share/dashlings/"}, // relative is ignored
      {nullptr, "/home/ann/", "/home/ann/.local/share/dashlings/"},
      {"/", "/home/ann", "/dashlings/"},
      {nullptr, nullptr, ""},                                    // no home at all
      {nullptr, "home", ""},                                     // nor a relative one
  };
  for (const FolderCase& c : cases)
    EXPECT_EQ(PlayerFolderFrom(c.xdgDataHome, c.home), c.folder)
        << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

TEST(PlayerFiles, ThePortableFolderKeepsPathsAsTheyAre) {
  // A test program has no installed data beside it: it is a portable folder.
  EnterGameFolder();
  EXPECT_FALSE(GameIsInstalled());
  EXPECT_EQ(PlayerFolder(), "");
  EXPECT_EQ(PlayerPath("maps/test.Map"), "maps/test.Map");
  EXPECT_EQ(PlayerPath("/tmp/x.map"), "/tmp/x.map");
  EXPECT_TRUE(SeedPlayerFile("maps/test.Map")); // nothing to copy
  EXPECT_EQ(DefaultScreenshotFolder(), ".");
}

}  // namespace
