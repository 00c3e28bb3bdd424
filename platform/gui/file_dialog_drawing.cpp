// file_dialog_drawing.cpp - the file dialog's picture and geometry: the
// panel centred over the dimmed last frame, its title bar, the listing with
// its scroll arrows, the name field with its caret and selection, the type
// line, the notice and the OK and Cancel buttons; and which part lies under a
// picture position. Draws with the GUI kit over GL; game thread.
#include <algorithm>
#include <cstdlib>

#include "platform/gui/file_dialog_internal.h"
#include "platform/services.h"

namespace file_dialog {

namespace {

constexpr GuiColor Face = {212, 208, 200, 255};
constexpr GuiColor Black = {0, 0, 0, 255};
constexpr GuiColor White = {255, 255, 255, 255};
constexpr GuiColor Grey = {96, 96, 96, 255};
constexpr GuiColor TitleBlue = {10, 36, 106, 255};
constexpr GuiColor SelectBlue = {49, 106, 197, 255};
constexpr GuiColor FolderYellow = {230, 190, 70, 255};
constexpr GuiColor NoticeRed = {170, 0, 0, 255};
constexpr int NoticeTop = 385; // the line below the file type

}  // namespace

Rect ListRect() { return {Dialog.x + 10, Dialog.y + ListTop, PanelW - 20, ListH}; }
Rect NameRect() { return {Dialog.x + 100, Dialog.y + 332, PanelW - 210, 22}; }
Rect TypeRect() { return {Dialog.x + 100, Dialog.y + 362, PanelW - 210, 22}; }
Rect OkRect() { return {Dialog.x + PanelW - 100, Dialog.y + 332, 90, 22}; }
Rect CancelRect() { return {Dialog.x + PanelW - 100, Dialog.y + 362, 90, 22}; }
Rect ScrollUpRect() {
  Rect l = ListRect();
  return {l.x + l.w - ScrollW - 2, l.y + 2, ScrollW, ScrollW};
}
Rect ScrollDownRect() {
  Rect l = ListRect();
  return {l.x + l.w - ScrollW - 2, l.y + l.h - ScrollW - 2, ScrollW, ScrollW};
}

int RowAt(int px, int py) {
  Rect l = ListRect();
  if (!l.Has(px, py) || px >= l.x + l.w - ScrollW - 2) return -1;
  int row = Dialog.top + (py - l.y - 2) / RowH;
  if (py < l.y + 2 || row >= static_cast<int>(Dialog.entries.size())) return -1;
  return row;
}

DialogPart PartAt(int px, int py) {
  if (OkRect().Has(px, py)) return PartOk;
  if (CancelRect().Has(px, py)) return PartCancel;
  if (ScrollUpRect().Has(px, py)) return PartScrollUp;
  if (ScrollDownRect().Has(px, py)) return PartScrollDown;
  return PartNone;
}

size_t CaretAt(int px) {
  int left = NameRect().x + 4;
  size_t best = 0;
  int bestDistance = std::abs(px - left);
  for (size_t at = NextChar(Dialog.name, 0); at <= Dialog.name.size(); at = NextChar(Dialog.name, at)) {
    int d = std::abs(px - (left + GuiTextWidth(Dialog.name.substr(0, at))));
    if (d < bestDistance) {
      best = at;
      bestDistance = d;
    }
    if (at == Dialog.name.size()) break;
  }
  return best;
}

// Copies the picture shown last, to be drawn dimmed behind the dialog. In
// the letterboxed full screen that is the off-screen picture; in a window it
// is the back buffer, which still holds a recent frame after presenting (the
// front buffer of a window cannot be read back everywhere).
void CaptureBackdrop() {
  Dialog.backdrop = 0;
  if (!GuiBegin()) return;
  Dialog.backdropW = PowerOfTwoAtLeast(PictureWidth());
  Dialog.backdropH = PowerOfTwoAtLeast(PictureHeight());
  GLint framebuffer = 0;
  glGetIntegerv(0x8CA6 /* GL_FRAMEBUFFER_BINDING */, &framebuffer);
  glReadBuffer(framebuffer ? 0x8CE0 /* GL_COLOR_ATTACHMENT0 */ : GL_BACK);
  glGenTextures(1, &Dialog.backdrop);
  glBindTexture(GL_TEXTURE_2D, Dialog.backdrop);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  std::vector<uint8_t> black(static_cast<size_t>(Dialog.backdropW) * Dialog.backdropH * 3, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, Dialog.backdropW, Dialog.backdropH, 0, GL_RGB, GL_UNSIGNED_BYTE,
               black.data());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, PictureWidth(), PictureHeight());
  while (glGetError() != GL_NO_ERROR) {
  }
  GuiEnd();
}

