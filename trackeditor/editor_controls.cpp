// editor_controls.cpp - the editor's twenty controls (push buttons and one
// check box over the 3D picture), what each click does to the selections or
// to the cursor cell, and the LOAD and SAVE file dialogs.
//
// Every cell that a control changes is the cursor cell; no control changes
// any other cell. Cell values are not range-checked: a loaded value outside
// the usual ranges stays until a control overwrites it.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "assets/assets.h"
#include "platform/platform.h"
#include "platform/wrapping.h"
#include "track/track.h"
#include "trackeditor/editor_internal.h"
#include "trackeditor/trackeditor.h"
#include "views/views.h"

namespace {

enum EditorControlId {
  ControlLoad = 0,
  ControlSave = 1,
  ControlNew = 2,
  ControlExit = 3,
  ControlTileDown = 4,
  ControlTileUp = 5,
  ControlTileSet = 6,
  ControlTileDelete = 7,
  ControlTileTurnLeft = 8,
  ControlTileTurnRight = 9,
  ControlShowColmap = 10,
  ControlSurfaceDown = 11,
  ControlSurfaceUp = 12,
  ControlSetColmap = 13,
  ControlMeshDown = 14,
  ControlMeshUp = 15,
  ControlMeshSet = 16,
  ControlMeshDelete = 17,
  ControlMeshTurnLeft = 18,
  ControlMeshTurnRight = 19,
};

constexpr int TileFirst = 1;
constexpr int SurfaceFirst = 0, SurfaceLast = 11;
constexpr int MeshFirst = 1, MeshLast = ObjectLast;
constexpr int ObjectTurnStep = 4; // degrees per click

constexpr const char* DialogTitle = "Bitte Datei zum saven auswählen";
constexpr const char* DialogInitialName = ".map";
constexpr const char* DialogFileType = "map (*.map)";

int32_t& CursorCell(int field) { return TrackMap(EditorMode.view.cursorX, EditorMode.view.cursorY, field); }

// The tile's quarter turns. Each button wraps in its own direction only:
// turning left from 0 gives 3, turning right from 3 gives 0, and any other
// result stands (a loaded 7 turned left gives 6).
int32_t TurnTileLeft(int32_t rotation) {
  int64_t turned = static_cast<int64_t>(rotation) - 1;
  return turned < 0 ? 3 : static_cast<int32_t>(turned);
}

int32_t TurnTileRight(int32_t rotation) {
  int64_t turned = static_cast<int64_t>(rotation) + 1;
  return turned > 3 ? 0 : static_cast<int32_t>(turned);
}

int Lower(int value, int lowest) { return value - 1 < lowest ? lowest : value - 1; }
int Raise(int value, int highest) { return value + 1 > highest ? highest : value + 1; }

}  // namespace

void CreateEditorControls() {
  const int W = ScreenWidth, H = ScreenHeight, m = MenuBarHeight();
  AddButton(ControlLoad, 10, 10, 80, 20, "LOAD");
  AddButton(ControlSave, 10, 30, 80, 20, "SAVE");
  AddButton(ControlNew, 10, 50, 80, 20, "NEW");
  AddButton(ControlExit, 10, H - m - 30, 80, 20, "EXIT");
  // Under NEW, where the layout has nothing.
  AddButton(ControlTestDrive, 10, 70, 80, 20, "TEST");
  AddButton(ControlTileDown, W - 140, 10, 60, 20, "<< tile");
  AddButton(ControlTileUp, W - 80, 10, 60, 20, "tile >>");
  AddButton(ControlTileSet, W - 60, 30, 40, 40, "SET");
  AddButton(ControlTileDelete, W - 60, 70, 40, 40, "DEL");
  AddButton(ControlTileTurnLeft, W - 140, 110, 60, 20, "<< rot");
  AddButton(ControlTileTurnRight, W - 80, 110, 60, 20, "rot >>");
  AddCheckBox(ControlShowColmap, W - 140, 150, 120, 20, "Show Colmap");
  AddButton(ControlSurfaceDown, W - 140, 170, 60, 20, "<< col");
  AddButton(ControlSurfaceUp, W - 80, 170, 60, 20, "col >>");
  AddButton(ControlSetColmap, W - 140, 190, 120, 20, "Set Colmap");
  AddButton(ControlMeshDown, W - 140, 230, 60, 20, "<< mesh");
  AddButton(ControlMeshUp, W - 80, 230, 60, 20, "mesh >>");
  AddButton(ControlMeshSet, W - 60, 250, 40, 40, "SET");
  AddButton(ControlMeshDelete, W - 60, 290, 40, 40, "DEL");
  AddButton(ControlMeshTurnLeft, W - 140, 330, 60, 20, "<< rot");
  AddButton(ControlMeshTurnRight, W - 80, 330, 60, 20, "rot >>");
}

