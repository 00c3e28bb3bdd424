// fuzz_track.cpp - a track file from the input loaded with LoadTrackMap, then
// every track view of the four race cameras and the editor frame drawn around
// reference cells from the input, on the game's real window with the real
// catalogue; then the car driven over the loaded grid. Cell values far
// outside every table must draw without a crash or a GL error, saving the
// loaded grid must give back the file's bytes, and the car's motor pitch must
// stay in the mixer's range however the surfaces drive its speed.
//
// Input: 37 bytes of parameters (flags, cx, cy, heading, chase radius, the
// editor's cursor x and y, selected tile, selected mesh, overlay switch; each
// 32-bit little-endian after the flags byte), then the ".map" file itself,
// then the car's keys: one byte per run of 1 to 8 steps (bit 0 Up, 1 Down,
// 2 Left, 3 Right, 4 Left Ctrl, bits 5..7 the run's length - 1). An input
// without key bytes is driven by its parameter bytes.
#include <vector>

#include "fuzz_common.h"
#include "assets/assets.h"
#include "game/car/car_model.h"
#include "game/game.h"
#include "tests/support/loaded_catalogue.h"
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
  for (int camera = 0; camera < RaceCameraCount; camera++) {
    CameraPlace place = {};
    place.cellX = cx;
    place.cellY = cy;
    CameraView view = MakeCameraView(camera, place);
    if (view.reach > 0) {
      view.heading = h;
      view.reach = R;
    }
    DrawViewTiles(view);
    DrawViewObjects(view);
  }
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

// Longest drive of one input; the model is cheap, so this costs little.
constexpr int MaxDriveSteps = 4000;

// Drives the car from the start over the grid, one run of steps per key byte,
// as the race does with the keys it reads.
void DriveCar(const uint8_t* keys, size_t count) {
  CarState car = StartingCar();
  int steps = 0;
  for (size_t i = 0; i < count && steps < MaxDriveSteps; i++) {
    int k = keys[i];
    int throttle = (k & 1) ? 1 : ((k & 2) ? -1 : 0);
    int steer = (k & 4) ? -1 : ((k & 8) ? 1 : 0);
    int handbrake = (k >> 4) & 1;
    for (int run = (k >> 5) + 1; run > 0 && steps < MaxDriveSteps; run--, steps++) {
      int hz = UpdateCar(car, DriveInput{throttle, steer, handbrake != 0}, TrackMapBlock).motorFrequency;
      if (hz < 0 || hz > MaxEffectFrequency) {
        std::fprintf(stderr, "fuzz: motor frequency %d Hz at speed %g\n", hz, car.speed);
        std::abort();
      }
      if (car.cellX < 0 || car.cellX >= MapSize || car.cellY < 0 || car.cellY >= MapSize) {
        std::fprintf(stderr, "fuzz: the car left the grid (%d, %d)\n", car.cellX, car.cellY);
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow();
  InitTrackMap();
  if (!LoadGameCatalogue()) std::abort();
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

  if (in.RestSize() > static_cast<size_t>(MapFileBytes)) {
    DriveCar(in.Rest() + MapFileBytes, in.RestSize() - MapFileBytes);
  } else {
    DriveCar(data, size < 37 ? size : 37);
  }
  return 0;
}
