// file_dialog.cpp - the open and save file dialogs, drawn in the game
// window over the last frame (so they work in the full screen too).
//
// A dialog is modal: it runs its own event loop on the game thread and
// presents its own frames until the player confirms a name (OK, Enter, a
// double click on a file) or cancels (Cancel, Escape). It returns the path as
// confirmed - the folder shown joined with the typed name, or the typed name
// itself when it begins with '/' - or "" on cancel. A name is only ever a
// name: nothing is run or expanded. When the type line names a pattern
// "(*.ext)", a typed name without an extension gets ".ext", and the list
// shows the folder's sub-folders and only the files that match the pattern
// (in any case; never the temporaries of a save in progress). The open
// dialog accepts only a file that exists: for any other name it says so and
// stays open. The folder is kept between dialogs.
//
// The name field works like a desktop one: it opens with its text selected,
// so that typing replaces it; Home, End, Left, Right, Backspace, Delete and
// Ctrl+A edit it, and a click on a file in the list puts its name there.
//
// Where the back end has the system's own dialogs (the Windows build), those
// are shown instead, with the same title, type line, initial name and rules;
// script answers still come first.
//
// The dialog takes the back end's events itself, so its keys and clicks never reach
// the game's input state; Enter and Escape act on their release so that no
// key is still down when the dialog closes. A script may answer dialogs in
// advance ("dialog PATH", "dialog-cancel"); such an answer is used without
// showing anything.
#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <vector>

#include "platform/gl.h"
#include "platform/gui/gui.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

// Answers queued by a script, one per dialog; kept until used.
std::deque<std::string> DialogAnswers;

struct DialogEntry {
  std::string name;
  bool folder;
};

// Layout in picture pixels (the 800 x 600 picture; centred for other sizes).
constexpr int PanelW = 560, PanelH = 400;
constexpr int RowH = 18;
constexpr int ListTop = 58, ListH = 262, ScrollW = 16;
constexpr int VisibleRows = (ListH - 4) / RowH;
constexpr size_t MaxNameBytes = 1024;

enum DialogPart { PartNone, PartOk, PartCancel, PartScrollUp, PartScrollDown };

// One open dialog; set up by RunDialog. Only the folder outlives it.
struct DialogState {
  std::string title, fileType;
  bool mustExist;     // the open dialog: only an existing file is an answer
  std::string notice; // why the last name was not taken ("" none)
  std::string folder; // absolute, no trailing '/' except for the root
  std::vector<DialogEntry> entries;
  int selected, top;
  std::string extension; // ".map" for the type "(*.map)"; "" lists every file
  std::string name;
  size_t caret;  // byte position in name
  size_t anchor; // the other end of the selected text (== caret: none)
  bool controlDown[2]; // left, right Control
  DialogPart pressed;
  int doubleClickRow; // row double-clicked, acted on at the release (-1: none)
  bool enterDown, escapeDown;
  bool done;
  std::string result;
  GLuint backdrop;
  int backdropW, backdropH;
  int x, y; // the panel's top-left corner
};
DialogState Dialog;
std::string LastFolder; // kept for the run

constexpr GuiColor Face = {212, 208, 200, 255};
constexpr GuiColor Black = {0, 0, 0, 255};
constexpr GuiColor White = {255, 255, 255, 255};
constexpr GuiColor Grey = {96, 96, 96, 255};
constexpr GuiColor TitleBlue = {10, 36, 106, 255};
constexpr GuiColor SelectBlue = {49, 106, 197, 255};
constexpr GuiColor FolderYellow = {230, 190, 70, 255};
constexpr GuiColor NoticeRed = {170, 0, 0, 255};
constexpr int NoticeTop = 385; // the line below the file type

