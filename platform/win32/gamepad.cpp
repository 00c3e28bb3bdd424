// gamepad.cpp - the Windows back end's gamepad: XInput, loaded at run time
// (xinput1_4.dll, else xinput1_3.dll, else xinput9_1_0.dll), so the game
// starts on a system without any of them and simply has no pad there.
//
// The readings are the SDL back end's: sticks -1..1 with right and down
// positive, triggers 0..1, the buttons in backend.h's order; the dead zones
// are the game's own. XInput has no plug events: the first connected pad of
// the four is the driving one, and a slot found empty is asked again only
// once a second (asking an empty slot is slow on some systems). A pad that
// comes in starts with no presses.
#include "platform/win32/win32.h"

#include <xinput.h>

namespace {

using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

constexpr DWORD SlotCount = 4;
constexpr DWORD EmptySlotRecheckMs = 1000;

// The XInput buttons in the platform's order.
constexpr WORD PadButtons[backend::PadButtonCount] = {
    XINPUT_GAMEPAD_A,           XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,           XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_BACK,        XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_DPAD_UP,     XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,   XINPUT_GAMEPAD_DPAD_RIGHT,
};

// Found on first use and kept for the run.
struct PadState {
  bool loaded;            // the DLLs were looked for
  GetStateFn getState;    // nullptr without XInput
  int driving;            // the slot of the driving pad, -1 none
  uint32_t held;          // its buttons at the previous reading
  DWORD emptySince[SlotCount]; // when each empty slot was last asked
  bool askedOnce[SlotCount];
};
PadState Pad = {false, nullptr, -1, 0, {}, {}};

void Load() {
  Pad.loaded = true;
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
    HMODULE library = LoadLibraryW(name);
    if (!library) continue;
    Pad.getState = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
    if (Pad.getState) return;
    FreeLibrary(library);
  }
}

bool Ask(DWORD slot, XINPUT_STATE& state) {
  DWORD now = GetTickCount();
  bool empty = Pad.askedOnce[slot] && static_cast<int>(slot) != Pad.driving;
  if (empty && now - Pad.emptySince[slot] < EmptySlotRecheckMs) return false;
  state = XINPUT_STATE{};
  bool connected = Pad.getState(slot, &state) == ERROR_SUCCESS;
  Pad.askedOnce[slot] = !connected;
  if (!connected) Pad.emptySince[slot] = now;
  return connected;
}

float Stick(SHORT value) { return value < -32767 ? -1.0f : value / 32767.0f; }

}  // namespace

void backend::ReadGamepad(PadReading& out) {
  out = PadReading{};
  if (!Pad.loaded) Load();
  if (!Pad.getState) return;
  XINPUT_STATE state;
  int found = -1;
  // The driving pad first, so that another plugged in meanwhile does not take over.
  if (Pad.driving >= 0 && Ask(static_cast<DWORD>(Pad.driving), state)) found = Pad.driving;
  for (DWORD slot = 0; slot < SlotCount && found < 0; slot++)
    if (static_cast<int>(slot) != Pad.driving && Ask(slot, state)) found = static_cast<int>(slot);
  if (found != Pad.driving) Pad.held = 0;
  Pad.driving = found;
  if (found < 0) return;
  const XINPUT_GAMEPAD& g = state.Gamepad;
  out.connected = true;
  out.leftX = Stick(g.sThumbLX);
  out.leftY = -Stick(g.sThumbLY); // XInput's up is positive
  out.leftTrigger = g.bLeftTrigger / 255.0f;
  out.rightTrigger = g.bRightTrigger / 255.0f;
  for (int b = 0; b < PadButtonCount; b++)
    if (g.wButtons & PadButtons[b]) out.held |= 1u << b;
  out.pressed = out.held & ~Pad.held;
  Pad.held = out.held;
}
