// options_screen.cpp - the options screen: the volumes, the screen mode, the
// camera a race starts with, the ghost, car contact, and every driving
// action's key for both players and its gamepad button. Up and Down (the
// d-pad) choose a row, Left and Right change it (or choose a column of the
// bindings), Enter (A, a click) switches a setting or waits for the key or
// button to bind; Escape keeps the old binding. Every change is in force at
// once and stored. Game thread; paced like the menu.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/options/options.h"
#include "game/race/hud.h"
#include "game/race/race_state.h"
#include "music/music.h"
#include "platform/platform.h"

namespace {

// The rows, top to bottom.
enum OptionsRow {
  RowMusic, RowEffects, RowScreen, RowCamera, RowGhost, RowContact,
  RowFirstBinding, // one row per DriveAction
  RowBack = RowFirstBinding + DriveActionCount,
  RowCount
};
// The columns of a binding row: each player's key, then each player's button.
constexpr int BindingColumns = 2 * MaxPlayers;

constexpr int GlyphW = 12, GlyphH = 12;
constexpr int RowLeft = 20, RowRight = 780, RowH = 26;
constexpr int SettingTop = 76, SettingPitch = 32, ValueLeft = 360;
constexpr int BindingHeaderTop = 280, BindingTop = 302, BindingPitch = 28;
constexpr int ColumnLeft[BindingColumns] = {206, 350, 494, 638}, ColumnW = 144;
constexpr int BackTop = 452, BackW = 160;
// The volume's bar: a minus box, ten steps, a plus box.
constexpr int MinusLeft = ValueLeft, StepsLeft = ValueLeft + 40, StepPitch = 26, PlusLeft = StepsLeft + 10 * StepPitch + 10;
constexpr int BoxW = 30;

const char* const CameraTitles[] = {"OVERHEAD", "TILTED", "ANGLED", "CHASE"};
const char* const RowTitles[RowFirstBinding] = {"MUSIC VOLUME", "EFFECTS VOLUME", "SCREEN",
                                                "CAMERA AT THE START", "GHOST", "CAR CONTACT"};

// The screen's state while it shows; a fresh one each time it opens.
struct OptionsView {
  int row;
  int column;          // of a binding row
  bool capturing;      // waiting for the key or button of the chosen cell
  std::string message; // under the bindings
  bool refusal;        // the message says what was refused (red)
  bool leave;
};

void Text(const std::string& text, int x, int y, float r = 1, float g = 1, float b = 1) {
  // DrawText puts the first glyph one glyph and a pixel right of x.
  DrawText(1, text.c_str(), x - GlyphW - 1, y, GlyphW, GlyphH, r, g, b, 1.0f);
}

int RowTop(int row) {
  if (row < RowFirstBinding) return SettingTop + row * SettingPitch;
  if (row < RowBack) return BindingTop + (row - RowFirstBinding) * BindingPitch;
  return BackTop;
}

bool Inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

std::string CellText(const GameSettings& s, int action, int column) {
  const PlayerControls& c = s.controls[column % MaxPlayers];
  return column < MaxPlayers ? KeyDisplayName(c.keys[action]) : ButtonDisplayName(c.buttons[action]);
}

std::string CellName(int action, int column) {
  return (column < MaxPlayers ? "PLAYER " : "PAD ") + std::to_string(column % MaxPlayers + 1) + " " +
         DriveActionName(static_cast<DriveAction>(action));
}

void DrawOptions(const OptionsView& v, const GameSettings& s, int hoverRow, int hoverColumn) {
  Begin2D(ScreenWidth, ScreenHeight);
  DisableFog();
  DisableCulling();
  ClearScreen();
  BeginBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, 0.08f, 0.1f, 0.16f, 1.0f);
  DrawText(1, "OPTIONS", 20, 20, 30, 36, 1.0f, 0.85f, 0.2f, 1.0f);
  for (int row = 0; row < RowCount; row++) {
    int top = RowTop(row);
    bool binding = row >= RowFirstBinding && row < RowBack;
    int right = row == RowBack ? RowLeft + BackW : RowRight;
    float shade = row == v.row && !binding ? 0.45f : (row == hoverRow && !binding ? 0.3f : 0.18f);
    DrawRect(RowLeft, top, right, top + RowH, shade, shade, shade + 0.1f, 0.9f);
    int textTop = top + (RowH - GlyphH) / 2;
    if (row == RowBack) {
      Text("BACK", RowLeft + 20, textTop);
      continue;
    }
    if (binding) {
      int action = row - RowFirstBinding;
      Text(DriveActionName(static_cast<DriveAction>(action)), RowLeft + 20, textTop, 0.7f, 0.8f, 1.0f);
      for (int c = 0; c < BindingColumns; c++) {
        bool chosen = row == v.row && c == v.column;
        float cs = chosen ? (v.capturing ? 0.7f : 0.5f) : (row == hoverRow && c == hoverColumn ? 0.35f : 0.25f);
        DrawRect(ColumnLeft[c], top + 2, ColumnLeft[c] + ColumnW - 4, top + RowH - 2, cs, cs, cs + 0.1f, 0.9f);
        if (chosen && !v.capturing) DrawRect(ColumnLeft[c], top + RowH - 4, ColumnLeft[c] + ColumnW - 4, top + RowH - 2, 1.0f, 0.85f, 0.2f, 1.0f);
        std::string cell = chosen && v.capturing ? (c < MaxPlayers ? "PRESS A KEY" : "PRESS A BUTTON") : CellText(s, action, c);
        Text(cell, ColumnLeft[c] + 6, textTop, 1.0f, chosen && v.capturing ? 0.85f : 1.0f, chosen && v.capturing ? 0.3f : 1.0f);
      }
      continue;
    }
    Text(RowTitles[row], RowLeft + 20, textTop);
    std::string value;
    switch (row) {
      case RowMusic:
      case RowEffects: {
        int level = row == RowMusic ? s.musicVolume : s.effectsVolume;
        // The signs as bars: the font's plus is too thin to read.
        int mid = top + RowH / 2;
        DrawRect(MinusLeft, top + 3, MinusLeft + BoxW, top + RowH - 3, 0.3f, 0.3f, 0.4f, 1.0f);
        DrawRect(MinusLeft + 8, mid - 1, MinusLeft + BoxW - 8, mid + 2, 1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < MaxSoundVolume; i++) {
          float lit = i < level ? 1.0f : 0.25f;
          int x = StepsLeft + i * StepPitch;
          DrawRect(x, top + 5, x + StepPitch - 6, top + RowH - 5, 0.3f * lit, 0.9f * lit, 0.4f * lit, 1.0f);
        }
        DrawRect(PlusLeft, top + 3, PlusLeft + BoxW, top + RowH - 3, 0.3f, 0.3f, 0.4f, 1.0f);
        DrawRect(PlusLeft + 8, mid - 1, PlusLeft + BoxW - 8, mid + 2, 1.0f, 1.0f, 1.0f, 1.0f);
        DrawRect(PlusLeft + BoxW / 2 - 1, top + 8, PlusLeft + BoxW / 2 + 2, top + RowH - 8, 1.0f, 1.0f, 1.0f, 1.0f);
        Text(std::to_string(level), PlusLeft + BoxW + 14, textTop);
        break;
      }
      case RowScreen: value = GameWindowIsFullScreen() ? "FULL SCREEN" : "WINDOW"; break;
      case RowCamera: value = CameraTitles[std::clamp(s.camera, 0, 3)]; break;
      case RowGhost: value = s.ghost ? "ON" : "OFF"; break;
      case RowContact: value = s.contact ? "ON" : "OFF"; break;
      default: break;
    }
    if (!value.empty()) Text(value, ValueLeft, textTop, 1.0f, 0.9f, 0.5f);
  }
  Text("KEYS", RowLeft + 20, BindingHeaderTop, 0.6f, 0.6f, 0.6f);
  for (int c = 0; c < BindingColumns; c++)
    Text((c < MaxPlayers ? "PLAYER " : "PAD ") + std::to_string(c % MaxPlayers + 1), ColumnLeft[c] + 6,
         BindingHeaderTop, 0.6f, 0.6f, 0.6f);
  if (!v.message.empty())
    Text(v.message, RowLeft, 500, 1.0f, v.refusal ? 0.45f : 0.9f, v.refusal ? 0.4f : 0.6f);
  Text(v.capturing ? "ESCAPE KEEPS THE OLD ONE"
                   : "UP DOWN CHOOSE   LEFT RIGHT CHANGE   ENTER SET   BACKSPACE BACK",
       RowLeft, 570, 0.6f, 0.6f, 0.6f);
  EndBlend();
  DrawNotices();
  FlipScreen();
}

