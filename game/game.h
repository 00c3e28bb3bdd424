// game.h - the game: program start and end and the menu (shell/), the demo,
// the benchmark and the picture set (showcase/), and what the whole game
// shares (its modes, the sound-effect slots). The race has its own header,
// game/race/race.h, and the car model game/car/car_model.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------
// Program entry, start-up and shutdown

enum GameMode { ModeNone = 0, Practice = 1, Career = 2, Editor = 3, Quit = 4 };

// Sound-effect slots: the player's car's (skid, hit, rough, motor), the
// lap chimes, and the slots the other cars of a race share (field_sound.h).
// 1, 2 and 13 to 15 are free.
enum EffectSlot {
  EffectSkid = 0,
  EffectHit = 3,
  EffectRough = 4,
  EffectMotor = 5,
  EffectLap = 6,     // a lap completed
  EffectBestLap = 7, // a lap completed in a new best time
  EffectFieldMotor = 8, // 8, 9, 10: the motors of the three other cars nearest the player's
  EffectFieldHit = 11,  // another car's knock, at its distance
  EffectFieldSkid = 12, // another car's skid, at its distance
  EffectSecondMotor = 15, // the second player's motor in a split screen: the motor's sound in a slot of its own
};

// Checks the command line before anything starts (shell/command_line.cpp): --help
// and --version print their text and end the program with exit code 0; an
// unknown option, or one without the value it takes, prints what is wrong and
// the usage and ends it with exit code 2. Needs no display. Returns the
// screen chosen in advance: 0 --windowed, 1 --fullscreen, -1 neither. The
// race's options (--opponents, --level, --laps, --no-contact, --players) set the rules
// of the races to come (NextFieldRules).
int CheckCommandLine(int argc, char** argv);
// The options that take the next argument as their value ("--replay").
std::vector<const char*> OptionsTakingValues();

// Runs the start-up sequence, then the outer loop; with a track file first
// a practice race on it (--track). Never returns.
[[noreturn]] void StartUp(const std::string& trackPath = std::string());
// The main menu and what it leads to, for a run whose services are started
// (after a replay); with a track file first a practice race on it. Never
// returns.
[[noreturn]] void EnterMainMenu(const std::string& trackPath = std::string());

// The start-up sequence up to the catalogue: sound, engine, the screen (the
// "Fullscreen?" question), the clear colour, the effects, the grid and the
// catalogue. StartUp and the benchmark both begin with it.
void StartServices();

// The common exit: music stopped, services released, exit code 0 (1 when a
// screenshot asked for could not be saved; 128 + the signal's number after
// an end signal).
[[noreturn]] void ProgramEnd();

// ---------------------------------------------------------------------------
// Main menu

// Set at program start (all 0) and kept, also across editor visits.
struct MenuState {
  int mode;
  int mouseX, mouseY;
  int clickFlag;
  int lastEvent;
  uint32_t lastFrameTime; // TickMs at the end of the last menu frame
  int keyHighlight;        // button 1..4 chosen with Up/Down, 0 none
  int optionsAsked;        // O or the pad's Start and Back together: the options next
};
extern MenuState Menu;

void RunMenuFrame();
void BuildMenuBackdrop();
int AddBackdropTile(float x, float y, int texture, float speed);
int DrawBackdrop(int stepX, int stepY);

// ---------------------------------------------------------------------------
// Demo and benchmark

// --demo: a built-in scripted session through the real program, with
// screenshots at its key moments; call before StartUp.
void PrepareDemo();
// --bench: renders the race unpaced for a fixed drive in each camera and
// prints "Name framesPerSecond ratio R cpu MS ms cpu-ratio C" lines (R: to
// FilledFrame, one full-screen textured quad; MS the process's CPU time per
// frame, C FilledFrame's CPU time over the camera's), the same for the
// drive from the back of a grid of eleven hard computer drivers
// ("Opponents-CAMERA"), then FilledFrame and EmptyFrame. With --shots it
// saves the same drives' pictures instead (every third frame of 900 in each
// camera, and among the opponents in the tilted one) for comparing builds.
// Never returns.
[[noreturn]] void RunBenchmark();
// --pictures: draws a fixed set of frames from fixed states (menu, every camera
// with every car, a race against eleven computer drivers and its finish
// order, the editor with and without its overlay) into the screenshot
// folder. Never returns.
[[noreturn]] void RunPictureSet();
