// The window: the frame is composed with the pointer into 0xFFRRGGBB pixels,
// uploaded into a streaming texture of the frame's size and drawn,
// nearest-neighbour, into the largest 4:3 box of the window. Waiting blocks
// in SDL's event queue until input or the deadline, so it costs no CPU.
#include "platform/backends/sdl2/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/backends/sdl2/geometry.h"
#include "platform/backends/sdl2/keymap.h"
#include "platform/host.h"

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

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// SDL's video subsystem, held while a window exists.
struct VideoLease {
  VideoLease() = default;
  VideoLease(const VideoLease&) = delete;
  VideoLease& operator=(const VideoLease&) = delete;
  ~VideoLease() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

// The shown frame: a streaming texture of the frame's own size on
// `renderer`, recreated when the frame size changes.
class FrameTexture {
 public:
  explicit FrameTexture(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Composes the frame with the pointer and uploads it.
  void Upload(const FrameView& frame, const MouseDevice& mouse) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels || !frame.palette) return;
    ComposeFrame(frame, mouse, pixels_);
    if (Fit(frame.width, frame.height)) Update();
  }

  // Makes the texture again from the last composed picture (after the
  // renderer lost its textures).
  void Restore() {
    const int w = width_, h = height_;
    texture_.reset();
    width_ = height_ = 0;
    if (w > 0 && Fit(w, h)) Update();
  }

  // Clears the output, draws the frame into its 4:3 box and presents.
  void Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      const Box box = AspectBox(w, h);
      const SDL_Rect dest{box.x, box.y, box.w, box.h};
      SDL_RenderCopy(renderer_, texture_.get(), nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
  }

  bool HasFrame() const { return texture_ != nullptr; }
  // The size of the frame shown (the EGA screen before the first one).
  int FrameWidth() const { return texture_ ? width_ : kDefaultFrameWidth; }
  int FrameHeight() const { return texture_ ? height_ : kDefaultFrameHeight; }

 private:
  bool Fit(int width, int height) {
    if (texture_ && width == width_ && height == height_) return true;
    texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height));
    if (!texture_) {
      width_ = height_ = 0;
      return false;
    }
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    width_ = width;
    height_ = height;
    return true;
  }

  void Update() {
    if (pixels_.size() != static_cast<std::size_t>(width_) * height_) return;
    SDL_UpdateTexture(texture_.get(), nullptr, pixels_.data(), width_ * static_cast<int>(sizeof(std::uint32_t)));
  }

  SDL_Renderer* renderer_;
  SdlPtr<SDL_Texture> texture_;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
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

class Window final : public Backend {
 public:
  Window(std::unique_ptr<VideoLease> lease, SdlPtr<SDL_Window> window, SdlPtr<SDL_Renderer> renderer)
      : lease_(std::move(lease)),
        window_(std::move(window)),
        renderer_(std::move(renderer)),
        texture_(renderer_.get()) {}

  // Pumping here keeps the window answering the desktop in scripted runs,
  // whose input comes from the script and which never wait in the backend;
  // what was pumped stays queued for the next Wait.
  void Present(const FrameView& frame, const MouseDevice& mouse) override {
    texture_.Upload(frame, mouse);
    texture_.Draw();
    redrawPending_ = false;
    SDL_PumpEvents();
  }

  // The driver's pointer to where the user's pointer is, when it is over
  // the window; elsewhere it stays where the reset put it.
  void PointerAfterReset(Host& host) override {
    if (SDL_GetMouseFocus() != window_.get()) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    DeliverPointer(host, x, y);
  }