// Changes the chosen setting row by `step` presses (Left -1, Right and Enter
// +1 each): a volume moves a level a press, the camera a mode, a switch
// turns over.
void ChangeRow(OptionsView& v, int row, int step) {
  GameSettings s = CurrentSettings();
  switch (row) {
    case RowMusic:
    case RowEffects: {
      int& level = row == RowMusic ? s.musicVolume : s.effectsVolume;
      level = std::clamp(level + step, 0, MaxSoundVolume);
      break;
    }
    case RowScreen: {
      if (step % 2 == 0) return;
      int want = GameWindowIsFullScreen() ? 0 : 1;
      if (!SetGameWindowFullScreen(want)) {
        v.message = want ? "THE FULL SCREEN COULD NOT BE HAD" : "THE WINDOW COULD NOT BE HAD";
        v.refusal = true;
        TellPlayer(want ? "the game could not switch to the full screen" : "the game could not switch to a window",
                   true);
        return;
      }
      s.fullScreen = want;
      break;
    }
    case RowCamera: s.camera = ((s.camera + step) % 4 + 4) % 4; break;
    case RowGhost: s.ghost = s.ghost != (step % 2 != 0); break;
    case RowContact: s.contact = s.contact != (step % 2 != 0); break;
    default: return;
  }
  ChangeSettings(s);
  // The effects' new loudness is heard at once.
  if (row == RowEffects) PlayEffect(EffectLap);
}

