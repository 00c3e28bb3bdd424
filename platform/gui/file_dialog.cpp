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
#include <string>

#include "platform/gui/file_dialog_internal.h"
#include "platform/services.h"

namespace file_dialog {
namespace {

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

std::string RunDialog(const char* title, const char* initialName, const char* fileType, bool mustExist) {
  std::string answer;
  if (TakeScriptedDialogAnswer(answer)) return answer;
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
  ShowStartFolder();
  SetName(initialName ? initialName : ""); // selected: typing replaces it

  // Whatever the game had queued stays queued; from here on the events are ours.
  PumpInput();
  // Asked twice: the first answer may be a press let go before the dialog
  // opened (taken as held, Ctrl+A would select the name at a typed "a"); the
  // second says whether Ctrl is down now.
  IsKeyDown(KeyLeftControl);
  IsKeyDown(KeyRightControl);
  Dialog.controlDown[0] = IsKeyDown(KeyLeftControl);
  Dialog.controlDown[1] = IsKeyDown(KeyRightControl);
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
}  // namespace file_dialog

std::string AskOpenPath(const char* title, const char* initialName, const char* fileType) {
  return file_dialog::RunDialog(title, initialName, fileType, true);
}

std::string AskSavePath(const char* title, const char* initialName, const char* fileType) {
  return file_dialog::RunDialog(title, initialName, fileType, false);
}
