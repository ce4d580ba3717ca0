// The window on SDL's dummy video driver: no display is needed, and events
// pushed into SDL's queue stand for the user's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/select.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/run.h"
#include "platform/signals.h"

namespace velta::platform {
namespace {

using namespace velta::literals;

// Shared by the fixture and the tests that call MakeBackend directly. The tests choose a video
// driver through the environment, not through these options.
Options WindowOptions() {
  Options o;
  o.dataDir = VELTA_SOURCE_DATA_DIR;
  o.scale = 1;  // 640×480 fits the dummy display
  return o;
}

class DummyWindowTest : public ::testing::Test {
 protected:
  // SDL reads SDL_VIDEODRIVER when its video part starts, so the variable must be set before
  // MakeBackend. The fatal assertion keeps a test body from running with a null backend_.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    backend_ = MakeBackend(options_);
    ASSERT_NE(backend_, nullptr);
    // The mouse range of a 350-line screen, as the mouse reset sets it.
    Regs r;
    // Function 8 of the mouse interface sets the vertical range, lowest row in CX and highest in
    // DX. With 0 to 349 the bottom row of the window can reach the last row of the frame.
    r.ax = 8;
    r.cx = 0;
    r.dx = 349;
    host_.mouse.Call(r);
  }

  // Shows a 640×350 frame of colour 1.
  void PresentEgaFrame() {
    palette_[1] = 0x0000AA;
    pixels_.assign(640 * 350, 1);
    backend_->Present(FrameView{640, 350, pixels_.data(), palette_.data()}, host_.mouse);
  }

  // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
  // number on error. A failed assertion leaves only this function, not the test that called it.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  static SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
  }

  static SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte before the end of the array, so the text
    // stays terminated even when it fills the field.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
  }

  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  static SDL_Event Button(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // Drains the queue, so a second call returns only what arrived after the first.
  std::vector<Byte> Keys() {
    std::vector<Byte> bytes;
    while (!host_.keys.Empty()) bytes.push_back(host_.keys.Pop());
    return bytes;
  }

  Options options_ = WindowOptions();
  Host host_{options_, MakeHeadlessBackend()};
  std::unique_ptr<Backend> backend_;
  std::array<std::uint32_t, 256> palette_{};
  std::vector<Byte> pixels_;
};

TEST_F(DummyWindowTest, WaitWithoutInputLastsUntilTheDeadline) {
  PresentEgaFrame();
  const std::uint64_t deadline = host_.Now() + 30;
  // False means that no input came. The next check proves that the wait did not return early with
  // that answer.
  EXPECT_FALSE(backend_->Wait(host_, deadline));
  EXPECT_GE(host_.Now(), deadline);
  EXPECT_TRUE(host_.keys.Empty());
}

// The one window of the test: SDL numbers its windows on through the run.
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

bool Hidden(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0; }

// No one sees the window empty: it is shown with its first frame drawn in
// it. A program that waits without drawing anything still gets its window.
TEST_F(DummyWindowTest, TheWindowIsShownWithItsFirstFrame) {
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Hidden(window));
  EXPECT_FALSE(backend_->Wait(host_, host_.Now()));  // a quick poll: nothing to show yet
  EXPECT_TRUE(Hidden(window));
  PresentEgaFrame();
  EXPECT_FALSE(Hidden(window));
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
  EXPECT_EQ(pixels[240 * (surface->pitch / 4) + 320] & 0xFFFFFF, 0x0000AAu);
}

TEST_F(DummyWindowTest, AWaitBeforeAnyFrameShowsTheWindow) {
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(backend_->Wait(host_, host_.Now() + 5));
  EXPECT_FALSE(Hidden(window));
}

TEST_F(DummyWindowTest, KeysAndTextArriveAsPcKeys) {
  Push(KeyDown(SDLK_F1));
  Push(KeyDown(SDLK_a));  // its character comes as text
  // The euro sign has no place in code page 866 and adds no byte to the queue; the other three
  // characters give one byte each.
  Push(Text("aЖ €"));
  Push(KeyDown(SDLK_RETURN));
  Push(KeyDown(SDLK_TAB, KMOD_LSHIFT));
  EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
  const std::string typed = std::string("aЖ "_cp866);
  // Keys without a character arrive as a zero byte and a scan code: F1 is 00 3B, Shift+Tab is 00
  // 0F. The whole queue is 00 3B 61 86 20 0D 00 0F, with nothing from the key event of "a", which
  // would otherwise be typed twice.
  std::vector<Byte> expected{0x00, 0x3B};
  expected.insert(expected.end(), typed.begin(), typed.end());
  expected.insert(expected.end(), {0x0D, 0x00, 0x0F});
  EXPECT_EQ(Keys(), expected);
}

TEST_F(DummyWindowTest, FullScreenTogglesAreNotInput) {
  Push(KeyDown(SDLK_F11));
  Push(KeyDown(SDLK_RETURN, KMOD_LALT));
  // The deadline has already come, so Wait handles what is queued and returns. If either toggle
  // counted as input it would return true, and Alt+Enter could leave a 0D for the program.
  EXPECT_FALSE(backend_->Wait(host_, host_.Now()));
  EXPECT_TRUE(host_.keys.Empty());
}

