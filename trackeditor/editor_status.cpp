// editor_status.cpp - the texts of the editor's status lines: the cursor
// cell (coordinates, tile and rotation, surface by name, object), the surface
// "Set Colmap" places, the track's file with a mark for unsaved changes, and
// what the track check found. Rebuilt before every frame; game thread.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/editor_internal.h"

std::string SurfaceName(int32_t surface) {
  switch (surface) {
    case 0: return "ROAD";
    case 1: return "ROUGH";
    case 2: return "BARRIER";
    case 3: return "SLICK";
    case 4: return "ICE";
    case 5: return "BOOST";
    case 11: return "RESET";
    default: return "SURFACE " + std::to_string(surface);
  }
}

std::string TrackCheckText() {
  std::string found = CheckTrack();
  // The finding alone fills the line; its amber tells it from the rest.
  return found.empty() ? "TRACK CHECK: NOTHING IN THE WAY" : found;
}

// The last notice to the player (TellPlayer) that the status line took; kept
// for the whole run.
static uint32_t NoticeTaken;

void UpdateEditorStatusText() {
  EditorViewState& view = EditorMode.view;
  // A notice told since (a SAVE's outcome, or anything the game had to say)
  // takes the outcome line for its time.
  std::vector<PlayerNotice> notices = NoticesOnScreen(TickMs());
  if (!notices.empty() && notices.back().id > NoticeTaken) {
    NoticeTaken = notices.back().id;
    view.status = notices.back().text;
    view.statusIsFailure = notices.back().failure ? 1 : 0;
    EditorMode.statusShownAt = notices.back().firstShownAt;
  }
  const int x = view.cursorX, y = view.cursorY;
  const int32_t tile = TrackMap(x, y, FieldTile), object = TrackMap(x, y, FieldObject);
  std::string cell = "X " + std::to_string(x) + " Y " + std::to_string(y) + "  ";
  cell += tile == 0 ? std::string("NO TILE") : "TILE " + std::to_string(tile);
  cell += " ROT " + std::to_string(TrackMap(x, y, FieldTileRotation));
  cell += "  " + SurfaceName(TrackMap(x, y, FieldSurface)) + "  ";
  if (object == 0) cell += "NO OBJECT";
  else cell += "OBJECT " + std::to_string(object) + " ROT " + std::to_string(TrackMap(x, y, FieldObjectRotation));
  view.cellText = cell;
  // A track in the player's folder is named from there (maps/test.Map).
  std::string shown = EditorMode.trackPath;
  const std::string& home = PlayerFolder();
  if (!home.empty() && shown.compare(0, home.size(), home) == 0) shown.erase(0, home.size());
  view.fileText = "SET COLMAP " + SurfaceName(EditorMode.selectedSurface) + "  " + shown;
  if (HasUnsavedChanges(EditorMode.history)) view.fileText += "  UNSAVED";
}

void RequestTestDrive() {
  EditorMode.view.checkText = TrackCheckText();
  EditorMode.view.status.clear();
  EditorMode.statusShownAt = TickMs();
  EditorMode.testDriveRequested = 1;
}
