// settings.cpp - the settings in force: read from the user's settings file at
// start-up, put where the game reads them (the sound's volumes, the players'
// bindings, the race's choices, the rules of the races to come, the screen
// mode), and stored again one setting at a time as the options change them.
#include <cstdio>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/options/options.h"
#include "game/race/race.h"

namespace {

// Set by LoadSettings and kept for the run.
struct SettingsState {
  GameSettings inForce;
  SettingsFile file;
  bool toldNotKept; // a change that could not be stored was told (once a run)
};
SettingsState Settings = {DefaultSettings(), {}, false};

// Most lines named one by one at the start; the rest are counted.
constexpr size_t MaxNamedProblems = 3;

void PutInForce(const GameSettings& s) {
  SetMusicVolume(s.musicVolume);
  SetEffectsVolume(s.effectsVolume);
  for (int p = 0; p < MaxPlayers; p++) Controls[p] = s.controls[p];
  RacePreferences.camera = s.camera;
  RacePreferences.ghostHidden = !s.ghost;
  NextFieldRules.contact = s.contact;
}

}  // namespace

void LoadSettings() {
  GameSettings s = DefaultSettings();
  std::vector<std::string> problems;
  Settings.file = ReadSettingsFile(UserSettingsPath(), s, problems);
  // A line is named by its number in settings.ini; the whole file by its path.
  for (size_t i = 0; i < problems.size() && i < MaxNamedProblems; i++) {
    bool line = problems[i].compare(0, 5, "line ") == 0;
    TellPlayer(line ? "settings.ini " + problems[i] + ": left out" : problems[i], true);
  }
  if (problems.size() > MaxNamedProblems)
    TellPlayer("settings.ini: " + std::to_string(problems.size() - MaxNamedProblems) + " more lines left out", true);
  // The command line wins over the file for this run.
  if (HasFlag("--no-contact")) s.contact = false;
  if (s.fullScreen >= 0 && !HasFlag("--windowed") && !HasFlag("--fullscreen")) PresetScreenMode(s.fullScreen == 1);
  Settings.inForce = s;
  PutInForce(s);
}

const GameSettings& CurrentSettings() { return Settings.inForce; }

void ChangeSettings(const GameSettings& wanted) {
  GameSettings before = Settings.inForce;
  Settings.inForce = wanted;
  PutInForce(wanted);
  // The RACE screen keeps its own rules once shown: car contact reaches them too.
  if (wanted.contact != before.contact) RaceSetupRules().contact = wanted.contact;
  for (const std::string& key : SettingKeys()) {
    std::string value = SettingValueText(wanted, key);
    if (value.empty() || value == SettingValueText(before, key)) continue;
    std::string problem = StoreSetting(Settings.file, key, value);
    if (problem.empty() || Settings.toldNotKept) continue;
    TellPlayer("the settings are not kept: " + problem, true);
    Settings.toldNotKept = true;
  }
}