TEST_F(DummyWindowTest, PointerMovesInFramePixels) {
  PresentEgaFrame();
  // The window is 640×480 and the frame 640×350: x stays 320, and y becomes 240 × 350 / 480 = 175.
  // In the same way row 479 gives 349.27, cut to 349.
  Push(Motion(320, 240));
  EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
  EXPECT_EQ(host_.mouse.X(), 320);
  EXPECT_EQ(host_.mouse.Y(), 175);

  Push(Button(SDL_BUTTON_RIGHT, true, 639, 479));
  EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
  EXPECT_EQ(host_.mouse.X(), 639);
  EXPECT_EQ(host_.mouse.Y(), 349);
  // Bit 0 stands for the left button and bit 1 for the right one.
  EXPECT_EQ(host_.mouse.Buttons(), 2);

  // Both events are taken by one Wait. The result 1 shows that the release cleared the right
  // button's bit before the left one was set.
  Push(Button(SDL_BUTTON_RIGHT, false, 0, 0));
  Push(Button(SDL_BUTTON_LEFT, true, 0, 0));
  EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
  EXPECT_EQ(host_.mouse.X(), 0);
  EXPECT_EQ(host_.mouse.Y(), 0);
  EXPECT_EQ(host_.mouse.Buttons(), 1);
}

// A pointer that leaves the window (past its lower right corner, where the
// driver's pointer is kept on the edge) is away until it comes back: each
// change is input that ends a wait.
TEST_F(DummyWindowTest, APointerOutsideTheWindowIsAway) {
  PresentEgaFrame();
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  SDL_Event enter = leave;
  enter.window.event = SDL_WINDOWEVENT_ENTER;
  const struct {
    const char* what;
    std::vector<SDL_Event> events;
    bool away;
    bool onTheCorner = false;  // the driver's pointer kept at the lower right
  } steps[] = {
      {"a move inside", {Motion(600, 470)}, false},
      {"a move past the corner", {Motion(700, 500)}, true, true},
      {"back inside", {Motion(600, 470)}, false},
      {"the window left", {leave}, true},
      {"the window entered", {enter}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    for (const SDL_Event& e : step.events) Push(e);
    EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
    EXPECT_EQ(host_.mouse.Away(), step.away);
    if (step.onTheCorner) {
      EXPECT_EQ(host_.mouse.X(), 639);
      EXPECT_EQ(host_.mouse.Y(), 349);
    }
  }
}

TEST_F(DummyWindowTest, CloseButtonIsACloseRequest) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(backend_->Wait(host_, std::nullopt));
  EXPECT_TRUE(host_.closeRequested);
}

// A signal to end cannot wake SDL's queue; a wait without a deadline still
// ends soon after one arrives, for the host to end the program.
TEST_F(DummyWindowTest, ASignalToEndEndsAWaitWithoutDeadline) {
  // The handler must be in place before the raise, since an uncaught SIGTERM would end the whole
  // test process.
  CatchTerminationSignals();
  std::raise(SIGTERM);
  EXPECT_FALSE(backend_->Wait(host_, std::nullopt));
  EXPECT_EQ(PendingTerminationSignal(), SIGTERM);
  ReleaseTerminationSignals();
}

// Without a display SDL would fall back to a driver that shows nothing, and
// the program would wait for ever in a window no one can see.
TEST(WindowChoiceTest, WithoutADisplayTheProgramEndsAndNamesHeadless) {
  // The tests share one process, so a driver set by an earlier test would still be in force here.
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
  ProgramSpec program;
  program.name = "velta";
  ::testing::internal::CaptureStderr();
  const int status = RunProgram({"velta"}, program, MakeBackend);
  const std::string message = ::testing::internal::GetCapturedStderr();
  // A clean end without a message means that SDL found a real display by another way, and the case
  // under test cannot be produced.
  if (status == 0 && message.empty()) GTEST_SKIP() << "this machine has a display without X or Wayland";
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for: it serves
  EXPECT_NE(MakeBackend(WindowOptions()), nullptr);
}

// With DISPLAY set the window opens while the program starts; when that
// display cannot be reached the program still ends with status 1 and says
// why, once.
TEST(WindowChoiceTest, AnUnreachableDisplayEndsTheProgramAndNamesHeadless) {
  for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) unsetenv(name);
  setenv("DISPLAY", ":9876", 1);  // no X server listens there
  ProgramSpec program;
  program.name = "velta";
  program.main = [] {
    for (;;) TheHost().IdleBlock();
  };
  ::testing::internal::CaptureStderr();
  const int status = RunProgram({"velta"}, program, MakeBackend);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;
  EXPECT_EQ(message.find("was lost"), std::string::npos) << message;
}

TEST(WindowChoiceTest, NoVideoGivesNoBackendAndSaysWhy) {
  // A driver name SDL does not know makes its video start fail whatever display the machine has.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  std::unique_ptr<Backend> backend = MakeBackend(WindowOptions());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(message.find("cannot open a window"), std::string::npos) << message;
}

TEST(WindowChoiceTest, HeadlessNeedsNoVideo) {
  // With this driver a window cannot open, so a backend can come back only if the headless choice
  // is made without starting SDL video.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Options o = WindowOptions();
  o.headless = true;
  EXPECT_NE(MakeBackend(o), nullptr);
}

}  // namespace
}  // namespace velta::platform
