// letterbox.cpp - where the scaled full screen's picture sits and how the
// pointer maps into it (see letterbox.h).
#include "platform/letterbox.h"

// Fits a picture onto the surface, then uses that rectangle to map positions back and to flip rows
// for GL; nothing is stored, so callers pass the rectangle along.
SurfaceRect LetterboxRect(int pictureW, int pictureH, int surfaceW, int surfaceH) {
  if (surfaceW <= 0 || surfaceH <= 0 || pictureW <= 0 || pictureH <= 0) return {0, 0, pictureW, pictureH};
  SurfaceRect r;
  // Compared as cross products so that no rounding decides which side fits.
  if (static_cast<long long>(surfaceW) * pictureH <= static_cast<long long>(surfaceH) * pictureW) {
    // Width limits: 640x480 on 1280x1024 gives 1280x960, with y = 32 once centred.
    r.w = surfaceW;
    r.h = static_cast<int>(static_cast<long long>(surfaceW) * pictureH / pictureW);
  } else {
    r.h = surfaceH;
    r.w = static_cast<int>(static_cast<long long>(surfaceH) * pictureW / pictureH);
  }
  // An odd leftover pixel goes to the right or bottom bar.
  r.x = (surfaceW - r.w) / 2;
  r.y = (surfaceH - r.h) / 2;
  return r;
}

bool SurfaceToPicture(const SurfaceRect& shown, int pictureW, int pictureH, int sx, int sy,
                      bool clampToPicture, int& px, int& py) {
  if (shown.w <= 0 || shown.h <= 0) return false;
  if (clampToPicture) {
    // Right and bottom edges are exclusive, so clamping stops one pixel short to pass the test
    // below.
    sx = sx < shown.x ? shown.x : (sx >= shown.x + shown.w ? shown.x + shown.w - 1 : sx);
    sy = sy < shown.y ? shown.y : (sy >= shown.y + shown.h ? shown.y + shown.h - 1 : sy);
  }
  if (sx < shown.x || sy < shown.y || sx >= shown.x + shown.w || sy >= shown.y + shown.h) return false;
  // Multiplying first keeps precision: offset 1279 of 1280 gives 639 of 640, never 640.
  px = static_cast<int>(static_cast<long long>(sx - shown.x) * pictureW / shown.w);
  py = static_cast<int>(static_cast<long long>(sy - shown.y) * pictureH / shown.h);
  return true;
}

void BlitTarget(const SurfaceRect& shown, int surfaceH, int target[4]) {
  target[0] = shown.x;
  // The bottom edge becomes the lower y, keeping the blit upright.
  target[1] = surfaceH - (shown.y + shown.h);
  target[2] = shown.x + shown.w;
  target[3] = surfaceH - shown.y;
}
