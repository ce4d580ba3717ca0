/* Measures what a program shows in an X server, for tools/bench/compare-peer.sh.
 *
 *   xprobe launch RRGGBB[@X,Y] PROGRAM [ARGS...]
 *     Starts PROGRAM and prints one line:
 *       pid=P window=0xW geometry=WxH+X+Y window_ms=T1 frame_ms=T2
 *     T1: launch to the first mapped top-level window of at least 200x200
 *     pixels; T2: launch to the first moment that window shows the colour
 *     RRGGBB (hex, as the screen holds it) — on the window's row and column
 *     through X,Y (pixels from its top left corner) when given, which can be
 *     read far more often than the whole window. Times are milliseconds
 *     from just before fork(), a moment the program finds in its
 *     environment as XPROBE_LAUNCH_MS (CLOCK_MONOTONIC, ms). The program is
 *     left running.
 *
 *   xprobe input WINDOW ACTION...
 *     Performs each ACTION through the XTEST extension and prints, one line
 *     each, the milliseconds from sending it to the first changed pixel on
 *     two probe lines through the action's point (the window's whole row and
 *     column there), polled every 0.2 ms; "timeout" after 2 s. Between
 *     actions it waits 300 ms so the program is idle again.
 *       key:NAME@X,Y   press and release the key NAME (an X keysym name,
 *                      e.g. Down, Return), probing through X,Y
 *       click@X,Y      move the pointer to X,Y, wait 100 ms, then press and
 *                      release button 1 with no hold time, probing there
 *     X,Y are pixels from the window's top left corner.
 *
 *   xprobe move X Y
 *     Moves the pointer to X,Y of the root window.
 *
 * Exit status 0 on success, 1 on a failure it names on standard error.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void SleepMs(double ms) {
  struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
  nanosleep(&t, NULL);
}

static Display* Open(void) {
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    exit(1);
  }
  return d;
}

/* True when the rectangle of the root window holds the colour. */
static int ShowsColour(Display* d, int x, int y, int w, int h, unsigned long colour) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return 0;
  int found = 0;
  for (int row = 0; row < h && !found; ++row) {
    if (image->bits_per_pixel == 32) {
      const uint32_t* line = (const uint32_t*)(image->data + (size_t)row * (size_t)image->bytes_per_line);
      for (int col = 0; col < w; ++col)
        if ((line[col] & 0xFFFFFF) == colour) {
          found = 1;
          break;
        }
      continue;
    }
    for (int col = 0; col < w; ++col)
      if ((XGetPixel(image, col, row) & 0xFFFFFF) == colour) {
        found = 1;
        break;
      }
  }
  XDestroyImage(image);
  return found;
}

/* The window's row y and column x, as one buffer of pixels. */
typedef struct {
  uint32_t* pixels;
  int count;
} Lines;

static void GrabLines(Display* d, int wx, int wy, int ww, int wh, int x, int y, Lines* out) {
  const Window root = DefaultRootWindow(d);
  XImage* row = XGetImage(d, root, wx, wy + y, (unsigned)ww, 1, AllPlanes, ZPixmap);
  XImage* column = XGetImage(d, root, wx + x, wy, 1, (unsigned)wh, AllPlanes, ZPixmap);
  out->count = 0;
  if (row) {
    for (int i = 0; i < ww; ++i) out->pixels[out->count++] = (uint32_t)XGetPixel(row, i, 0);
    XDestroyImage(row);
  }
  if (column) {
    for (int i = 0; i < wh; ++i) out->pixels[out->count++] = (uint32_t)XGetPixel(column, 0, i);
    XDestroyImage(column);
  }
}

