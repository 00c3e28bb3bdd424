// file_dialog_internal.h - what the GUI kit's file dialog shares between its
// model (the listing of a folder and the name field: file_dialog_model.cpp),
// its drawing and geometry (file_dialog_drawing.cpp) and its modal loop
// (file_dialog.cpp). Not included outside platform/gui.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/gui/gui.h"
#include "platform/keys.h"

namespace file_dialog {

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

// One open dialog; set up by RunDialog (file_dialog.cpp). Only the folder
// outlives it.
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
extern DialogState Dialog;

// A rectangle of the picture, in pixels.
struct Rect {
  int x, y, w, h;
  bool Has(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// ---- the model: listing and name field (file_dialog_model.cpp) ----

// The extension of the type line's pattern, "(*.map)" giving ".map"; "" when
// the line names no such pattern.
std::string PatternExtension(const std::string& fileType);
// Lists a folder: "..", the sub-folders, then the files, each group by name.
void ShowFolder(const std::string& path);
// The folder shown last, or the player's folder the first time.
void ShowStartFolder();
void ScrollTo(int top);
// A new name, all of it selected: typing replaces it.
void SetName(const std::string& name);
bool HasSelection();
size_t SelectionFrom();
size_t SelectionTo();
void MoveCaret(size_t at);
// Selects a listing row (a file's name goes to the name field).
void Select(int row);
// Ends the dialog with its result ("" cancelled).
void Finish(const std::string& result);
// Opens a folder entry or confirms a file entry.
void Activate(int row);
// OK: the typed name opens a folder when it names one, else it is the answer.
void Confirm();
// UTF-8 steps through the name.
size_t PreviousChar(const std::string& s, size_t at);
size_t NextChar(const std::string& s, size_t at);
// Typed text into the name field, replacing the selection.
void TypeText(const char* text);
// The dialog's keys: editing the name, moving through the listing, Enter
// and Escape on their release.
void HandleKeyDown(Key key);
void HandleKeyUp(Key key);

// ---- geometry and drawing (file_dialog_drawing.cpp) ----

Rect ListRect();
Rect NameRect();
Rect OkRect();
Rect CancelRect();
// The list row under a picture position, -1 when none.
int RowAt(int px, int py);
DialogPart PartAt(int px, int py);
// The caret position nearest to a picture x inside the name field.
size_t CaretAt(int px);
// Copies the picture shown last, to be drawn dimmed behind the dialog.
void CaptureBackdrop();
void DrawDialog();

}  // namespace file_dialog
