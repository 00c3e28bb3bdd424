// letterbox.h - the arithmetic of the scaled full screen, shared by the back
// ends: where the picture sits on the window's surface (its aspect kept,
// black bars around it) and how a position on the surface maps back into
// the picture. Plain integers; no system headers.
#pragma once

// A rectangle of the window's surface in pixels, origin top-left.
struct SurfaceRect {
  int x, y, w, h;
};

// The largest rectangle with the picture's aspect that fits a surface of
// surfaceW x surfaceH, centred on it. A surface of no size (a window not yet
// shown) gives the picture's own size at the origin.
SurfaceRect LetterboxRect(int pictureW, int pictureH, int surfaceW, int surfaceH);

// Maps surface position (sx, sy) into the pictureW x pictureH picture shown
// in `shown`. With clampToPicture a position outside `shown` (in the bars)
// goes to the nearest picture edge first; otherwise it is outside: false.
bool SurfaceToPicture(const SurfaceRect& shown, int pictureW, int pictureH, int sx, int sy,
                      bool clampToPicture, int& px, int& py);

// The GL window coordinates (rows bottom-up) of `shown` on a surface
// surfaceH pixels high, as a framebuffer blit takes them: x0, y0, x1, y1.
void BlitTarget(const SurfaceRect& shown, int surfaceH, int target[4]);