  // Each round pumps the desktop's events once or twice (inside SDL's
  // wait) and then takes what was queued without pumping again, so that the
  // short waits of polling loops stay cheap.
  bool Wait(Host& host, std::optional<std::uint64_t> deadlineMs) override {
    bool delivered = false;
    do {
      SDL_Event event;
      int got = 0;
      if (deadlineMs) {
        const std::uint64_t now = host.Now();
        const std::uint64_t remaining = now < *deadlineMs ? *deadlineMs - now : 0;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint64_t>(remaining, INT_MAX)));
      } else {
        got = SDL_WaitEvent(&event);
        if (!got) break;  // the event queue failed: nothing will arrive
      }
      if (got) {
        delivered = Deliver(host, event);
        delivered = DeliverQueued(host) || delivered;
      }
      DrawIfPending();
    } while (!delivered && (!deadlineMs || host.Now() < *deadlineMs));
    return delivered;
  }

 private:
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
        Redraw(event.window);
        return false;
      case SDL_RENDER_DEVICE_RESET:
        texture_.Restore();
        redrawPending_ = true;
        return false;
      case SDL_RENDER_TARGETS_RESET:
        redrawPending_ = true;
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

  // Moves the pointer to the frame pixel under window position (x, y).
  bool DeliverPointer(Host& host, int x, int y) {
    if (!host.mouse.Installed()) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const FramePoint p = OutputToFrame(x, y, AspectBox(w, h), texture_.FrameWidth(), texture_.FrameHeight());
    host.mouse.MoveTo(p.x, p.y);
    return true;
  }

  bool DeliverButton(Host& host, const SDL_MouseButtonEvent& button) {
    const std::optional<int> number = DriverButton(button.button);
    if (!number || !DeliverPointer(host, button.x, button.y)) return false;
    host.mouse.SetButton(*number, button.state == SDL_PRESSED);
    return true;
  }

  void Redraw(const SDL_WindowEvent& window) {
    switch (window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        redrawPending_ = true;
        break;
      default:
        break;
    }
  }

  // The window's events of one batch (shown, exposed, resized …) are
  // answered with one drawing of the frame shown, and only once there is one.
  void DrawIfPending() {
    if (!redrawPending_ || !texture_.HasFrame()) return;
    texture_.Draw();
    redrawPending_ = false;
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawPending_ = true;
  }

  // Destroyed in reverse order: the texture before its renderer, the
  // renderer before its window, SDL last.
  std::unique_ptr<VideoLease> lease_;
  SdlPtr<SDL_Window> window_;
  SdlPtr<SDL_Renderer> renderer_;
  FrameTexture texture_;
  bool redrawPending_ = false;
};

std::nullptr_t NoWindow(const char* what) {
  std::cerr << "VELTA: cannot open a window (" << what << ": " << SDL_GetError()
            << "); --headless runs without one\n";
  return nullptr;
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

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const Options& options) {
  // Ctrl+C in the terminal ends the program as usual instead of becoming a
  // close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A 640-pixel picture needs no graphics card: the software renderer with
  // the window's own surface starts in a fraction of the time and memory of
  // an accelerated context. The environment (SDL_RENDER_DRIVER,
  // SDL_FRAMEBUFFER_ACCELERATION) can still ask for another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Without a session bus SDL's input-method and screen-saver helpers would
  // have libdbus start a bus daemon; the programs need neither, so an
  // address that cannot be reached stands in for the missing one.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velta-no-session-bus", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoWindow("video");
  auto lease = std::make_unique<VideoLease>();

  const int scale = FittingScale(options.scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SdlPtr<SDL_Window> window(SDL_CreateWindow("VELTA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             kAspectWidth * scale, kAspectHeight * scale, flags));
  if (!window) return NoWindow("window");
  SdlPtr<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) return NoWindow("renderer");

  SDL_SetWindowMinimumSize(window.get(), kMinimumWidth, kMinimumHeight);
  // The programs draw their own pointer into the picture.
  if (options.mouse) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return std::make_unique<Window>(std::move(lease), std::move(window), std::move(renderer));
}

struct OffscreenPresenter::State {
  SdlPtr<SDL_Surface> surface;
  SdlPtr<SDL_Renderer> renderer;
  std::optional<FrameTexture> texture;  // destroyed before its renderer
};

OffscreenPresenter::OffscreenPresenter(int width, int height) : s_(std::make_unique<State>()) {
  s_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s_->surface) return;
  s_->renderer.reset(SDL_CreateSoftwareRenderer(s_->surface.get()));
  if (s_->renderer) s_->texture.emplace(s_->renderer.get());
}

OffscreenPresenter::~OffscreenPresenter() = default;

bool OffscreenPresenter::Ok() const { return s_->texture.has_value(); }

void OffscreenPresenter::Present(const FrameView& frame, const MouseDevice& mouse) {
  if (!s_->texture) return;
  s_->texture->Upload(frame, mouse);
  s_->texture->Draw();
}

}  // namespace velta::platform::sdl2
