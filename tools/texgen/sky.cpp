// sky.cpp - the sky that the chase camera sees on the inside of a cylinder of
// radius 60 round the car, from 28 units below the ground to 32 above it.
// Picture x runs once round the cylinder and repeats, so the picture's left
// and right edges meet without a seam; row 0 is the top of the cylinder.
//
// The cylinder's lower half shows where the track's fog ends, so it carries the
// fog colour; the horizon, with a band of distant hills, sits a little above
// the middle, where the camera's eye level meets the cylinder.
#include <cmath>

#include "tools/texgen/texgen.h"

namespace {

using namespace paint;

constexpr int S = 1024;
const Color Fog = Rgb(195, 207, 208);
const Color Meadow = Rgb(132, 166, 122); // grass seen through the fog

}  // namespace

Image PaintSky() {
  Image img(S, S);
  for (int x = 0; x < S; x++) {
    float px = x + 0.5f;
    float hills = 0.555f + 0.045f * PeriodicFbm(px, 0.5f, S, 6, 4, 401) + 0.012f * PeriodicNoise(px / 16, 3.5f, 64, 402);
    float trees = 0.525f + 0.012f * PeriodicFbm(px, 8.5f, S, 48, 3, 403) +
                  0.01f * std::fabs(PeriodicNoise(px / 5, 1.5f, 205, 404) * 1.0f);
    for (int y = 0; y < S; y++) {
      float t = 1 - (y + 0.5f) / S; // 0 at the bottom, 1 at the top
      Color c;
      if (t > 0.5f) {
        float k = Clamp01((t - 0.53f) / 0.47f);
        c = Mix(Rgb(218, 228, 234), Rgb(120, 170, 225), std::pow(k, 0.6f));
        c = Mix(c, Rgb(70, 124, 206), Clamp01((k - 0.6f) / 0.4f));
        // Clouds, flattened towards the horizon.
        float height = std::max(t - 0.52f, 0.0f);
        float cy = 3.0f / (height + 0.06f);
        float n = PeriodicFbm(px, cy * 40, S, 8, 5, 405, 0.55f);
        float n2 = PeriodicFbm(px + 37, cy * 40 + 9, S, 8, 5, 405, 0.55f);
        float density = Smooth(0.05f, 0.45f, n) * Clamp01((t - 0.56f) / 0.08f);
        Color cloud = Mix(Rgb(255, 255, 255), Rgb(176, 186, 204), Clamp01(0.5f + (n2 - n) * 6));
        c = Mix(c, cloud, density * 0.92f);
      } else {
        // Far meadows in the haze, just above where the fogged ground ends,
        // fading into the plain fog colour further down.
        c = Mix(Fog, Meadow, Clamp01((t - 0.36f) / 0.08f));
        c = Mix(c, Rgb(200, 214, 216), Clamp01((t - 0.47f) / 0.04f));
      }
      // Distant hills, then a nearer tree line, both hazy.
      if (t < hills + 0.01f) {
        float cover = Clamp01((hills - t) * S + 0.5f);
        Color hill = Mix(Rgb(150, 172, 176), Rgb(128, 156, 150), Clamp01((hills - t) * 18));
        c = Mix(c, hill, cover);
      }
      if (t < trees + 0.01f) {
        float cover = Clamp01((trees - t) * S + 0.5f);
        Color tree = Mix(Rgb(96, 128, 104), Rgb(118, 146, 126), Clamp01(0.5f + 0.5f * PeriodicNoise(px / 3, t * 300, 341, 406)));
        c = Mix(c, tree, cover);
      }
      // Below the tree line everything fades into the hazy meadow.
      if (t < 0.515f) c = Mix(c, Mix(Fog, Meadow, Clamp01((t - 0.36f) / 0.08f)), Clamp01((0.515f - t) / 0.02f));
      img.at(x, y) = c;
    }
  }
  return img;
}
