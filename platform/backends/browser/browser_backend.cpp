// The page: the frame is composed with the pointer, turned into RGBA bytes
// and put into the canvas, whose style scales it to 4:3. The page's event
// handlers call into this file at once (the keydown handler must know
// whether to keep the browser from acting on the key); what they give is
// queued here and delivered to the host when the program next waits. A
// wait gives control back to the browser (ASYNCIFY) on a promise that the
// next input or the deadline resolves, so a waiting tab costs no CPU.
#include "platform/backends/browser/browser_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/browser/browser_speech.h"
#include "platform/backends/browser/keycodes.h"
#include "platform/backends/shared/geometry.h"
#include "platform/display.h"
#include "platform/host.h"

namespace velta::platform::browser {
namespace {

// The mouse's frame before anything was shown: the EGA screen.
constexpr int kDefaultFrameWidth = 640;
constexpr int kDefaultFrameHeight = 350;

// Modifier bits as the page's keydown handler passes them.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kNumLock = 16;

// What the keydown handler is told: the browser keeps the key, the program
// takes it, or it switches full screen.
constexpr int kKeyLeft = 0, kKeyTaken = 1, kKeyFullScreen = 2;

// The browser's timers fire at once when asked for more than this; a
// longer wait is made of several.
constexpr std::uint64_t kLongestTimerMs = 0x7FFFFFFF;

// KeyboardEvent.code is short ("NumpadDecimal"); a longer one names no key
// of ours and is cut.
constexpr int kCodeBufferSize = 32;

struct Input {
  // Away: the page's pointer left the canvas (`down` true) or came back.
  enum class Kind { Key, Text, Pointer, Button, Away } kind;
  backends::PcKey key;
  std::string text;
  backends::FramePoint at;
  int button = 0;
  bool down = false;
};

// The page's input since the last wait took it, and the frame size that
// pointer positions map into. One page runs one program.
struct PageState {
  std::deque<Input> queue;
  int frameWidth = kDefaultFrameWidth;
  int frameHeight = kDefaultFrameHeight;
  // Where the page's pointer last was over the canvas (the edge pixel where
  // it left); none before it first came over it.
  std::optional<backends::FramePoint> pointer;
  // The page's pointer is not over the canvas (so far, or since it left).
  bool away = true;
  char code[kCodeBufferSize] = {};               // KeyboardEvent.code of the keydown being handled
} thePage;

// The frame pixel under (x, y) of the canvas's box of width × height CSS
// pixels (outside the frame's 4:3 box the nearest edge pixel).
backends::FramePoint FrameAt(double x, double y, double width, double height) {
  const backends::Box box = backends::AspectBox(static_cast<int>(std::lround(width)),
                                                static_cast<int>(std::lround(height)));
  return backends::OutputToFrame(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), box,
                                 thePage.frameWidth, thePage.frameHeight);
}

// The driver's button number of a pointer event's button (0 main,
// 1 middle, 2 secondary).
std::optional<int> DriverButton(int pageButton) {
  switch (pageButton) {
    case 0: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return std::nullopt;
  }
}

// clang-format off
// Listens to the page: keys anywhere on it, the pointer over the canvas
// "screen". False when the page has no such canvas. The handlers queue
// what they get here and wake a waiting program. Full screen is the
// canvas's parent, which the page's style fills with the 4:3 canvas; a
// held switch key does not switch again, and a browser that refuses full
// screen leaves the page as it is.
EM_JS(int, velta_page_attach, (int ownPointer, char* codeBuffer, int codeBufferSize), {
  const canvas = document.getElementById('screen');
  if (!canvas || !canvas.getContext) return 0;
  const page = { canvas: canvas, context: canvas.getContext('2d'), waker: null, listeners: [] };
  Module['veltaPage'] = page;
  page.wake = function() { if (page.waker) page.waker(); };
  const listen = function(target, type, handler) {
    target.addEventListener(type, handler);
    page.listeners.push([target, type, handler]);
  };
  const modifiers = function(e) {
    const state = function(name) { return e.getModifierState && e.getModifierState(name); };
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
           (state('AltGraph') ? 8 : 0) | (state('NumLock') ? 16 : 0);
  };
  listen(window, 'keydown', function(e) {
    if (e.isComposing || e.metaKey) return;
    const first = e.key.codePointAt(0);
    const single = e.key.length === (first > 0xFFFF ? 2 : 1);
    stringToUTF8(e.code, codeBuffer, codeBufferSize);
    const answer = _velta_page_key(single ? first : 0, modifiers(e));
    if (answer === 0) return;
    e.preventDefault();
    if (answer === 2 && !e.repeat) {
      const done = document.fullscreenElement ? document.exitFullscreen()
                                              : (canvas.parentElement || canvas).requestFullscreen();
      if (done) done.catch(function() {});
    }
    page.wake();
  });
  const pointer = function(e, button, down) {
    const box = canvas.getBoundingClientRect();
    _velta_page_pointer(e.clientX - box.left, e.clientY - box.top, box.width, box.height, button, down);
    page.wake();
  };
  listen(canvas, 'pointermove', function(e) { pointer(e, -1, 0); });
  listen(canvas, 'pointerdown', function(e) {
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    pointer(e, e.button, 1);
  });
  listen(canvas, 'pointerup', function(e) { pointer(e, e.button, 0); });
  listen(canvas, 'pointerleave', function(e) {
    const box = canvas.getBoundingClientRect();
    _velta_page_pointer_left(e.clientX - box.left, e.clientY - box.top, box.width, box.height);
    page.wake();
  });
  listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
  listen(window, 'beforeunload', function(e) {
    if (!page.unsaved) return;
    e.preventDefault();
    e.returnValue = "";
  });
  canvas.style.cursor = ownPointer ? "none" : "";
  return 1;
});

EM_JS(void, velta_page_detach, (), {
  const page = Module['veltaPage'];
  if (!page) return;
  page.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
  page.canvas.style.cursor = "";
  page.waker = null;
  Module['veltaPage'] = null;
});

// While set, leaving the page asks the browser's leave-page question.
EM_JS(void, velta_page_unsaved, (int unsaved), {
  const page = Module['veltaPage'];
  if (page) page.unsaved = unsaved !== 0;
});

// Puts width × height RGBA pixels into the canvas, which takes the frame's size.
EM_JS(void, velta_page_show, (const void* pixels, int width, int height), {
  const page = Module['veltaPage'];
  if (page.canvas.width !== width || page.canvas.height !== height) {
    page.canvas.width = width;
    page.canvas.height = height;
  }
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  page.context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

// Gives control back to the browser until the page's next input or until
// `timeoutMs` have passed (a negative time: until input).
EM_ASYNC_JS(void, velta_page_wait, (double timeoutMs), {
  const page = Module['veltaPage'];
  await new Promise(function(resolve) {
    let timer = null;
    page.waker = function() {
      page.waker = null;
      if (timer !== null) clearTimeout(timer);
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(page.waker, timeoutMs);
  });
});
// clang-format on

class Page final : public Backend {
 public:
  ~Page() override {
    velta_page_detach();
    thePage = PageState{};
  }

  void Present(const FrameView& frame, const MouseDevice& mouse) override {
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels || !frame.palette) return;
    ComposeFrame(frame, mouse, composed_);
    rgba_.resize(composed_.size());
    for (std::size_t i = 0; i < composed_.size(); ++i) {
      const std::uint32_t p = composed_[i];  // 0xFFRRGGBB
      rgba_[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    thePage.frameWidth = frame.width;
    thePage.frameHeight = frame.height;
    velta_page_show(rgba_.data(), frame.width, frame.height);
  }

  bool Wait(Host& host, std::optional<std::uint64_t> deadlineMs) override {
    for (;;) {
      if (DeliverQueued(host)) return true;
      double timeoutMs = -1;
      if (deadlineMs) {
        const std::uint64_t now = host.Now();
        if (now >= *deadlineMs) return false;
        timeoutMs = static_cast<double>(std::min(*deadlineMs - now, kLongestTimerMs));
      }
      velta_page_wait(timeoutMs);
    }
  }

  void UnsavedChanges(bool changed) override { velta_page_unsaved(changed ? 1 : 0); }

  std::unique_ptr<Speech> OpenSpeech(std::ostream& err) override { return OpenPageSpeech(err); }

  // The driver's pointer to where the page's pointer is, or to the edge
  // where it left the canvas. Before it has come over the canvas it stands
  // in the screen's top left corner, off every list and the command bar, as
  // the window's pointer stands at the screen's edge while the user's is
  // outside: left at the centre it would lie over a centred menu and take
  // its marker from the keys, unseen by a player whose pointer is elsewhere.
  // The page learns where its pointer is only when it moves.
  void PointerAfterReset(Host& host) override {
    if (!host.mouse.Installed()) return;
    const backends::FramePoint at = thePage.pointer.value_or(backends::FramePoint{});
    host.mouse.MoveTo(at.x, at.y);
    host.mouse.SetAway(thePage.away);
  }

 private:
  // What was queued, a change of a button always at an idle point of its
  // own: the program sees where the pointer came to rest before the press,
  // and the press before the release, however quickly the hand was.
  static bool DeliverQueued(Host& host) {
    bool delivered = false;
    bool taken = false;
    while (!thePage.queue.empty()) {
      const bool button = thePage.queue.front().kind == Input::Kind::Button;
      if (button && taken) break;
      const Input input = std::move(thePage.queue.front());
      thePage.queue.pop_front();
      taken = true;
      delivered = Deliver(host, input) || delivered;
      if (button) break;
    }
    return delivered;
  }

  // Hands one input to the host's devices; true when the program gets it.
  static bool Deliver(Host& host, const Input& input) {
    switch (input.kind) {
      case Input::Kind::Key:
        if (input.key.kind == 1)
          host.keys.PushChar(input.key.code);
        else
          host.keys.PushExtended(input.key.code);
        return true;
      case Input::Kind::Text:
        for (char c : input.text) host.keys.PushChar(static_cast<Byte>(c));
        return true;
      case Input::Kind::Pointer:
        if (!host.mouse.Installed()) return false;
        host.mouse.MoveTo(input.at.x, input.at.y);
        host.mouse.SetAway(false);
        return true;
      case Input::Kind::Button:
        if (!host.mouse.Installed()) return false;
        host.mouse.MoveTo(input.at.x, input.at.y);
        host.mouse.SetAway(false);
        host.mouse.SetButton(input.button, input.down);
        return true;
      case Input::Kind::Away:
        if (!host.mouse.Installed()) return false;
        host.mouse.SetAway(true);
        return true;
    }
    return false;
  }

  std::vector<std::uint32_t> composed_, rgba_;
};

}  // namespace

std::unique_ptr<Backend> MakeBrowserBackend(const Options& options) {
  thePage = PageState{};
  if (!velta_page_attach(options.mouse ? 1 : 0, thePage.code, kCodeBufferSize)) {
    std::cerr << "VELTA: the page has no canvas \"screen\" to draw on; --headless runs without one\n";
    return nullptr;
  }
  return std::make_unique<Page>();
}

}  // namespace velta::platform::browser

// The page's event handlers. They run only while the program waits, never
// in the middle of its work, and never wait themselves.
extern "C" {

// One keydown: its KeyboardEvent.code is in thePage.code, `character` is
// its one-character KeyboardEvent.key (or 0). Returns kKeyLeft, kKeyTaken
// or kKeyFullScreen.
EMSCRIPTEN_KEEPALIVE int velta_page_key(int character, int modifiers) {
  using namespace velta::platform::browser;
  const KeyDown down{.code = thePage.code,
                     .character = static_cast<char32_t>(character),
                     .mods = {.shift = (modifiers & kShift) != 0,
                              .ctrl = (modifiers & kCtrl) != 0,
                              .alt = (modifiers & kAlt) != 0,
                              .numLock = (modifiers & kNumLock) != 0},
                     .altGraph = (modifiers & kAltGraph) != 0};
  const KeyResult result = Translate(down);
  if (result.fullScreen) return kKeyFullScreen;
  if (result.key) thePage.queue.push_back({.kind = Input::Kind::Key, .key = *result.key});
  else if (!result.text.empty()) thePage.queue.push_back({.kind = Input::Kind::Text, .text = result.text});
  return result.Taken() ? kKeyTaken : kKeyLeft;
}

// The pointer at (x, y) of the canvas's box of width × height CSS pixels;
// `button` −1 for a move, else the pointer event's button going down or up.
// Moves in a row are merged: only the last position matters.
EMSCRIPTEN_KEEPALIVE void velta_page_pointer(double x, double y, double width, double height, int button,
                                             int down) {
  using namespace velta::platform::browser;
  const velta::platform::backends::FramePoint at = FrameAt(x, y, width, height);
  thePage.pointer = at;
  thePage.away = false;
  auto& queue = thePage.queue;
  if (button < 0) {
    if (!queue.empty() && queue.back().kind == Input::Kind::Pointer)
      queue.back().at = at;
    else
      queue.push_back({.kind = Input::Kind::Pointer, .at = at});
    return;
  }
  if (const std::optional<int> number = DriverButton(button))
    queue.push_back({.kind = Input::Kind::Button, .at = at, .button = *number, .down = down != 0});
}

// The pointer left the canvas at (x, y) of its box: the driver's pointer
// stays where it was and points at nothing (so a field of the command bar
// under it is not followed); a mouse reset puts it at that edge.
EMSCRIPTEN_KEEPALIVE void velta_page_pointer_left(double x, double y, double width, double height) {
  using namespace velta::platform::browser;
  thePage.pointer = FrameAt(x, y, width, height);
  thePage.away = true;
  thePage.queue.push_back({.kind = Input::Kind::Away, .down = true});
}

}  // extern "C"
