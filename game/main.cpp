// main.cpp - the program entry: brings up the platform, moves to the game
// folder so that the data folders are found from any working directory, and
// hands over to the start-up sequence.
#include "game/game.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  EnterGameFolder();
  StartUp();
}
