// The real catalogue in a real window: every generated file loads into a
// texture, a display list or a mesh block with the loader's size and filter,
// font 1 has its glyphs, and the menu panel drawn as the menu draws it shows
// its plates under the buttons' hit boxes.
#include "assets/assets.h"
#include "tests/engine/gl_window.h"
#include "tests/support/loaded_catalogue.h"

namespace {

class RealCatalogue : public GlWindow {
 protected:
  static void SetUpTestSuite() {
    GlWindow::SetUpTestSuite();
    ASSERT_TRUE(LoadGameCatalogue());
  }
  static GLint Level0(int texture, GLenum what) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
    return v;
  }
  static GLint Parameter(int texture, GLenum what) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
    return v;
  }
};

TEST_F(RealCatalogue, EveryGeneratedFileLoads) {
  const AssetCatalogueTables& a = AssetCatalogue;
  for (int k = 1; k <= TileLast; k++) {
    ASSERT_NE(a.TileTextures[k], 0) << k;
    EXPECT_EQ(Level0(a.TileTextures[k], GL_TEXTURE_WIDTH), 128) << k;
    EXPECT_EQ(Parameter(a.TileTextures[k], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST) << k;
    EXPECT_EQ(Parameter(a.TileTextures[k], GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE) << k;
  }
  for (int k = 1; k <= ObjectLast; k++) {
    EXPECT_TRUE(glIsList(a.ObjectMeshes[k])) << k;
    EXPECT_TRUE(glIsTexture(a.ObjectTextures[k])) << k;
    EXPECT_TRUE(glIsTexture(a.ObjectIcons[k])) << k;
  }
  for (int k = 1; k <= 11; k++) {
    ASSERT_NE(a.SurfaceIcons[k], 0) << k;
    EXPECT_EQ(Level0(a.SurfaceIcons[k], GL_TEXTURE_WIDTH), 128) << k;
    EXPECT_GT(Level0(a.SurfaceIcons[k], GL_TEXTURE_ALPHA_SIZE), 0) << k;
  }
  for (int m = 0; m < CarModelCount; m++) {
    EXPECT_NE(a.CarAssets[m].bodyMesh, nullptr) << m;
    EXPECT_NE(a.CarAssets[m].wheelMesh, nullptr) << m;
    EXPECT_TRUE(glIsTexture(a.CarAssets[m].bodyTexture)) << m;
  }
  EXPECT_EQ(Level0(a.ShadowTexture, GL_TEXTURE_WIDTH), 128);
  EXPECT_GT(Level0(a.ShadowTexture, GL_TEXTURE_ALPHA_SIZE), 0);
  EXPECT_EQ(Level0(a.SkyTexture, GL_TEXTURE_WIDTH), 1024);
  EXPECT_EQ(Parameter(a.SkyTexture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  for (int t : {a.LogoTexture, a.MenuTexture, a.BackdropTexture}) EXPECT_EQ(Level0(t, GL_TEXTURE_WIDTH), 512);
  EXPECT_EQ(Level0(a.CursorTexture, GL_TEXTURE_WIDTH), 64);
  for (const char* c = "!-.0123456789?ABCDEFGHIJKLMNOPQRSTUVWXYZ"; *c; c++) EXPECT_NE(GlyphTexture(1, int(*c)), 0) << *c;
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(RealCatalogue, ThePanelsPlatesShowUnderTheHitBoxes) {
  BeginBlend();
  DrawSprite(AssetCatalogue.MenuTexture, 150, 330, 500, 500);
  EndBlend();
  std::vector<uint8_t> screen = Screen();
  for (int top : {340, 400, 457, 514}) {
    // The plate's body: lit grey-blue, never the black behind the panel.
    Rgb body = At(screen, 200, top + 8);
    EXPECT_GT(body.r + body.g + body.b, 150) << "button at " << top << ": " << body;
    EXPECT_GT(body.b, body.r) << "button at " << top;
    // White label pixels inside the hit box.
    int ink = 0;
    for (int x = 220; x < 440; x++)
      for (int y = top + 5; y < top + 35; y++) {
        Rgb p = At(screen, x, y);
        ink += p.r > 200 && p.g > 200 && p.b > 200;
      }
    EXPECT_GT(ink, 300) << "button at " << top;
  }
  // Right of the plates only the faint backing shows.
  Rgb beside = At(screen, 560, 360);
  EXPECT_LT(beside.r + beside.g + beside.b, 60) << beside;
}

}  // namespace
