// menu.cpp - placeholder main menu: presents a frame and polls one event.
#include "game/game.h"
#include "engine/engine.h"
#include "platform/platform.h"

MenuState Menu;
uint32_t lastFrameTime;

void RunMenuFrame() {
  ClearScreen();
  FlipScreen();
  lastFrameTime = TickMs();
  Menu.lastEvent = PollEvent();
}
void BuildMenuBackdrop() {}
int AddBackdropTile(float, float, int, float) { return 0; }
int DrawBackdrop(int, int) { return 0; }
