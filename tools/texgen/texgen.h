// texgen.h - the picture painters of the texture generator.
#pragma once

#include <vector>

#include "tools/texgen/paint.h"

// The 38 track tiles, indexed by tile number 1..38 (entry 0 unused), each a
// 128 x 128 picture as seen from above (north up).
std::vector<paint::Image> PaintTiles();

// The surface-type pictures of the editor's overlay, indexed 1..11 (entry 0
// unused), 128 x 128 with alpha, as seen from above.
std::vector<paint::Image> PaintSurfaceIcons();

// The menu pictures: the logo (512, alpha), the button panel (512, alpha), the
// hover marker (64, alpha) and the scrolling backdrop (512, repeating).
paint::Image PaintLogo();
paint::Image PaintMenuPanel();
paint::Image PaintCursor();
paint::Image PaintBackdrop();

// The sky round the chase camera: 1024 x 1024, picture x running round the
// cylinder (repeating), picture row 0 at the top of the sky.
paint::Image PaintSky();

// The game's desktop icon, size x size with alpha (transparent round its
// rounded corners).
paint::Image PaintIcon(int size);

// Big block capitals (5 x 7 design cells) for the menu pictures.
paint::Lettering BigLetters(const char* text);

// The font's 3 x 5 capitals as a lettering (for numbers on icons and labels).
paint::Lettering SmallLetters(const char* text);

// Signed distance in pixels from (px, py) to a lettering whose top-left corner
// is at (x0, y0), with design cells of ux x uy pixels and a forward slant.
float LetteringDistance(const paint::Lettering& l, float px, float py, float x0, float y0, float ux, float uy,
                        float slant = 0);
