// The window: the frame is composed with the pointer into 0xFFRRGGBB pixels
// and scaled, nearest-neighbour, into the largest 4:3 box of the window's
// surface, only the rows that changed since the last frame. The window is
// created hidden and shown with its first frame already drawn. Waiting
// blocks in SDL's event queue until input or the deadline, so it costs no
// CPU.
#include "platform/backends/sdl2/sdl_backend.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/backends/sdl2/keymap.h"
#include "platform/backends/sdl2/scaler.h"
#include "platform/backends/sdl2/sdl_api.h"
#include "platform/backends/sdl2/sdl_speech.h"
#include "platform/host.h"
#include "platform/signals.h"

namespace velta::platform::sdl2 {
namespace {

constexpr int kAspectWidth = 640;   // one scale unit of the window
constexpr int kAspectHeight = 480;
constexpr int kMaxScale = 16;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// The mouse's frame before anything was shown: the EGA screen.
constexpr int kDefaultFrameWidth = 640;
constexpr int kDefaultFrameHeight = 350;
// Longest sleep of one wait in SDL's queue, in ms, when no thread can wake
// it for a signal to end (a signal itself does not): a wait then looks for
// one this often.
constexpr int kSignalCheckMs = 200;

// Set when the connection to the X display is lost: from then on nothing is
// drawn or taken from SDL, and the host ends the program. Xlib notes it when
// it reads, the window's watch thread when the server closes the connection.
struct DisplayState {
  std::atomic<bool> lost = false;
  // The window over an X display is left, with SDL's video, to the end of
  // the process, where the server takes it away: destroying it would wait
  // for the server's answer, and a server that goes meanwhile never gives
  // it (Xlib would spin for ever).
  bool leftToTheEnd = false;
  int fd = -1;  // the connection to the X server, or -1
} display;

int NoteLostDisplay(Display*) {
  display.lost = true;
  return 0;
}

// Called after the handler above instead of ending the process, so that
// the program can still end through its exit path.
void StayAfterLostDisplay(Display*, void*) { display.lost = true; }

// Xlib's function `symbol` from the libX11 that SDL's X11 driver has
// loaded already (the programs are not linked with it either), or nullptr.
template <class Function>
Function XlibFunction(const char* symbol) {
  static void* const xlib = [] {
    void* loaded = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    return loaded ? loaded : ::dlopen("libX11.so.6", RTLD_NOW);
  }();
  return xlib ? reinterpret_cast<Function>(::dlsym(xlib, symbol)) : nullptr;
}

// Xlib ends the process when its connection breaks; this window asks it to
// let the program go on to its own end.
void SurviveLostDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const auto setHandler = XlibFunction<decltype(&XSetIOErrorHandler)>("XSetIOErrorHandler");
  const auto setExitHandler = XlibFunction<decltype(&XSetIOErrorExitHandler)>("XSetIOErrorExitHandler");
  if (setHandler && setExitHandler) {
    setHandler(NoteLostDisplay);
    setExitHandler(info.info.x11.display, StayAfterLostDisplay, nullptr);
  }
  display.fd = ConnectionNumber(info.info.x11.display);
}

struct SdlDeleter {
  void operator()(SDL_Window* w) const {
    if (!display.lost && !display.leftToTheEnd) SDL_DestroyWindow(w);
  }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// SDL's video subsystem, held while a window exists. Over a lost display
// it is left as it is: the process is ending, and SDL would talk to it.
struct VideoLease {
  VideoLease() = default;
  VideoLease(const VideoLease&) = delete;
  VideoLease& operator=(const VideoLease&) = delete;
  ~VideoLease() {
    if (display.lost || display.leftToTheEnd) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

// The shown frame: composed with the pointer, and scaled into the 4:3 box
// of a surface of 32-bit pixels, only the rows that changed since the last
// frame unless the whole surface is asked for.
class FramePresenter {
 public:
  // Composes the frame; false when nothing changed since the last one.
  // With the same size and palette only the rows whose colour indices
  // changed, and those the pointer left or came to, are composed again.
  bool Compose(const FrameView& frame, const MouseDevice& mouse) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels || !frame.palette) return false;
    const bool sameSize = frame.width == width_ && frame.height == height_;
    const Pointer pointer{mouse.PointerVisible(), mouse.X(), mouse.Y()};
    if (sameSize && std::equal(palette_.begin(), palette_.end(), frame.palette)) {
      const RowBand changed = ChangedRows(frame.pixels, indices_.data(), width_, height_);
      // Only the changed rows of the indices differ from the frame's.
      if (!changed.Empty()) {
        const std::size_t at = static_cast<std::size_t>(changed.first) * width_;
        std::copy(frame.pixels + at, frame.pixels + static_cast<std::size_t>(changed.last + 1) * width_,
                  indices_.begin() + static_cast<std::ptrdiff_t>(at));
      }
      pending_ = changed;
      if (!(pointer == pointer_)) pending_ = Joined(pending_, Joined(pointer_.Rows(height_), pointer.Rows(height_)));
      if (!pending_.Empty()) ComposeRows(frame, mouse, pending_.first, pending_.last, shown_.data());
    } else {
      ComposeFrame(frame, mouse, next_);
      pending_ = sameSize ? ChangedRows(next_.data(), shown_.data(), width_, height_) : RowBand{0, frame.height - 1};
      if (!sameSize) whole_ = true;
      shown_.swap(next_);
      std::copy(frame.palette, frame.palette + palette_.size(), palette_.begin());
      indices_.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) * frame.height);
    }
    pointer_ = pointer;
    width_ = frame.width;
    height_ = frame.height;
    return !pending_.Empty() || whole_;
  }

