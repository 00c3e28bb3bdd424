// trackeditor.h - the track editor mode: cursor, twenty controls, LOAD/SAVE/NEW.
#pragma once

#include <string>

// Runs the editor until EXIT or Escape, then returns the window message of its
// last frame (PollEvent's code) for the outer loop to hand on to the menu.
int TrackEditor();
// True when the editor ended for a test drive (T or TEST) rather than for
// the menu: the caller drives the grid as it stands, then resumes the editor.
bool TestDriveRequested();
// Goes back into the editor after a test drive with the grid, the cursor,
// the selections and the history as they were; runs it as TrackEditor does.
int ResumeTrackEditor();
// The file the editor works on (the one loaded or last saved), and whether
// the grid is that file as it was loaded or saved, with no change since.
std::string EditedTrackPath();
bool EditedTrackIsSaved();
// LOAD: true when the chosen file replaced the grid; on any failure the grid
// is kept and the bottom line says why ("LOAD FAILED: ...").
bool LoadTrackMapDialog();
void SaveTrackMapDialog();
// Enters the editor (standard track, controls), puts the cursor on the cell,
// sets the surface overlay and the overview on or off, draws and presents
// one frame, and removes the controls again. For the picture set.
void DrawEditorSnapshot(int cursorX, int cursorY, int showColmap, int showOverview = 0);
