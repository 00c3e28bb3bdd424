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
  const char* passwordHome; // the password database's entry, nullptr: none
  const char* folder;
};

TEST(PlayerFiles, TheFolderFollowsTheXdgRules) {
  const FolderCase cases[] = {
      {"/data", "/home/ann", "/home/pw", "/data/dashlings/"},                 // XDG_DATA_HOME wins
      {"/data/", "/home/ann", nullptr, "/data/dashlings/"},                   // a trailing slash is not doubled
      {nullptr, "/home/ann", "/home/pw", "/home/ann/.local/share/dashlings/"}, // unset: the default under HOME
      {"", "/home/ann", nullptr, "/home/ann/.local/share/dashlings/"},        // empty counts as unset
      {"data", "/home/ann", nullptr, "/home/ann/.local/share/dashlings/"},    // relative is ignored
      {nullptr, "/home/ann/", nullptr, "/home/ann/.local/share/dashlings/"},
      {"/", "/home/ann", nullptr, "/dashlings/"},
      {nullptr, nullptr, "/home/pw", "/home/pw/.local/share/dashlings/"},     // no HOME: the password database
      {nullptr, "relu", "/home/pw", "/home/pw/.local/share/dashlings/"},      // a relative HOME neither
      {nullptr, "", "/home/pw", "/home/pw/.local/share/dashlings/"},
      {nullptr, nullptr, nullptr, ""},                                        // no home at all
      {nullptr, "relu", nullptr, ""},
      {nullptr, "relu", "pw", ""},                                            // nor a relative entry
  };
  for (const FolderCase& c : cases)
    EXPECT_EQ(PlayerFolderFrom(c.xdgDataHome, c.home, c.passwordHome), c.folder)
        << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)")
        << " password entry " << (c.passwordHome ? c.passwordHome : "(none)");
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
