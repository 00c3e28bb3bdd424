// assets.h - the game's content as the layers above the engine see it: the
// screen every picture is laid out for, the tables of tiles, objects and cars,
// and the catalogue of loaded textures, meshes and embedded songs. Filled once at start-up through
// the engine's loaders; read by the views, the editor and the game shell.
// Includes nothing of the game shell.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The screen the menu, the race, the editor and their controls are laid out
// for; the window opens at this size.
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// Table sizes of the catalogue; entry 0 of each table is "nothing", and an
// entry the content tables below do not fill stays 0.
constexpr int TileTextureCount = 51;
constexpr int ObjectCount = 21;
constexpr int SurfaceIconCount = 12;

// The content tables: one row per tile, object and car, by number. Adding
// one is a row here and its painting in its generator (tools/texgen for
// tiles, tools/meshgen for objects and cars); the catalogue, the editor, the
// race and the build's list of generated files all follow these rows
// (docs/adding-content.md). Keep each file name on its row's line: the build
// reads them from this header.

// A ground tile: its picture (a 128 x 128 RGB texture), its name and what lies
// along each of its four edges as the overhead camera and the editor show it
// with tileRotation 0 (north up, world -z; east right, world +x). The track
// generator and the tests fit neighbouring tiles by the edges, each read
// clockwise round the tile (the north edge from west to east, the east edge
// from north to south, and so on), one letter per band:
//   R asphalt (plain road)      K kerb running along the edge    L painted edge line along the edge
//   S sand   G grass   V gravel   D dirt   N snow   T stone   B barrier wall   C start chequer
//   I icy asphalt   X chequered frame blocks (fit anything)
// "KR" on an east edge: the kerb band at its north end, then road.
struct TileRow {
  const char* file; // in the game folder
  const char* name;
  const char* edges[4]; // north, east, south, west
};
constexpr TileRow TileTable[] = {
    {nullptr, "no tile", {"", "", "", ""}}, // 0: its quad is drawn untextured
    {"dattex/asphaltstrasse0.zkt", "plain asphalt", {"R", "R", "R", "R"}}, // 1
    {"dattex/asphaltstrasse1.zkt", "kerb blocks (frame)", {"X", "X", "X", "X"}}, // 2
    {"dattex/asphaltstrasse2.zkt", "kerb straight", {"K", "KR", "R", "RK"}}, // 3
    {"dattex/asphaltstrasse3.zkt", "kerb outer corner", {"S", "KR", "RK", "S"}}, // 4
    {"dattex/asphaltstrasse4.zkt", "kerb inner corner", {"R", "RK", "KR", "R"}}, // 5
    {"dattex/asphaltstrasse5.zkt", "kerb diagonal corner", {"S", "KR", "RK", "S"}}, // 6
    {"dattex/asphaltstrasse6.zkt", "kerb diagonal filler", {"KR", "R", "R", "RK"}}, // 7
    {"dattex/asphaltstrasse7.zkt", "wide curve: corner cell", {"S", "SKR", "RKS", "S"}}, // 8
    {"dattex/asphaltstrasse8.zkt", "wide curve: north cell", {"S", "KR", "R", "RKS"}}, // 9
    {"dattex/asphaltstrasse9.zkt", "wide curve: west cell", {"SKR", "R", "RK", "S"}}, // 10
    {"dattex/asphaltstrasse10.zkt", "start/finish line", {"RCR", "R", "RCR", "R"}}, // 11
    {"dattex/asphaltstrasse11.zkt", "start/finish line at the kerb", {"K", "KR", "RCR", "RK"}}, // 12
    {"dattex/asphaltstrasse12.zkt", "start grid box", {"R", "R", "R", "R"}}, // 13
    {"dattex/asphaltstrasse13.zkt", "direction arrow", {"R", "R", "R", "R"}}, // 14
    {"dattex/asphaltstrasse14.zkt", "edge line straight", {"L", "LR", "R", "RL"}}, // 15
    {"dattex/asphaltstrasse15.zkt", "edge line outer corner", {"S", "LR", "RL", "S"}}, // 16
    {"dattex/asphaltstrasse16.zkt", "edge line inner corner", {"R", "RL", "LR", "R"}}, // 17
    {"dattex/asphaltstrasse17.zkt", "centre dashes", {"R", "R", "R", "R"}}, // 18
    {"dattex/asphaltstrasse18.zkt", "boost chevrons", {"R", "R", "R", "R"}}, // 19
    {"dattex/asphaltstrasse19.zkt", "frozen asphalt", {"I", "I", "I", "I"}}, // 20
    {"dattex/asphaltstrasse20.zkt", "oil slick", {"R", "R", "R", "R"}}, // 21
    {"maps/sand1.zkt", "sand", {"S", "S", "S", "S"}}, // 22
    {"maps/sand2.zkt", "grass", {"G", "G", "G", "G"}}, // 23
    {"maps/sand3.zkt", "gravel", {"V", "V", "V", "V"}}, // 24
    {"maps/sand4.zkt", "dirt", {"D", "D", "D", "D"}}, // 25
    {"maps/sand5.zkt", "snow", {"N", "N", "N", "N"}}, // 26
    {"maps/sand6.zkt", "stone paving", {"T", "T", "T", "T"}}, // 27
    {"maps/sand7.zkt", "grass edge", {"G", "GS", "S", "SG"}}, // 28
    {"maps/sand8.zkt", "grass outer corner", {"GS", "S", "S", "SG"}}, // 29
    {"maps/sand9.zkt", "grass inner corner", {"G", "GS", "SG", "G"}}, // 30
    {"maps/sand10.zkt", "barrier straight", {"G", "GBS", "S", "SBG"}}, // 31
    {"maps/sand11.zkt", "barrier outer corner", {"GBS", "S", "S", "SBG"}}, // 32
    {"maps/sand12.zkt", "barrier inner corner", {"G", "GBS", "SBG", "G"}}, // 33
    {"maps/sand13.zkt", "gravel edge", {"V", "VS", "S", "SV"}}, // 34
    {"maps/sand14.zkt", "gravel outer corner", {"VS", "S", "S", "SV"}}, // 35
    {"maps/sand15.zkt", "gravel inner corner", {"V", "VS", "SV", "V"}}, // 36
    {"maps/sand16.zkt", "grass with flowers", {"G", "G", "G", "G"}}, // 37
    {"maps/sand17.zkt", "sand with pebbles", {"S", "S", "S", "S"}}, // 38
};
// Tile numbers 1..TileLast name a tile.
constexpr int TileLast = static_cast<int>(sizeof TileTable / sizeof TileTable[0]) - 1;
static_assert(TileLast < TileTextureCount, "the catalogue's tile table is too small");