  // Draws what changed into `target` (the whole of it after WholeNext or a
  // new frame size); the output rows drawn, top … bottom − 1.
  OutputRows Draw(SDL_Surface* target) {
    if (!target || width_ == 0) return {};
    const bool whole = whole_;
    const RowBand band = whole ? RowBand{0, height_ - 1} : pending_;
    whole_ = false;
    pending_ = {};
    if (band.Empty()) return {};
    const Box box = AspectBox(target->w, target->h);
    if (whole) FillAround(target, box);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return {};
    const std::uint32_t* pixels = InTargetFormat(target->format->format, band);
    OutputRows rows{};
    if (pixels && target->format->BytesPerPixel == 4) {
      rows = scaler_.Scale(pixels, width_, height_, band, box, static_cast<std::uint32_t*>(target->pixels),
                           target->pitch / 4);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (whole) return {0, target->h};
    return rows;
  }

  // The next Draw covers the whole target (it was exposed or resized).
  void WholeNext() { whole_ = true; }
  bool HasFrame() const { return width_ > 0; }
  // The size of the frame shown (the EGA screen before the first one).
  int FrameWidth() const { return width_ > 0 ? width_ : kDefaultFrameWidth; }
  int FrameHeight() const { return height_ > 0 ? height_ : kDefaultFrameHeight; }

 private:
  // Black around the 4:3 box; the box itself is drawn whole after this.
  static void FillAround(SDL_Surface* target, const Box& box) {
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect margins[] = {{0, 0, target->w, box.y},
                                {0, box.y + box.h, target->w, target->h - box.y - box.h},
                                {0, box.y, box.x, box.h},
                                {box.x + box.w, box.y, target->w - box.x - box.w, box.h}};
    for (const SDL_Rect& m : margins)
      if (m.w > 0 && m.h > 0) SDL_FillRect(target, &m, black);
  }

  // The composed pixels in the target's 32-bit format (the composition is
  // 0xFFRRGGBB, which XRGB and ARGB surfaces take as they are); nullptr for
  // a format that is not 32-bit.
  const std::uint32_t* InTargetFormat(Uint32 format, RowBand band) {
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) return shown_.data();
    if (SDL_BYTESPERPIXEL(format) != 4) return nullptr;
    converted_.resize(shown_.size());
    const std::size_t at = static_cast<std::size_t>(band.first) * width_;
    const int pitch = width_ * 4;
    if (SDL_ConvertPixels(width_, band.last - band.first + 1, SDL_PIXELFORMAT_ARGB8888, shown_.data() + at, pitch,
                          format, converted_.data() + at, pitch) != 0)
      return nullptr;
    return converted_.data();
  }

