// engine.h - the drawing library: display and frame, textures, meshes, 2D
// overlay, bitmap font, transforms, fog and primitives over OpenGL 1.1 + GLU.
// Everything the game draws goes through these operations; no GL call is made
// outside engine/. All operations run on the game thread that opened the screen.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- display and frame --------------------------------------------------
// Engine start-up, before everything else: the "info" credit box when the first
// command-line parameter is exactly "info", the empty glyph table and fog
// colour, the shared quadric (made once, kept across calls).
void InitEngine();
// Asks "Fullscreen?" (caption: title), opens the window with its GL context,
// turns the depth test on, selects the whole-screen 2D projection, clears and
// presents once. Without any window the program ends with exit code 1.
void OpenScreen(int width, int height, int depth, const char* title);
// Answers OpenScreen's "Fullscreen?" in advance (--windowed, --fullscreen):
// the question is then not asked.
void PresetScreenMode(bool fullscreen);
void SetClearColor(float r, float g, float b, float a);
void ClearScreen();
void FlipScreen();
int ScreenIsActive(); // 1 while the window has the input focus
void DisableVSync();
void EnableVSync();
// Pixel projection, origin top-left, y down; modelview reset; depth test off.
void Begin2D(int width, int height);
// Whole-screen viewport and pixel projection (depth 0..100); modelview reset.
void Begin2DScreen();
// Viewport and perspective (far plane before field of view); depth test on.
// The modelview matrix is selected but not reset.
void Begin3D(int width, int height, float farPlane, float fov);
// The same in a part of the screen whose top-left corner is (x, top) in
// screen pixels, y down (a half of a split screen), with the picture's
// middle moved down by shiftDown half-heights of the part (0: none).
void Begin3DIn(int x, int top, int width, int height, float farPlane, float fov, float shiftDown);
// A part of the screen as Begin2D's pixel projection of its own width and
// height, origin at its top-left corner.
void Begin2DIn(int x, int top, int width, int height);
void EnableCulling();
void DisableCulling();
// Between these, the depth test also passes a fragment as deep as the one
// already there. A backdrop drawn this way after everything in front of it
// gives the picture it gives when drawn first under the plain test (where the
// depths tie, the backdrop shows in both), while its hidden parts cost only
// the depth test.
void BeginBackdrop();
void EndBackdrop();
// Alpha test (greater than 0.05) and blending with source alpha on.
void BeginBlend();
// Alpha test off; blending stays on with the factors (destination alpha, zero).
void EndBlend();
void WireframeOn();
void WireframeOff();
void SetLineWidth(float width);
void CloseScreen();

// ---- textures -------------------------------------------------------------
// Loads a headerless size x size RGB (LoadTexture) or RGBA (LoadTextureAlpha)
// file. clamp not 0: clamp to the edge, else repeat. filter 0 nearest, 1
// linear, 2 linear with mipmaps, other: no image. A short file is padded with
// zero bytes, a long one's surplus ignored. Returns the texture name (left
// bound), 0 when the file cannot be opened.
int LoadTexture(const char* path, int size, int clamp, int filter);
int LoadTextureAlpha(const char* path, int size, int clamp, int filter);
// Enables texturing and binds the texture; 0 draws plain colour.
void BindTexture(int texture);

// ---- meshes ---------------------------------------------------------------
// Mesh files: triangles of 8 little-endian floats per vertex (normal x y z,
// t, s, position x y z); bytes after the last whole 96-byte triangle ignored.
// Compiles the mesh, positions scaled, into a display list; 0 when the file
// cannot be opened.
int LoadMeshList(const char* path, float scale);
// Draws a list turned by rz, ry, rx (degrees) and moved to (x, y, z); the
// modelview matrix is the same afterwards.
void DrawList(int list, float x, float y, float z, float rx, float ry, float rz);
// Mesh block: 32-bit length n followed by the file's n bytes; nullptr = none.
const void* LoadMeshData(const char* path);
void DrawMeshData(const void* block, float scale);

// ---- 2D overlay -----------------------------------------------------------
// Sprites show the texture transposed (t left to right, s top to bottom) with
// an alpha test above 0.1; afterwards colour white, texturing and alpha test
// off, texture 0 bound. Negative sizes mirror.
void DrawSprite(int texture, float x, float y, float w, float h);
void DrawSpriteEx(int texture, float x, float y, float w, float h, float r, float g, float b, float a);
// A filled rectangle in the colour; the colour is white afterwards.
void DrawRect(int x1, int y1, int x2, int y2, float r, float g, float b, float a);
// A quad in the current colour, no state change.
void DrawQuad2D(int x, int y, int w, int h);
// 1 when x <= px <= x + w and y <= py <= y + h (both edges inside), else 0.
int PointInRect(int x, int y, int w, int h, int px, int py);

// ---- bitmap font ----------------------------------------------------------
constexpr int FontCount = 21;
constexpr int FontCodes = 121;
// The glyph texture of a font's character code; 0 = no glyph (also for a font
// or code outside 0..FontCount - 1, 0..FontCodes - 1).
int GlyphTexture(int font, int code);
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
// Draws each byte of text as a tinted sprite of glyphWidth x glyphHeight, the
// i-th (from 1) at x + i * glyphWidth + 1; a code without a glyph is a solid
// quad in the colour.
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
// Degrees times the single-precision pi / 180, the function taken in extended
// precision, the result rounded to float.
float CosDeg(float angle);
float SinDeg(float angle);
// Linear fog between the two eye distances; colour, density and hint untouched.
void EnableFog(float start, float end);
void SetFogColor(float r, float g, float b, float a);
void DisableFog();
// GLU cylinder along +z from 0 to height, slices and stacks rounded to the
// nearest integer (halves to even); texture coordinates around and along it.
void DrawCylinder(double baseRadius, double topRadius, float height, float slices, float stacks);
// Textured cube of six counter-clockwise quads: front, back, top, bottom,
// right, left.
void DrawCube(float x, float y, float z, float half);
// Immediate-mode quads: TexCoord then Vertex per corner.
// Colour (and alpha, with blending on) that untinted drawing is multiplied
// by; white (1, 1, 1, 1) is the normal state, and every drawing that changes it
// sets it back.
void SetDrawColor(float r, float g, float b, float a);
// Whether drawing writes the depth buffer (1, the normal state) or not (0).
void SetDepthWrite(int on);
void BeginQuads();
void TexCoord(float s, float t);
void Vertex(float x, float y, float z);
void EndPrimitive();
// One quad lying in the plane at height y, corners at +-half on x and z, sent
// corner by corner as BeginQuads/TexCoord/Vertex/EndPrimitive would: the
// ground mapping of tiles and shadows (s runs along -z, t along +x),
// counter-clockwise seen from above.
void DrawGroundQuad(float half, float y);
// 1 when the quad DrawGroundQuad(half, y) would draw lies, under the current
// modelview and projection matrices, wholly beyond one side of the view
// volume (with a margin), so that drawing it would give no fragment at all.
int GroundQuadIsOutsideView(float half, float y);

// ---- reading the picture back (tests, demo screenshots, benchmark) ----------
// Reads the picture being drawn (the back buffer, or the off-screen picture of
// the letterboxed full screen) into rgbOut: width * height * 3 bytes of RGB,
// row 0 at the top.
void ReadScreenPixels(int width, int height, uint8_t* rgbOut);