bool LessByName(const DialogEntry& a, const DialogEntry& b) {
  std::string x = a.name, y = b.name;
  for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return x != y ? x < y : a.name < b.name;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The extension of the type line's pattern, "(*.map)" giving ".map"; "" when
// the line names no such pattern.
std::string PatternExtension(const std::string& fileType) {
  size_t open = fileType.rfind("(*.");
  if (open == std::string::npos) return "";
  size_t close = fileType.find(')', open);
  if (close == std::string::npos) return "";
  std::string extension = fileType.substr(open + 2, close - open - 2);
  if (extension.size() < 2 || extension.find_first_of("*?/ ") != std::string::npos) return "";
  return extension;
}

bool EndsWithExtension(const std::string& name, const std::string& extension) {
  return name.size() >= extension.size() &&
         Lower(name.substr(name.size() - extension.size())) == Lower(extension);
}

// Whether the file name's last part has an extension of its own: a dot that
// is neither its first nor its last character.
bool HasExtension(const std::string& name) {
  size_t slash = name.rfind('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = last.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < last.size();
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Lists a folder: "..", the sub-folders, then the files, each group by name.
void ShowFolder(const std::string& path) {
  std::error_code error;
  fs::path normal = fs::path(path).lexically_normal();
  std::string folder = normal.string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) folder = "/";
  Dialog.folder = folder;
  LastFolder = folder;
  Dialog.entries.clear();
  std::vector<DialogEntry> folders, files;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    bool isFolder = it->is_directory(typeError);
    std::string name = it->path().filename().string();
    if (!isFolder && IsReplaceTemporary(name)) continue;
    if (!isFolder && !Dialog.extension.empty() && !EndsWithExtension(name, Dialog.extension)) continue;
    (isFolder ? folders : files).push_back({name, isFolder});
  }
  std::sort(folders.begin(), folders.end(), LessByName);
  std::sort(files.begin(), files.end(), LessByName);
  if (folder != "/") Dialog.entries.push_back({"..", true});
  Dialog.entries.insert(Dialog.entries.end(), folders.begin(), folders.end());
  Dialog.entries.insert(Dialog.entries.end(), files.begin(), files.end());
  Dialog.selected = -1;
  Dialog.top = 0;
}

void ScrollTo(int top) {
  int most = std::max(0, static_cast<int>(Dialog.entries.size()) - VisibleRows);
  Dialog.top = std::clamp(top, 0, most);
}

// A new name, all of it selected: typing replaces it.
void SetName(const std::string& name) {
  Dialog.name = name.substr(0, MaxNameBytes);
  Dialog.caret = Dialog.name.size();
  Dialog.anchor = 0;
  Dialog.notice.clear();
}

bool HasSelection() { return Dialog.anchor != Dialog.caret; }
size_t SelectionFrom() { return std::min(Dialog.anchor, Dialog.caret); }
size_t SelectionTo() { return std::max(Dialog.anchor, Dialog.caret); }

void MoveCaret(size_t at) { Dialog.caret = Dialog.anchor = at; }

// Removes the selected text, leaving the caret where it was.
void EraseSelection() {
  size_t from = SelectionFrom();
  Dialog.name.erase(from, SelectionTo() - from);
  MoveCaret(from);
  Dialog.notice.clear();
}

void Select(int row) {
  if (Dialog.entries.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(Dialog.entries.size()) - 1);
  Dialog.selected = row;
  if (row < Dialog.top) ScrollTo(row);
  if (row >= Dialog.top + VisibleRows) ScrollTo(row - VisibleRows + 1);
  if (!Dialog.entries[row].folder) SetName(Dialog.entries[row].name);
}

void Finish(const std::string& result) {
  Dialog.result = result;
  Dialog.done = true;
}

// A file name confirmed: the save dialog takes any, the open dialog only one
// that names an existing file; otherwise it says why and stays open.
void Answer(const std::string& path) {
  if (Dialog.mustExist) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
      Dialog.notice = "The file does not exist.";
      return;
    }
    if (!fs::is_regular_file(status)) {
      Dialog.notice = "This is not a file that can be opened.";
      return;
    }
  }
  Finish(path);
}

// Opens a folder entry or confirms a file entry.
void Activate(int row) {
  if (row < 0 || row >= static_cast<int>(Dialog.entries.size())) return;
  const DialogEntry entry = Dialog.entries[row];
  if (entry.folder) ShowFolder(Join(Dialog.folder, entry.name));
  else Answer(Join(Dialog.folder, entry.name));
}

// OK: the typed name opens a folder when it names one, else it is the answer.
void Confirm() {
  if (Dialog.name.empty()) {
    if (Dialog.selected >= 0 && Dialog.entries[Dialog.selected].folder) Activate(Dialog.selected);
    return;
  }
  std::string path = Dialog.name[0] == '/' ? Dialog.name : Join(Dialog.folder, Dialog.name);
  if (IsFolder(path)) {
    ShowFolder(path);
    SetName("");
    return;
  }
  // A name typed without an extension is one of the dialog's type.
  if (!Dialog.extension.empty() && !HasExtension(path) && !EndsWithExtension(path, Dialog.extension) &&
      path.back() != '/')
    path += Dialog.extension;
  Answer(path);
}

