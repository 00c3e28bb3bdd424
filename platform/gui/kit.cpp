// kit.cpp - the GUI kit's drawing: fills, bevels, lines and text in picture
// pixels over the finished 3D picture, with every GL state put back after.
//
// Text comes from the back end's rasteriser in the controls' font (DejaVu
// Sans, datgui/controls.ttf in the game folder) as white coverage, kept as one
// texture per text and tinted when drawn. Everything runs on the game thread
// with the game's GL context current.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/gl.h"
#include "platform/gui/gui.h"
#include "platform/services.h"

namespace {

// ---------------------------------------------------------------------------
// Drawing kit

struct TextTexture {
  GLuint texture;
  int width, height;       // the text's pixels
  int texWidth, texHeight; // the power-of-two texture holding them
};

// The texture cache belongs to the window's GL context: emptied when the
// window closes and by GuiShutdown.
struct GuiState {
  std::map<std::string, TextTexture> texts;
  size_t textBytes; // texture memory the cached texts hold
  bool drawing;
};
GuiState Gui = {{}, 0, false};

// Line height used when there is no font.
constexpr int FallbackTextHeight = 12;
// The text cache is bounded by the texture memory it holds, not by its count:
// one text of a long typed name can be wider than a hundred button labels.
constexpr size_t MaxCachedTextBytes = 4 << 20;

size_t TextureBytes(const TextTexture& t) { return static_cast<size_t>(t.texWidth) * t.texHeight * 4; }

void DropTextTextures(bool deleteThem) {
  if (deleteThem)
    for (auto& [text, t] : Gui.texts) glDeleteTextures(1, &t.texture);
  Gui.texts.clear();
  Gui.textBytes = 0;
}

// The texture of a text in white (tinted by the current colour when drawn);
// nullptr when there is no font or the text is empty.
const TextTexture* TextureOf(const std::string& text) {
  if (text.empty()) return nullptr;
  auto found = Gui.texts.find(text);
  if (found != Gui.texts.end()) return &found->second;

  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!backend::RenderText(text, rgba, width, height) || width <= 0 || height <= 0) return nullptr;

  TextTexture t = {0, width, height, PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height)};
  // A full cache starts again: what one frame shows is made again at once.
  if (Gui.textBytes + TextureBytes(t) > MaxCachedTextBytes) DropTextTextures(true);
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  // Sizes stay powers of two so that a strict GL 1.1 driver takes them.
  std::vector<uint8_t> clear(static_cast<size_t>(t.texWidth) * t.texHeight * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.texWidth, t.texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  Gui.textBytes += TextureBytes(t);
  return &Gui.texts.emplace(text, t).first->second;
}

}  // namespace

size_t GuiTextCacheBytes() { return Gui.textBytes; }

bool GuiBegin() {
  if (!backend::WindowExists() || !backend::ContextIsCurrent() || Gui.drawing) return false;
  Gui.drawing = true;
  // Everything the kit changes is put back by GuiEnd: all server state
  // (enables, blend, alpha and depth tests, culling, polygon mode, colour,
  // texture binding, viewport, scissor...), the client's pixel store and the
  // three matrix stacks.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, PictureWidth(), PictureHeight(), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  glViewport(0, 0, PictureWidth(), PictureHeight());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_POLYGON_STIPPLE);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_FLAT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  glLineWidth(1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return true;
}

void GuiEnd() {
  if (!Gui.drawing) return;
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib(); // restores the matrix mode too
  Gui.drawing = false;
}

void GuiFill(int x, int y, int w, int h, GuiColor c) {
  glColor4ub(c.r, c.g, c.b, c.a);
  glRecti(x, y, x + w, y + h);
}

void GuiBevel(int x, int y, int w, int h, bool sunken) {
  // The desktop look: a light edge top-left, a dark edge bottom-right (swapped
  // when sunken), one pixel each, inside a black outline when raised.
  GuiColor light = {255, 255, 255, 255}, shade = {128, 128, 128, 255}, dark = {32, 32, 32, 255};
  GuiColor topLeft = sunken ? shade : light, bottomRight = sunken ? light : dark;
  GuiFill(x, y, w, 1, topLeft);
  GuiFill(x, y, 1, h, topLeft);
  GuiFill(x, y + h - 1, w, 1, bottomRight);
  GuiFill(x + w - 1, y, 1, h, bottomRight);
  if (!sunken && w > 2 && h > 2) {
    GuiFill(x + 1, y + h - 2, w - 2, 1, shade);
    GuiFill(x + w - 2, y + 1, 1, h - 2, shade);
  }
}

void GuiLine(float x0, float y0, float x1, float y1, float width, GuiColor c) {
  glLineWidth(width);
  glColor4ub(c.r, c.g, c.b, c.a);
  glBegin(GL_LINES);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glEnd();
  glLineWidth(1.0f);
}

int GuiTextWidth(const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || !backend::TextSize(text, w, h)) return 0;
  return w;
}

int GuiTextHeight() {
  int h = backend::FontHeight();
  return h > 0 ? h : FallbackTextHeight;
}

void GuiText(const std::string& text, int x, int y, GuiColor c) {
  const TextTexture* t = TextureOf(text);
  if (!t) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, t->texture);
  glColor4ub(c.r, c.g, c.b, c.a);
  float s = static_cast<float>(t->width) / t->texWidth;
  float u = static_cast<float>(t->height) / t->texHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(x, y);
  glTexCoord2f(s, 0);
  glVertex2i(x + t->width, y);
  glTexCoord2f(s, u);
  glVertex2i(x + t->width, y + t->height);
  glTexCoord2f(0, u);
  glVertex2i(x, y + t->height);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void GuiClip(int x, int y, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, PictureHeight() - (y + h), std::max(w, 0), std::max(h, 0));
}

void GuiNoClip() { glDisable(GL_SCISSOR_TEST); }

bool GuiPointer(int& x, int& y) {
  int wx, wy;
  return backend::PointerInWindow(wx, wy) && backend::WindowToPicture(wx, wy, x, y);
}

bool GuiButtonIsDown() { return backend::LeftButtonHeld(); }

void GuiForgetTextures() { DropTextTextures(backend::ContextIsCurrent()); }

void GuiShutdown() {
  DropTextTextures(backend::ContextIsCurrent());
  backend::ReleaseFont();
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

