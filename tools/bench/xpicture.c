/* The floor of a picture, for tools/bench/compare-peer.sh: the least a
 * program must do to show a whole window-sized picture of its own, as velta
 * does, rather than have the X server fill a rectangle (tools/bench/xfloor.c).
 * It opens the display, creates a 1280x960 top-level window and a picture of
 * that size in memory shared with the X server (MIT-SHM; without it the
 * picture goes over the connection), writes every pixel of the picture with
 * the colour RRGGBB (default 0000AA, the title screen's blue), maps the
 * window and, once it is exposed, hands the picture over. Each key pressed
 * in the window then writes the whole picture again in the next colour of a
 * short list and hands it over: the floor of an input that changes the whole
 * window. It waits until it is killed. Only 24- and 32-bit TrueColor screens.
 *   xpicture [RRGGBB]
 */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { kWidth = 1280, kHeight = 960 };

static void Fill(XImage* image, uint32_t colour) {
  for (int y = 0; y < image->height; ++y) {
    uint32_t* row = (uint32_t*)(image->data + (size_t)y * (size_t)image->bytes_per_line);
    for (int x = 0; x < image->width; ++x) row[x] = colour;
  }
}

int main(int argc, char** argv) {
  const uint32_t first = (uint32_t)strtoul(argc > 1 ? argv[1] : "0000AA", NULL, 16);
  const uint32_t next[] = {0x0000AA, 0x00AA00, 0xAA0000, 0x555555};
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xpicture: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  if (depth != 24 && depth != 32) {
    fprintf(stderr, "xpicture: a 24- or 32-bit screen is needed (this one has %d bits)\n", depth);
    return 1;
  }
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 0, BlackPixel(d, screen),
                                       BlackPixel(d, screen));
  XSelectInput(d, w, ExposureMask | KeyPressMask);
  GC gc = XCreateGC(d, w, 0, NULL);

  XShmSegmentInfo shm = {0};
  XImage* image = NULL;
  const int shared = XShmQueryExtension(d);
  if (shared) {
    image = XShmCreateImage(d, visual, (unsigned)depth, ZPixmap, NULL, &shm, kWidth, kHeight);
    shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, NULL); /* gone with the last process that has it */
  } else {
    image = XCreateImage(d, visual, (unsigned)depth, ZPixmap, 0, malloc((size_t)kWidth * kHeight * 4), kWidth,
                         kHeight, 32, 0);
  }
  Fill(image, first);
  XMapWindow(d, w);

  uint32_t shown = first;
  unsigned n = 0;
  int focused = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == KeyPress) {
      if (next[n % 4] == shown) ++n;
      shown = next[n++ % 4];
      Fill(image, shown);
    }
    /* Keys come to it without a window manager too, as to velta's window. */
    if (e.type == Expose && e.xexpose.count == 0 && !focused) {
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
      focused = 1;
    }
    if ((e.type == Expose && e.xexpose.count == 0) || e.type == KeyPress) {
      if (shared) {
        XShmPutImage(d, w, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
      } else {
        XPutImage(d, w, gc, image, 0, 0, 0, 0, kWidth, kHeight);
      }
      XFlush(d);
    }
  }
}
