// feedback.h - captures what a drawing call sends to GL, through GL's
// feedback mode: the eye-space positions and texture coordinates of every
// polygon vertex, in the order GL received them.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

struct SentVertex {
  float x, y, z; // position in the frame of the projection set by FeedbackFrame
  float s, t;    // texture coordinate
};

// A projection where positions -400..400, -300..300, -100..100 are seen
// unchanged, with an identity modelview.
inline void FeedbackFrame() {
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-400, 400, -300, 300, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Runs `draw` in feedback mode and returns its polygons' vertices (triangles
// come out as three vertices each); `floats` bounds what is kept (38 per
// triangle).
inline std::vector<std::vector<SentVertex>> Feedback(const std::function<void()>& draw, size_t floats = 1 << 16) {
  std::vector<GLfloat> buffer(floats);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  GLint used = glRenderMode(GL_RENDER);
  std::vector<std::vector<SentVertex>> polygons;
  for (GLint i = 0; i < used;) {
    GLint token = static_cast<GLint>(buffer[i++]);
    if (token != GL_POLYGON_TOKEN) break; // only polygons are drawn by the tests
    GLint count = static_cast<GLint>(buffer[i++]);
    std::vector<SentVertex> polygon;
    for (GLint k = 0; k < count; k++, i += 12) {
      const GLfloat* v = &buffer[i];
      // Window coordinates back to the frame: x + 400, y + 300, depth 0..1.
      polygon.push_back({v[0] - 400, v[1] - 300, (1 - 2 * v[2]) * 100, v[8], v[9]});
    }
    polygons.push_back(polygon);
  }
  return polygons;
}
