// editor_frame.cpp - one complete frame of the track editor: the grid around
// the cursor seen from above at a slant, the optional surface overlay, the
// wire cube on the cursor cell, the "ROT" readout, the two framed previews
// of what the SET buttons would place and the outcome of the last SAVE. The editor's controls are laid over
// this picture by the platform when the frame is presented.
//
// Reads the view state the track editor hands in, the grid and the catalogue;
// draws through the engine only. Game thread only.
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "assets/assets.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

// The editor camera never turns; the readout shows this yaw.
static constexpr int EditorYaw = 0;

static int TileTexture(int tile) {
  return tile >= 0 && tile < TileTextureCount ? AssetCatalogue.TileTextures[tile] : 0;
}

static int ObjectIcon(int object) {
  return object >= 0 && object < ObjectCount ? AssetCatalogue.ObjectIcons[object] : 0;
}

static ViewCell ColmapCells[MaxViewCells];

// The status lines run along the bottom in the bitmap font's capitals, clear
// of every control: the cell and the file lines above EXIT (10..90 x
// 550..570), the SAVE outcome right of it and the track check below it.
static constexpr int StatusLeft = 100, StatusTop = 552, StatusRight = 790;
static constexpr int StatusGlyphW = 12, StatusGlyphH = 16;
static constexpr int CellLineTop = 508, FileLineTop = 530, CheckLineTop = 578, WideLineLeft = 10;

// The status in characters the font has: letters in capitals, anything past
// the font's codes as "-"; a text too long for the line keeps its start and
// its end (the file name) with "..." between.
static std::string FontStatus(const std::string& text, int left = StatusLeft) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    shown += (c >= 32 && c <= 91) ? static_cast<char>(c) : '-';
  }
  const size_t room = static_cast<size_t>(StatusRight - left) / StatusGlyphW;
  if (shown.size() > room) {
    size_t head = shown.find(' ') == std::string::npos ? 0 : shown.find(' ') + 1;
    if (head > room / 2) head = 0;
    shown = shown.substr(0, head) + "..." + shown.substr(shown.size() - (room - head - 3));
  }
  return shown;
}

// One status line at (left, top) on a dark strip that keeps it readable over
// any ground; g and b below 1 tint it red.
static void DrawStatusLine(const std::string& text, int left, int top, float g, float b) {
  if (text.empty()) return;
  std::string shown = FontStatus(text, left);
  int width = static_cast<int>(shown.size()) * StatusGlyphW;
  BeginBlend();
  DrawSpriteEx(0, left - 4.0f, top - 3.0f, width + 8.0f, StatusGlyphH + 6.0f, 0.0f, 0.0f, 0.0f, 0.6f);
  EndBlend();
  // DrawText sets the first glyph one glyph width and a pixel right of x.
  DrawText(1, shown.c_str(), left - StatusGlyphW - 1, top, StatusGlyphW, StatusGlyphH, 1.0f, g, b, 1.0f);
}

static void DrawEditorStatus(const EditorViewState& view) {
  DrawStatusLine(view.cellText, WideLineLeft, CellLineTop, 1.0f, 1.0f);
  DrawStatusLine(view.fileText, WideLineLeft, FileLineTop, 1.0f, 1.0f);
  float g = view.statusIsFailure ? 0.35f : 1.0f;
  DrawStatusLine(view.status, StatusLeft, StatusTop, g, g);
  DrawStatusLine(view.checkText, WideLineLeft, CheckLineTop, 0.85f, 0.3f); // amber: information
}

// A Yes/No question in the middle of the picture, clear of the controls: a
// dark panel with a light frame, the question and two buttons.
static void DrawQuestion(const std::string& question) {
  if (question.empty()) return;
  const EditorRect& p = QuestionPanel;
  DrawSpriteEx(0, p.x - 2.0f, p.y - 2.0f, p.w + 4.0f, p.h + 4.0f, 0.85f, 0.85f, 0.85f, 1.0f);
  DrawSpriteEx(0, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h),
               0.12f, 0.1f, 0.2f, 1.0f);
  std::string shown = FontStatus(question, 0);
  int width = static_cast<int>(shown.size()) * 16;
  DrawText(1, shown.c_str(), p.x + (p.w - width) / 2 - 17, p.y + 24, 16, 20, 1.0f, 1.0f, 1.0f, 1.0f);
  const EditorRect* buttons[2] = {&QuestionYes, &QuestionNo};
  const char* labels[2] = {"YES", "NO"};
  for (int i = 0; i < 2; i++) {
    const EditorRect& b = *buttons[i];
    DrawSpriteEx(0, static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w), static_cast<float>(b.h),
                 0.83f, 0.82f, 0.78f, 1.0f);
    int w = static_cast<int>(std::string(labels[i]).size()) * 16;
    DrawText(1, labels[i], b.x + (b.w - w) / 2 - 17, b.y + 6, 16, 20, 0.1f, 0.1f, 0.1f, 1.0f);
  }
}

