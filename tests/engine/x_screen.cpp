// x_screen.cpp - reads what the X server shows, to see that a presented frame
// reached the display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The colour at the middle of the screen as 0xRRGGBB, all ones when unknown.
unsigned long DisplayedPixelAtScreenCentre() {
  ::Display* x = XOpenDisplay(nullptr);
  if (!x) return ~0ul;
  XSync(x, False);
  Window root = DefaultRootWindow(x);
  XWindowAttributes attributes;
  XGetWindowAttributes(x, root, &attributes);
  XImage* image = XGetImage(x, root, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xffffff : ~0ul;
  if (image) XDestroyImage(image);
  XCloseDisplay(x);
  return pixel;
}

