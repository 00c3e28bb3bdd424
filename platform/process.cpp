// process.cpp - process start and end, the command line and the end signals.
//
// SIGTERM and SIGINT (and SIGHUP) end the game within a frame in every state:
// the handler only notes the signal, and the game thread ends the program at
// its next input pump (the menu, the race, the editor, the file dialog) as
// closing the window does, so nothing is left half-written; the exit code is
// 128 + the signal's number. A message box may run in a child process of the
// back end's (SDL does so on X11), with the game thread waiting for it: the
// handler ends that child, the box returns and the game ends the same way.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <atomic>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#endif

#include "platform/services.h"

// Set by InitPlatform and kept for the whole run.
static struct {
  std::vector<std::string> args;
  std::vector<std::string> valueOptions; // options whose next argument is their value
  std::string firstParameter;
  void (*closeHandler)();
} Process;

// Largest script read; ours are a few kilobytes.
constexpr size_t MaxScriptBytes = 16 << 20;

namespace {

// The end signal taken, 0 before one; written by the signal handler.
volatile std::sig_atomic_t EndSignal = 0;

#ifndef _WIN32
// Shared with the children the process forks while a message box is shown,
// so that a child can tell the parent's signal handler its id. Lock-free
// atomics: safe in a signal handler and across the two processes.
struct BoxWatch {
  std::atomic<int> watching; // a box is being shown
  std::atomic<int> child;    // the box's child process, 0 none
  std::atomic<int> ended;    // the parent took an end signal
  pid_t parent;
};
static_assert(std::atomic<int>::is_always_lock_free);
BoxWatch* Watch = nullptr;

void OnEndSignal(int signal) {
  if (EndSignal == 0) EndSignal = signal;
  if (!Watch) return;
  // The child notes its id, then looks at `ended`; the parent sets `ended`,
  // then looks at the id: one of the two sees the other, however they meet.
  Watch->ended = 1;
  int child = Watch->child;
  if (Watch->watching && child > 0) kill(static_cast<pid_t>(child), SIGKILL);
}

// Runs in every child forked while a box is shown: it notes its id for the
// parent and dies with the parent, so no box outlives the game.
void NoteBoxChild() {
  if (!Watch || !Watch->watching) return;
  Watch->child = static_cast<int>(getpid());
  if (Watch->ended) _exit(1); // the game is ending: no box
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != Watch->parent) _exit(1); // the parent went before the line above
#endif
}

void InstallEndSignals() {
  void* shared = mmap(nullptr, sizeof(BoxWatch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared != MAP_FAILED) {
    Watch = new (shared) BoxWatch{};
    Watch->parent = getpid();
    pthread_atfork(nullptr, nullptr, NoteBoxChild);
  }
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0; // no SA_RESTART: a blocking wait of our own returns at once
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old = {};
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}
#else
void OnEndSignal(int signal) {
  if (EndSignal == 0) EndSignal = signal;
}

void InstallEndSignals() {
  std::signal(SIGTERM, OnEndSignal);
  std::signal(SIGINT, OnEndSignal);
}
#endif

bool IsValueOption(const std::string& a) {
  for (const std::string& o : Process.valueOptions)
    if (a == o) return true;
  return false;
}

// A script that cannot be read ends the program before anything starts.
void LoadScriptFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  int error = ReadWholeFile(path.c_str(), MaxScriptBytes, bytes);
  if (error != 0) {
    const char* reason = error == EINVAL ? "not a regular file" : std::strerror(error);
    std::fprintf(stderr, "dashlings: cannot read script %s: %s\n", path.c_str(), reason);
    std::exit(2);
  }
  LoadInputScript(std::string(bytes.begin(), bytes.end()));
}

// The --shots folder is made now (absolute: the game changes its working
// directory later); one that cannot be made ends the program.
void UseShotsFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path shots = std::filesystem::absolute(Utf8Path(folder), error);
  if (error) shots = Utf8Path(folder);
  std::filesystem::create_directories(shots, error);
  if (error || !std::filesystem::is_directory(shots, error)) {
    std::fprintf(stderr, "dashlings: cannot make the screenshot folder %s: %s\n", Utf8Name(shots).c_str(),
                 error ? error.message().c_str() : "not a folder");
    std::exit(2);
  }
  SetScreenshotFolder(Utf8Name(shots));
}

}  // namespace

void InitPlatform(int argc, char** argv, const std::vector<const char*>& valueOptions) {
  Process.valueOptions = {"--script", "--shots", "--frame-log"};
  for (const char* o : valueOptions) Process.valueOptions.push_back(o);
  std::string scriptPath, shotsFolder;
  const std::vector<std::string> arguments = backend::Arguments(argc, argv);
  const size_t count = arguments.size();
  for (size_t i = 0; i < count; i++) {
    const std::string& a = arguments[i];
    Process.args.push_back(a);
    if (IsValueOption(a) && i + 1 < count) {
      const std::string& value = arguments[++i];
      Process.args.push_back(value);
      if (a == "--script") scriptPath = value;
      if (a == "--shots") shotsFolder = value;
      if (a == "--frame-log" && !OpenFrameLog(value.c_str()))
        std::fprintf(stderr, "dashlings: cannot write the frame log %s\n", value.c_str());
    } else if (a.rfind("--", 0) == 0) {
      // a flag of the game's own (HasFlag)
    } else if (Process.firstParameter.empty()) {
      Process.firstParameter = a;
    }
  }
  // Both need no display: they are settled before the back end starts.
  if (!scriptPath.empty()) LoadScriptFile(scriptPath);
  if (!shotsFolder.empty()) UseShotsFolder(shotsFolder);
  InstallEndSignals();
  backend::Start();
}

const char* FirstParameter() { return Process.firstParameter.c_str(); }

bool HasFlag(const char* flag) {
  for (size_t i = 0; i < Process.args.size(); i++) {
    if (Process.args[i] == flag) return true;
    if (IsValueOption(Process.args[i])) i++; // a value is not a flag
  }
  return false;
}

std::string OptionValue(const char* option) {
  for (size_t i = 0; i + 1 < Process.args.size(); i++) {
    if (Process.args[i] == option) return Process.args[i + 1];
    if (IsValueOption(Process.args[i])) i++;
  }
  return "";
}

std::string ExecutableFolder() { return backend::ExecutableFolder(); }

void SetCloseHandler(void (*handler)()) { Process.closeHandler = handler; }

void CloseRequested() {
  if (Process.closeHandler) Process.closeHandler();
  ExitProgram(0);
}

int EndSignalTaken() { return EndSignal; }

void EndIfSignalled() {
  if (EndSignal != 0) CloseRequested();
}

void WatchBoxChildren(bool on) {
#ifndef _WIN32
  if (!Watch) return;
  Watch->child = 0;
  Watch->watching = on ? 1 : 0;
#else
  (void)on;
#endif
}

void ExitProgram(int code) {
  ShutdownControls();
  ShutdownSound();
  if (GameWindowExists()) CloseGameWindow();
  CloseFrameLog();
  backend::Stop();
  std::fflush(stdout);
  // Ended by a signal, the exit code says which, whatever way led here.
  if (EndSignal != 0) code = 128 + EndSignal;
  std::exit(code);
}
