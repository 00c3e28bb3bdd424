// process.cpp - process start and end, and the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services.h"

// Set by InitPlatform and kept for the whole run.
static struct {
  std::vector<std::string> args;
  std::string firstParameter;
  void (*closeHandler)();
} Process;

// Largest script read; ours are a few kilobytes.
constexpr size_t MaxScriptBytes = 16 << 20;

void InitPlatform(int argc, char** argv) {
  backend::Start();
  std::string scriptPath;
  const std::vector<std::string> arguments = backend::Arguments(argc, argv);
  const size_t count = arguments.size();
  for (size_t i = 0; i < count; i++) {
    const std::string& a = arguments[i];
    Process.args.push_back(a);
    if (a == "--script" && i + 1 < count) {
      scriptPath = arguments[++i];
    } else if (a == "--frame-log" && i + 1 < count) {
      if (!OpenFrameLog(arguments[i + 1].c_str()))
        std::fprintf(stderr, "dashlings: cannot write the frame log %s\n", arguments[i + 1].c_str());
      i++;
    } else if (a == "--shots" && i + 1 < count) {
      // Made absolute now: the game changes its working directory later.
      std::error_code error;
      std::filesystem::path shots = std::filesystem::absolute(Utf8Path(arguments[++i]), error);
      SetScreenshotFolder(error ? arguments[i] : shots.string());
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

std::string ExecutableFolder() { return backend::ExecutableFolder(); }

void SetCloseHandler(void (*handler)()) { Process.closeHandler = handler; }

void CloseRequested() {
  if (Process.closeHandler) Process.closeHandler();
  ExitProgram(0);
}

void ExitProgram(int code) {
  ShutdownControls();
  ShutdownSound();
  if (GameWindowExists()) CloseGameWindow();
  CloseFrameLog();
  backend::Stop();
  std::fflush(stdout);
  std::exit(code);
}
