/* A trace of a program's start-up in a window, for tools/bench/startup-trace.sh:
 * loaded with LD_PRELOAD, it notes when the program's calls into SDL begin
 * and end and which files it opens, in milliseconds from its launch, on
 * standard error (or the file STARTTRACE_FILE names):
 *     12.31 +0.84  SDL_CreateWindow
 *     14.02        open data/VELTA.FON
 * The launch is the CLOCK_MONOTONIC moment in XPROBE_LAUNCH_MS (set by
 * `xprobe launch`), else the moment the library was loaded. Calls repeated
 * often (pumping events, drawing) are noted the first few times only,
 * unless STARTTRACE_ALL is set.
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double launch = -1;
static FILE* out;

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void Start(void) {
  if (out) return;
  out = stderr; /* the file is opened by the real fopen, not the one below */
  const char* at = getenv("XPROBE_LAUNCH_MS");
  launch = at ? strtod(at, NULL) : NowMs();
  const char* file = getenv("STARTTRACE_FILE");
  FILE* (*real_fopen)(const char*, const char*) = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
  FILE* f = file && real_fopen ? real_fopen(file, "w") : NULL;
  if (f) out = f;
  setvbuf(out, NULL, _IOLBF, 0);
}

__attribute__((constructor)) static void Loaded(void) {
  Start();
  fprintf(out, "%8.2f        (trace loaded: the program's libraries are linked)\n", NowMs() - launch);
}

static void Note(const char* what, double began, int* count) {
  static int all = -1;
  if (all < 0) all = getenv("STARTTRACE_ALL") != NULL;
  if (count && ++*count > 3 && !all) return;
  fprintf(out, "%8.2f +%.2f  %s\n", began - launch, NowMs() - began, what);
}

#define NEXT(name) static __typeof__(name)* next_##name; if (!next_##name) next_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

#define WRAP(ret, name, params, args, limit)                    \
  ret name params {                                             \
    static int count;                                           \
    NEXT(name);                                                 \
    Start();                                                    \
    const double began = NowMs();                               \
    ret result = next_##name args;                              \
    Note(#name, began, (limit) ? &count : NULL);                \
    return result;                                              \
  }
#define WRAP_VOID(name, params, args, limit)                    \
  void name params {                                            \
    static int count;                                           \
    NEXT(name);                                                 \
    Start();                                                    \
    const double began = NowMs();                               \
    next_##name args;                                           \
    Note(#name, began, (limit) ? &count : NULL);                \
  }

WRAP(int, SDL_InitSubSystem, (Uint32 flags), (flags), 0)
WRAP(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, Uint32 f), (t, x, y, w, h, f), 0)
WRAP(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * w), (w), 1)
WRAP(int, SDL_UpdateWindowSurface, (SDL_Window * w), (w), 1)
WRAP(int, SDL_GetDisplayUsableBounds, (int i, SDL_Rect* r), (i, r), 0)
WRAP(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * w, SDL_SysWMinfo* i), (w, i), 0)
WRAP(int, SDL_ShowCursor, (int toggle), (toggle), 0)
WRAP(int, SDL_WaitEventTimeout, (SDL_Event * e, int timeout), (e, timeout), 1)
WRAP_VOID(SDL_ShowWindow, (SDL_Window * w), (w), 0)
WRAP_VOID(SDL_SetWindowMinimumSize, (SDL_Window * w, int a, int b), (w, a, b), 0)
WRAP_VOID(SDL_StartTextInput, (void), (), 0)
WRAP_VOID(SDL_PumpEvents, (void), (), 1)

/* The rows handed over, as "rows TOP+HEIGHT". */
int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* r, int n) {
  static int count;
  NEXT(SDL_UpdateWindowSurfaceRects);
  Start();
  const double began = NowMs();
  const int result = next_SDL_UpdateWindowSurfaceRects(w, r, n);
  char what[96];
  snprintf(what, sizeof what, "SDL_UpdateWindowSurfaceRects rows %d+%d", n > 0 ? r[0].y : 0, n > 0 ? r[0].h : 0);
  Note(what, began, &count);
  return result;
}

/* Files the program opens itself (libraries SDL loads come through dlopen). */
static void NoteOpen(const char* path, double began) {
  char what[600];
  snprintf(what, sizeof what, "open %s", path);
  Note(what, began, NULL);
}

FILE* fopen(const char* path, const char* mode) {
  NEXT(fopen);
  Start();
  const double began = NowMs();
  FILE* f = next_fopen(path, mode);
  if (f != out) NoteOpen(path, began);
  return f;
}

FILE* fopen64(const char* path, const char* mode) {
  NEXT(fopen64);
  Start();
  const double began = NowMs();
  FILE* f = next_fopen64(path, mode);
  NoteOpen(path, began);
  return f;
}

int open(const char* path, int flags, ...) {
  NEXT(open);
  va_list a;
  va_start(a, flags);
  const int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(a, int) : 0;
  va_end(a);
  Start();
  const double began = NowMs();
  const int fd = next_open(path, flags, mode);
  NoteOpen(path, began);
  return fd;
}

int open64(const char* path, int flags, ...) {
  NEXT(open64);
  va_list a;
  va_start(a, flags);
  const int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(a, int) : 0;
  va_end(a);
  Start();
  const double began = NowMs();
  const int fd = next_open64(path, flags, mode);
  NoteOpen(path, began);
  return fd;
}

void* dlopen(const char* file, int flags) {
  NEXT(dlopen);
  Start();
  const double began = NowMs();
  void* h = next_dlopen(file, flags);
  char what[600];
  snprintf(what, sizeof what, "dlopen %s", file ? file : "(self)");
  Note(what, began, NULL);
  return h;
}
