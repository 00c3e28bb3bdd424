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
  KeyCount
};
