// track.h - the one track grid, its ".map" file format and the default layout.
// Pure C++: no display, no sound. Used by the car model, the views and the editor.
#pragma once

#include <cstdint>
#include <string>

constexpr int MapSize = 51;        // cells per axis (0..50)
constexpr int MapFields = 10;      // integers per cell
constexpr int MapValueCount = MapSize * MapSize * MapFields; // 26,010
constexpr int MapFileBytes = MapValueCount * 4;              // 104,040
constexpr float CellSize = 4.0f;   // world units per cell

// The standard track: the race drives it and the editor opens it first. A
// path in the player's folder (PlayerPath); the game ships one and copies it
// there on the first start of an installed game.
constexpr const char* StandardTrack = "maps/test.Map";

// Field numbers of a cell.
enum MapField {
  FieldTile = 0,
  FieldTileRotation = 1,
  FieldSurface = 2,
  FieldObject = 3,
  FieldObjectRotation = 4,
  FieldReserved = 5, // 5..9
};

// Grid bounds that the views test against; set at start-up, kept.
extern int MapLimitX;
extern int MapLimitY;

// The grid: one contiguous block, element (x, y, field) at x*510 + y*10 + field.
// All zero at start-up; overwritten in place by loads and NEW, never freed.
extern int32_t TrackMapBlock[MapValueCount];

// Direct cell access; callers keep x and y within 0..50 and field within 0..9.
inline int32_t& TrackMap(int x, int y, int field) {
  return TrackMapBlock[x * (MapSize * MapFields) + y * MapFields + field];
}

// Zeroes the grid and sets MapLimitX = MapLimitY = 50 (start-up).
void InitTrackMap();

// Reads the ".map" file at path into the whole grid (missing values read 0;
// bytes past the 104,040th are ignored). The file is only read, so a read-only
// track loads as it is. A path with no file creates an empty file and gives the
// all-zero grid; a path that cannot be read at all (no regular file: a folder,
// a FIFO, a device) gives the all-zero grid without waiting for anything.
void LoadTrackMap(const char* path);

// What LoadWholeTrackMap gives for a file that is not MapFileBytes long.
constexpr int TrackWrongSize = -1;

// Reads the file at path as a whole track, for the editor's LOAD. The grid
// changes only when the path names a regular file of exactly MapFileBytes
// bytes that reads without an error; otherwise it is left as it was and
// nothing is created. Returns 0, TrackWrongSize, or the errno value of the
// failure: ENOENT no such file, EACCES no permission, EBUSY (Windows) held
// open by another program, EISDIR a folder, EINVAL neither a file nor a
// folder, EIO a read that failed, or the system's reason.
int LoadWholeTrackMap(const char* path);

// Writes the whole grid to path. The old file is replaced only once the new
// one is complete (written to a temporary file and renamed over it); on any
// failure the old file and the grid are left unchanged. An existing file whose
// mode makes it read-only (for root too), or a folder, is never replaced.
// Returns true on success; *error (when given) gets 0 or the errno value of
// the failure (ReplaceFile in platform.h lists them).
bool SaveTrackMap(const char* path, int* error = nullptr);

// Fills the grid with the default layout (editor NEW); reserved fields kept.
void ResetTrackMap();

// ---------------------------------------------------------------------------
// The course of a lap and the track check (road_course.cpp)

// Where a race starts: the car's cell and heading (radians; the car moves
// along (-cos, -sin), so 110 points along +x).
constexpr int StartCellX = 16;
constexpr int StartCellY = 11;
constexpr float StartHeading = 110.0f;

// True for a cell of the course's road: inside 1..49, an asphalt tile (1..21)
// whose surface is not rough, a barrier or a reset.
bool IsCourseRoad(int x, int y);

// Largest step of progress (in cells of the course) that still counts as
// driving through a gate; a jump further than this, such as a cut across the
// infield, passes no gate.
constexpr int MaxGateJump = 4;

// The course of the track in the grid; rebuilt at every race start.
struct LapCourse {
  bool hasLapLine;        // false: no closed road passes through the start cell
  int length;             // cells of progress round one lap (0 without a lap line)
  int gates[2];           // progress values of the two checkpoint gates
  int16_t progress[51][51]; // per cell: -1 off the course, 0 on the start line, 1..length-1 after it
};

// Numbers the road (IsCourseRoad) from the start cell (startX, startY) in
// the driving direction given by the car's heading. The start line is the run
// of road cells across the road through the start cell.
void BuildLapCourse(LapCourse& course, int startX, int startY, float heading);

// What a driver would hit on the grid as it is, for the editor: "" when
// nothing, else one line in capitals of at most 63 characters: no road at the
// start cell, no closed road through it, objects standing on the road (how
// many, the first cell).
std::string CheckTrack();
