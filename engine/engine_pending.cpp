// Placeholder bodies for engine operations not written yet; each is removed
// from this file when its real unit lands.
#include "engine/engine.h"

// Lets callers of the engine interface link and run with no graphics behind it: drawing and state
// calls do nothing, and loaders hand back 0 or null. Only PointInRect computes its answer from its
// arguments. No body here reads or changes shared state, GlyphTable included, which stays
// zero-filled from static initialisation.
int GlyphTable[FontCount][FontCodes];

void InitEngine() {}
void OpenScreen(int, int, int, const char*) {}
void SetClearColor(float, float, float, float) {}
void ClearScreen() {}
void FlipScreen() {}
int ScreenIsActive() { return 1; }
void DisableVSync() {}
void EnableVSync() {}
void Begin2D(int, int) {}
void Begin2DScreen() {}
void Begin3D(int, int, float, float) {}
void EnableCulling() {}
void DisableCulling() {}
void BeginBlend() {}
void EndBlend() {}
void WireframeOn() {}
void WireframeOff() {}
void SetLineWidth(float) {}
void CloseScreen() {}
// The path is never opened; 0 is also what a failed file read yields in engine_textures.cpp.
int LoadTexture(const char*, int, int, int) { return 0; }
int LoadTextureAlpha(const char*, int, int, int) { return 0; }
void BindTexture(int) {}
int LoadMeshList(const char*, float) { return 0; }
void DrawList(int, float, float, float, float, float, float) {}
const void* LoadMeshData(const char*) { return nullptr; }
void DrawMeshData(const void*, float) {}
void DrawSprite(int, float, float, float, float) {}
void DrawSpriteEx(int, float, float, float, float, float, float, float, float) {}
void DrawRect(int, int, int, int, float, float, float, float) {}
void DrawQuad2D(int, int, int, int) {}
// Both edges count as inside: x = 10, w = 5 accepts px 10 to 15, six values, so rectangles sharing
// an edge both match there. A negative w or h matches nothing.
int PointInRect(int x, int y, int w, int h, int px, int py) { return x <= px && px <= x + w && y <= py && py <= y + h; }
void CreateBitmapFont(int, const void*, int, int) {}
void DrawText(int, const char*, int, int, int, int, float, float, float, float) {}
void ResetMatrix() {}
void RotateX(float) {}
void RotateY(float) {}
void RotateZ(float) {}
void Translate(float, float, float) {}
void PushMatrix() {}
void PopMatrix() {}
// With SinDeg also 0, a direction built from the pair has zero length at every angle.
float CosDeg(float) { return 0; }
float SinDeg(float) { return 0; }
void EnableFog(float, float) {}
void SetFogColor(float, float, float, float) {}
void DisableFog() {}
void DrawCylinder(double, double, float, float, float) {}
void DrawCube(float, float, float, float) {}
void BeginQuads() {}
void TexCoord(float, float) {}
void Vertex(float, float, float) {}
void EndPrimitive() {}
// The caller's buffer keeps its previous contents.
void ReadScreenPixels(int, int, uint8_t*) {}
