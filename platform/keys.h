// keys.h - the keys the game, the editor and the dialogs use, in the game's
// own names. Every input source (each back end, the script) translates its
// own key codes into these; a key of no meaning to the game arrives as
// KeyNone. Included by platform.h and by the back ends.
#pragma once

enum Key : int {
  KeyNone = 0,
  KeyEscape,       // ends the race, leaves the editor, cancels a question
  KeyEnter,        // chooses a menu button, answers Yes, confirms a dialog
  KeyBackspace,    // race: back to the menu; dialog: deletes to the left
  KeyTab,          // race: hides and shows the lap display
  KeySpace,        // no action of its own in the game
  KeyDelete,       // dialog: deletes to the right
  KeyHome,         // dialog: caret to the start of the name
  KeyEnd,          // dialog: caret to the end of the name
  KeyPageUp,       // dialog: a page up the listing
  KeyPageDown,     // dialog: a page down the listing
  KeyLeft,         // steer left, cursor left
  KeyUp,           // throttle, cursor up
  KeyRight,        // steer right, cursor right
  KeyDown,         // brake and reverse, cursor down
  KeyF1,           // overhead camera
  KeyF2,           // tilted camera
  KeyF3,           // angled camera
  KeyF4,           // chase camera
  KeyF5,           // hearse
  KeyF6,           // racer
  KeyF7,           // oldtimer
  KeyF12,          // race: saves the last lap as a replay
  KeyLeftControl,  // handbrake; editor: with Z or Y
  KeyRightControl, // editor: with Z or Y
  KeyLeftShift,    // editor: Ctrl+Shift+Z redoes
  KeyRightShift,
  KeyA,            // dialog: Ctrl+A selects the name
  KeyG,            // race: the ghost on and off
  KeyN,            // results: the next track
  KeyP,            // race: pause
  KeyR,            // race: back to the start cell
  KeyT,            // editor: test drive
  KeyY,            // editor: Ctrl+Y redoes
  KeyZ,            // editor: Ctrl+Z undoes
  // Keys of no fixed meaning: any of them can drive a car (the key
  // bindings); the second player's default keys are among them.
  KeyB, KeyC, KeyD, KeyE, KeyF, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyO, KeyQ, KeyS, KeyU, KeyV, KeyW, KeyX,
  Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,
  KeyF8, KeyF9, KeyF10,
  KeyF11,          // full screen or window, at any time
  KeyLeftAlt,      // with Enter: full screen or window
  KeyRightAlt,
  KeyInsert,
  KeyCount
};

// The key's name as a player reads it ("LEFT SHIFT", "W"); "" for KeyNone.
const char* KeyDisplayName(Key key);
// The key's name in input scripts and the settings file ("lshift", "w");
// "" for KeyNone. KeyFromScriptName is its inverse (KeyNone when unknown).
const char* KeyScriptName(Key key);
Key KeyFromScriptName(const char* name);