void DrawBackdrop() {
  int w = PictureWidth(), h = PictureHeight();
  GuiFill(0, 0, w, h, Black);
  if (Dialog.backdrop) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Dialog.backdrop);
    glColor4ub(255, 255, 255, 255);
    float s = static_cast<float>(w) / Dialog.backdropW, t = static_cast<float>(h) / Dialog.backdropH;
    // GL rows run bottom-up: the picture's top row is the copy's last.
    glBegin(GL_QUADS);
    glTexCoord2f(0, t);
    glVertex2i(0, 0);
    glTexCoord2f(s, t);
    glVertex2i(w, 0);
    glTexCoord2f(s, 0);
    glVertex2i(w, h);
    glTexCoord2f(0, 0);
    glVertex2i(0, h);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
  GuiFill(0, 0, w, h, {0, 0, 0, 110});
}

void DrawPushButton(const Rect& r, const char* text, bool hover, bool pressed, bool isDefault) {
  GuiFill(r.x, r.y, r.w, r.h, hover && !pressed ? GuiColor{232, 230, 224, 255} : Face);
  if (isDefault) GuiBevel(r.x - 1, r.y - 1, r.w + 2, r.h + 2, true);
  if (pressed) GuiBevel(r.x, r.y, r.w, r.h, true);
  else GuiBevel(r.x, r.y, r.w, r.h, false);
  int shift = pressed ? 1 : 0;
  GuiText(text, r.x + (r.w - GuiTextWidth(text)) / 2 + shift, r.y + (r.h - GuiTextHeight()) / 2 + shift, Black);
}

void DrawSunkenField(const Rect& r, GuiColor fill) {
  GuiFill(r.x, r.y, r.w, r.h, fill);
  GuiBevel(r.x, r.y, r.w, r.h, true);
  GuiFill(r.x + 1, r.y + 1, r.w - 2, 1, Grey);
  GuiFill(r.x + 1, r.y + 1, 1, r.h - 2, Grey);
}

void DrawArrow(const Rect& r, bool up) {
  float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f;
  glColor4ub(0, 0, 0, 255);
  glBegin(GL_TRIANGLES);
  if (up) {
    glVertex2f(cx - 4, cy + 2);
    glVertex2f(cx + 4, cy + 2);
    glVertex2f(cx, cy - 3);
  } else {
    glVertex2f(cx - 4, cy - 2);
    glVertex2f(cx, cy + 3);
    glVertex2f(cx + 4, cy - 2);
  }
  glEnd();
}

void DrawList(int px, int py, bool pointerInside) {
  Rect l = ListRect();
  DrawSunkenField(l, White);
  int textH = GuiTextHeight();
  int rowW = l.w - ScrollW - 6;
  GuiClip(l.x + 2, l.y + 2, l.w - 4, l.h - 4);
  for (int i = 0; i < VisibleRows; i++) {
    int row = Dialog.top + i;
    if (row >= static_cast<int>(Dialog.entries.size())) break;
    const DialogEntry& e = Dialog.entries[row];
    int ry = l.y + 2 + i * RowH;
    bool selected = row == Dialog.selected;
    bool hover = pointerInside && RowAt(px, py) == row;
    if (selected) GuiFill(l.x + 2, ry, rowW, RowH, SelectBlue);
    else if (hover) GuiFill(l.x + 2, ry, rowW, RowH, {225, 235, 250, 255});
    // A small folder or sheet in front of the name.
    if (e.folder) {
      GuiFill(l.x + 6, ry + 5, 5, 2, FolderYellow);
      GuiFill(l.x + 6, ry + 6, 12, 8, FolderYellow);
      GuiBevel(l.x + 6, ry + 6, 12, 8, false);
    } else {
      GuiFill(l.x + 8, ry + 3, 9, 12, White);
      GuiBevel(l.x + 8, ry + 3, 9, 12, true);
    }
    GuiText(e.name, l.x + 24, ry + (RowH - textH) / 2, selected ? White : Black);
  }
  GuiNoClip();
  // The scroll bar: arrows and a thumb showing the part of the list in view.
  Rect up = ScrollUpRect(), down = ScrollDownRect();
  GuiFill(up.x, up.y, ScrollW, l.h - 4, {236, 233, 216, 255});
  DrawPushButton(up, "", false, Dialog.pressed == PartScrollUp, false);
  DrawPushButton(down, "", false, Dialog.pressed == PartScrollDown, false);
  DrawArrow(up, true);
  DrawArrow(down, false);
  int count = static_cast<int>(Dialog.entries.size());
  if (count > VisibleRows) {
    int track = down.y - (up.y + ScrollW);
    int thumb = std::max(10, track * VisibleRows / count);
    int at = up.y + ScrollW + (track - thumb) * Dialog.top / (count - VisibleRows);
    GuiFill(up.x, at, ScrollW, thumb, Face);
    GuiBevel(up.x, at, ScrollW, thumb, false);
  }
}