void TurnPreviewByWheel(int steps, int px, int py) {
  // The object part of the right column starts at "<< mesh" (y 230).
  bool object = px >= ScreenWidth - 140 && py >= 220;
  int& selected = object ? EditorMode.view.selectedMesh : EditorMode.view.selectedTile;
  int lowest = object ? MeshFirst : TileFirst, highest = object ? MeshLast : TileLast;
  int64_t turned = static_cast<int64_t>(selected) + steps;
  selected = static_cast<int>(std::clamp<int64_t>(turned, lowest, highest));
}

void RemoveEditorControls() {
  for (int id = 0; id < EditorControlCount; id++) RemoveControl(id);
}

// The grid before the control acted, to record what it changed.
static int32_t GridBefore[MapValueCount];

static int ActOnControl(int id, bool* gridReplaced);

// Every change of the grid a control makes is one undo step, made on the
// cursor cell (NEW and LOAD change many cells; their step returns the cursor
// to where it stood). A grid that NEW or LOAD put there has nothing unsaved:
// the saved marker moves onto their step.
int HandleEditorControl(int id) {
  std::copy(TrackMapBlock, TrackMapBlock + MapValueCount, GridBefore);
  bool gridReplaced = false;
  int shown = ActOnControl(id, &gridReplaced);
  RecordEdit(EditorMode.history, GridBefore, TrackMapBlock, EditorMode.view.cursorX, EditorMode.view.cursorY);
  if (gridReplaced) MarkSaved(EditorMode.history);
  return shown;
}

bool UndoEditorChange() {
  return UndoEdit(EditorMode.history, TrackMapBlock, &EditorMode.view.cursorX, &EditorMode.view.cursorY);
}

bool RedoEditorChange() {
  return RedoEdit(EditorMode.history, TrackMapBlock, &EditorMode.view.cursorX, &EditorMode.view.cursorY);
}

static int ActOnControl(int id, bool* gridReplaced) {
  switch (id) {
    // NEW and LOAD throw the grid away: unsaved work is asked about first.
    case ControlLoad:
      if (MayDiscardChanges()) *gridReplaced = LoadTrackMapDialog();
      return 1;
    case ControlSave: SaveTrackMapDialog(); return 1;
    case ControlNew:
      if (MayDiscardChanges()) {
        ResetTrackMap();
        *gridReplaced = true;
      }
      return 1;
    case ControlExit: EditorMode.exitRequested = 1; break;
    case ControlTestDrive: RequestTestDrive(); break;
    case ControlTileDown: EditorMode.view.selectedTile = Lower(EditorMode.view.selectedTile, TileFirst); break;
    case ControlTileUp: EditorMode.view.selectedTile = Raise(EditorMode.view.selectedTile, TileLast); break;
    case ControlTileSet: CursorCell(FieldTile) = EditorMode.view.selectedTile; break;
    case ControlTileDelete:
      // Taking the tile away takes its surface type with it.
      CursorCell(FieldTile) = 0;
      CursorCell(FieldTileRotation) = 0;
      CursorCell(FieldSurface) = 0;
      break;
    case ControlTileTurnLeft: CursorCell(FieldTileRotation) = TurnTileLeft(CursorCell(FieldTileRotation)); break;
    case ControlTileTurnRight: CursorCell(FieldTileRotation) = TurnTileRight(CursorCell(FieldTileRotation)); break;
    case ControlShowColmap: EditorMode.view.showColmap = CheckBoxState(ControlShowColmap) ? 1 : 0; break;
    case ControlSurfaceDown: EditorMode.selectedSurface = Lower(EditorMode.selectedSurface, SurfaceFirst); break;
    case ControlSurfaceUp: EditorMode.selectedSurface = Raise(EditorMode.selectedSurface, SurfaceLast); break;
    case ControlSetColmap: CursorCell(FieldSurface) = EditorMode.selectedSurface; break;
    case ControlMeshDown: EditorMode.view.selectedMesh = Lower(EditorMode.view.selectedMesh, MeshFirst); break;
    case ControlMeshUp: EditorMode.view.selectedMesh = Raise(EditorMode.view.selectedMesh, MeshLast); break;
    case ControlMeshSet: CursorCell(FieldObject) = EditorMode.view.selectedMesh; break;
    case ControlMeshDelete:
      CursorCell(FieldObject) = 0;
      CursorCell(FieldObjectRotation) = 0;
      break;
    // The object's rotation is unbounded and wraps as a 32-bit integer: a
    // wrap after half a billion clicks is defined, not a fault.
    case ControlMeshTurnLeft:
      CursorCell(FieldObjectRotation) = AddWrapping(CursorCell(FieldObjectRotation), -ObjectTurnStep);
      break;
    case ControlMeshTurnRight:
      CursorCell(FieldObjectRotation) = AddWrapping(CursorCell(FieldObjectRotation), ObjectTurnStep);
      break;
    default: break;
  }
  return 0;
}