// ---- geometry ----

struct Rect {
  int x, y, w, h;
  bool Has(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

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

// The list row under a picture position, -1 when none.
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

// ---- the name field ----

size_t PreviousChar(const std::string& s, size_t at) {
  if (at == 0) return 0;
  at--;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) at--;
  return at;
}

size_t NextChar(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  at++;
  while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) at++;
  return at;
}

void TypeText(const char* text) {
  std::string add;
  for (const char* p = text; *p; p++)
    if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) add += *p;
  if (add.empty()) return;
  if (Dialog.name.size() - (SelectionTo() - SelectionFrom()) + add.size() > MaxNameBytes) return;
  EraseSelection();
  Dialog.name.insert(Dialog.caret, add);
  MoveCaret(Dialog.caret + add.size());
  Dialog.notice.clear();
}

// The caret position nearest to a picture x inside the name field.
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

// ---- events ----

constexpr int KeyA = 0x41;

void HandleKeyDown(int key) {
  std::string& n = Dialog.name;
  switch (key) {
    case backend::KeyReturn: Dialog.enterDown = true; break;
    case KeyEscape: Dialog.escapeDown = true; break;
    case KeyLeftControl: Dialog.controlDown[0] = true; break;
    case KeyRightControl: Dialog.controlDown[1] = true; break;
    case KeyA:
      if (Dialog.controlDown[0] || Dialog.controlDown[1]) {
        Dialog.anchor = 0;
        Dialog.caret = n.size();
      }
      break;
    case backend::KeyBackspace:
      if (!HasSelection()) Dialog.anchor = PreviousChar(n, Dialog.caret);
      EraseSelection();
      break;
    case backend::KeyDelete:
      if (!HasSelection()) Dialog.anchor = NextChar(n, Dialog.caret);
      EraseSelection();
      break;
    // With text selected, Left and Right go to its start and its end.
    case KeyLeft: MoveCaret(HasSelection() ? SelectionFrom() : PreviousChar(n, Dialog.caret)); break;
    case KeyRight: MoveCaret(HasSelection() ? SelectionTo() : NextChar(n, Dialog.caret)); break;
    case backend::KeyHome: MoveCaret(0); break;
    case backend::KeyEnd: MoveCaret(n.size()); break;
    case KeyUp: Select(Dialog.selected < 0 ? 0 : Dialog.selected - 1); break;
    case KeyDown: Select(Dialog.selected + 1); break;
    case backend::KeyPageUp: Select(Dialog.selected - VisibleRows); break;
    case backend::KeyPageDown: Select(Dialog.selected < 0 ? VisibleRows - 1 : Dialog.selected + VisibleRows); break;
    default: break;
  }
}

void HandleKeyUp(int key) {
  switch (key) {
    case KeyLeftControl: Dialog.controlDown[0] = false; break;
    case KeyRightControl: Dialog.controlDown[1] = false; break;
    case backend::KeyReturn:
      // Only a press made in this dialog counts.
      if (Dialog.enterDown) Confirm();
      Dialog.enterDown = false;
      break;
    case KeyEscape:
      if (Dialog.escapeDown) Finish("");
      Dialog.escapeDown = false;
      break;
    default: break;
  }
}

void HandleButtonDown(int clicks, int px, int py) {
  Dialog.doubleClickRow = -1;
  DialogPart part = PartAt(px, py);
  if (part != PartNone) {
    Dialog.pressed = part;
    if (part == PartScrollUp) ScrollTo(Dialog.top - 1);
    if (part == PartScrollDown) ScrollTo(Dialog.top + 1);
    return;
  }
  if (NameRect().Has(px, py)) {
    MoveCaret(CaretAt(px));
    return;
  }
  int row = RowAt(px, py);
  if (row >= 0) {
    bool again = row == Dialog.selected && clicks >= 2;
    Select(row);
    if (again) Dialog.doubleClickRow = row;
  }
}

