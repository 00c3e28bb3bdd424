/* stand_in_xinput.c - a stand-in xinput1_4.dll for the gamepad test: it
 * reports the pad states of a script instead of a real pad. The script is
 * the file named by DASHLINGS_PAD_SCRIPT, one state a line:
 *   MS CONNECTED LX LY LT RT BUTTONS
 * from MS milliseconds after the first call on (the state of the last line
 * whose MS has passed holds); LX, LY as XInput's sticks (-32768..32767, up
 * positive), LT, RT 0..255, BUTTONS XInput's button bits (hexadecimal). Only
 * slot 0 ever holds a pad. Each call that finds a new line in effect says so
 * on standard error ("stand-in pad: line N"). */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <xinput.h>

#define MaxLines 256

typedef struct {
  DWORD at;
  int connected, lx, ly, lt, rt;
  unsigned buttons;
} PadLine;

static PadLine Lines[MaxLines];
static int LineCount = -1;
static DWORD Start;
static int Reported = -1;

static void LoadScript(void) {
  char path[MAX_PATH];
  LineCount = 0;
  Start = GetTickCount();
  if (!GetEnvironmentVariableA("DASHLINGS_PAD_SCRIPT", path, sizeof path)) return;
  FILE* f = fopen(path, "r");
  if (!f) return;
  PadLine l;
  while (LineCount < MaxLines &&
         fscanf(f, "%lu %d %d %d %d %d %x", &l.at, &l.connected, &l.lx, &l.ly, &l.lt, &l.rt, &l.buttons) == 7)
    Lines[LineCount++] = l;
  fclose(f);
}

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state) {
  if (LineCount < 0) LoadScript();
  DWORD now = GetTickCount() - Start;
  int current = -1;
  for (int i = 0; i < LineCount; i++)
    if (Lines[i].at <= now) current = i;
  if (current != Reported) {
    Reported = current;
    fprintf(stderr, "stand-in pad: line %d\n", current + 1);
  }
  if (slot != 0 || current < 0 || !Lines[current].connected) return ERROR_DEVICE_NOT_CONNECTED;
  ZeroMemory(state, sizeof *state);
  state->dwPacketNumber = (DWORD)current + 1;
  state->Gamepad.sThumbLX = (SHORT)Lines[current].lx;
  state->Gamepad.sThumbLY = (SHORT)Lines[current].ly;
  state->Gamepad.bLeftTrigger = (BYTE)Lines[current].lt;
  state->Gamepad.bRightTrigger = (BYTE)Lines[current].rt;
  state->Gamepad.wButtons = (WORD)Lines[current].buttons;
  return ERROR_SUCCESS;
}
