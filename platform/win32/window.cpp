// window.cpp - the Windows back end's window with its WGL context, the
// message pump, presenting frames, the swap interval, and full screen by a
// display-mode change with the scaled fallback.
//
// Full screen: ChangeDisplaySettings switches the display to width x height
// where the system grants it, and a borderless window covers it. Otherwise a
// borderless window covers the desktop and the game draws into an off-screen
// width x height picture (a framebuffer object) that is scaled onto the
// window with its aspect kept and black bars at presentation. The same
// window and context switch between full screen and a window at any time,
// so that textures and everything drawn with them stay.
#include <GL/gl.h>

#include <cstdio>
#include <deque>

#include "platform/letterbox.h"
#include "platform/offscreen_picture.h"
#include "platform/win32/win32.h"

namespace {

using SwapIntervalFn = BOOL(APIENTRY*)(int);
using GetSwapIntervalFn = int(APIENTRY*)();

const char* const ClassName = "DashlingsWindow";

// Set by OpenWindow, cleared by CloseWindow; the event queue lives for the run.
struct WindowState {
  HWND window;
  HDC dc;
  HGLRC context;
  int pictureWidth, pictureHeight;
  bool fullscreen;     // in a switched mode, or covering the desktop
  bool displayChanged; // the display mode was switched for full screen
  bool letterbox;      // drawing goes to the off-screen picture
  bool blitted;        // the picture is in the window's back buffer (FinishFrame)
  std::deque<backend::Event> events;
  bool textInput;
};
WindowState Win = {};

void* FindGlFunction(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

template <typename F>
F Proc(const char* name) {
  return reinterpret_cast<F>(FindGlFunction(name));
}

backend::Event MouseEvent(backend::EventType type, int button, LPARAM l, int clicks = 1) {
  backend::Event e{};
  e.type = type;
  e.button = button;
  e.clicks = clicks;
  e.x = static_cast<short>(LOWORD(l));
  e.y = static_cast<short>(HIWORD(l));
  return e;
}

// Windows' virtual-key code to the game's key; KeyNone for keys of no
// meaning. The left Control key is told apart from the right one by the
// extended-key bit; Shift counts as the left Shift.
Key KeyOf(WPARAM w, LPARAM l) {
  switch (w) {
    case VK_ESCAPE: return KeyEscape;        // ends the race, leaves the editor
    case VK_RETURN: return KeyEnter;         // confirms dialogs, chooses a menu button
    case VK_BACK: return KeyBackspace;       // race: back to the menu; dialog: delete left
    case VK_TAB: return KeyTab;              // race: hides and shows the lap display
    case VK_SPACE: return KeySpace;          // no action of its own in the game
    case VK_DELETE: return KeyDelete;        // dialog: delete right
    case VK_HOME: return KeyHome;            // dialog: caret to the start
    case VK_END: return KeyEnd;              // dialog: caret to the end
    case VK_PRIOR: return KeyPageUp;         // dialog: a page up the listing
    case VK_NEXT: return KeyPageDown;        // dialog: a page down the listing
    case VK_LEFT: return KeyLeft;            // steer left / cursor left
    case VK_UP: return KeyUp;                // throttle / cursor up
    case VK_RIGHT: return KeyRight;          // steer right / cursor right
    case VK_DOWN: return KeyDown;            // brake and reverse / cursor down
    case VK_F1: return KeyF1;                // overhead camera
    case VK_F2: return KeyF2;                // tilted camera
    case VK_F3: return KeyF3;                // angled camera
    case VK_F4: return KeyF4;                // chase camera
    case VK_F5: return KeyF5;                // hearse
    case VK_F6: return KeyF6;                // racer
    case VK_F7: return KeyF7;                // oldtimer
    case VK_F12: return KeyF12;              // race: saves the last lap as a replay
    case VK_CONTROL:                         // handbrake (left) / editor: with Z or Y
      return (l & (1 << 24)) ? KeyRightControl : KeyLeftControl;
    case VK_LCONTROL: return KeyLeftControl; // the same, where Windows tells them apart
    case VK_RCONTROL: return KeyRightControl;
    case VK_SHIFT: return KeyLeftShift;      // editor: Ctrl+Shift+Z redoes
    case VK_LSHIFT: return KeyLeftShift;
    case VK_RSHIFT: return KeyRightShift;
    case 'A': return KeyA;                   // file dialog: Ctrl+A selects the name
    case 'P': return KeyP;                   // race: pause
    case 'R': return KeyR;                   // race: back to the start cell
    case 'G': return KeyG;                   // race: the ghost on and off
    case 'N': return KeyN;                   // results: the next track
    case 'T': return KeyT;                   // editor: test drive
    case 'Y': return KeyY;                   // editor: Ctrl+Y redoes
    case 'Z': return KeyZ;                   // editor: Ctrl+Z undoes
    // Keys of no fixed meaning, for the key bindings.
    case 'B': return KeyB;
    case 'C': return KeyC;
    case 'D': return KeyD;
    case 'E': return KeyE;
    case 'F': return KeyF;
    case 'H': return KeyH;
    case 'I': return KeyI;
    case 'J': return KeyJ;
    case 'K': return KeyK;
    case 'L': return KeyL;
    case 'M': return KeyM;
    case 'O': return KeyO;
    case 'Q': return KeyQ;
    case 'S': return KeyS;
    case 'U': return KeyU;
    case 'V': return KeyV;
    case 'W': return KeyW;
    case 'X': return KeyX;
    case '0': return Key0;
    case '1': return Key1;
    case '2': return Key2;
    case '3': return Key3;
    case '4': return Key4;
    case '5': return Key5;
    case '6': return Key6;
    case '7': return Key7;
    case '8': return Key8;
    case '9': return Key9;
    case VK_F8: return KeyF8;
    case VK_F9: return KeyF9;
    case VK_F10: return KeyF10;
    case VK_F11: return KeyF11;              // full screen or window
    case VK_MENU:                            // Alt: which one, from the extended-key bit
      return (l & (1 << 24)) ? KeyRightAlt : KeyLeftAlt;
    case VK_LMENU: return KeyLeftAlt;
    case VK_RMENU: return KeyRightAlt;
    case VK_INSERT: return KeyInsert;
    default: return KeyNone;
  }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  using backend::EventType;
  backend::Event e{};
  switch (message) {
    case WM_CLOSE:
      e.type = EventType::Close;
      Win.events.push_back(e);
      return 0; // the game ends the program itself
    case WM_KILLFOCUS:
      e.type = EventType::FocusLost;
      Win.events.push_back(e);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      e.type = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) ? EventType::KeyDown : EventType::KeyUp;
      e.key = KeyOf(w, l);
      Win.events.push_back(e);
      if (w == VK_F10 || w == VK_MENU) return 0; // no system menu by keyboard
      break;
    case WM_SYSCHAR:
      if (w == '\r') return 0; // Alt+Enter switches the screen mode, with no beep
      break;
    case WM_CHAR:
      if (Win.textInput && w >= 32 && w != 127) {
        wchar_t wide = static_cast<wchar_t>(w);
        char utf8[8];
        int n = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
        if (n > 0) {
          e.type = EventType::Text;
          e.text.assign(utf8, static_cast<size_t>(n));
          Win.events.push_back(e);
        }
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      Win.events.push_back(MouseEvent(EventType::ButtonDown, backend::ButtonLeft, l,
                                      message == WM_LBUTTONDBLCLK ? 2 : 1));
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      Win.events.push_back(MouseEvent(EventType::ButtonUp, backend::ButtonLeft, l));
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Win.events.push_back(MouseEvent(EventType::ButtonDown, backend::ButtonOther, l));
      return 0;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Win.events.push_back(MouseEvent(EventType::ButtonUp, backend::ButtonOther, l));
      return 0;
    case WM_MOUSEWHEEL:
      e.type = EventType::Wheel;
      e.wheel = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
      Win.events.push_back(e);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, w, l);
}

// The rectangle of the client area that shows the picture.
SurfaceRect PictureRect() {
  if (!Win.letterbox) return {0, 0, Win.pictureWidth, Win.pictureHeight};
  RECT client = {0, 0, Win.pictureWidth, Win.pictureHeight};
  if (Win.window) GetClientRect(Win.window, &client);
  return LetterboxRect(Win.pictureWidth, Win.pictureHeight, client.right, client.bottom);
}

// A double-buffered RGBA format for the window with at least 16 depth bits
// and no alpha planes: with the engine's blend factors a stored alpha would
// scale later drawing. ChoosePixelFormat hands out alpha planes nobody asked
// for, so the formats are looked through first; it is the last resort.
int PickPixelFormat(HDC dc, PIXELFORMATDESCRIPTOR& pfd) {
  const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
  int best = 0, bestDepth = 0;
  for (int i = 1; i <= count; i++) {
    PIXELFORMATDESCRIPTOR d;
    if (!DescribePixelFormat(dc, i, sizeof d, &d)) continue;
    if ((d.dwFlags & needed) != needed || (d.dwFlags & PFD_GENERIC_FORMAT) || d.iPixelType != PFD_TYPE_RGBA)
      continue;
    if (d.cColorBits < 24 || d.cAlphaBits != 0 || d.cDepthBits < 16) continue;
    // 24 depth bits keep the car's shadow, a hundredth above the road, in front.
    int depth = d.cDepthBits >= 24 ? 24 : d.cDepthBits;
    if (depth > bestDepth) best = i, bestDepth = depth;
  }
  if (best) {
    DescribePixelFormat(dc, best, sizeof pfd, &pfd);
    return best;
  }
  pfd = PIXELFORMATDESCRIPTOR{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = needed;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 24;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return ChoosePixelFormat(dc, &pfd);
}

bool RegisterOnce() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc = {};
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // The game's own icon (resource 1), where the executable carries it.
  wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(1));
  if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.lpszClassName = ClassName;
  registered = RegisterClassA(&wc) != 0;
  return registered;
}

HWND Create(const char* title, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, ClassName, title, style, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

const DWORD FullScreenStyle = WS_POPUP | WS_VISIBLE;
// A captioned window with a close box.
const DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

// The outer rectangle of a captioned window whose client area is width x
// height, centred on the primary screen and no larger than it.
RECT CentredWindowRect(int width, int height) {
  RECT r = {0, 0, width, height};
  AdjustWindowRect(&r, WindowStyle, FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (w > sw && sw > 0) w = sw;
  if (h > sh && sh > 0) h = sh;
  return {(sw - w) / 2, (sh - h) / 2, (sw - w) / 2 + w, (sh - h) / 2 + h};
}

// Switches the display to width x height; false where the system refuses.
bool ChangeDisplayMode(int width, int height) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmBitsPerPel = 32;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// Gives the open window a style and an outer rectangle.
void Restyle(DWORD style, int x, int y, int w, int h) {
  SetWindowLongPtrA(Win.window, GWL_STYLE, static_cast<LONG_PTR>(style));
  SetWindowPos(Win.window, HWND_TOP, x, y, w, h, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

}  // namespace

HWND win32::Window() { return Win.window; }

void win32::QueueEvent(const backend::Event& event) { Win.events.push_back(event); }

// The mapping of both queries below; clampToPicture takes a position in the
// letterboxed full screen's bars to the nearest picture edge.
static bool MapToPicture(int wx, int wy, int& px, int& py, bool clampToPicture) {
  if (!Win.window) return false;
  return SurfaceToPicture(PictureRect(), Win.pictureWidth, Win.pictureHeight, wx, wy,
                          clampToPicture && Win.letterbox, px, py);
}

bool backend::WindowToPicture(int wx, int wy, int& px, int& py) { return MapToPicture(wx, wy, px, py, false); }

bool backend::ScreenToPicture(int wx, int wy, int& px, int& py) { return MapToPicture(wx, wy, px, py, true); }

bool backend::OpenWindow(int width, int height, const char* title, bool fullscreen) {
  if (!RegisterOnce()) return false;
  Win.pictureWidth = width;
  Win.pictureHeight = height;
  Win.letterbox = false;
  if (fullscreen) {
    if (ChangeDisplayMode(width, height)) {
      Win.displayChanged = true;
      Win.window = Create(title, FullScreenStyle, 0, 0, width, height);
    } else {
      // No such mode: cover the desktop and show the picture scaled.
      int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
      Win.window = Create(title, FullScreenStyle, 0, 0, sw, sh);
      Win.letterbox = Win.window != nullptr;
    }
  }
  Win.fullscreen = Win.window != nullptr;
  if (!Win.window) {
    RECT r = CentredWindowRect(width, height);
    Win.window = Create(title, WindowStyle, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  if (!Win.window) {
    std::fprintf(stderr, "dashlings: cannot open the window (error %lu)\n", GetLastError());
    return false;
  }
  Win.dc = GetDC(Win.window);
  PIXELFORMATDESCRIPTOR pfd;
  int format = PickPixelFormat(Win.dc, pfd);
  if (format) SetPixelFormat(Win.dc, format, &pfd);
  Win.context = wglCreateContext(Win.dc);
  if (!Win.context || !wglMakeCurrent(Win.dc, Win.context)) {
    DWORD error = GetLastError();
    std::fprintf(stderr, "dashlings: cannot create an OpenGL context (error %lu)\n", error);
    CloseWindow();
    // The player sees no console: they are told once, in a box.
    static bool told = false;
    if (!told) {
      told = true;
      MessageBoxW(nullptr, L"Dashlings needs OpenGL, and this computer offers none to its window.\n"
                  L"Installing the graphics card's own driver usually brings it.",
                  L"Dashlings cannot start", MB_OK | MB_ICONERROR);
    }
    return false;
  }
  if (Win.letterbox && !CreateOffscreenPicture(Win.pictureWidth, Win.pictureHeight, FindGlFunction))
    Win.letterbox = false;
  ShowWindow(Win.window, SW_SHOW);
  SetForegroundWindow(Win.window);
  SetFocus(Win.window);
  return true;
}

bool backend::WindowExists() { return Win.window != nullptr; }

bool backend::SetFullScreen(bool fullscreen) {
  if (!Win.window) return false;
  if (fullscreen == Win.fullscreen) return true;
  // A picture scaled into the back buffer but not yet shown is dropped.
  Win.blitted = false;
  if (fullscreen) {
    if (ChangeDisplayMode(Win.pictureWidth, Win.pictureHeight)) {
      Win.displayChanged = true;
      Restyle(FullScreenStyle, 0, 0, Win.pictureWidth, Win.pictureHeight);
      Win.fullscreen = true;
    } else if (CreateOffscreenPicture(Win.pictureWidth, Win.pictureHeight, FindGlFunction)) {
      Restyle(FullScreenStyle, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
      Win.letterbox = Win.fullscreen = true;
    }
  } else {
    if (Win.displayChanged) ChangeDisplaySettingsA(nullptr, 0);
    if (Win.letterbox) DeleteOffscreenPicture();
    Win.displayChanged = Win.letterbox = Win.fullscreen = false;
    RECT r = CentredWindowRect(Win.pictureWidth, Win.pictureHeight);
    Restyle(WindowStyle, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  SetForegroundWindow(Win.window);
  return Win.fullscreen == fullscreen;
}

bool backend::IsFullScreen() { return Win.window && Win.fullscreen; }

bool backend::ContextIsCurrent() { return Win.context && wglGetCurrentContext() == Win.context; }

void backend::CloseWindow() {
  if (Win.letterbox) DeleteOffscreenPicture();
  if (Win.context) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(Win.context);
  }
  Win.context = nullptr;
  if (Win.dc) ReleaseDC(Win.window, Win.dc);
  Win.dc = nullptr;
  if (Win.window) DestroyWindow(Win.window);
  Win.window = nullptr;
  Win.letterbox = Win.fullscreen = false;
  Win.blitted = false;
  if (Win.displayChanged) ChangeDisplaySettingsA(nullptr, 0);
  Win.displayChanged = false;
}

// The letterboxed picture scaled into the window, once per frame.
static void BlitLetterbox() {
  if (!Win.letterbox || Win.blitted) return;
  RECT client;
  GetClientRect(Win.window, &client);
  int to[4];
  BlitTarget(PictureRect(), client.bottom, to);
  BlitOffscreenPicture(to, client.right, client.bottom);
  Win.blitted = true;
}

void backend::FinishFrame() {
  if (!Win.window) return;
  BlitLetterbox();
  glFinish();
}

void backend::Present() {
  if (!Win.window) return;
  BlitLetterbox();
  SwapBuffers(Win.dc);
  if (Win.letterbox) BindOffscreenPicture();
  Win.blitted = false;
}

int backend::GetSwapInterval() {
  auto get = Proc<GetSwapIntervalFn>("wglGetSwapIntervalEXT");
  return Win.context && get ? get() : -1;
}

void backend::SetSwapInterval(int interval) {
  auto set = Proc<SwapIntervalFn>("wglSwapIntervalEXT");
  if (Win.context && set) set(interval);
}

// The desktop's current mode; 0 and 1 stand for the hardware's default rate.
int backend::DisplayRefreshRate() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}

bool backend::HasFocus() { return Win.window && GetForegroundWindow() == Win.window; }

bool backend::PointerInWindow(int& wx, int& wy) {
  if (!Win.window) return false;
  POINT p;
  if (!GetCursorPos(&p) || WindowFromPoint(p) != Win.window) return false;
  ScreenToClient(Win.window, &p);
  RECT client;
  GetClientRect(Win.window, &client);
  if (p.x < 0 || p.y < 0 || p.x >= client.right || p.y >= client.bottom) return false;
  wx = p.x;
  wy = p.y;
  return true;
}

bool backend::LeftButtonHeld() {
  int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

bool backend::NextEvent(Event& event, int waitMs) {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  if (Win.events.empty() && waitMs > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(waitMs), QS_ALLINPUT);
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  if (Win.events.empty()) return false;
  event = Win.events.front();
  Win.events.pop_front();
  return true;
}

bool backend::SetTextInput(bool on) {
  bool was = Win.textInput;
  Win.textInput = on;
  return was;
}
