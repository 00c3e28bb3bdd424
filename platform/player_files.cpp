// player_files.cpp - where the game's own data is read and where the player's
// own files (tracks, lap records, replays, screenshots) are written.
//
// Two layouts, told apart once at start-up:
// - the portable folder (the build's game folder, the Windows zip): the data
//   folders beside the executable, and the player's files there too; every
//   path stays relative to that folder, which becomes the working directory.
// - the installed game (cmake --install, the Debian package): the data in a
//   folder at a fixed place relative to the executable's real path, chosen at
//   build time (DASH_INSTALLED_DATA, "../share/games/dashlings" from
//   games/dashlings), which is read-only; the player's files in
//   $XDG_DATA_HOME/dashlings or ~/.local/share/dashlings.
// The game is installed when that data folder exists, portable otherwise (a
// Windows build has no installed layout). No SDL: paths and the file service.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/services.h"

namespace fs = std::filesystem;

// Set by FindGameFolders and kept for the whole run.
static struct {
  bool installed;
  std::string dataFolder;   // absolute with a trailing '/' when installed
  std::string playerFolder; // absolute with a trailing '/' when installed, "" when portable
} Folders;

// Largest data file copied into the player's folder (a track is 104,040 bytes).
constexpr size_t MaxSeedBytes = 16 << 20;

static bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(Utf8Path(path), error);
}

// Where a folder of the XDG rules lies: under `xdgHome` when that is an
// absolute path (a relative or empty one is ignored), else `underHome` below
// HOME, with the password database's home in place of a HOME that is not
// absolute (it would put the files wherever the game was started); "" when
// none is.
static std::string XdgFolder(const char* xdgHome, const char* home, const char* passwordHome,
                             const char* underHome, const char* leaf) {
  auto withoutSlashes = [](std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path; // "" for the root
  };
  auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
  if (absolute(xdgHome)) return withoutSlashes(xdgHome) + "/" + leaf;
  if (!absolute(home)) home = passwordHome;
  if (absolute(home)) return withoutSlashes(home) + underHome + leaf;
  return "";
}

std::string PlayerFolderFrom(const char* xdgDataHome, const char* home, const char* passwordHome) {
  return XdgFolder(xdgDataHome, home, passwordHome, "/.local/share/", "dashlings/");
}

std::string SettingsPathFrom(const char* xdgConfigHome, const char* home, const char* passwordHome) {
#ifdef _WIN32
  (void)xdgConfigHome, (void)home, (void)passwordHome;
  const wchar_t* roaming = _wgetenv(L"APPDATA");
  if (!roaming || !roaming[0]) return "";
  std::string path = Utf8Name(fs::path(roaming) / "Dashlings" / "settings.ini");
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
#else
  return XdgFolder(xdgConfigHome, home, passwordHome, "/.config/", "dashlings/settings.ini");
#endif
}

// HOME, and the password database's home for a HOME that is not absolute.
static const char* PasswordHomeFor(const char* home) {
#ifndef _WIN32
  if (home == nullptr || home[0] != '/') {
    if (const struct passwd* user = getpwuid(getuid())) return user->pw_dir;
  }
#else
  (void)home;
#endif
  return nullptr;
}

std::string UserSettingsPath() {
  const char* home = std::getenv("HOME");
  return SettingsPathFrom(std::getenv("XDG_CONFIG_HOME"), home, PasswordHomeFor(home));
}

#ifdef _WIN32
// Put beside the game by the Windows installer.
static const char* const InstalledMark = "installed.txt";

static bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(Utf8Path(path), error);
}

// Whether a file can be made in the folder (a portable copy may sit in a
// folder of Program Files, or on a read-only medium).
static bool CanWriteIn(const std::string& folder) {
  std::string probe = folder + "dashlings-write-check.tmp";
  if (ReplaceFile(probe.c_str(), "", 0) != 0) return false;
  std::error_code error;
  fs::remove(Utf8Path(probe), error);
  return true;
}
#endif

#ifdef DASH_INSTALLED_DATA
// The player's folder of the user running the game; "" when there is no home.
// (Only an installed game, laid out as the Linux package lays it out, asks.)
static std::string UserPlayerFolder() {
  const char* home = std::getenv("HOME");
  return PlayerFolderFrom(std::getenv("XDG_DATA_HOME"), home, PasswordHomeFor(home));
}
#endif