  // Where the pointer was drawn: visible, and its tip.
  struct Pointer {
    bool visible = false;
    int x = 0, y = 0;
    bool operator==(const Pointer& o) const { return visible == o.visible && (!visible || (x == o.x && y == o.y)); }
    RowBand Rows(int height) const {
      if (!visible) return {};
      return {std::max(y, 0), std::min(y + kPointerRows - 1, height - 1)};
    }
  };

  std::vector<std::uint32_t> shown_, next_, converted_;
  std::vector<Byte> indices_;                // the frame shown, as colour indices
  std::array<std::uint32_t, 256> palette_{};  // and its palette
  Pointer pointer_;
  int width_ = 0, height_ = 0;
  RowBand pending_;
  bool whole_ = true;
  BoxScaler scaler_;
};

// The mouse button number of the driver (0 left, 1 right, 2 middle).
std::optional<int> DriverButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return std::nullopt;
  }
}

// SDL's video subsystem and the hidden window with its surface, or the
// message that says why there is none.
struct OpenedWindow {
  std::unique_ptr<VideoLease> lease;
  SdlPtr<SDL_Window> window;
  std::string failure;
};

std::string NoWindow(const std::string& why) {
  return "VELTA: cannot open a window (" + why + "); --headless runs without one\n";
}

std::string NoWindow(const char* what) { return NoWindow(std::string(what) + ": " + SDL_GetError()); }

// SDL's video drivers that show nothing anyone can see. SDL falls back to
// them when there is no display; they serve only when SDL_VIDEODRIVER asks
// for them.
bool InvisibleDriverNotAskedFor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || std::string_view(asked).find(driver) == std::string_view::npos;
}

