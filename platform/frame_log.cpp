// frame_log.cpp - the frame log (--frame-log FILE): one line per presented
// frame with its number, the moment its swap ended and how the frame's time
// was spent - the game steps run for it, its drawing, and the swap itself
// (the renderer finishing the picture and the wait for the display). All
// times are milliseconds of a steady clock, the moments counted from the
// log's opening. Game thread only.
#include <chrono>
#include <cstdio>

#include "platform/services.h"

namespace {

using Clock = std::chrono::steady_clock;

// Open from InitPlatform to the program's end.
struct FrameLogState {
  std::FILE* file;
  Clock::time_point opened;
  Clock::time_point lastSwapEnd; // the end of the previous frame
  Clock::time_point stepStart, drawStart;
  bool stepMarked, drawMarked;   // since the last swap
  uint32_t frames;
};
FrameLogState FrameLog = {};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

bool OpenFrameLog(const char* path) {
  FrameLog.file = std::fopen(path, "w");
  if (!FrameLog.file) return false;
  // Line by line: a reader may follow the log while the game runs.
  std::setvbuf(FrameLog.file, nullptr, _IOLBF, 1024);
  std::fputs("# frame swap_end_ms step_ms draw_ms swap_ms\n", FrameLog.file);
  FrameLog.opened = FrameLog.lastSwapEnd = Clock::now();
  return true;
}

void CloseFrameLog() {
  if (FrameLog.file) std::fclose(FrameLog.file);
  FrameLog.file = nullptr;
}

void MarkFrameSteps() {
  if (!FrameLog.file || FrameLog.stepMarked) return;
  FrameLog.stepStart = Clock::now();
  FrameLog.stepMarked = true;
}

void MarkFrameDrawing() {
  if (!FrameLog.file) return;
  FrameLog.drawStart = Clock::now();
  FrameLog.drawMarked = true;
}

void LogFrameSwap(void (*swap)()) {
  if (!FrameLog.file) {
    swap();
    return;
  }
  const Clock::time_point swapStart = Clock::now();
  swap();
  const Clock::time_point swapEnd = Clock::now();
  // Without marks (the menu, the editor) the time since the last frame
  // counts as drawing.
  const Clock::time_point drawStart = FrameLog.drawMarked ? FrameLog.drawStart : FrameLog.lastSwapEnd;
  const double step = FrameLog.stepMarked ? Ms(drawStart - FrameLog.stepStart) : 0.0;
  std::fprintf(FrameLog.file, "%u %.3f %.3f %.3f %.3f\n", ++FrameLog.frames, Ms(swapEnd - FrameLog.opened), step,
               Ms(swapStart - drawStart), Ms(swapEnd - swapStart));
  FrameLog.lastSwapEnd = swapEnd;
  FrameLog.stepMarked = FrameLog.drawMarked = false;
}
