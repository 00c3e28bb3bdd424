// platform_controls.cpp - push buttons and check boxes laid over the 3D
// picture, and the small drawing kit (text, bevels, fills) that the controls
// and the file dialogs share.
//
// The controls are drawn with GL into the game's width x height picture just
// before each frame is presented (SwapGameWindow), so they show in the window
// and in the letterboxed full screen alike, and on screenshots. Text is set
// with SDL_ttf in DejaVu Sans (datgui/controls.ttf in the game folder) and
// kept as one texture per text. A click is a press and a release of the left
// button on the same control; it toggles a check box's tick first and then
// queues an EventControl message carrying the control's id. Everything runs on
// the game thread with the game's GL context current.
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/platform_internal.h"

namespace {

// ---------------------------------------------------------------------------
// Drawing kit

struct TextTexture {
  GLuint texture;
  int width, height;       // the text's pixels
  int texWidth, texHeight; // the power-of-two texture holding them
};

// Opened on first use, released by ShutdownControls. The texture cache
// belongs to one GL context and is dropped when the context changes.
struct GuiState {
  bool ttfStarted;
  bool fontTried;
  TTF_Font* font;
  std::vector<uint8_t> fontFile; // the font reads from it while it is open
  SDL_GLContext cacheContext;
  std::map<std::string, TextTexture> texts;
  size_t textBytes; // texture memory the cached texts hold
  bool drawing;
};
GuiState Gui = {false, false, nullptr, {}, nullptr, {}, 0, false};

constexpr int FontPixels = 12;
// The text cache is bounded by the texture memory it holds, not by its count:
// one text of a long typed name can be wider than a hundred button labels.
constexpr size_t MaxCachedTextBytes = 4 << 20;

size_t TextureBytes(const TextTexture& t) { return static_cast<size_t>(t.texWidth) * t.texHeight * 4; }

const char* const FontPlaces[] = {
    "datgui/controls.ttf",                             // beside the executable
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", // the system's copy
};

// Largest font file read (DejaVu Sans is about 750 kB).
constexpr size_t MaxFontFileBytes = 32 << 20;

// Opens a font file through the platform's reader, so that a FIFO or a device
// in its place is refused instead of waited on.
TTF_Font* OpenFontFile(const std::string& path) {
  if (ReadWholeFile(path.c_str(), MaxFontFileBytes, Gui.fontFile) != 0 || Gui.fontFile.empty()) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(Gui.fontFile.data(), static_cast<int>(Gui.fontFile.size()));
  return memory ? TTF_OpenFontRW(memory, 1, FontPixels) : nullptr;
}

TTF_Font* Font() {
  if (Gui.fontTried) return Gui.font;
  Gui.fontTried = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "dashlings: cannot start the font renderer: %s\n", TTF_GetError());
    return nullptr;
  }
  Gui.ttfStarted = true;
  std::string beside = ExecutableFolder() + FontPlaces[0];
  Gui.font = OpenFontFile(beside);
  if (!Gui.font) Gui.font = OpenFontFile(FontPlaces[0]);
  if (!Gui.font) Gui.font = OpenFontFile(FontPlaces[1]);
  if (!Gui.font) std::fprintf(stderr, "dashlings: no font for the window controls (%s)\n", beside.c_str());
  return Gui.font;
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

void DropTextTextures(bool deleteThem) {
  if (deleteThem)
    for (auto& [text, t] : Gui.texts) glDeleteTextures(1, &t.texture);
  Gui.texts.clear();
  Gui.textBytes = 0;
}

// The texture of a text in white (tinted by the current colour when drawn);
// nullptr when there is no font or the text is empty.
const TextTexture* TextureOf(const std::string& text) {
  if (text.empty() || !Font()) return nullptr;
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (context != Gui.cacheContext) {
    // A new context: the old names mean nothing in it.
    DropTextTextures(false);
    Gui.cacheContext = context;
  }
  auto found = Gui.texts.find(text);
  if (found != Gui.texts.end()) return &found->second;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(Gui.font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;

  TextTexture t = {0, rgba->w, rgba->h, PowerOfTwoAtLeast(rgba->w), PowerOfTwoAtLeast(rgba->h)};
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
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_FreeSurface(rgba);
  Gui.textBytes += TextureBytes(t);
  return &Gui.texts.emplace(text, t).first->second;
}

}  // namespace

