// platform_process.cpp - process start and end, command line, clock, sleep.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_internal.h"

// Set by InitPlatform and kept for the whole run.
static struct {
  std::vector<std::string> args;
  std::string firstParameter;
  void (*closeHandler)();
} Process;

// Largest input script read (ours are a few hundred bytes).
constexpr size_t MaxScriptBytes = 16 << 20;

void InitPlatform(int argc, char** argv) {
  // Keep SDL from grabbing the compositor's bypass and from clobbering the
  // screen saver on a desktop: the game is a plain window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "dashlings: cannot start the video system: %s\n", SDL_GetError());
  }
  WatchDisplayConnection();
  std::string scriptPath;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    Process.args.push_back(a);
    if (a == "--script" && i + 1 < argc) {
      scriptPath = argv[++i];
    } else if (a == "--shots" && i + 1 < argc) {
      // Made absolute now: the game changes its working directory later.
      std::error_code error;
      std::filesystem::path shots = std::filesystem::absolute(argv[++i], error);
      SetScreenshotFolder(error ? std::string(argv[i]) : shots.string());
    } else if (a.rfind("--", 0) == 0) {
      // a flag of the game's own (HasFlag)
    } else if (Process.firstParameter.empty()) {
      Process.firstParameter = a;
    }
  }
  if (!scriptPath.empty()) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(scriptPath.c_str(), MaxScriptBytes, bytes) != 0) {
      std::fprintf(stderr, "dashlings: cannot read script %s\n", scriptPath.c_str());
    } else {
      LoadInputScript(std::string(bytes.begin(), bytes.end()));
    }
  }
}

const char* FirstParameter() { return Process.firstParameter.c_str(); }

bool HasFlag(const char* flag) {
  for (const std::string& a : Process.args)
    if (a == flag) return true;
  return false;
}

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  SDL_free(base);
  return folder;
}

void EnterGameFolder() {
  std::string folder = ExecutableFolder();
  if (!folder.empty() && chdir(folder.c_str()) != 0)
    std::fprintf(stderr, "dashlings: cannot enter the game folder %s\n", folder.c_str());
}

void SetCloseHandler(void (*handler)()) { Process.closeHandler = handler; }

void CloseRequested() {
  if (Process.closeHandler) Process.closeHandler();
  ExitProgram(0);
}

void ExitProgram(int code) {
  ShutdownControls();
  ShutdownSound();
  if (GameWindowExists()) CloseGameWindow();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(code);
}

uint32_t TickMs() { return SDL_GetTicks(); }

void SleepMs(uint32_t ms) { SDL_Delay(ms); }
