// fuzz_track.cpp - a track file from the input loaded with LoadTrackMap, then
// every track view of the four race cameras and the editor frame drawn around
// reference cells from the input, on the game's real window with the real
// catalogue. Cell values far outside every table must draw without a crash or
// a GL error, and saving the loaded grid must give back the file's bytes.
//
// Input: 37 bytes of parameters (flags, cx, cy, heading, chase radius, the
// editor's cursor x and y, selected tile, selected mesh, overlay switch; each
// 32-bit little-endian after the flags byte), then the ".map" file itself.
#include <vector>

#include "fuzz_common.h"
#include "assets/assets.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

namespace {

std::string MapPath, SavedPath;

// Flag bit 0 folds the reference cells into the grid, so that most inputs
// draw real cells; without it the raw values are used, however far out.
int Cell(int32_t raw, bool fold) {
  if (!fold) return raw;
  int64_t v = raw % MapSize;
  return static_cast<int>(v < 0 ? v + MapSize : v);
}

void DrawRaceViews(int cx, int cy, int h, int R) {
  Begin3D(ScreenWidth, ScreenHeight, 300.0f, 45.0f);
  ResetMatrix();
  RotateX(90.0f);
  Translate(0.0f, -40.0f, 0.0f);
  DrawOverheadTiles(cx, cy);
  DrawOverheadObjects(cx, cy);
  DrawTiltedTiles(cx, cy);
  DrawTiltedObjects(cx, cy);
  DrawAngledTiles(cx, cy);
  DrawAngledObjects(cx, cy);
  DrawChaseTiles(cx, cy, h, R);
  DrawChaseObjects(cx, cy, h, R);
  RequireNoGlError("the race views");
}

// The saved file must hold the input's first 104,040 bytes, zero-padded.
void CheckRoundTrip(const uint8_t* file, size_t size) {
  if (!SaveTrackMap(SavedPath.c_str())) {
    std::fprintf(stderr, "fuzz: saving the loaded track failed\n");
    std::abort();
  }
  std::vector<uint8_t> saved(MapFileBytes + 1, 0);
  std::FILE* in = std::fopen(SavedPath.c_str(), "rb");
  if (!in) std::abort();
  size_t got = std::fread(saved.data(), 1, saved.size(), in);
  std::fclose(in);
  if (got != static_cast<size_t>(MapFileBytes)) {
    std::fprintf(stderr, "fuzz: saved track has %zu bytes\n", got);
    std::abort();
  }
  for (size_t i = 0; i < static_cast<size_t>(MapFileBytes); i++) {
    uint8_t expected = i < size ? file[i] : 0;
    if (saved[i] != expected) {
      std::fprintf(stderr, "fuzz: saved track differs at byte %zu\n", i);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow();
  if (chdir(DASH_GAME_DIR) != 0) std::abort();
  InitTrackMap();
  LoadAssetCatalogue();
  MapPath = ScratchPath("track.map");
  SavedPath = ScratchPath("saved.map");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in{data, size};
  bool fold = (in.U8() & 1) == 0;
  int cx = Cell(in.I32(), fold), cy = Cell(in.I32(), fold);
  int h = in.I32();
  int32_t rawR = in.I32();
  int R = fold ? static_cast<int>((rawR & 0x7fffffff) % 40) : rawR;
  EditorViewState view = {};
  view.cursorX = Cell(in.I32(), fold);
  view.cursorY = Cell(in.I32(), fold);
  view.selectedTile = in.I32();
  view.selectedMesh = in.I32();
  view.showColmap = in.I32();
  if (fold) view.showColmap &= 1;

  WriteScratch(MapPath, in.Rest(), in.RestSize());
  LoadTrackMap(MapPath.c_str());
  CheckRoundTrip(in.Rest(), in.RestSize());

  DrawRaceViews(cx, cy, h, R);
  DrawEditorTiles(cx, cy);
  DrawEditorObjects(cx, cy);
  DrawEditorColmap(cx, cy);
  DrawEditorFrame(view);
  RequireNoGlError("the editor frame");
  return 0;
}
