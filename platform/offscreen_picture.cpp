// offscreen_picture.cpp - the letterboxed full screen's off-screen picture,
// shared by the back ends that draw with GL.
#include "platform/offscreen_picture.h"

#include "platform/gl.h"

#ifndef GL_FRAMEBUFFER
// Standard GL values for headers that lack framebuffer objects. GL_FRAMEBUFFER alone decides for
// the whole group.
#define GL_FRAMEBUFFER 0x8D40
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#define GL_RENDERBUFFER 0x8D41
#define GL_DEPTH_ATTACHMENT 0x8D00
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_DEPTH_COMPONENT24
#define GL_DEPTH_COMPONENT24 0x81A6
#endif

namespace {

using GenFn = void(APIENTRY*)(GLsizei, GLuint*);
using BindFn = void(APIENTRY*)(GLenum, GLuint);
using StorageFn = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
using AttachFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
using StatusFn = GLenum(APIENTRY*)(GLenum);
using DeleteFn = void(APIENTRY*)(GLsizei, const GLuint*);
using BlitFn = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

// Set by CreateOffscreenPicture; one picture per run of a window.
struct OffscreenPictureState {
  int width, height;
  // A framebuffer of 0 means there is no picture; DeleteOffscreenPicture relies on it.
  GLuint framebuffer, colorBuffer, depthBuffer;
  BindFn bindFramebuffer;
  BlitFn blitFramebuffer;
  DeleteFn deleteFramebuffers, deleteRenderbuffers;
};
OffscreenPictureState Picture = {};

// F must match the GL function's real signature, since the cast checks nothing. A null address
// stays null for the caller to test.
template <typename F>
F Find(void* (*proc)(const char*), const char* name) {
  return reinterpret_cast<F>(proc(name));
}

}  // namespace

// Needs the GL context current. On success the new framebuffer stays bound, so drawing goes into
// the picture from then on.
bool CreateOffscreenPicture(int width, int height, void* (*proc)(const char* name)) {
  // Frees an earlier picture before its names are overwritten, and before the lookups below
  // replace the function pointers that free it.
  DeleteOffscreenPicture();
  auto gen = Find<GenFn>(proc, "glGenFramebuffers");
  auto genRb = Find<GenFn>(proc, "glGenRenderbuffers");
  auto bindRb = Find<BindFn>(proc, "glBindRenderbuffer");
  auto storage = Find<StorageFn>(proc, "glRenderbufferStorage");
  auto attach = Find<AttachFn>(proc, "glFramebufferRenderbuffer");
  auto status = Find<StatusFn>(proc, "glCheckFramebufferStatus");
  Picture.bindFramebuffer = Find<BindFn>(proc, "glBindFramebuffer");
  Picture.blitFramebuffer = Find<BlitFn>(proc, "glBlitFramebuffer");
  Picture.deleteFramebuffers = Find<DeleteFn>(proc, "glDeleteFramebuffers");
  Picture.deleteRenderbuffers = Find<DeleteFn>(proc, "glDeleteRenderbuffers");
  // Tested before any GL object is made, so this failure leaves nothing to release.
  if (!gen || !genRb || !bindRb || !storage || !attach || !status || !Picture.bindFramebuffer ||
      !Picture.blitFramebuffer || !Picture.deleteFramebuffers || !Picture.deleteRenderbuffers)
    return false;
  Picture.width = width;
  Picture.height = height;
  gen(1, &Picture.framebuffer);
  Picture.bindFramebuffer(GL_FRAMEBUFFER, Picture.framebuffer);
  genRb(1, &Picture.colorBuffer);
  bindRb(GL_RENDERBUFFER, Picture.colorBuffer);
  storage(GL_RENDERBUFFER, GL_RGB8, width, height);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Picture.colorBuffer);
  genRb(1, &Picture.depthBuffer);
  bindRb(GL_RENDERBUFFER, Picture.depthBuffer);
  storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Picture.depthBuffer);
  // The driver may refuse this combination of buffers. The delete then also binds framebuffer 0
  // again, so drawing returns to the window.
  if (status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DeleteOffscreenPicture();
    return false;
  }
  return true;
}

// The target holds x0, y0, x1, y1 with rows counted from the bottom. Afterwards the window is
// still bound for drawing, so BindOffscreenPicture must come before the next drawing into the
// picture.
void BlitOffscreenPicture(const int target[4], int surfaceW, int surfaceH) {
  Picture.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  Picture.bindFramebuffer(GL_READ_FRAMEBUFFER, Picture.framebuffer);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(0, 0, 0, 1);
  // Only the bars are cleared: the picture covers the rest.
  glEnable(GL_SCISSOR_TEST);
  // Each bar is x, y, width, height: left and right at full height, then below and above the
  // picture. A target of 240, 0, 1680, 1080 on a 1920 x 1080 surface gives side bars 240 wide, at
  // x 0 and 1680, and two bars of height 0.
  const int bars[4][4] = {{0, 0, target[0], surfaceH},
                          {target[2], 0, surfaceW - target[2], surfaceH},
                          {target[0], 0, target[2] - target[0], target[1]},
                          {target[0], target[3], target[2] - target[0], surfaceH - target[3]}};
  for (const auto& bar : bars) {
    // Skips empty bars, and negative sizes, which glScissor rejects with an error.
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    glScissor(bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glScissor(box[0], box[1], box[2], box[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  // The scissor test also cuts a blit's destination, so it must be off here even if the caller had
  // it on.
  glDisable(GL_SCISSOR_TEST);
  // The picture's rows run bottom-up in GL like the window's.
  Picture.blitFramebuffer(0, 0, Picture.width, Picture.height, target[0], target[1], target[2], target[3],
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void BindOffscreenPicture() { Picture.bindFramebuffer(GL_FRAMEBUFFER, Picture.framebuffer); }

void DeleteOffscreenPicture() {
  // Makes repeated calls harmless, and the first call too, when the function pointers are still
  // null.
  if (!Picture.framebuffer) return;
  Picture.bindFramebuffer(GL_FRAMEBUFFER, 0);
  Picture.deleteFramebuffers(1, &Picture.framebuffer);
  const GLuint buffers[2] = {Picture.colorBuffer, Picture.depthBuffer};
  Picture.deleteRenderbuffers(2, buffers);
  Picture.framebuffer = Picture.colorBuffer = Picture.depthBuffer = 0;
}
