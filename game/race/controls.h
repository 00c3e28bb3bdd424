// controls.h - which keys and gamepad buttons drive each player's car: one
// table of bindings per player, set to the defaults at start and changed by
// the options. The race reads a player's input through it.
#pragma once

#include "game/car/car_model.h"
#include "platform/platform.h"

// Players at one screen.
constexpr int MaxPlayers = 2;

// What a player's keys and buttons can do to the car.
enum DriveAction {
  ActionThrottle = 0,
  ActionBrake,      // brakes, then reverses
  ActionLeft,
  ActionRight,
  ActionHandbrake,
  DriveActionCount
};

// One player's bindings: a key per action, and a gamepad button per action
// (the stick and the triggers drive as well, whatever the buttons are).
struct PlayerControls {
  Key keys[DriveActionCount];
  GamepadButton buttons[DriveActionCount];
};

// The bindings in use, by player; DefaultControls until the options change
// them.
extern PlayerControls Controls[MaxPlayers];
// Player 1: Up, Down, Left, Right, Left Ctrl; player 2: W, S, A, D, Left
// Shift. Both: A, B, d-pad left and right, X on the pad.
PlayerControls DefaultControls(int player);
// The action's name on screen ("THROTTLE").
const char* DriveActionName(DriveAction action);

// The input the player's keys ask for: throttle beats brake, left beats right.
DriveInput KeyboardDriveInput(const PlayerControls& controls);
// The input a gamepad's state asks for: the left stick or the bound buttons
// steer, the right trigger or the throttle button accelerates, the left
// trigger or the brake button brakes and reverses.
DriveInput GamepadDriveInput(const GamepadState& pad, const PlayerControls& controls);
// Two sources held at once, as if their keys were held together: forwards
// beats braking, left beats right, either handbrake holds.
DriveInput CombinedDriveInput(const DriveInput& a, const DriveInput& b);