void StartCapture(OptionsView& v) {
  v.capturing = true;
  v.message.clear();
  // The key or button that asked for it does not answer it.
  for (int k = KeyNone + 1; k < KeyCount; k++) ForgetKeyPresses(static_cast<Key>(k));
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
}

void EndCapture(OptionsView& v, const std::string& message) {
  v.capturing = false;
  v.message = message;
  v.refusal = false;
}

// One frame of waiting for the chosen cell's key or button.
void Capture(OptionsView& v) {
  int action = v.row - RowFirstBinding, player = v.column % MaxPlayers;
  std::string old = CellText(CurrentSettings(), action, v.column);
  GameSettings s = CurrentSettings();
  if (v.column < MaxPlayers) {
    for (int k = KeyNone + 1; k < KeyCount; k++) {
      Key key = static_cast<Key>(k);
      if (!IsKeyPressed(key)) continue;
      if (key == KeyEscape) return EndCapture(v, CellName(action, v.column) + " STAYS " + old);
      std::string why = KeyRefusal(key);
      std::string used = KeyUsedElsewhere(s.controls, key, player, static_cast<DriveAction>(action));
      if (why.empty() && !used.empty()) why = std::string(KeyDisplayName(key)) + " IS " + used + " ALREADY";
      if (!why.empty()) {
        v.message = why;
        v.refusal = true;
        continue;
      }
      s.controls[player].keys[action] = key;
      ChangeSettings(s);
      return EndCapture(v, CellName(action, v.column) + " IS " + KeyDisplayName(key));
    }
    return;
  }
  if (IsKeyPressed(KeyEscape)) return EndCapture(v, CellName(action, v.column) + " STAYS " + old);
  for (int b = 0; b < GamepadButtonCount; b++) {
    if (!GamepadPressed(b)) continue;
    GamepadButton button = static_cast<GamepadButton>(b);
    if (button == PadBack || button == PadStart) return EndCapture(v, CellName(action, v.column) + " STAYS " + old);
    std::string why = ButtonRefusal(button);
    std::string used = ButtonUsedElsewhere(s.controls[player], button, static_cast<DriveAction>(action));
    if (why.empty() && !used.empty()) why = std::string(ButtonDisplayName(button)) + " IS " + used + " ALREADY";
    if (!why.empty()) {
      v.message = why;
      v.refusal = true;
      continue;
    }
    s.controls[player].buttons[action] = button;
    ChangeSettings(s);
    return EndCapture(v, CellName(action, v.column) + " IS " + ButtonDisplayName(button));
  }
}