static int Launch(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "xprobe: launch RRGGBB PROGRAM [ARGS...]\n");
    return 1;
  }
  const unsigned long colour = strtoul(argv[2], NULL, 16);
  int px = -1, py = -1;
  const char* at = strchr(argv[2], '@');
  if (at && sscanf(at + 1, "%d,%d", &px, &py) != 2) {
    fprintf(stderr, "xprobe: the point is X,Y\n");
    return 1;
  }
  Lines lines = {NULL, 0};
  Display* d = Open();
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("xprobe: fork");
    return 1;
  }
  if (pid == 0) {
    /* The moment of launch, for a trace of the program's own (tools/bench/starttrace.c). */
    char launched[32];
    snprintf(launched, sizeof launched, "%.3f", start);
    setenv("XPROBE_LAUNCH_MS", launched, 1);
    /* The program's output must not hold the caller's pipe open. */
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
      close(null);
    }
    execvp(argv[3], argv + 3);
    perror("xprobe: exec");
    _exit(127);
  }

  /* Top-level windows as they are mapped; the program's window is the
     first of them that is, when looked at, at least 200x200 (a toolkit may
     map its window small and size it afterwards). */
  Window mappedWindows[32];
  double mappedAt[32];
  int mappedCount = 0;
  Window window = 0;
  int wx = 0, wy = 0, ww = 0, wh = 0;
  double mapped = -1;
  double shown = -1;
  while (NowMs() - start < 20000 && shown < 0) {
    while (XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == MapNotify && mappedCount < 32) {
        mappedWindows[mappedCount] = event.xmap.window;
        mappedAt[mappedCount++] = NowMs() - start;
      }
    }
    for (int i = 0; i < mappedCount && !window; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, mappedWindows[i], &a)) continue;
      if (a.map_state != IsViewable || a.width < 200 || a.height < 200) continue;
      window = mappedWindows[i];
      mapped = mappedAt[i];
    }
    if (window) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, window, &a)) break;
      Window child;
      XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &wx, &wy, &child);
      ww = a.width;
      wh = a.height;
      int seen = 0;
      if (px >= 0 && px < ww && py >= 0 && py < wh) {
        if (!lines.pixels) lines.pixels = malloc(sizeof(uint32_t) * (size_t)(ww + wh));
        GrabLines(d, wx, wy, ww, wh, px, py, &lines);
        for (int i = 0; i < lines.count && !seen; ++i) seen = (lines.pixels[i] & 0xFFFFFF) == colour;
      } else {
        seen = ShowsColour(d, wx, wy, ww, wh, colour);
      }
      if (seen) {
        shown = NowMs() - start;
        break;
      }
      SleepMs(0.2);
    } else {
      struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 1);
    }
  }
  free(lines.pixels);
  if (shown < 0) {
    fprintf(stderr, "xprobe: no window showing %06lx within 20 s\n", colour);
    printf("pid=%d\n", (int)pid);
    return 1;
  }
  printf("pid=%d window=0x%lx geometry=%dx%d+%d+%d window_ms=%.2f frame_ms=%.2f\n", (int)pid,
         window, ww, wh, wx, wy, mapped, shown);
  return 0;
}

static int Input(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "xprobe: input WINDOW ACTION...\n");
    return 1;
  }
  Display* d = Open();
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "xprobe: the display has no XTEST extension\n");
    return 1;
  }
  const Window window = (Window)strtoul(argv[2], NULL, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a)) {
    fprintf(stderr, "xprobe: no window %s\n", argv[2]);
    return 1;
  }
  int wx, wy;
  Window child;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &wx, &wy, &child);
  const int ww = a.width, wh = a.height;
  Lines before = {malloc(sizeof(uint32_t) * (size_t)(ww + wh)), 0};
  Lines now = {malloc(sizeof(uint32_t) * (size_t)(ww + wh)), 0};

  for (int i = 3; i < argc; ++i) {
    char name[64] = "";
    int x = 0, y = 0;
    int is_key = 0;
    if (sscanf(argv[i], "key:%63[^@]@%d,%d", name, &x, &y) == 3) {
      is_key = 1;
    } else if (sscanf(argv[i], "click@%d,%d", &x, &y) != 2) {
      fprintf(stderr, "xprobe: unknown action %s\n", argv[i]);
      return 1;
    }
    if (x < 0 || y < 0 || x >= ww || y >= wh) {
      fprintf(stderr, "xprobe: %s lies outside the window\n", argv[i]);
      return 1;
    }
    KeyCode code = 0;
    if (is_key) {
      const KeySym sym = XStringToKeysym(name);
      code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
      if (!code) {
        fprintf(stderr, "xprobe: no key %s\n", name);
        return 1;
      }
    } else {
      XTestFakeMotionEvent(d, -1, wx + x, wy + y, CurrentTime);
      XSync(d, False);
      SleepMs(100);
    }
    GrabLines(d, wx, wy, ww, wh, x, y, &before);
    const double sent = NowMs();
    if (is_key) {
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    } else {
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
    }
    XFlush(d);
    double changed = -1;
    while (NowMs() - sent < 2000) {
      GrabLines(d, wx, wy, ww, wh, x, y, &now);
      if (now.count != before.count ||
          memcmp(now.pixels, before.pixels, sizeof(uint32_t) * (size_t)now.count) != 0) {
        changed = NowMs() - sent;
        break;
      }
      SleepMs(0.2);
    }
    if (changed < 0)
      printf("timeout\n");
    else
      printf("%.3f\n", changed);
    fflush(stdout);
    SleepMs(300);
  }
  free(before.pixels);
  free(now.pixels);
  return 0;
}

static int Move(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "xprobe: move X Y\n");
    return 1;
  }
  Display* d = Open();
  XTestFakeMotionEvent(d, -1, atoi(argv[2]), atoi(argv[3]), CurrentTime);
  XSync(d, False);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "launch") == 0) return Launch(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "input") == 0) return Input(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "move") == 0) return Move(argc, argv);
  fprintf(stderr, "usage: xprobe launch RRGGBB PROGRAM [ARGS...] | input WINDOW ACTION... | move X Y\n");
  return 1;
}
