// gui.h - the platform's small GUI kit: GL drawing in picture pixels (origin
// top-left) over the current frame, shared by the window controls and the
// file dialogs. Not included outside platform/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GuiColor {
  uint8_t r, g, b, a;
};

// GuiBegin saves every GL state it may touch and GuiEnd restores it. GuiBegin
// is false when there is no window or context.
bool GuiBegin();
void GuiEnd();
void GuiFill(int x, int y, int w, int h, GuiColor c);
void GuiBevel(int x, int y, int w, int h, bool sunken);
void GuiLine(float x0, float y0, float x1, float y1, float width, GuiColor c);
void GuiText(const std::string& text, int x, int y, GuiColor c); // UTF-8, top-left at (x, y)
int GuiTextWidth(const std::string& text);
int GuiTextHeight();
// Texture memory held by the cache of set texts (bounded; a few megabytes).
size_t GuiTextCacheBytes();
void GuiClip(int x, int y, int w, int h); // scissor to a picture rectangle
void GuiNoClip();
// The real pointer in picture pixels; false when it is not over the picture.
bool GuiPointer(int& x, int& y);
bool GuiButtonIsDown();
// Releases the text textures (with the context current) and the font.
void GuiShutdown();
// Hides the controls and makes them ignore the mouse while a dialog is open.
void SuspendControls(bool suspended);
// Smallest power of two not below n (texture sizes for a strict GL 1.1).
int PowerOfTwoAtLeast(int n);
// Drops the text textures before the window and its context go.
void GuiForgetTextures();
