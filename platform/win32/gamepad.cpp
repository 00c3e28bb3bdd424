// gamepad.cpp - the Windows back end's gamepad: XInput, loaded at run time
// (xinput1_4.dll, else xinput1_3.dll, else xinput9_1_0.dll), so the game
// starts on a system without any of them and simply has no pad there.
//
// The readings are the SDL back end's: sticks -1..1 with right and down
// positive, triggers 0..1, the buttons in backend.h's order; the dead zones
// are the game's own. XInput has no plug events: the pads are given to the
// players in the order they are first found connected, a pad found gone
// lets the later ones move up, and a slot found empty is asked again only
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
  int players;            // pads given to players so far
  int slotOf[backend::PadSlots];       // each player's XInput slot
  uint32_t held[backend::PadSlots];    // each player's buttons at the previous reading
  DWORD emptySince[SlotCount]; // when each empty slot was last asked
  bool askedOnce[SlotCount];
};
PadState Pad = {false, nullptr, 0, {}, {}, {}, {}};

bool IsPlayersSlot(DWORD slot) {
  for (int p = 0; p < Pad.players; p++)
    if (Pad.slotOf[p] == static_cast<int>(slot)) return true;
  return false;
}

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
  bool empty = Pad.askedOnce[slot] && !IsPlayersSlot(slot);
  if (empty && now - Pad.emptySince[slot] < EmptySlotRecheckMs) return false;
  state = XINPUT_STATE{};
  bool connected = Pad.getState(slot, &state) == ERROR_SUCCESS;
  Pad.askedOnce[slot] = !connected;
  if (!connected) Pad.emptySince[slot] = now;
  return connected;
}

float Stick(SHORT value) { return value < -32767 ? -1.0f : value / 32767.0f; }

}  // namespace

namespace {

void Fill(backend::PadReading& out, const XINPUT_GAMEPAD& g, uint32_t& heldBefore) {
  out.connected = true;
  out.leftX = Stick(g.sThumbLX);
  out.leftY = -Stick(g.sThumbLY); // XInput's up is positive
  out.leftTrigger = g.bLeftTrigger / 255.0f;
  out.rightTrigger = g.bRightTrigger / 255.0f;
  for (int b = 0; b < backend::PadButtonCount; b++)
    if (g.wButtons & PadButtons[b]) out.held |= 1u << b;
  out.pressed = out.held & ~heldBefore;
  heldBefore = out.held;
}

}  // namespace

void backend::ReadGamepads(PadReading (&out)[PadSlots]) {
  for (PadReading& r : out) r = PadReading{};
  if (!Pad.loaded) Load();
  if (!Pad.getState) return;
  XINPUT_STATE states[PadSlots];
  // The players' pads first, so that another plugged in meanwhile does not
  // take over; one found gone lets the later ones move up.
  int kept = 0;
  for (int p = 0; p < Pad.players; p++) {
    if (!Ask(static_cast<DWORD>(Pad.slotOf[p]), states[kept])) continue;
    Pad.slotOf[kept] = Pad.slotOf[p];
    Pad.held[kept] = Pad.held[p];
    kept++;
  }
  Pad.players = kept;
  for (DWORD slot = 0; slot < SlotCount && Pad.players < PadSlots; slot++) {
    if (IsPlayersSlot(slot) || !Ask(slot, states[Pad.players])) continue;
    Pad.slotOf[Pad.players] = static_cast<int>(slot);
    Pad.held[Pad.players] = 0;
    Pad.players++;
  }
  for (int p = 0; p < Pad.players; p++) Fill(out[p], states[p].Gamepad, Pad.held[p]);
}