size_t GuiTextCacheBytes() { return Gui.textBytes; }

bool GuiBegin() {
  if (!GameWindowHandle() || !SDL_GL_GetCurrentContext() || Gui.drawing) return false;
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
  if (text.empty() || !Font()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(Gui.font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int GuiTextHeight() { return Font() ? TTF_FontHeight(Gui.font) : FontPixels; }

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
  SDL_Window* w = GameWindowHandle();
  if (!w || SDL_GetMouseFocus() != w) return false;
  int wx, wy;
  SDL_GetMouseState(&wx, &wy);
  return WindowToPicture(wx, wy, x, y);
}

bool GuiButtonIsDown() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// ---------------------------------------------------------------------------
// Controls

namespace {

struct Control {
  int id;
  bool checkBox;
  int x, y, width, height;
  std::string text;
  bool ticked;
};

// The controls that exist, in creation order; captured is the id of the
// control the left button went down on (-1: none). Kept until removed.
struct ControlsState {
  std::vector<Control> list;
  int captured;
  bool suspended; // a dialog is open: hidden and deaf
};
ControlsState Controls = {{}, -1, false};

constexpr GuiColor Face = {212, 208, 200, 255};
constexpr GuiColor HoverFace = {232, 230, 224, 255};
constexpr GuiColor PressedFace = {190, 186, 178, 255};
constexpr GuiColor TextColor = {0, 0, 0, 255};
constexpr GuiColor White = {255, 255, 255, 255};

Control* Find(int id) {
  for (Control& c : Controls.list)
    if (c.id == id) return &c;
  return nullptr;
}

// The topmost control under a picture position (the last created wins).
Control* ControlAt(int px, int py) {
  for (auto c = Controls.list.rbegin(); c != Controls.list.rend(); ++c)
    if (px >= c->x && py >= c->y && px < c->x + c->width && py < c->y + c->height) return &*c;
  return nullptr;
}

void Add(int id, bool checkBox, int x, int y, int width, int height, const char* text) {
  // A second control with the same id replaces the first.
  RemoveControl(id);
  Controls.list.push_back({id, checkBox, x, y, width, height, text ? text : "", false});
}

void Fire(Control& c) {
  if (c.checkBox) c.ticked = !c.ticked;
  PushWindowMessage(EventControl, c.id);
}

void DrawButton(const Control& c, bool hover, bool pressed) {
  GuiFill(c.x, c.y, c.width, c.height, pressed ? PressedFace : (hover ? HoverFace : Face));
  if (pressed) {
    GuiFill(c.x, c.y, c.width, 1, {32, 32, 32, 255});
    GuiFill(c.x, c.y, 1, c.height, {32, 32, 32, 255});
    GuiFill(c.x, c.y + c.height - 1, c.width, 1, White);
    GuiFill(c.x + c.width - 1, c.y, 1, c.height, White);
    GuiFill(c.x + 1, c.y + 1, c.width - 2, 1, {128, 128, 128, 255});
    GuiFill(c.x + 1, c.y + 1, 1, c.height - 2, {128, 128, 128, 255});
  } else {
    GuiBevel(c.x, c.y, c.width, c.height, false);
  }
  int tw = GuiTextWidth(c.text), th = GuiTextHeight();
  int shift = pressed ? 1 : 0; // the face sinks in while pressed
  GuiClip(c.x + 2, c.y + 2, c.width - 4, c.height - 4);
  GuiText(c.text, c.x + (c.width - tw) / 2 + shift, c.y + (c.height - th) / 2 + shift, TextColor);
  GuiNoClip();
}

void DrawCheckBox(const Control& c, bool hover, bool pressed) {
  // The whole rectangle gets the button face so the text reads over any picture.
  GuiFill(c.x, c.y, c.width, c.height, hover ? HoverFace : Face);
  int box = std::min(13, c.height - 2);
  int bx = c.x + 3, by = c.y + (c.height - box) / 2;
  GuiFill(bx, by, box, box, pressed ? Face : White);
  GuiBevel(bx, by, box, box, true);
  GuiFill(bx + 1, by + 1, box - 2, 1, {32, 32, 32, 255});
  GuiFill(bx + 1, by + 1, 1, box - 2, {32, 32, 32, 255});
  if (c.ticked) {
    // The tick: a short stroke down to the right, a long one up to the right.
    float l = bx + 3.0f, b = by + box - 4.0f, t = by + 3.0f;
    GuiLine(l, b - 3.0f, l + 2.5f, b, 2.0f, TextColor);
    GuiLine(l + 2.5f, b, bx + box - 3.0f, t, 2.0f, TextColor);
  }
  int th = GuiTextHeight();
  GuiClip(c.x, c.y, c.width, c.height);
  GuiText(c.text, bx + box + 5, c.y + (c.height - th) / 2, TextColor);
  GuiNoClip();
}

}  // namespace

void AddButton(int id, int x, int y, int width, int height, const char* text) {
  Add(id, false, x, y, width, height, text);
}

void AddCheckBox(int id, int x, int y, int width, int height, const char* text) {
  Add(id, true, x, y, width, height, text);
}

int CheckBoxState(int id) {
  const Control* c = Find(id);
  return c && c->checkBox && c->ticked ? 1 : 0;
}

void RemoveControl(int id) {
  if (Controls.captured == id) Controls.captured = -1;
  Controls.list.erase(std::remove_if(Controls.list.begin(), Controls.list.end(),
                                     [id](const Control& c) { return c.id == id; }),
                      Controls.list.end());
}

// The height of a window menu bar in pixels: 20, the usual single-line bar, so
// that controls placed above one sit where players expect them.
int MenuBarHeight() { return 20; }

bool ControlsHandleEvent(const SDL_Event& event) {
  if (Controls.suspended) return false;
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return false;
  int px = -1, py = -1;
  bool inside = WindowToPicture(event.button.x, event.button.y, px, py);
  Control* under = inside ? ControlAt(px, py) : nullptr;
  if (event.button.button != SDL_BUTTON_LEFT) return under != nullptr;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (!under) return false;
    Controls.captured = under->id;
    return true;
  }
  // Release: a click only when it ends on the control it began on. A release
  // over a control belongs to the controls even when the press began
  // elsewhere, so the game never sees half of a click.
  int captured = Controls.captured;
  Controls.captured = -1;
  if (captured >= 0) {
    if (under && under->id == captured) Fire(*under);
    return true;
  }
  return under != nullptr;
}

void ClickControl(int id) {
  Control* c = Find(id);
  if (c) Fire(*c);
}

void SuspendControls(bool suspended) {
  Controls.suspended = suspended;
  Controls.captured = -1;
}

void DrawControls() {
  if (Controls.suspended || Controls.list.empty()) return;
  if (!GuiBegin()) return;
  int px = -1, py = -1;
  bool inside = GuiPointer(px, py);
  Control* under = inside ? ControlAt(px, py) : nullptr;
  for (const Control& c : Controls.list) {
    bool over = under && under->id == c.id;
    bool pressed = over && Controls.captured == c.id && GuiButtonIsDown();
    bool hover = over && (Controls.captured < 0 || Controls.captured == c.id);
    if (c.checkBox) DrawCheckBox(c, hover, pressed);
    else DrawButton(c, hover, pressed);
  }
  GuiEnd();
}

void ShutdownControls() {
  Controls.list.clear();
  Controls.captured = -1;
  if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentContext() == Gui.cacheContext) DropTextTextures(true);
  else DropTextTextures(false);
  if (Gui.font) TTF_CloseFont(Gui.font);
  Gui.font = nullptr;
  Gui.fontFile.clear();
  Gui.fontTried = false;
  if (Gui.ttfStarted) TTF_Quit();
  Gui.ttfStarted = false;
}
