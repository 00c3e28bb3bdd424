// startup.cpp - program start-up and the outer loop with its menu pacing
// and mode dispatch.
#include <cstring>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/game.h"
#include "game/options/options.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "game/race/record_file.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/trackeditor.h"

// Sleeps until the next menu frame is due instead of spinning a core.
static void WaitForMenuFrame() {
  for (;;) {
    uint32_t now = TickMs();
    if (MenuFrameDue(now, Menu.lastFrameTime)) return;
    uint32_t elapsed = now - Menu.lastFrameTime;
    // 12.5 ms means the 13th millisecond is the first that qualifies.
    uint32_t wait = elapsed < 13 ? 13 - elapsed : 1;
    SleepMs(wait);
  }
}

[[noreturn]] static void RunOuterLoop() {
  for (;;) {
    Menu.mode = ModeNone;
    // No keyboard highlight on entry; keys still held from the race act
    // only once released and pressed again.
    Menu.keyHighlight = 0;
    for (Key key : {KeyUp, KeyDown, KeyEnter}) ForgetKeyPresses(key);
    PlaySong(MenuSong, MenuSongLength, SongFromMemory);
    for (;;) {
      WaitForMenuFrame();
      RunMenuFrame();
      if (Menu.mode > 0) break;
      if (Menu.optionsAsked) {
        // Over the menu's song, and back to the menu as it was.
        Menu.optionsAsked = 0;
        RunOptionsScreen();
        Menu.keyHighlight = 0;
        Menu.lastEvent = EventNone;
      }
    }
    PlaySong(nullptr, 0, 0);
    switch (Menu.mode) {
      case Practice:
        RunPracticeList();
        break;
      case Career:
        RunCareer();
        break;
      case Editor:
        // The editor's last event is the menu's first one after the visit.
        Menu.lastEvent = TrackEditor();
        // The editor hands a test drive up here (the race lives above it)
        // and is resumed as it was left.
        while (TestDriveRequested()) {
          LapRecord lap;
          if (RunTestDrive(&lap)) OfferAuthorLap(lap);
          Menu.lastEvent = ResumeTrackEditor();
        }
        break;
      default:
        ProgramEnd();
    }
  }
}

void EnterMainMenu(const std::string& trackPath) {
  PauseOptionsHook = RunOptionsFromPause;
  BuildMenuBackdrop();
  if (!trackPath.empty()) RaceTracksFrom({PracticeTrackEntry(trackPath)}, 0);
  RunOuterLoop();
}

void StartUp(const std::string& trackPath) {
  StartServices();
  EnterMainMenu(trackPath);
}
