// started_game.h - "a started game" for the tests that drive the real race:
// the platform started under the test's name, a game folder of the test's
// own and the services the game starts with. Game thread only.
#pragma once

// Makes a fresh folder under the system's temporary folder, named from stem
// and the process id, with the game folder's data folders linked into it and
// the standard track copied to maps/test.Map (no lap record, no replays), and
// makes it the current folder.
void EnterScratchGameFolder(const char* stem);

// Starts the platform as program, answers the start-up question "no" and
// keeps the window active by script, enters a scratch game folder named after
// program and starts the game's services (window, engine, catalogue, sounds).
// Once per test process.
void StartTestGame(const char* program);
