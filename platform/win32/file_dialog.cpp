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

std::string LastFolder; // of the last chosen file, with a trailing '\', kept for the run

// UTF-8 text in the ANSI code page that the dialogs' A functions and the
// file service take (a character it lacks becomes '?').
std::string Ansi(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return "";
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return "";
  std::string ansi(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), n, ansi.data(), m, nullptr, nullptr);
  return ansi;
}

}  // namespace

bool backend::SystemFileDialog(const char* title, const char* initialName, const char* fileType,
                               const std::string& extension, bool mustExist, std::string& path) {
  // One filter entry: the type line, then its pattern; the list ends with an
  // empty entry.
  std::string filter = Ansi(fileType);
  filter.push_back('\0');
  filter += extension.empty() ? std::string("*.*") : "*" + extension;
  filter.push_back('\0');
  filter.push_back('\0');
  std::string caption = Ansi(title);
  std::string folder = LastFolder;
  if (folder.empty()) {
    char here[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof here, here);
    if (n > 0 && n < sizeof here) folder.assign(here, n);
  }
  char file[MAX_PATH * 4] = {};
  std::string initial = Ansi(initialName);
  if (initial.size() < sizeof file) initial.copy(file, initial.size());

  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = win32::Window();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrDefExt = extension.size() > 1 ? extension.c_str() + 1 : nullptr; // without its dot
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  if (mustExist) dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  BOOL chosen = mustExist ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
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
  path = file;
  LastFolder = path.substr(0, dialog.nFileOffset);
  // Shown with '/' as the game writes its other paths (the executable's folder).
  for (char& c : path)
    if (c == '\\') c = '/';
  return true;
}