// The characters of text that show in a field `width` pixels wide whose text
// is scrolled `offset` pixels left: [from, to) in bytes, whole characters,
// one more on each side so that nothing inside the field is missing. Returns
// the pixel position of `from` in the whole text.
int VisiblePart(const std::string& text, int offset, int width, size_t& from, size_t& to) {
  std::vector<size_t> starts = {0}; // every character boundary, the end included
  for (size_t at = 0; at < text.size();) starts.push_back(at = NextChar(text, at));
  auto widthTo = [&](size_t k) { return GuiTextWidth(text.substr(0, starts[k])); };
  // Prefix widths grow with the prefix, so both ends are found by halving.
  size_t last = starts.size() - 1, low = 0, high = last;
  while (low < high) { // the last boundary at or before the field's left side
    size_t mid = (low + high + 1) / 2;
    if (widthTo(mid) <= offset) low = mid;
    else high = mid - 1;
  }
  size_t first = low > 0 ? low - 1 : 0;
  low = first;
  high = last;
  while (low < high) { // the first boundary at or past the field's right side
    size_t mid = (low + high) / 2;
    if (widthTo(mid) >= offset + width) high = mid;
    else low = mid + 1;
  }
  size_t end = low < last ? low + 1 : last;
  from = starts[first];
  to = starts[end];
  return widthTo(first);
}

void DrawDialog() {
  int px = -1, py = -1;
  bool inside = GuiPointer(px, py);
  DrawBackdrop();
  int x = Dialog.x, y = Dialog.y;
  int textH = GuiTextHeight();
  GuiFill(x, y, PanelW, PanelH, Face);
  GuiBevel(x, y, PanelW, PanelH, false);
  GuiFill(x + 3, y + 3, PanelW - 6, 22, TitleBlue);
  GuiText(Dialog.title, x + 10, y + 3 + (22 - textH) / 2, White);

  // The folder shown, its end kept in view when it is too long.
  GuiText("Folder:", x + 10, y + 34 + (20 - textH) / 2, Black);
  Rect folder = {x + 70, y + 32, PanelW - 80, 20};
  DrawSunkenField(folder, White);
  std::string shown = Dialog.folder;
  int room = folder.w - 8;
  if (GuiTextWidth(shown) > room) {
    while (shown.size() > 1 && GuiTextWidth("..." + shown) > room) shown.erase(0, NextChar(shown, 0));
    shown = "..." + shown;
  }
  GuiClip(folder.x + 2, folder.y + 2, folder.w - 4, folder.h - 4);
  GuiText(shown, folder.x + 4, folder.y + (folder.h - textH) / 2, Black);
  GuiNoClip();

  DrawList(px, py, inside);

  Rect name = NameRect(), type = TypeRect();
  GuiText("File name:", x + 10, name.y + (name.h - textH) / 2, Black);
  DrawSunkenField(name, White);
  // Keep the caret in view: scroll the text left when it runs past the field.
  // Only the part of the name inside the field is set as text, so a long name
  // costs one field's width of texture, not its own.
  int caretX = GuiTextWidth(Dialog.name.substr(0, Dialog.caret));
  int offset = std::max(0, caretX - (name.w - 10));
  size_t from = 0, to = 0;
  int fromX = VisiblePart(Dialog.name, offset, name.w, from, to);
  std::string part = Dialog.name.substr(from, to - from);
  int partX = name.x + 4 - offset + fromX, textY = name.y + (name.h - textH) / 2;
  GuiClip(name.x + 2, name.y + 2, name.w - 4, name.h - 4);
  GuiText(part, partX, textY, Black);
  if (HasSelection()) {
    // The selected text white on blue, over the same text drawn black.
    int selFrom = name.x + 4 - offset + GuiTextWidth(Dialog.name.substr(0, SelectionFrom()));
    int selTo = name.x + 4 - offset + GuiTextWidth(Dialog.name.substr(0, SelectionTo()));
    int left = std::max(selFrom, name.x + 2), right = std::min(selTo, name.x + name.w - 2);
    if (right > left) {
      GuiFill(left, name.y + 3, right - left, name.h - 6, SelectBlue);
      GuiClip(left, name.y + 2, right - left, name.h - 4);
      GuiText(part, partX, textY, White);
    }
  }
  GuiNoClip();
  // The caret blinks, two pixels wide so that it stands out from the letters.
  GuiClip(name.x + 2, name.y + 2, name.w - 4, name.h - 4);
  if ((TickMs() / 530) % 2 == 0) GuiFill(name.x + 3 - offset + caretX, name.y + 4, 2, name.h - 8, Black);
  GuiNoClip();

  GuiText("Files of type:", x + 10, type.y + (type.h - textH) / 2, Black);
  DrawSunkenField(type, White);
  GuiText(Dialog.fileType, type.x + 4, type.y + (type.h - textH) / 2, Black);
  Rect drop = {type.x + type.w - ScrollW - 2, type.y + 2, ScrollW, type.h - 4};
  DrawPushButton(drop, "", false, false, false);
  DrawArrow(drop, false);

  if (!Dialog.notice.empty()) {
    GuiClip(x + 3, y + 3, PanelW - 6, PanelH - 6);
    GuiText(Dialog.notice, x + 100, y + NoticeTop, NoticeRed);
    GuiNoClip();
  }

  bool held = GuiButtonIsDown();
  DrawPushButton(OkRect(), "OK", inside && OkRect().Has(px, py),
                 held && Dialog.pressed == PartOk && OkRect().Has(px, py), true);
  DrawPushButton(CancelRect(), "Cancel", inside && CancelRect().Has(px, py),
                 held && Dialog.pressed == PartCancel && CancelRect().Has(px, py), false);
}

}  // namespace file_dialog
