// offscreen_picture.h - the off-screen width x height picture (a framebuffer
// object with colour and depth) that the game draws into in the letterboxed
// full screen, and its presentation scaled onto the window. Plain GL; each
// back end hands in its own way of finding GL functions.
#pragma once

// Creates the picture and makes it the drawing target. False (and the
// window's own framebuffer bound) when the driver lacks framebuffer objects
// or the picture is incomplete. proc finds a GL function by name.
bool CreateOffscreenPicture(int width, int height, void* (*proc)(const char* name));

// Before the swap: clears the bars of the surfaceW x surfaceH window black
// and scales the picture onto
// `target` (GL window coordinates x0, y0, x1, y1, as BlitTarget gives them).
void BlitOffscreenPicture(const int target[4], int surfaceW, int surfaceH);

// After the swap: the picture is the drawing target again.
void BindOffscreenPicture();

// Deletes the picture (when there is one) and makes the window's own
// framebuffer the drawing target: leaving the scaled full screen, or before
// the context goes.
void DeleteOffscreenPicture();
