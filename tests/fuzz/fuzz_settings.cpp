// fuzz_settings.cpp - a settings file from the input read as the game reads
// the player's settings.ini (ReadSettingsFile). Whatever it holds, every
// setting read is within its range, no two actions share a key (or, for one
// player, a gamepad button) and none has a key of the race's own; every
// problem named is short and printable. Storing a setting then keeps every
// other line of the file as it was, and the setting reads back as stored.
//
// Input: the settings file itself.
#include <cctype>
#include <cstdlib>

#include "fuzz_common.h"
#include "game/options/options.h"

namespace {

std::string SettingsPath;

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckSettings(const GameSettings& s) {
  Require(s.musicVolume >= 0 && s.musicVolume <= MaxSoundVolume);
  Require(s.effectsVolume >= 0 && s.effectsVolume <= MaxSoundVolume);
  Require(s.fullScreen >= -1 && s.fullScreen <= 1);
  Require(s.camera >= 0 && s.camera < 4);
  for (int p = 0; p < MaxPlayers; p++)
    for (int a = 0; a < DriveActionCount; a++) {
      Key key = s.controls[p].keys[a];
      GamepadButton button = s.controls[p].buttons[a];
      Require(KeyRefusal(key).empty() && ButtonRefusal(button).empty());
      Require(KeyUsedElsewhere(s.controls, key, p, static_cast<DriveAction>(a)).empty());
      Require(ButtonUsedElsewhere(s.controls[p], button, static_cast<DriveAction>(a)).empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SettingsPath = ScratchPath("settings.ini");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratch(SettingsPath, data, size);
  GameSettings s = DefaultSettings();
  std::vector<std::string> problems;
  SettingsFile file = ReadSettingsFile(SettingsPath, s, problems);
  CheckSettings(s);
  for (const std::string& p : problems) {
    Require(p.size() < 400);
    for (char c : p) Require(c >= 32 && c < 127);
  }
  if (!file.writable) return 0;
  // The first byte picks the setting stored; its value is the one in force.
  std::vector<std::string> keys = SettingKeys();
  const std::string& key = keys[size > 0 ? data[0] % keys.size() : 0];
  std::string value = SettingValueText(s, key);
  if (value.empty()) value = "yes"; // the screen mode, not chosen
  SettingsFile before = file;
  if (!StoreSetting(file, key, value).empty()) std::abort();
  GameSettings again = DefaultSettings();
  std::vector<std::string> problemsAgain;
  ReadSettingsFile(SettingsPath, again, problemsAgain);
  CheckSettings(again);
  Require(SettingValueText(again, key) == value);
  // Every line of another key (or of none) is still in the file, byte for
  // byte and in its order.
  std::vector<uint8_t> bytes;
  Require(ReadWholeFile(SettingsPath.c_str(), 1 << 20, bytes) == 0);
  std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  for (size_t i = 0; i < before.lines.size(); i++) {
    std::string k = before.lines[i];
    size_t eq = k.find('=');
    k = eq == std::string::npos ? "" : k.substr(0, eq);
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t' || k.back() == '\r')) k.pop_back();
    while (!k.empty() && (k.front() == ' ' || k.front() == '\t' || k.front() == '\r')) k.erase(0, 1);
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (k == key) continue;
    size_t found = text.find(before.lines[i] + before.ends[i], at);
    Require(found != std::string::npos);
    at = found + before.lines[i].size() + before.ends[i].size();
  }
  return 0;
}
