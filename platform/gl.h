// gl.h - the OpenGL 1.1 header for the platform's GL drawing (presentation,
// screenshots, the GUI kit), on every host.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
// The Windows GL header wants the calling convention and import markers that
// windows.h would define; defining them here keeps windows.h (and its macros)
// out of the shared code.
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif
#endif
#include <GL/gl.h>

// Names above OpenGL 1.1 that the code uses where the driver offers them;
// Windows' own header stops at 1.1.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_READ_FRAMEBUFFER_BINDING
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#endif
#ifndef GL_DRAW_FRAMEBUFFER_BINDING
#define GL_DRAW_FRAMEBUFFER_BINDING 0x8CA6
#endif
#ifndef GL_FRAMEBUFFER_BINDING
#define GL_FRAMEBUFFER_BINDING 0x8CA6
#endif
#ifndef GL_COLOR_ATTACHMENT0
#define GL_COLOR_ATTACHMENT0 0x8CE0
#endif