// Enter, A or a click on the chosen row.
void Activate(OptionsView& v) {
  if (v.row == RowBack) v.leave = true;
  else if (v.row >= RowFirstBinding) StartCapture(v);
  else if (v.row != RowMusic && v.row != RowEffects) ChangeRow(v, v.row, 1);
}

// The row and column under the pointer (-1 for none).
void Pointed(int px, int py, int& row, int& column) {
  row = column = -1;
  for (int r = 0; r < RowCount; r++) {
    int width = (r == RowBack ? BackW : RowRight - RowLeft);
    if (!Inside(px, py, RowLeft, RowTop(r), width, RowH)) continue;
    row = r;
    if (r >= RowFirstBinding && r < RowBack)
      for (int c = 0; c < BindingColumns; c++)
        if (Inside(px, py, ColumnLeft[c], RowTop(r), ColumnW, RowH)) column = c;
    if (r >= RowFirstBinding && r < RowBack && column < 0) row = -1;
  }
}

// A click at (px, py) on the volume row: the minus box, the plus box, or
// the level of the step clicked.
void ClickVolume(OptionsView& v, int row, int px) {
  const GameSettings& s = CurrentSettings();
  int level = row == RowMusic ? s.musicVolume : s.effectsVolume;
  if (px >= MinusLeft && px < MinusLeft + BoxW) ChangeRow(v, row, -1);
  else if (px >= PlusLeft && px < PlusLeft + BoxW) ChangeRow(v, row, 1);
  else if (px >= StepsLeft && px < StepsLeft + MaxSoundVolume * StepPitch)
    ChangeRow(v, row, (px - StepsLeft) / StepPitch + 1 - level);
}

}  // namespace

void RunOptionsScreen() {
  for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyBackspace, KeyEscape}) ForgetKeyPresses(key);
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
  SetScreenName("options");
  OptionsView v = {};
  while (!v.leave) {
    int px = PointerX(0), py = PointerY(0), hoverRow, hoverColumn;
    Pointed(px, py, hoverRow, hoverColumn);
    DrawOptions(v, CurrentSettings(), hoverRow, hoverColumn);
    int event = PollEvent();
    bool click = event == EventLeftButtonUp;
    if (v.capturing) {
      // A click anywhere keeps the old binding.
      if (click) EndCapture(v, "");
      else Capture(v);
      SleepMs(12);
      continue;
    }
    int move = TakeKeyPresses(KeyDown) - TakeKeyPresses(KeyUp);
    if (GamepadPressed(PadDpadDown)) move++;
    if (GamepadPressed(PadDpadUp)) move--;
    int side = TakeKeyPresses(KeyRight) - TakeKeyPresses(KeyLeft);
    if (GamepadPressed(PadDpadRight)) side++;
    if (GamepadPressed(PadDpadLeft)) side--;
    if (move) {
      v.row = std::clamp(v.row + move, 0, RowCount - 1);
      v.message.clear();
    }
    if (side && v.row >= RowFirstBinding && v.row < RowBack) v.column = std::clamp(v.column + side, 0, BindingColumns - 1);
    else if (side && v.row < RowFirstBinding) ChangeRow(v, v.row, side);
    if (IsKeyPressed(KeyEnter) || GamepadPressed(PadA)) Activate(v);
    if (click && hoverRow >= 0) {
      v.row = hoverRow;
      if (hoverColumn >= 0) v.column = hoverColumn;
      if (hoverRow == RowMusic || hoverRow == RowEffects) ClickVolume(v, hoverRow, px);
      else Activate(v);
    }
    if (IsKeyPressed(KeyBackspace) || IsKeyPressed(KeyEscape) || GamepadPressed(PadB) || GamepadPressed(PadBack))
      v.leave = true;
    SleepMs(12);
  }
  // What was pressed here does not act on the screen that follows.
  for (int k = KeyNone + 1; k < KeyCount; k++) ForgetKeyPresses(static_cast<Key>(k));
  for (int b = 0; b < GamepadButtonCount; b++) GamepadPressed(b);
}

void RunOptionsFromPause() {
  ResumeSong();
  RunOptionsScreen();
  PauseSong();
}
