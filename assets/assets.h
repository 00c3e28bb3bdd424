// assets.h - the game's content as the layers above the engine see it: the
// screen every picture is laid out for, the car models, and the catalogue of
// loaded textures, meshes and embedded songs. Filled once at start-up through
// the engine's loaders; read by the views, the editor and the game shell.
// Includes nothing of the game shell.
#pragma once

#include <cstdint>

// The screen the menu, the race, the editor and their controls are laid out
// for; the window opens at this size.
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// The three cars, by their index in CarAssets.
enum CarModel { Hearse = 0, Racer = 1, Oldtimer = 2 };
constexpr int CarModelCount = 3;

// Table sizes; entry 0 of each table is "nothing".
constexpr int TileTextureCount = 51;
constexpr int ObjectCount = 21;
constexpr int SurfaceIconCount = 12;

struct CarAssetRecord {
  const void* bodyMesh;  // LoadMeshData block
  const void* wheelMesh; // LoadMeshData block
  int bodyTexture;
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
