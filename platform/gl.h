// gl.h - the OpenGL 1.1 header for the platform's GL drawing (presentation,
// screenshots, the GUI kit), on every host.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
// The Windows GL header wants the calling convention and import markers that
// windows.h would define; defining them here keeps windows.h (and its macros)
// out of the shared code.
#define APIENTRY __stdcall
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>
