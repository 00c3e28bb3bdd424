// null_backend.cpp - the back end without a window or a sound device: only a
// clock. Tools and the tests that need no display run on it; every window,
// box and sound call answers "not available" and nothing fails.
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/backend.h"

namespace {
// The clock's origin, taken when the program starts.
const std::chrono::steady_clock::time_point Origin = std::chrono::steady_clock::now();
}  // namespace

void backend::Start() {}
void backend::Stop() {}

std::string backend::ExecutableFolder() {
#ifdef __linux__
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path().string() + "/";
#endif
  return "";
}

uint32_t backend::Ticks() {
  auto elapsed = std::chrono::steady_clock::now() - Origin;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void backend::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool backend::OpenWindow(int, int, const char*, bool) { return false; }
bool backend::WindowExists() { return false; }

bool backend::SetFullScreen(bool) { return false; }
bool backend::IsFullScreen() { return false; }
void backend::CloseWindow() {}
void backend::Present() {}
void backend::FinishFrame() {}
int backend::GetSwapInterval() { return -1; }
int backend::DisplayRefreshRate() { return 0; }
void backend::SetSwapInterval(int) {}
bool backend::HasFocus() { return false; }
bool backend::ContextIsCurrent() { return false; }
bool backend::WindowToPicture(int, int, int&, int&) { return false; }
bool backend::ScreenToPicture(int, int, int&, int&) { return false; }
bool backend::PointerInWindow(int&, int&) { return false; }
bool backend::LeftButtonHeld() { return false; }

bool backend::NextEvent(Event&, int waitMs) {
  // Waiting for an event that never comes still takes its time.
  if (waitMs > 0) Sleep(static_cast<uint32_t>(waitMs));
  return false;
}
bool backend::SetTextInput(bool) { return false; }

void backend::ReadGamepads(PadReading (&out)[PadSlots]) {
  for (PadReading& r : out) r = PadReading{};
}

int backend::ShowBox(const char*, const char*, bool) { return -1; }

bool backend::SystemFileDialog(const char*, const char*, const char*, const std::string&, bool, std::string&) {
  return false;
}

bool backend::RenderText(const std::string&, std::vector<uint8_t>&, int&, int&) { return false; }
bool backend::TextSize(const std::string&, int&, int&) { return false; }
int backend::FontHeight() { return 0; }
void backend::ReleaseFont() {}

bool backend::OpenAudio(MixFunction) { return false; }
void backend::CloseAudio() {}
bool backend::AudioIsOpen() { return false; }
std::vector<std::string> backend::Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}
int backend::AudioLeadFrames() { return 0; }
void backend::LockAudio() {}
void backend::UnlockAudio() {}
