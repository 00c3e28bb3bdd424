// engine.h - the drawing library: display and frame, textures, meshes, 2D
// overlay, bitmap font, transforms, fog and primitives over OpenGL 1.1 + GLU.
// Everything the game draws goes through these operations; no GL call is made
// outside engine/. All operations run on the game thread that opened the screen.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- display and frame --------------------------------------------------
void InitEngine();
void OpenScreen(int width, int height, int depth, const char* title);
void SetClearColor(float r, float g, float b, float a);
void ClearScreen();
void FlipScreen();
int ScreenIsActive();
void DisableVSync();
void EnableVSync();
void Begin2D(int width, int height);
void Begin2DScreen();
void Begin3D(int width, int height, float farPlane, float fov);
void EnableCulling();
void DisableCulling();
void BeginBlend();
void EndBlend();
void WireframeOn();
void WireframeOff();
void SetLineWidth(float width);
void CloseScreen();

// ---- textures -------------------------------------------------------------
int LoadTexture(const char* path, int size, int clamp, int filter);
int LoadTextureAlpha(const char* path, int size, int clamp, int filter);
void BindTexture(int texture);

// ---- meshes ---------------------------------------------------------------
int LoadMeshList(const char* path, float scale);
void DrawList(int list, float x, float y, float z, float rx, float ry, float rz);
// Mesh block: 32-bit length n followed by the file's n bytes; nullptr = none.
const void* LoadMeshData(const char* path);
void DrawMeshData(const void* block, float scale);

// ---- 2D overlay -----------------------------------------------------------
void DrawSprite(int texture, float x, float y, float w, float h);
void DrawSpriteEx(int texture, float x, float y, float w, float h, float r, float g, float b, float a);
void DrawRect(int x1, int y1, int x2, int y2, float r, float g, float b, float a);
void DrawQuad2D(int x, int y, int w, int h);
int PointInRect(int x, int y, int w, int h, int px, int py);

// ---- bitmap font ----------------------------------------------------------
constexpr int FontCount = 21;
constexpr int FontCodes = 121;
extern int GlyphTable[FontCount][FontCodes];
// Cuts the 320 x 48 font picture (a BMP file image in memory) into 60 glyph
// textures for codes 32..91 of the font. The first form takes the image's
// length from its BMP file header; the second is given it. A picture that does
// not decode or is not 320 x 48 leaves the font's glyphs as they were.
void CreateBitmapFont(int font, const void* bmpImage, int scanMode, int filter);
void CreateBitmapFont(int font, const void* bmpImage, size_t imageSize, int scanMode, int filter);
// Builds an RGBA texture from a 24-bit picture (rgb, row 0 at the top): pixels
// of the key colour (0xRRGGBB) become transparent black, every other pixel
// opaque. Texture row r holds picture column r (the sprite layout). filter as
// for LoadTexture; clamp not 0 clamps to the edge, 0 repeats.
int TextureFromImage(const uint8_t* rgb, int width, int height, uint32_t keyColour, int scanMode, int filter,
                     int clamp);
void DrawText(int font, const char* text, int x, int y, int glyphWidth, int glyphHeight,
              float r, float g, float b, float a);
// The embedded font picture (a 1-bit BMP file image).
extern const unsigned char FontPicture[];
extern const uint32_t FontPictureSize;

// ---- camera, fog, transforms, primitives -----------------------------------
void ResetMatrix();
void RotateX(float angle);
void RotateY(float angle);
void RotateZ(float angle);
void Translate(float x, float y, float z);
void PushMatrix();
void PopMatrix();
float CosDeg(float angle);
float SinDeg(float angle);
void EnableFog(float start, float end);
void SetFogColor(float r, float g, float b, float a);
void DisableFog();
void DrawCylinder(double baseRadius, double topRadius, float height, float slices, float stacks);
void DrawCube(float x, float y, float z, float half);
void BeginQuads();
void TexCoord(float s, float t);
void Vertex(float x, float y, float z);
void EndPrimitive();

// ---- reading the picture back (tests, demo screenshots, benchmark) ----------
// Reads the back buffer as RGB rows, row 0 at the top; returns width*height*3 bytes.
void ReadScreenPixels(int width, int height, uint8_t* rgbOut);
