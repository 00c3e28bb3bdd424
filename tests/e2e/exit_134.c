/* exit_134.c - a stand-in for a game that crashes while it closes: preloaded
 * (LD_PRELOAD) into the real game, it turns the end of a run that went well
 * into exit status 134, an abort's. Only the game's own process is changed:
 * every other program the tests start, and the game's forked children, end
 * as they would. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static pid_t Game;

__attribute__((constructor)) static void NoteTheGame(void) {
  if (strcmp(program_invocation_short_name, "dashlings") == 0) Game = getpid();
}

/* Runs after the game's own exit handlers, as the program ends; what the
 * game printed is flushed first, as the C library would. */
__attribute__((destructor)) static void EndWith134(void) {
  if (Game == 0 || getpid() != Game) return;
  fflush(NULL);
  _exit(134);
}
