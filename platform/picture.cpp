// picture.cpp - the picture the game draws: its size in pixels, as window 0
// was opened for it, and how many frames have been presented. Plain state,
// read by the GUI kit, the screenshots and the script; game thread.
#include "platform/services.h"

namespace {

// Set by OpenGameWindow; the frame count is kept for the whole run.
struct PictureState {
  int width, height;
  uint32_t presentedFrames;
};
PictureState Drawn = {0, 0, 0};

}  // namespace

void SetPictureSize(int width, int height) {
  Drawn.width = width;
  Drawn.height = height;
}
int PictureWidth() { return Drawn.width; }
int PictureHeight() { return Drawn.height; }
void CountPresentedFrame() { Drawn.presentedFrames++; }
uint32_t PresentedFrameCount() { return Drawn.presentedFrames; }