void HandleButtonUp(int px, int py) {
  DialogPart pressed = Dialog.pressed;
  Dialog.pressed = PartNone;
  if (Dialog.doubleClickRow >= 0) {
    int row = Dialog.doubleClickRow;
    Dialog.doubleClickRow = -1;
    if (RowAt(px, py) == row) Activate(row);
    return;
  }
  if (pressed == PartNone || PartAt(px, py) != pressed) return;
  if (pressed == PartOk) Confirm();
  if (pressed == PartCancel) Finish("");
}

void HandleEvent(const backend::Event& e) {
  using backend::EventType;
  int px = -1, py = -1;
  switch (e.type) {
    case EventType::Close: CloseRequested();
    case EventType::FocusLost: Dialog.controlDown[0] = Dialog.controlDown[1] = false; break;
    case EventType::Text: TypeText(e.text.c_str()); break;
    case EventType::KeyDown: HandleKeyDown(e.key); break;
    case EventType::KeyUp: HandleKeyUp(e.key); break;
    case EventType::ButtonDown:
      if (e.button == backend::ButtonLeft && backend::WindowToPicture(e.x, e.y, px, py))
        HandleButtonDown(e.clicks, px, py);
      break;
    case EventType::ButtonUp:
      if (e.button == backend::ButtonLeft) {
        if (!backend::WindowToPicture(e.x, e.y, px, py)) px = py = -1;
        HandleButtonUp(px, py);
      }
      break;
    case EventType::Wheel: ScrollTo(Dialog.top - 3 * e.wheel); break;
    default: break;
  }
}

// ---- drawing ----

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

std::string RunDialog(const char* title, const char* initialName, const char* fileType, bool mustExist) {
  if (!DialogAnswers.empty()) {
    std::string answer = DialogAnswers.front();
    DialogAnswers.pop_front();
    return answer;
  }
  if (!backend::WindowExists() || !backend::ContextIsCurrent()) return "";
  std::string chosen;
  if (backend::SystemFileDialog(title ? title : "", initialName ? initialName : "", fileType ? fileType : "",
                                PatternExtension(fileType ? fileType : ""), mustExist, chosen)) {
    // The system's dialog had the keyboard: nothing pressed there acts now.
    ReleaseAllKeys();
    return chosen;
  }

  Dialog = DialogState{};
  Dialog.title = title ? title : "";
  Dialog.fileType = fileType ? fileType : "";
  Dialog.mustExist = mustExist;
  Dialog.extension = PatternExtension(Dialog.fileType);
  Dialog.doubleClickRow = -1;
  Dialog.x = (PictureWidth() - PanelW) / 2;
  Dialog.y = (PictureHeight() - PanelH) / 2;
  // The first dialog shows the player's folder (the game folder when portable).
  std::string start = LastFolder.empty() ? PlayerFolder() : LastFolder;
  if (start.empty() || !IsFolder(start)) {
    std::error_code error;
    start = fs::current_path(error).string();
    if (error) start = "/";
  }
  ShowFolder(start);
  SetName(initialName ? initialName : ""); // selected: typing replaces it

  // Whatever the game had queued stays queued; from here on the events are ours.
  PumpInput();
  Dialog.controlDown[0] = GetAsyncKeyState(KeyLeftControl) != 0;
  Dialog.controlDown[1] = GetAsyncKeyState(KeyRightControl) != 0;
  SuspendControls(true);
  bool textInput = backend::SetTextInput(true);
  CaptureBackdrop();
  while (!Dialog.done) {
    if (GuiBegin()) {
      DrawDialog();
      GuiEnd();
    }
    SwapGameWindow();
    EndIfSignalled();
    backend::Event e;
    if (backend::NextEvent(e, 40)) {
      HandleEvent(e);
      while (!Dialog.done && backend::NextEvent(e, 0)) HandleEvent(e);
    }
  }
  if (Dialog.backdrop) glDeleteTextures(1, &Dialog.backdrop);
  Dialog.backdrop = 0;
  if (!textInput) backend::SetTextInput(false);
  SuspendControls(false);
  // Keys that were down when the dialog opened were released out of the
  // game's sight; nothing pressed here may act once the dialog is gone.
  ReleaseAllKeys();
  return Dialog.result;
}

}  // namespace

void QueueDialogAnswer(const std::string& answer) { DialogAnswers.push_back(answer); }

std::string AskOpenPath(const char* title, const char* initialName, const char* fileType) {
  return RunDialog(title, initialName, fileType, true);
}

std::string AskSavePath(const char* title, const char* initialName, const char* fileType) {
  return RunDialog(title, initialName, fileType, false);
}