// What the player is told about a save: the path saved, or why it failed.
std::string SaveOutcomeText(const std::string& path, int error) {
  switch (error) {
    case 0: return "SAVED " + path;
    case ENOSPC:
#ifdef EDQUOT // no disk quotas on Windows
    case EDQUOT:
#endif
    case EFBIG: return "SAVE FAILED: disk full";
    case EROFS:
    case EACCES: return "SAVE FAILED: folder is read-only";
    case EPERM: return "SAVE FAILED: file is read-only";
    case EBUSY: return "SAVE FAILED: file is in use";
    case ENAMETOOLONG: return "SAVE FAILED: name too long";
    case ENOENT:
    case ENOTDIR: return "SAVE FAILED: no such folder";
    case EISDIR: return "SAVE FAILED: that is a folder";
    default: return "SAVE FAILED";
  }
}

// Why a LOAD kept the grid, for the editor's bottom line.
std::string LoadFailureText(int error) {
  switch (error) {
    case TrackWrongSize: return "LOAD FAILED: wrong size";
    case EBUSY: return "LOAD FAILED: file is in use";
    case EPERM:
    case EACCES: return "LOAD FAILED: no permission";
    case EISDIR: return "LOAD FAILED: that is a folder";
    case EINVAL: return "LOAD FAILED: not a file";
    case ENOENT:
    case ENOTDIR: return "LOAD FAILED: no such file";
    case ENAMETOOLONG: return "LOAD FAILED: name too long";
    case ENOMEM: return "LOAD FAILED: out of memory";
    default: return "LOAD FAILED: read error";
  }
}

// A cancelled dialog (the empty path) leaves the grid as it is: clearing it
// would throw away the work the player has not saved. So does every LOAD
// that fails, whatever the reason: the grid, its file name and the history
// stay, so that a SAVE afterwards writes the work and not an empty grid, and
// the bottom line says why. Nothing is created for a name that is no file.
bool LoadTrackMapDialog() {
  std::string path = AskOpenPath(DialogTitle, DialogInitialName, DialogFileType);
  if (path.empty()) return false;
  path = PlayerPath(path);
  int error = LoadWholeTrackMap(path.c_str());
  if (error == 0) {
    // What was said about the grid before is no longer true of this one.
    EditorMode.trackPath = path;
    EditorMode.view.status.clear();
    EditorMode.view.statusIsFailure = 0;
    EditorMode.view.checkText.clear();
    return true;
  }
  EditorMode.view.status = LoadFailureText(error);
  EditorMode.view.statusIsFailure = 1;
  EditorMode.statusShownAt = TickMs();
  return false;
}

// Every SAVE tells its outcome on the editor's bottom line for a few seconds.
void SaveTrackMapDialog() {
  std::string path = AskSavePath(DialogTitle, DialogInitialName, DialogFileType);
  if (path.empty()) return;
  path = PlayerPath(path);
  // Another existing file is replaced only when the player says so. The
  // files are told apart by the system's file identity (on Windows stat's
  // st_ino is always 0), and names end at either separator there.
  std::error_code unknown;
  bool same = std::filesystem::equivalent(Utf8Path(EditorMode.trackPath), Utf8Path(path), unknown);
  if (!same && std::filesystem::exists(Utf8Path(path), unknown)) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 20) name = "..." + name.substr(name.size() - 17);
    if (!AskEditorQuestion("Replace " + name + "?")) return;
  }
  int error = 0;
  SaveTrackMap(path.c_str(), &error);
  if (error == 0) {
    EditorMode.trackPath = path;
    MarkSaved(EditorMode.history);
  }
  EditorMode.view.status = SaveOutcomeText(path, error);
  EditorMode.view.statusIsFailure = error != 0 ? 1 : 0;
  TellPlayer(EditorMode.view.status, error != 0);
  EditorMode.view.checkText = TrackCheckText();
  EditorMode.statusShownAt = TickMs();
}
