// controls.cpp - push buttons and check boxes laid over the 3D picture.
//
// The controls are drawn with the GUI kit into the game's width x height
// picture just before each frame is presented (SwapGameWindow). A click is a
// press and a release of the left button on the same control; it toggles a
// check box's tick first and then queues an EventControl message carrying the
// control's id.
#include <algorithm>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/services.h"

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

bool ControlsHandleEvent(const backend::Event& event) {
  if (Controls.suspended) return false;
  using backend::EventType;
  if (event.type != EventType::ButtonDown && event.type != EventType::ButtonUp) return false;
  int px = -1, py = -1;
  bool inside = backend::WindowToPicture(event.x, event.y, px, py);
  Control* under = inside ? ControlAt(px, py) : nullptr;
  if (event.button != backend::ButtonLeft) return under != nullptr;
  if (event.type == EventType::ButtonDown) {
    if (!under) return false;
    Controls.captured = under->id;
    return true;
  }
  // Release: a click only when it ends on the control it began on. A release
  // that began elsewhere still belongs to the control under it, so the game
  // does not see it either.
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
  GuiShutdown();
}
