// songs.cpp - placeholder for the two embedded songs.
#include "game/game.h"

const unsigned char MenuSong[1] = {0};
const uint32_t MenuSongLength = 0;
const unsigned char RaceSong[1] = {0};
const uint32_t RaceSongLength = 0;