// The cursor cell marked on the ground: a translucent amber square a little
// above the tile, under the overlay and the objects.
static void DrawCursorMark() {
  BeginBlend();
  SetDepthWrite(0);
  SetDrawColor(1.0f, 0.6f, 0.0f, 0.45f);
  DrawGroundQuad(2.0f, 0.05f);
  SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
  SetDepthWrite(1);
  EndBlend();
}

// The surface overlay: each cell's type picture on a quad 0.3 units above the
// ground, never turned, blended over the tile below. The window ends one row
// before the tiles' window.
void DrawEditorColmap(int cx, int cy) {
  BeginBlend();
  int count = ListWindowCells(EditorColmapWindow, cx, cy, ColmapCells);
  for (int i = 0; i < count; i++) {
    const ViewCell& cell = ColmapCells[i];
    // A surface type has an overlay picture only inside 1..11 (0 is plain
    // ground); any other value shows no overlay.
    int surface = TrackMap(cell.x, cell.y, FieldSurface);
    if (surface < 1 || surface >= SurfaceIconCount) continue;
    PushMatrix();
    Translate(CellSize * static_cast<float>(cell.dx), 0.0f, CellSize * static_cast<float>(cell.dy));
    BindTexture(AssetCatalogue.SurfaceIcons[surface]);
    DrawGroundQuad(CellSize / 2.0f, 0.3f); // the tile quad raised above the ground
    BindTexture(0);
    PopMatrix();
  }
  EndBlend();
}

// The grid around the cursor cell seen from the fixed camera: 60 degrees
// down, 35 units above and 20 units towards +z from the cursor cell's
// centre. No fog in the editor.
static void DrawEditorScene(int cx, int cy, bool colmap) {
  Begin3D(ScreenWidth, ScreenHeight, 300.0f, 45.0f);
  EnableCulling();
  ClearScreen();
  ResetMatrix();
  RotateX(60.0f);
  Translate(0.0f, -35.0f, -20.0f);

  DrawEditorTiles(cx, cy);
  // The outer ring is never drawn, so its cells get no mark either.
  if (cx > 0 && cy > 0 && cx < MapLimitX && cy < MapLimitY) DrawCursorMark();
  if (colmap) DrawEditorColmap(cx, cy);
  DrawStartArrow3D(cx, cy);
  DrawEditorObjects(cx, cy);

  // The cursor: a wire cube exactly one cell wide, from 1 unit below the
  // ground to 3 above it, in 3-pixel white lines over 7-pixel dark ones, so
  // that it shows over white ground as well as over dark. The dark lines
  // leave the depth buffer alone so that the white ones pass over them.
  WireframeOn();
  PushMatrix();
  Translate(0.0f, 1.0f, 0.0f);
  SetLineWidth(7.0f);
  SetDepthWrite(0);
  SetDrawColor(0.1f, 0.05f, 0.2f, 1.0f);
  DrawCube(0.0f, 0.0f, 0.0f, 2.0f);
  SetDepthWrite(1);
  SetLineWidth(3.0f);
  SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
  DrawCube(0.0f, 0.0f, 0.0f, 2.0f);
  PopMatrix();
  WireframeOff();
}

void DrawEditorPicture(const EditorViewState& view) {
  const int cx = view.cursorX, cy = view.cursorY;
  const int W = ScreenWidth;

  if (view.showOverview == 1) {
    // The whole grid in place of the 3D view; the 2D layer stays the same.
    Begin3D(ScreenWidth, ScreenHeight, 300.0f, 45.0f); // the whole window's viewport
    Begin2D(ScreenWidth, ScreenHeight);
    DisableCulling();
    ClearScreen();
    BindTexture(0);
    DrawEditorOverview(view);
  } else {
    DrawEditorScene(cx, cy, view.showColmap == 1);
  }

  Begin2D(ScreenWidth, ScreenHeight);
  DisableCulling();
  char readout[32];
  std::snprintf(readout, sizeof readout, "ROT %d", EditorYaw);
  DrawText(1, readout, 10, 10, 20, 35, 1.0f, 1.0f, 1.0f, 1.0f);
  // Each preview sits in a white frame 2 pixels wider on every side; the tile
  // picture is mirrored vertically (negative height).
  DrawQuad2D(W - 140, 30, 80, 80);
  DrawSprite(TileTexture(view.selectedTile), static_cast<float>(W - 138), 108.0f, 76.0f, -76.0f);
  DrawQuad2D(W - 140, 250, 80, 80);
  DrawSprite(ObjectIcon(view.selectedMesh), static_cast<float>(W - 138), 252.0f, 76.0f, 76.0f);
  DrawEditorStatus(view);
  DrawQuestion(view.question);
}

void DrawEditorFrame(const EditorViewState& view) {
  DrawEditorPicture(view);
  FlipScreen();
}
