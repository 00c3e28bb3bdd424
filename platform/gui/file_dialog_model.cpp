// file_dialog_model.cpp - the file dialog's model: the folder listed (its
// sub-folders and the files of the dialog's type, by name), the selected row
// and the scrolled-to top, and the name field with its caret and selection.
// What an answer is: the open dialog takes only an existing file. No drawing
// and no events here; game thread.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/gui/file_dialog_internal.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace file_dialog {

DialogState Dialog;

namespace {

std::string LastFolder; // the folder shown last; kept for the run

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

}  // namespace

std::string PatternExtension(const std::string& fileType) {
  size_t open = fileType.rfind("(*.");
  if (open == std::string::npos) return "";
  size_t close = fileType.find(')', open);
  if (close == std::string::npos) return "";
  std::string extension = fileType.substr(open + 2, close - open - 2);
  if (extension.size() < 2 || extension.find_first_of("*?/ ") != std::string::npos) return "";
  return extension;
}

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

void ShowStartFolder() {
  // The first dialog shows the player's folder (the game folder when portable).
  std::string start = LastFolder.empty() ? PlayerFolder() : LastFolder;
  if (start.empty() || !IsFolder(start)) {
    std::error_code error;
    start = fs::current_path(error).string();
    if (error) start = "/";
  }
  ShowFolder(start);
}

void ScrollTo(int top) {
  int most = std::max(0, static_cast<int>(Dialog.entries.size()) - VisibleRows);
  Dialog.top = std::clamp(top, 0, most);
}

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

void Activate(int row) {
  if (row < 0 || row >= static_cast<int>(Dialog.entries.size())) return;
  const DialogEntry entry = Dialog.entries[row];
  if (entry.folder) ShowFolder(Join(Dialog.folder, entry.name));
  else Answer(Join(Dialog.folder, entry.name));
}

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

void HandleKeyDown(Key key) {
  std::string& n = Dialog.name;
  switch (key) {
    case KeyEnter: Dialog.enterDown = true; break;
    case KeyEscape: Dialog.escapeDown = true; break;
    case KeyLeftControl: Dialog.controlDown[0] = true; break;
    case KeyRightControl: Dialog.controlDown[1] = true; break;
    case KeyA:
      if (Dialog.controlDown[0] || Dialog.controlDown[1]) {
        Dialog.anchor = 0;
        Dialog.caret = n.size();
      }
      break;
    case KeyBackspace:
      if (!HasSelection()) Dialog.anchor = PreviousChar(n, Dialog.caret);
      EraseSelection();
      break;
    case KeyDelete:
      if (!HasSelection()) Dialog.anchor = NextChar(n, Dialog.caret);
      EraseSelection();
      break;
    // With text selected, Left and Right go to its start and its end.
    case KeyLeft: MoveCaret(HasSelection() ? SelectionFrom() : PreviousChar(n, Dialog.caret)); break;
    case KeyRight: MoveCaret(HasSelection() ? SelectionTo() : NextChar(n, Dialog.caret)); break;
    case KeyHome: MoveCaret(0); break;
    case KeyEnd: MoveCaret(n.size()); break;
    case KeyUp: Select(Dialog.selected < 0 ? 0 : Dialog.selected - 1); break;
    case KeyDown: Select(Dialog.selected + 1); break;
    case KeyPageUp: Select(Dialog.selected - VisibleRows); break;
    case KeyPageDown: Select(Dialog.selected < 0 ? VisibleRows - 1 : Dialog.selected + VisibleRows); break;
    default: break;
  }
}

void HandleKeyUp(Key key) {
  switch (key) {
    case KeyLeftControl: Dialog.controlDown[0] = false; break;
    case KeyRightControl: Dialog.controlDown[1] = false; break;
    case KeyEnter:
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

}  // namespace file_dialog
