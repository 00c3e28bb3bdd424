// file_dialog.cpp - the Windows back end's open and save dialogs: the common
// dialogs of comdlg32, owned by the game's window.
//
// They keep the rules of the GUI kit's own dialogs: the type line's pattern
// filters the list and a name typed without an extension gets it; the open
// dialog takes only an existing file in an existing folder; the save dialog
// takes any name and asks nothing (the editor asks before it replaces another
// file, as it does everywhere). The folder shown first is the working folder,
// then the one of the last chosen file. The dialogs never change the working
// folder: the game finds its data folders through it.
//
// While a dialog runs, its own message loop also serves the game's window
// (owned, so disabled meanwhile): what that window receives is queued as
// usual and the picture is drawn again once the dialog has gone.
#include "platform/win32/win32.h"

#include <cderr.h>
#include <commdlg.h>

#include <cstdio>

namespace {

std::wstring LastFolder; // of the last chosen file, with a trailing '\', kept for the run

}  // namespace

bool backend::SystemFileDialog(const char* title, const char* initialName, const char* fileType,
                               const std::string& extension, bool mustExist, std::string& path) {
  // One filter entry: the type line, then its pattern; the list ends with an
  // empty entry.
  std::wstring filter = win32::Wide(fileType);
  filter.push_back(L'\0');
  filter += win32::Wide(extension.empty() ? std::string("*.*") : "*" + extension);
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  std::wstring caption = win32::Wide(title);
  std::wstring folder = LastFolder;
  if (folder.empty()) {
    wchar_t here[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, here);
    if (n > 0 && n < MAX_PATH * 4) folder.assign(here, n);
  }
  wchar_t file[MAX_PATH * 4] = {};
  std::wstring initial = win32::Wide(initialName);
  if (initial.size() < MAX_PATH * 4) initial.copy(file, initial.size());
  std::wstring defaultExtension = extension.size() > 1 ? win32::Wide(extension.substr(1)) : L""; // without its dot

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = win32::Window();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH * 4;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  if (mustExist) dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  BOOL chosen = mustExist ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  // Back to the game's window, which the dialog had disabled.
  if (HWND window = win32::Window()) {
    SetForegroundWindow(window);
    SetFocus(window);
  }
  if (!chosen) {
    DWORD error = CommDlgExtendedError();
    path.clear();
    if (error == 0) return true; // cancelled
    std::fprintf(stderr, "dashlings: the file dialog failed (error 0x%lx)\n", error);
    // A dialog that could not even be made: the GUI kit's own is shown.
    return !(error == CDERR_DIALOGFAILURE || error <= CDERR_REGISTERMSGFAIL);
  }
  LastFolder.assign(file, dialog.nFileOffset);
  path = win32::Utf8(file);
  // Shown with '/' as the game writes its other paths (the executable's folder).
  for (char& c : path)
    if (c == '\\') c = '/';
  return true;
}
