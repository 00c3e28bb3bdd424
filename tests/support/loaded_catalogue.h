// loaded_catalogue.h - "a loaded catalogue" for the tests that draw with the
// game's real content: the build's game folder made the current folder and
// the asset catalogue loaded from it. Needs the window open. Game thread only.
#pragma once

// Loads the catalogue once per process; later calls do nothing. False when
// the game folder cannot be entered.
bool LoadGameCatalogue();