// The largest scale up to the requested one at which the window fits the
// usable area of the first display.
int FittingScale(int requested) {
  int scale = std::clamp(requested, 1, kMaxScale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
  while (scale > 1 && (kAspectWidth * scale > usable.w || kAspectHeight * scale > usable.h)) --scale;
  return scale;
}

// The window's surface is shared memory new to the process, and its first
// writing would take a page fault for each page (about 5 ms for 1280×960
// here, on the way to the first frame); the kernel provides the pages in
// one go for less (about 3.5 ms). Without MADV_POPULATE_WRITE (Linux before
// 5.14) the pages come as they are written.
void PopulateSurface(const SDL_Surface& surface) {
#ifdef MADV_POPULATE_WRITE
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || !surface.pixels) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(surface.pixels) & ~static_cast<std::uintptr_t>(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(surface.pixels) +
                   static_cast<std::uintptr_t>(surface.pitch) * static_cast<std::uintptr_t>(surface.h);
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

// SDL's settings for the programs, before its start.
void SetHints() {
  // Ctrl+C in the terminal ends the program as usual instead of becoming a
  // close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface straight on the desktop's own framebuffer (X11
  // shared memory), not through a rendering context: a 640-pixel picture
  // needs no graphics card. SDL_FRAMEBUFFER_ACCELERATION can still ask for one.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Loads SDL, starts its video and opens the hidden window: on the opening
// thread, or before the program starts.
bool OpenWindow(const Options& options, OpenedWindow& opened) {
  std::string why;
  if (!LoadSdl(why)) {
    opened.failure = NoWindow(why);
    return false;
  }
  SetHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    opened.failure = NoWindow("video");
    return false;
  }
  opened.lease = std::make_unique<VideoLease>();
  if (InvisibleDriverNotAskedFor()) {
    opened.failure = std::string("VELTA: no display to open a window on (SDL found only its \"") +
                     SDL_GetCurrentVideoDriver() + "\" video driver); --headless runs without one\n";
    return false;
  }
  const int scale = FittingScale(options.scale);
  // Hidden until its first frame is drawn: no empty window is ever seen.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  opened.window.reset(SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kAspectWidth * scale, kAspectHeight * scale, flags));
  if (!opened.window) {
    opened.failure = NoWindow("window");
    return false;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(opened.window.get());
  if (!surface) {
    opened.failure = NoWindow("surface");
    return false;
  }
  PopulateSurface(*surface);
  SurviveLostDisplay(opened.window.get());
  // The programs draw their own pointer into the picture.
  if (options.mouse) SDL_ShowCursor(SDL_DISABLE);
  return true;
}

class Window final : public Backend {
 public:
  // Over a window opened already.
  explicit Window(std::unique_ptr<OpenedWindow> opened) { TakeWindow(*opened); }
  // Opens the window on a thread of its own, while the program starts; the
  // first call that needs it waits for it.
  explicit Window(const Options& options) : opening_(std::make_unique<OpenedWindow>()) {
    try {
      opener_ = std::thread([options, opened = opening_.get()] {
        std::string why;
        // SDL's error message of this thread goes with it.
        OpenWindow(options, *opened);
        if (LoadSdl(why)) SDL_TLSCleanup();
      });
    } catch (const std::system_error&) {
      OpenWindow(options, *opening_);
    }
  }
  ~Window() override {
    pointerResetBy_ = nullptr;  // the host is being taken down: no pointer to place
    Ready();
    StopSignalWatch();
    // The backend goes only as the program ends.
    if (display.fd >= 0) display.leftToTheEnd = true;
    display.fd = -1;
  }

  // Only the rows that changed go to the screen. Pumping here keeps the
  // window answering the desktop in scripted runs, whose input comes from
  // the script and which never wait in the backend; what was pumped stays
  // queued for the next Wait.
  void Present(const FrameView& frame, const MouseDevice& mouse) override {
    if (!Ready()) return;
    if (presenter_.Compose(frame, mouse)) Show();
    if (!shown_) return;
    if (!settled_) Settle();
    SDL_PumpEvents();
  }

  bool Lost() const override { return display.lost || failed_; }
  // The window that could not be opened says why, as when it is opened
  // before the program starts.
  std::string_view LostMessage() const override {
    return failed_ ? std::string_view(failure_) : Backend::LostMessage();
  }

  // SDL's audio is started only once the opening thread has finished with
  // SDL: its start-up is not to be run on two threads at once.
  std::unique_ptr<Speech> OpenSpeech(std::ostream& err) override {
    if (!Ready()) return nullptr;
    return OpenSdlSpeech(err);
  }
  std::unique_ptr<Speech> OpenWavSpeech(const std::string& folder, std::ostream& err) override {
    Ready();
    return Backend::OpenWavSpeech(folder, err);
  }

  // The driver's pointer to where the user's pointer is. When that is
  // outside the window, the driver's pointer stands at the nearest point of
  // the screen's edge, as a pointer pushed against it would: left at the
  // centre, it would lie over a centred menu and take its marker from the
  // keys, unseen by a player whose pointer is elsewhere.
  void PointerAfterReset(Host& host) override {
    // While the window is being opened the pointer is put in place once
    // it is there, before the first frame is drawn.
    if (opening_) {
      pointerResetBy_ = &host;
      return;
    }
    if (!Ready()) return;
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == window_.get()) {
      SDL_GetMouseState(&x, &y);
    } else {
      int left = 0, top = 0;
      SDL_GetGlobalMouseState(&x, &y);
      SDL_GetWindowPosition(window_.get(), &left, &top);
      x -= left;
      y -= top;
    }
    DeliverPointer(host, x, y);
  }

  // Each round pumps the desktop's events once or twice (inside SDL's
  // wait) and then takes what was queued without pumping again, so that the
  // short waits of polling loops stay cheap. The wait ends early when a
  // signal to end arrives or the display is lost.
  bool Wait(Host& host, std::optional<std::uint64_t> deadlineMs) override {
    if (!Ready()) return false;
    bool delivered = false;
    do {
      if (display.lost || PendingTerminationSignal() != 0) break;
      SDL_Event event;
      // With the watch running a wait sleeps until an event or its
      // deadline (-1: no deadline), as a signal arrives as an event.
      const std::uint64_t longest = watch_.joinable() ? std::uint64_t{INT_MAX} : kSignalCheckMs;
      int timeout = watch_.joinable() ? -1 : kSignalCheckMs;
      if (deadlineMs) {
        const std::uint64_t now = host.Now();
        timeout = static_cast<int>(std::min<std::uint64_t>(now < *deadlineMs ? *deadlineMs - now : 0, longest));
      }
      // Over X the wait sleeps on the connection itself, so that its end is
      // seen: SDL's own wait would find a broken connection readable again
      // and again, at full speed, and never return without a deadline.
      // A program that waits before it has drawn anything still has its
      // window, black.
      if (timeout != 0 && !shown_) Reveal();
      if (timeout != 0 && !settled_) Settle();
      if (display.fd >= 0 && timeout != 0) {
        if (!SleepOnConnection(timeout)) break;
        timeout = 0;
      }
      if (SDL_WaitEventTimeout(&event, timeout) && !display.lost) {
        delivered = Deliver(host, event);
        delivered = DeliverQueued(host) || delivered;
      }
      if (!display.lost) DrawIfPending();
    } while (!delivered && (!deadlineMs || host.Now() < *deadlineMs));
    return delivered;
  }

 private:
  // Sleeps until the X connection has something to read, a signal to end is
  // noted, or `timeoutMs` (-1: no limit) has passed, unless events are
  // waiting already (in SDL's queue, or read from the connection by Xlib).
  // False when the server has closed the connection: the display is lost.
  static bool SleepOnConnection(int timeoutMs) {
    SDL_PumpEvents();
    if (display.lost) return false;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    pollfd fds[2] = {{display.fd, POLLIN | POLLRDHUP, 0}, {TerminationSignalWakeFd(), POLLIN, 0}};
    while (::poll(fds, 2, timeoutMs) < 0 && errno == EINTR) {
    }
    if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) display.lost = true;
    return !display.lost;
  }

  // The events already in SDL's queue, without asking the desktop for more.
  bool DeliverQueued(Host& host) {
    bool delivered = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      delivered = Deliver(host, event) || delivered;
    return delivered;
  }

  // Hands one event to the host's devices; true when it was input.
  bool Deliver(Host& host, const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        host.RequestClose();
        return true;
      case SDL_KEYDOWN:
        return DeliverKey(host, event.key);
      case SDL_TEXTINPUT:
        return DeliverText(host, event.text.text);
      case SDL_MOUSEMOTION:
        return DeliverPointer(host, event.motion.x, event.motion.y);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        return DeliverButton(host, event.button);
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE || event.window.event == SDL_WINDOWEVENT_ENTER)
          return DeliverAway(host, event.window.event == SDL_WINDOWEVENT_LEAVE);
        Redraw(event.window);
        return false;
      default:
        return false;
    }
  }

  bool DeliverKey(Host& host, const SDL_KeyboardEvent& key) {
    if (IsFullScreenToggle(key.keysym.sym, key.keysym.mod)) {
      if (!key.repeat) ToggleFullScreen();
      return false;
    }
    const std::optional<PcKey> pc = TranslateKey(key.keysym.sym, key.keysym.mod);
    if (!pc) return false;
    if (pc->kind == 1)
      host.keys.PushChar(pc->code);
    else
      host.keys.PushExtended(pc->code);
    return true;
  }

  static bool DeliverText(Host& host, const char* utf8) {
    const std::string bytes = TextToCp866(utf8);
    for (char c : bytes) host.keys.PushChar(static_cast<Byte>(c));
    return !bytes.empty();
  }

  // Moves the pointer to the frame pixel under window position (x, y); a
  // position outside the window (the pointer left it, or drags outside it)
  // is away.
  bool DeliverPointer(Host& host, int x, int y) {
    if (!host.mouse.Installed()) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const FramePoint p = OutputToFrame(x, y, AspectBox(w, h), presenter_.FrameWidth(), presenter_.FrameHeight());
    host.mouse.MoveTo(p.x, p.y);
    host.mouse.SetAway(x < 0 || y < 0 || x >= w || y >= h);
    return true;
  }

  // The pointer has left the window or come back into it: input, so that a
  // loop that follows the pointer sees it at once.
  static bool DeliverAway(Host& host, bool away) {
    if (!host.mouse.Installed()) return false;
    host.mouse.SetAway(away);
    return true;
  }

  bool DeliverButton(Host& host, const SDL_MouseButtonEvent& button) {
    const std::optional<int> number = DriverButton(button.button);
    if (!number || !DeliverPointer(host, button.x, button.y)) return false;
    host.mouse.SetButton(*number, button.state == SDL_PRESSED);
    return true;
  }

  // A new size needs the frame scaled again; the other events only need
  // the surface, which still holds the frame shown, handed over again.
  void Redraw(const SDL_WindowEvent& window) {
    switch (window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        redrawPending_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        exposePending_ = true;
        break;
      default:
        break;
    }
  }

  // The window's events of one batch (shown, exposed, resized …) are
  // answered once, when there is a frame: scaled whole again after a new
  // size, the surface handed over again otherwise.
  void DrawIfPending() {
    if (!presenter_.HasFrame()) return;
    if (redrawPending_) {
      redrawPending_ = exposePending_ = false;
      presenter_.WholeNext();
      Show();
    } else if (exposePending_) {
      exposePending_ = false;
      if (SDL_GetWindowSurface(window_.get())) SDL_UpdateWindowSurface(window_.get());
    }
  }

  // Draws into the window's surface and hands the rows drawn to the
  // desktop; the first time, the window is shown with the whole of it.
  void Show() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    const OutputRows rows = presenter_.Draw(surface);
    if (!surface || rows.bottom <= rows.top) return;
    if (!shown_) {
      Reveal();
      SDL_UpdateWindowSurface(window_.get());
      return;
    }
    const SDL_Rect changed{0, rows.top, surface->w, rows.bottom - rows.top};
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1);
  }

  // Maps the window (SDL waits until the desktop has mapped it).
  void Reveal() {
    shown_ = true;
    SDL_ShowWindow(window_.get());
  }

  // What the first frame does not need, done once it is on the screen: the
  // smallest size the desktop may give the window, and the desktop's text
  // input (the input method), whose first characters come only after a key.
  void Settle() {
    settled_ = true;
    SDL_SetWindowMinimumSize(window_.get(), kMinimumWidth, kMinimumHeight);
    SDL_StartTextInput();
    keyText_.Open();
  }

  // The conversion SDL makes of a key's text, from ISO-8859-1 to UTF-8:
  // the C library loads its converter when it is first opened, a third of
  // a millisecond that would fall on the first key. Opened once the first
  // frame is shown and kept open while the window lives, it stays loaded.
  class KeyTextConversion {
   public:
    KeyTextConversion() = default;
    KeyTextConversion(const KeyTextConversion&) = delete;
    KeyTextConversion& operator=(const KeyTextConversion&) = delete;
    ~KeyTextConversion() {
      if (opened_ != kNone) SDL_iconv_close(opened_);
    }
    void Open() {
      if (opened_ == kNone) opened_ = SDL_iconv_open("UTF-8", "ISO-8859-1");
    }

   private:
    static inline const SDL_iconv_t kNone = reinterpret_cast<SDL_iconv_t>(-1);
    SDL_iconv_t opened_ = kNone;
  };

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawPending_ = true;
  }

  // Takes the window from the thread that opened it, once; false when there
  // is none (Lost then ends the program, with the reason) or the display is
  // lost.
  bool Ready() {
    if (opening_) {
      if (opener_.joinable()) opener_.join();
      std::unique_ptr<OpenedWindow> opened = std::move(opening_);
      if (opened->window) {
        TakeWindow(*opened);
        if (pointerResetBy_ && !display.lost) PointerAfterReset(*pointerResetBy_);
      } else {
        failure_ = opened->failure;
        if (!failure_.empty() && failure_.back() == '\n') failure_.pop_back();
        failed_ = true;
      }
    }
    return !failed_ && !display.lost;
  }

  void TakeWindow(OpenedWindow& opened) {
    lease_ = std::move(opened.lease);
    window_ = std::move(opened.window);
    StartSignalWatch();
  }

  // A thread that sleeps until a signal to end is noted and then puts an
  // event in SDL's queue, which wakes the wait; without one (no handlers,
  // no thread) the waits look for a signal every kSignalCheckMs.
  void StartSignalWatch() {
    const int signalFd = TerminationSignalWakeFd();
    if (signalFd < 0 || ::pipe2(stopWatch_, O_CLOEXEC) != 0) return;
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    try {
      watch_ = std::thread([signalFd, stopFd = stopWatch_[0], wakeEvent] {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        if ((fds[0].revents & POLLIN) && wakeEvent != static_cast<Uint32>(-1)) {
          SDL_Event event{};
          event.type = wakeEvent;
          SDL_PushEvent(&event);
        }
      });
    } catch (const std::system_error&) {
    }
    if (!watch_.joinable()) CloseStopPipe();
  }

  void StopSignalWatch() {
    if (watch_.joinable()) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t written = ::write(stopWatch_[1], &byte, 1);
      watch_.join();
    }
    CloseStopPipe();
  }

  void CloseStopPipe() {
    for (int& fd : stopWatch_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

  // Destroyed in reverse order: the window before SDL.
  std::thread watch_;
  int stopWatch_[2] = {-1, -1};
  std::unique_ptr<OpenedWindow> opening_;  // while the window is being opened
  std::thread opener_;
  bool failed_ = false;  // no window could be opened
  std::string failure_;  // why, when failed_
  Host* pointerResetBy_ = nullptr;  // the mouse was reset while opening
  std::unique_ptr<VideoLease> lease_;
  SdlPtr<SDL_Window> window_;
  FramePresenter presenter_;
  bool redrawPending_ = false;
  bool exposePending_ = false;
  bool shown_ = false;    // the window is mapped
  bool settled_ = false;  // Settle has run
  KeyTextConversion keyText_;
};

// True when XCOMPOSEFILE names a compose table or ~/.XCompose exists.
bool UserHasComposeTable() {
  if (std::getenv("XCOMPOSEFILE") != nullptr) return true;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(home) / ".XCompose", error);
}

