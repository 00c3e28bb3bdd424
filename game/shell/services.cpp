// services.cpp - what every way of running the game starts first (sound,
// engine, the 800 x 600 window, the effects, the grid and the catalogue) and
// the common program end.
#include <cstdio>

#include "engine/engine.h"
#include "game/game.h"
#include "game/race/field_sound.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"

void StartServices() {
  // Global state starts zeroed (static storage); the platform is up already.
  InitSound();
  InitEngine();
  OpenScreen(ScreenWidth, ScreenHeight, 32, "Dashlings");
  SetClearColor(0.3f, 0.2f, 0.3f, 0.0f);
  LoadEffect(EffectSkid, "datsfx/quitsch.wav");
  LoadEffect(EffectHit, "datsfx/004.wav");
  LoadEffect(EffectRough, "datsfx/002.wav");
  LoadEffect(EffectMotor, "datsfx/motor.wav");
  LoadEffect(EffectLap, "datsfx/lap.wav");
  LoadEffect(EffectBestLap, "datsfx/best.wav");
  for (int k = 0; k < FieldMotorSlots; k++) LoadEffect(EffectFieldMotor + k, "datsfx/motor.wav");
  LoadEffect(EffectFieldHit, "datsfx/004.wav");
  LoadEffect(EffectFieldSkid, "datsfx/quitsch.wav");
  InitTrackMap();
  LoadAssetCatalogue();
}

void ProgramEnd() {
  StopSong();
  // A run that was asked for pictures and lost some of them did not succeed.
  int lost = FailedScreenshotCount();
  if (lost > 0) std::fprintf(stderr, "dashlings: %d screenshot%s not saved\n", lost, lost == 1 ? " was" : "s were");
  ExitProgram(lost > 0 ? 1 : 0);
}
