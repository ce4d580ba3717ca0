/* The floor of tools/bench/compare-peer.sh: the least a program must do to
 * show a colour in a window of this X server. It opens the display, creates
 * a 1280x960 top-level window, maps it, waits for it to be exposed, fills
 * it with the colour RRGGBB (default 0000AA, the title screen's blue) and
 * then waits until it is killed, answering nothing else.
 *   xfloor [RRGGBB]
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const unsigned long colour = strtoul(argc > 1 ? argv[1] : "0000AA", NULL, 16);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xfloor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 1280, 960, 0, BlackPixel(d, screen),
                                       BlackPixel(d, screen));
  XSelectInput(d, w, ExposureMask);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, NULL);
  XSetForeground(d, gc, colour); /* a TrueColor visual: the pixel is the colour */
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      XFillRectangle(d, w, gc, 0, 0, 1280, 960);
      XFlush(d);
    }
  }
}