// Where SDL's start-up runs: beside the program's own start-up, on a thread,
// when the X display decides alone which video driver SDL takes (no
// SDL_VIDEODRIVER, DISPLAY set); otherwise before the program starts, so
// that a missing display is found before anything runs.
bool OpenedBesideTheProgram() {
  const char* display = std::getenv("DISPLAY");
  return std::getenv("SDL_VIDEODRIVER") == nullptr && display != nullptr && *display != '\0';
}

}  // namespace

// Nothing of SDL is called here: the library is loaded, and its settings
// made, where the window is opened.
std::unique_ptr<Backend> MakeSdlBackend(const Options& options) {
  // Without a session bus SDL's input-method and screen-saver helpers would
  // have libdbus start a bus daemon; the programs need neither, so an
  // address that cannot be reached stands in for the missing one.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velta-no-session-bus", 0);
  // Opening the X input method reads the locale's whole compose table
  // (about 8 ms of every start). Every character the programs take — code
  // page 866: Cyrillic, digits, Latin letters without accents — is typed
  // directly on its keyboard layout, never composed, so the system table is
  // left out unless the user chose a compose table of their own.
  if (!UserHasComposeTable()) setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (OpenedBesideTheProgram()) return std::make_unique<Window>(options);
  auto opened = std::make_unique<OpenedWindow>();
  if (!OpenWindow(options, *opened)) {
    std::cerr << opened->failure;
    return nullptr;
  }
  return std::make_unique<Window>(std::move(opened));
}

struct OffscreenPresenter::State {
  SdlPtr<SDL_Surface> surface;
  FramePresenter presenter;
};

OffscreenPresenter::OffscreenPresenter(int width, int height) : s_(std::make_unique<State>()) {
  std::string why;
  if (LoadSdl(why)) s_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

OffscreenPresenter::~OffscreenPresenter() = default;

bool OffscreenPresenter::Ok() const { return s_->surface != nullptr; }

bool OffscreenPresenter::Present(const FrameView& frame, const MouseDevice& mouse, bool whole) {
  if (!s_->surface) return false;
  const bool changed = s_->presenter.Compose(frame, mouse);
  if (whole) s_->presenter.WholeNext();
  if (!changed && !whole) return false;
  const OutputRows rows = s_->presenter.Draw(s_->surface.get());
  return rows.bottom > rows.top;
}

std::uint32_t OffscreenPresenter::Pixel(int x, int y) const {
  const SDL_Surface* s = s_->surface.get();
  return static_cast<const std::uint32_t*>(s->pixels)[static_cast<std::size_t>(y) * (s->pitch / 4) + x];
}

}  // namespace velta::platform::sdl2
