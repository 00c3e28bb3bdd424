// menu.cpp - the main menu: the scrolling backdrop steered by the pointer, the
// logo and button panel, four buttons that light up under the pointer and
// choose a game mode when clicked, and the pointer read-outs. Up and Down
// move a highlight over the buttons too, and Enter chooses the highlighted one.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "game/race/hud.h"
#include "platform/platform.h"

// Set at program start (all 0) and kept for the whole run, editor visits included.
MenuState Menu;

namespace {

struct BackdropTile {
  float x, y;   // screen pixels, top-left corner
  float speed;  // multiplier of the scroll step
  int texture;
};

// Filled once by BuildMenuBackdrop; positions move every frame.
std::vector<BackdropTile> MenuBackdrop;

struct MenuButton {
  int mode;
  int top;
  const char* caption;
};

constexpr MenuButton Buttons[4] = {
    {Practice, 340, "PRACTICE A SINGLE TRACK - YESS CLICK HERE FOR DEMO"},
    {Career, 400, "START A GREAT CAREER - YESS CLICK HERE FOR DEMO"},
    {Editor, 457, "YEAAHH - LAST TIME TO PLAY WITH THE EDITOR"},
    {Quit, 514, "QUIT THIS NICE GAME"},
};

constexpr float White[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

int AddBackdropTile(float x, float y, int texture, float speed) {
  MenuBackdrop.push_back({x, y, speed, texture});
  return 0;
}

void BuildMenuBackdrop() {
  MenuBackdrop.clear();
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) AddBackdropTile(i * 400.0f, j * 400.0f, AssetCatalogue.BackdropTexture, 1.2f);
}

int DrawBackdrop(int stepX, int stepY) {
  for (BackdropTile& tile : MenuBackdrop) {
    tile.x = tile.x - stepX * tile.speed;
    tile.y = tile.y - stepY * tile.speed;
    if (tile.x < -400.0f) tile.x = tile.x + 1200.0f;
    if (tile.x > 800.0f) tile.x = tile.x - 1200.0f;
    if (tile.y < -400.0f) tile.y = tile.y + 1200.0f;
    if (tile.y > 800.0f) tile.y = tile.y - 1200.0f;
    DrawSpriteEx(tile.texture, tile.x, tile.y, 400, 400, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  return 0;
}

void RunMenuFrame() {
  const int W = ScreenWidth;
  Begin2D(ScreenWidth, ScreenHeight);
  DisableCulling();
  ClearScreen();

  SetScreenName("menu");
  Menu.mouseX = PointerX(0);
  Menu.mouseY = PointerY(0);
  // Integer division truncates towards zero, as the scroll steps require.
  DrawBackdrop((Menu.mouseX - W / 2) / 50, (Menu.mouseY - ScreenHeight / 2) / 50);

  BeginBlend();
  DrawSprite(AssetCatalogue.LogoTexture, W / 2 - 250, -50, 500, 500);
  DrawSprite(AssetCatalogue.MenuTexture, W / 2 - 250, 330, 500, 500);
  std::string mx = "MOUSEX " + std::to_string(Menu.mouseX);
  std::string my = "MOUSEY " + std::to_string(Menu.mouseY);
  DrawText(1, mx.c_str(), 10, 50, 15, 10, White[0], White[1], White[2], White[3]);
  DrawText(1, my.c_str(), 10, 65, 15, 10, White[0], White[1], White[2], White[3]);

  // The keyboard's highlight shows while the pointer is over no button.
  bool keyDown = IsKeyPressed(KeyDown), keyUp = IsKeyPressed(KeyUp);
  bool keyEnter = IsKeyPressed(KeyEnter);
  if (keyDown) Menu.keyHighlight = Menu.keyHighlight % 4 + 1;
  if (keyUp) Menu.keyHighlight = Menu.keyHighlight <= 1 ? 4 : Menu.keyHighlight - 1;
  bool choose = keyEnter && Menu.keyHighlight > 0;
  // O, or the gamepad's Start and Back held together, opens the options.
  bool padStart = GamepadPressed(PadStart) != 0, padBack = GamepadPressed(PadBack) != 0;
  const GamepadState& pad = Gamepad();
  if (IsKeyPressed(KeyO) || ((padStart || padBack) && pad.held[PadStart] && pad.held[PadBack])) Menu.optionsAsked = 1;
  bool pointerOnButton = false, captionShown = false;
  for (const MenuButton& b : Buttons)
    if (PointInRect(W / 2 - 250, b.top, 300, 40, Menu.mouseX, Menu.mouseY)) pointerOnButton = true;

  for (int i = 0; i < 4; i++) {
    const MenuButton& b = Buttons[i];
    bool keyed = !pointerOnButton && Menu.keyHighlight == i + 1;
    if (keyed && choose) Menu.mode = b.mode;
    if (!keyed && !PointInRect(W / 2 - 250, b.top, 300, 40, Menu.mouseX, Menu.mouseY)) continue;
    DrawText(1, b.caption, 10, 580, 15, 10, White[0], White[1], White[2], White[3]);
    captionShown = true;
    DrawRect(W / 2 - 250, b.top, W / 2 + 250, b.top + 50, 1.0f, 1.0f, 1.0f, 0.3f);
    DrawSprite(AssetCatalogue.CursorTexture, W / 2 - 250, b.top - 10, 64, 64);
    DrawSprite(AssetCatalogue.CursorTexture, W / 2 + 186, b.top - 10, 64, 64);
    if (Menu.clickFlag == 1 && !keyed) Menu.mode = b.mode;
  }
  // The bottom line names the options' key while no caption fills it.
  // (In grey, as the other screens write their keys.)
  if (!captionShown) DrawText(1, "O: OPTIONS", 10, 580, 15, 10, 0.6f, 0.6f, 0.6f, 1.0f);
  EndBlend();
  DrawNotices();
  FlipScreen();

  Menu.clickFlag = Menu.lastEvent == EventLeftButtonUp ? 1 : 0;
  Menu.lastFrameTime = TickMs();
  Menu.lastEvent = PollEvent();
}