std::string FindGameFolders(std::string& trouble) {
  Folders = {};
  trouble.clear();
  std::string folder = backend::ExecutableFolder();
  if (folder.empty()) return "";
#ifdef DASH_INSTALLED_DATA
  std::string data = folder + DASH_INSTALLED_DATA;
  if (IsFolder(data)) {
    std::error_code error;
    fs::path normal = fs::weakly_canonical(data, error);
    if (!error) data = normal.string();
    if (data.back() != '/') data += '/';
    Folders.installed = true;
    Folders.dataFolder = data;
    Folders.playerFolder = UserPlayerFolder();
    // Nowhere of the player's own: the game plays from its read-only data
    // and keeps nothing (never the working directory, which may be anyone's).
    if (Folders.playerFolder.empty())
      std::fprintf(stderr, "dashlings: no home folder (HOME is not an absolute path and the password database "
                           "has no entry for you); your tracks, records and replays are not kept\n");
    folder = data;
  }
#endif
#ifdef _WIN32
  // Installed (the installer leaves InstalledMark beside the game), or a
  // portable folder that cannot be written: the player's files go to
  // %APPDATA%\Dashlings.
  if (IsFile(folder + InstalledMark) || !CanWriteIn(folder)) {
    const wchar_t* roaming = _wgetenv(L"APPDATA");
    std::string mine = roaming && roaming[0] ? (fs::path(roaming) / "Dashlings").string() : "";
    std::error_code error;
    if (!mine.empty()) fs::create_directories(Utf8Path(mine), error);
    if (mine.empty() || error || !IsFolder(mine)) {
      trouble = "There is no folder for your tracks and records: " +
                (mine.empty() ? std::string("APPDATA is not set") : mine + " cannot be made") +
                ". The game runs, but it cannot keep what you save.";
    } else {
      for (char& c : mine)
        if (c == '\\') c = '/';
      Folders.installed = true;
      Folders.dataFolder = folder;
      Folders.playerFolder = mine + "/";
    }
  }
#endif
  return folder;
}

bool GameIsInstalled() { return Folders.installed; }

const std::string& PlayerFolder() { return Folders.playerFolder; }

std::string PlayerPath(const std::string& relative) {
  if (relative.empty() || Folders.playerFolder.empty()) return relative;
  if (Utf8Path(relative).is_absolute()) return relative;
  return Folders.playerFolder + relative;
}

bool SeedPlayerFile(const std::string& relative) {
  // The portable folder's files are the player's already; without a folder of
  // their own nothing is written.
  if (Folders.playerFolder.empty()) return true;
  std::string target = PlayerPath(relative);
  std::error_code error;
  // Whatever the player has under that name (even a broken link) is theirs.
  if (fs::exists(fs::symlink_status(Utf8Path(target), error))) return true;
  std::vector<uint8_t> bytes;
  std::string source = Folders.dataFolder + relative;
  if (ReadWholeFile(source.c_str(), MaxSeedBytes, bytes) != 0) {
    std::fprintf(stderr, "dashlings: cannot read %s to copy it for you\n", source.c_str());
    return false;
  }
  fs::create_directories(Utf8Path(target).parent_path(), error);
  if (error)
    std::fprintf(stderr, "dashlings: cannot make the folder for your files %s: %s\n", Folders.playerFolder.c_str(),
                 error.message().c_str());
  int failure = ReplaceFile(target.c_str(), bytes.data(), bytes.size());
  if (failure != 0) {
    std::fprintf(stderr, "dashlings: cannot copy %s to %s\n", source.c_str(), target.c_str());
    return false;
  }
  return true;
}

std::string DefaultScreenshotFolder() { return Folders.playerFolder.empty() ? "." : PlayerPath("screenshots"); }

namespace {

// The scratch folder of this run, removed when the program ends.
std::string ScratchFolder;

void RemoveScratchFolder() {
  if (ScratchFolder.empty()) return;
  std::error_code error;
  fs::remove_all(ScratchFolder, error);
  ScratchFolder.clear();
}

}  // namespace

bool UseScratchPlayerFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) return false;
  std::string folder;
#ifndef _WIN32
  std::string pattern = (base / "dashlings-play-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return false;
  folder = name.data();
#else
  for (int attempt = 0; attempt < 100 && folder.empty(); attempt++) {
    fs::path candidate = base / ("dashlings-play-" + std::to_string(TickMs()) + "-" + std::to_string(std::rand()));
    if (fs::create_directory(candidate, error)) folder = candidate.string();
  }
  if (folder.empty()) return false;
#endif
  if (ScratchFolder.empty()) std::atexit(RemoveScratchFolder);
  else RemoveScratchFolder();
  ScratchFolder = folder;
  Folders.playerFolder = folder + "/";
  return true;
}
