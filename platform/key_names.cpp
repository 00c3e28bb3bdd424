// key_names.cpp - every key's two names: the one a player reads on screen and
// the one input scripts and the settings file use. One table, in the order
// of the Key enumeration (keys.h).
#include <cstring>

#include "platform/keys.h"

namespace {

// KeyDisplayName and KeyScriptName index this table directly by key value, while KeyFromScriptName
// scans it and returns the matching index as a Key. A row's position therefore decides which key
// it names, and the two static_asserts stop the build when the rows and the enumeration disagree.
struct KeyNames {
  Key key;             // only to check the order below
  const char* display; // upper case, as the game's font draws it
  const char* script;  // lower case, one word
};

// The KeyNone row fills index 0 so that the rest line up: KeyEscape is 1 and finds its names in
// Names[1].
constexpr KeyNames Names[] = {
    {KeyNone, "", ""},
    {KeyEscape, "ESCAPE", "escape"},
    {KeyEnter, "ENTER", "enter"},
    {KeyBackspace, "BACKSPACE", "backspace"},
    {KeyTab, "TAB", "tab"},
    {KeySpace, "SPACE", "space"},
    {KeyDelete, "DELETE", "delete"},
    {KeyHome, "HOME", "home"},
    {KeyEnd, "END", "end"},
    {KeyPageUp, "PAGE UP", "pageup"},
    {KeyPageDown, "PAGE DOWN", "pagedown"},
    {KeyLeft, "LEFT", "left"},
    {KeyUp, "UP", "up"},
    {KeyRight, "RIGHT", "right"},
    {KeyDown, "DOWN", "down"},
    {KeyF1, "F1", "f1"},
    {KeyF2, "F2", "f2"},
    {KeyF3, "F3", "f3"},
    {KeyF4, "F4", "f4"},
    {KeyF5, "F5", "f5"},
    {KeyF6, "F6", "f6"},
    {KeyF7, "F7", "f7"},
    {KeyF12, "F12", "f12"},
    {KeyLeftControl, "LEFT CTRL", "lctrl"},
    {KeyRightControl, "RIGHT CTRL", "rctrl"},
    {KeyLeftShift, "LEFT SHIFT", "lshift"},
    {KeyRightShift, "RIGHT SHIFT", "rshift"},
    {KeyA, "A", "a"},
    {KeyG, "G", "g"},
    {KeyN, "N", "n"},
    {KeyP, "P", "p"},
    {KeyR, "R", "r"},
    {KeyT, "T", "t"},
    {KeyY, "Y", "y"},
    {KeyZ, "Z", "z"},
    {KeyB, "B", "b"},
    {KeyC, "C", "c"},
    {KeyD, "D", "d"},
    {KeyE, "E", "e"},
    {KeyF, "F", "f"},
    {KeyH, "H", "h"},
    {KeyI, "I", "i"},
    {KeyJ, "J", "j"},
    {KeyK, "K", "k"},
    {KeyL, "L", "l"},
    {KeyM, "M", "m"},
    {KeyO, "O", "o"},
    {KeyQ, "Q", "q"},
    {KeyS, "S", "s"},
    {KeyU, "U", "u"},
    {KeyV, "V", "v"},
    {KeyW, "W", "w"},
    {KeyX, "X", "x"},
    {Key0, "0", "0"},
    {Key1, "1", "1"},
    {Key2, "2", "2"},
    {Key3, "3", "3"},
    {Key4, "4", "4"},
    {Key5, "5", "5"},
    {Key6, "6", "6"},
    {Key7, "7", "7"},
    {Key8, "8", "8"},
    {Key9, "9", "9"},
    {KeyF8, "F8", "f8"},
    {KeyF9, "F9", "f9"},
    {KeyF10, "F10", "f10"},
    {KeyF11, "F11", "f11"},
    {KeyLeftAlt, "LEFT ALT", "lalt"},
    {KeyRightAlt, "RIGHT ALT", "ralt"},
    {KeyInsert, "INSERT", "insert"},
};
// The array takes its length from its rows, so a forgotten row shortens it. This check catches
// that; InOrder catches two rows swapped, which leaves the count right.
static_assert(sizeof Names / sizeof Names[0] == KeyCount, "a name for every key");

constexpr bool InOrder() {
  for (int k = 0; k < KeyCount; k++)
    if (Names[k].key != k) return false;
  return true;
}
static_assert(InOrder(), "the names in the order of the keys");

}  // namespace

// The range test keeps KeyNone, KeyCount and values outside the enumeration from indexing the
// table. The result points to a string literal, so callers never free it.
const char* KeyDisplayName(Key key) { return key > KeyNone && key < KeyCount ? Names[key].display : ""; }

const char* KeyScriptName(Key key) { return key > KeyNone && key < KeyCount ? Names[key].script : ""; }

// The match is exact and case-sensitive: "lshift" gives KeyLeftShift, "LSHIFT" gives KeyNone. The
// name must not be null, because strcmp reads it.
Key KeyFromScriptName(const char* name) {
  for (int k = KeyNone + 1; k < KeyCount; k++)
    if (std::strcmp(Names[k].script, name) == 0) return static_cast<Key>(k);
  return KeyNone;
}