// A trackside object: its mesh (drawn from a display list, scaled 1.7), its
// texture (256 x 256 RGB) and the picture the editor shows (128 x 128 RGB).
struct ObjectRow {
  const char* mesh;
  const char* texture;
  const char* icon;
};
constexpr ObjectRow ObjectTable[] = {
    {nullptr, nullptr, nullptr}, // 0: no object
    {"datobj/mapobj1.zkm", "datobj/mapobjtex1.zkt", "editor/mapobj1.zkt"},
    {"datobj/mapobj2.zkm", "datobj/mapobjtex2.zkt", "editor/mapobj2.zkt"},
    {"datobj/mapobj3.zkm", "datobj/mapobjtex3.zkt", "editor/mapobj3.zkt"},
    {"datobj/mapobj4.zkm", "datobj/mapobjtex4.zkt", "editor/mapobj4.zkt"},
};
// Object numbers 1..ObjectLast name an object.
constexpr int ObjectLast = static_cast<int>(sizeof ObjectTable / sizeof ObjectTable[0]) - 1;
static_assert(ObjectLast < ObjectCount, "the catalogue's object tables are too small");

// Where a wheel sits on its car, in the body's units before the body scale.
struct WheelPlace {
  float x, y, z;
};

// A car: its files, how its body and wheels are put together, and the key
// that picks it in the race. Rows are the car model numbers a race and a lap
// record use.
struct CarRow {
  const char* name;        // in the picture set's file names
  const char* bodyMesh;    // mesh blocks (LoadMeshData)
  const char* wheelMesh;
  const char* bodyTexture; // 256 x 256 RGB
  int wheelTextureCar;     // the car whose body texture its wheels wear
  Key key;                 // the key that picks it
  float bodyHeight, bodyScale, wheelScale;
  WheelPlace wheels[4];    // front-left, front-right, rear-left, rear-right; the front is at -z
};
constexpr CarRow CarTable[] = {
    {"hearse", "datcar/hearse.zkm", "datcar/hearserad.zkm", "datcar/hearse.zkt", 0, KeyF5, 0.4f, 1.8f, 0.8f,
     {{-0.8f, 0.1f, -2.2f}, {0.85f, 0.1f, -2.2f}, {-0.8f, 0.1f, 1.2f}, {0.85f, 0.1f, 1.2f}}},
    {"racer", "datcar/racer.zkm", "datcar/racerrad.zkm", "datcar/racer.zkt", 1, KeyF6, 0.4f, 1.5f, 1.5f,
     {{-0.9f, 0.0f, -1.35f}, {1.05f, 0.0f, -1.35f}, {-0.9f, 0.0f, 1.5f}, {1.05f, 0.0f, 1.5f}}},
    // The oldtimer rolls on the hearse's wheels, in the hearse's paint.
    {"oldtimer", "datcar/oldtimer.zkm", "datcar/hearserad.zkm", "datcar/oldtimer.zkt", 0, KeyF7, 0.2f, 1.5f, 0.9f,
     {{-0.75f, 0.25f, -1.8f}, {0.8f, 0.25f, -1.8f}, {-0.75f, 0.25f, 1.5f}, {0.8f, 0.25f, 1.5f}}},
};
constexpr int CarModelCount = static_cast<int>(sizeof CarTable / sizeof CarTable[0]);
// The cars the code names: the race starts in the hearse.
enum CarModel { Hearse = 0, Racer = 1, Oldtimer = 2 };

struct CarAssetRecord {
  const void* bodyMesh;  // LoadMeshData block
  const void* wheelMesh; // LoadMeshData block
  int bodyTexture;
  int wheelTexture;      // the body texture of the row's wheelTextureCar
};

// Filled once at start-up by LoadAssetCatalogue, read-only afterwards; an
// entry that could not be loaded is 0.
struct AssetCatalogueTables {
  int TileTextures[TileTextureCount];
  int ObjectMeshes[ObjectCount];
  int ObjectTextures[ObjectCount];
  int ObjectIcons[ObjectCount];
  int SurfaceIcons[SurfaceIconCount];
  CarAssetRecord CarAssets[CarModelCount];
  int ShadowTexture;
  int SkyTexture;
  int LogoTexture;
  int BackdropTexture;
  int CursorTexture;
  int MenuTexture;
};
extern AssetCatalogueTables AssetCatalogue;

// Loads every picture, model and font 1 into the tables, in a fixed order;
// needs the engine started and the screen open. A file that cannot be opened
// leaves 0 in its entry and loading carries on.
void LoadAssetCatalogue();

// The two embedded songs, compiled from the song sources at build time.
extern const unsigned char MenuSong[];
extern const uint32_t MenuSongLength;
extern const unsigned char RaceSong[];
extern const uint32_t RaceSongLength;
