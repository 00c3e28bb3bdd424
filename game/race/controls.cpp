// controls.cpp - the players' key and button bindings and the inputs they
// make.
#include "game/race/controls.h"

// Turns held keys and gamepad state into the DriveInput of a race step, with throttle and steer
// each reduced to -1, 0 or 1. The keyboard and gamepad readers take their bindings as an argument
// and keep nothing between calls, so a changed binding counts from the next read. Their two
// results can then be merged into one input. The table here is the only lasting state, with one
// DefaultControls entry per player.
PlayerControls Controls[MaxPlayers] = {DefaultControls(0), DefaultControls(1)};

PlayerControls DefaultControls(int player) {
  PlayerControls c = {};
  // Every number other than 1 gets the arrow-key set, even one outside the player range.
  if (player == 1) {
    c.keys[ActionThrottle] = KeyW;
    c.keys[ActionBrake] = KeyS;
    c.keys[ActionLeft] = KeyA;
    c.keys[ActionRight] = KeyD;
    c.keys[ActionHandbrake] = KeyLeftShift;
  } else {
    c.keys[ActionThrottle] = KeyUp;
    c.keys[ActionBrake] = KeyDown;
    c.keys[ActionLeft] = KeyLeft;
    c.keys[ActionRight] = KeyRight;
    c.keys[ActionHandbrake] = KeyLeftControl;
  }
  c.buttons[ActionThrottle] = PadA;
  c.buttons[ActionBrake] = PadB;
  c.buttons[ActionLeft] = PadDpadLeft;
  c.buttons[ActionRight] = PadDpadRight;
  c.buttons[ActionHandbrake] = PadX;
  return c;
}

const char* DriveActionName(DriveAction action) {
  // Indexed by DriveAction, so the names must stay in the enum's order; an action added without a
  // name would leave a null pointer here.
  static const char* const names[DriveActionCount] = {"THROTTLE", "BRAKE", "LEFT", "RIGHT", "HANDBRAKE"};
  return action >= 0 && action < DriveActionCount ? names[action] : "";
}

DriveInput KeyboardDriveInput(const PlayerControls& controls) {
  // Read in the race's order: throttle, brake, handbrake, left, right.
  bool up = IsKeyDown(controls.keys[ActionThrottle]) != 0;
  bool down = IsKeyDown(controls.keys[ActionBrake]) != 0;
  bool handbrake = IsKeyDown(controls.keys[ActionHandbrake]) != 0;
  bool left = IsKeyDown(controls.keys[ActionLeft]) != 0;
  bool right = IsKeyDown(controls.keys[ActionRight]) != 0;
  DriveInput input;
  input.throttle = up ? 1 : (down ? -1 : 0);
  input.steer = left ? -1 : (right ? 1 : 0);
  input.handbrake = handbrake;
  return input;
}

DriveInput GamepadDriveInput(const GamepadState& pad, const PlayerControls& controls) {
  // Returns before any axis or button is read.
  if (!pad.connected) return DriveInput{};
  // Past these the stick and the triggers count as held: a stick resting a
  // little off centre or a trigger touched lightly does nothing.
  constexpr float StickDeadZone = 0.3f, TriggerDeadZone = 0.2f;
  bool forwards = pad.rightTrigger > TriggerDeadZone || pad.held[controls.buttons[ActionThrottle]];
  bool brake = pad.leftTrigger > TriggerDeadZone || pad.held[controls.buttons[ActionBrake]];
  // With leftX at -0.5 and the right button held, left and right are both true and steer comes out
  // as -1.
  bool left = pad.leftX < -StickDeadZone || pad.held[controls.buttons[ActionLeft]];
  bool right = pad.leftX > StickDeadZone || pad.held[controls.buttons[ActionRight]];
  DriveInput input;
  input.throttle = forwards ? 1 : (brake ? -1 : 0);
  input.steer = left ? -1 : (right ? 1 : 0);
  input.handbrake = pad.held[controls.buttons[ActionHandbrake]];
  return input;
}

DriveInput CombinedDriveInput(const DriveInput& a, const DriveInput& b) {
  DriveInput input;
  // Chosen by sign, not added: 1 and -1 give 1 where a sum would cancel to 0, and two sources at 1
  // stay at 1.
  input.throttle = (a.throttle > 0 || b.throttle > 0) ? 1 : ((a.throttle < 0 || b.throttle < 0) ? -1 : 0);
  input.steer = (a.steer < 0 || b.steer < 0) ? -1 : ((a.steer > 0 || b.steer > 0) ? 1 : 0);
  input.handbrake = a.handbrake || b.handbrake;
  return input;
}
