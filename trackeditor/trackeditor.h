// trackeditor.h - the track editor mode: cursor, twenty controls, LOAD/SAVE/NEW.
#pragma once

// Runs the editor until EXIT or Escape; returns to the main menu.
void TrackEditor();
void LoadTrackMapDialog();
void SaveTrackMapDialog();
