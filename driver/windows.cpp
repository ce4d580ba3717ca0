// The driver's windows, view ports, saved drawing modes, text positions,
// backgrounds and off-screen screens.
#include <algorithm>

#include "driver/driver.h"
#include "driver/driver_state.h"

namespace velta::driver {

void Driver::State::SelectWindow(Handle w) {
  currentWindow = w;
  Window& win = Current();
  win.viewPort = win.Whole();
}

Rect Driver::State::WindowArea() const {
  const Window& w = Current();
  return Intersect(Shifted(w.Whole(), w.x, w.y), target->Bounds());
}

Rect Driver::State::Clip() const {
  const Window& w = Current();
  return Intersect(Shifted(w.viewPort, w.x, w.y), WindowArea());
}

void Driver::State::ReleaseAll() {
  for (auto& [h, w] : windows) Give(w.memory);
  windows.clear();
  for (auto& [h, m] : modes) Give(m.memory);
  modes.clear();
  for (auto& [h, sc] : screens) Give(sc.memory);
  screens.clear();
  for (auto& [h, p] : pictures) {
    Give(p.memory);
    Give(p.maskMemory);
  }
  pictures.clear();
  for (auto& [h, f] : fonts) Give(f.memory);
  fonts.clear();
  target = &visible;
  targetHandle = 0;
  currentFont = 0;
  SelectWindow(0);
}

namespace {

// A window must lie on the screen; a size of 0 is an empty window.
bool ValidWindow(int x, int y, int width, int height, int screenWidth, int screenHeight) {
  return width >= 0 && height >= 0 && x >= 0 && y >= 0 && x + width <= screenWidth &&
         y + height <= screenHeight;
}

}  // namespace

// Windows

void Driver::SetFullScreen() { s_->SelectWindow(0); }
bool Driver::IsFullScreen() const { return s_->currentWindow == 0; }

void Driver::NewWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  State& s = *s_;
  ok = false;
  if (!ValidWindow(x, y, width, height, s.mode.width, s.mode.height)) {
    s.Fail(PaintError::BadWindowDefinition);
    return;
  }
  auto memory = s.Request(kRecordSize);
  if (!memory) {
    w = 0;
    s.Fail(PaintError::NoWindowMemory);
    return;
  }
  Window win;
  win.x = x;
  win.y = y;
  win.width = width;
  win.height = height;
  win.viewPort = win.Whole();
  win.memory = *memory;
  w = s.NewHandle();
  s.windows.emplace(w, win);
  ok = true;
}

// A disposed current window leaves full-screen mode behind.
void Driver::DisposeWind(Handle& w) {
  State& s = *s_;
  auto it = s.windows.find(w);
  if (it == s.windows.end()) {
    s.Fail(PaintError::DisposedWindowUndefined);
    return;
  }
  s.Give(it->second.memory);
  s.windows.erase(it);
  if (s.currentWindow == w) s.SelectWindow(0);
  w = 0;
}

// The view port becomes the whole window again; the text position stays.
void Driver::AdjustWind(Handle& w, Int16 x, Int16 y, Int16 width, Int16 height, bool& ok) {
  State& s = *s_;
  ok = false;
  auto it = s.windows.find(w);
  if (it == s.windows.end()) {
    s.Fail(PaintError::WindowMissing);
    return;
  }
  if (!ValidWindow(x, y, width, height, s.mode.width, s.mode.height)) {
    s.Fail(PaintError::BadWindowDefinition);
    return;
  }
  Window& win = it->second;
  win.x = x;
  win.y = y;
  win.width = width;
  win.height = height;
  win.viewPort = win.Whole();
  ok = true;
}

// Handle 0 (what GetWind gives in full-screen mode) selects the whole screen.
void Driver::SetWind(Handle& w) {
  State& s = *s_;
  if (w != 0 && !s.windows.contains(w)) {
    s.Fail(PaintError::WindowMissing);
    return;
  }
  s.SelectWindow(w);
}

void Driver::GetWind(Handle& w) const { w = s_->currentWindow; }

// The rectangle is cut to the window; 32 when nothing of it is left.
void Driver::SetViewPort(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  State& s = *s_;
  Window& win = s.Current();
  Rect r = Intersect(Rect{x1, x2, y1, y2}, win.Whole());
  if (x1 > x2 || y1 > y2 || r.Empty()) {
    s.Fail(PaintError::BadViewPort);
    return;
  }
  win.viewPort = r;
}

Int16 Driver::WindX() const { return static_cast<Int16>(s_->Current().x); }
Int16 Driver::WindY() const { return static_cast<Int16>(s_->Current().y); }
Int16 Driver::WindWidth() const { return static_cast<Int16>(s_->Current().width); }
Int16 Driver::WindHeight() const { return static_cast<Int16>(s_->Current().height); }

// Saved drawing modes

void Driver::GetWindMode(Handle& mode) {
  State& s = *s_;
  auto memory = s.Request(kRecordSize);
  if (!memory) {
    mode = 0;
    s.Fail(PaintError::NoWindModeMemory);
    return;
  }
  SavedMode saved;
  saved.window = s.currentWindow;
  saved.viewPort = s.Current().viewPort;
  saved.paintMode = s.paintMode;
  saved.colour = s.colour;
  saved.memory = *memory;
  mode = s.NewHandle();
  s.modes.emplace(mode, saved);
}

// Restores the state and gives the saved mode back: every GetWindMode is
// paired with one SetWindMode, and there is no other way to release it. A
// window disposed in between leaves full-screen mode; an unknown handle
// changes nothing.
void Driver::SetWindMode(Handle& mode) {
  State& s = *s_;
  auto it = s.modes.find(mode);
  if (it == s.modes.end()) return;
  SavedMode& saved = it->second;
  s.SelectWindow(s.windows.contains(saved.window) ? saved.window : 0);
  Window& win = s.Current();
  Rect r = Intersect(saved.viewPort, win.Whole());
  if (!r.Empty()) win.viewPort = r;
  s.paintMode = saved.paintMode;
  s.colour = std::min<Word>(saved.colour, static_cast<Word>(s.MaxColour()));
  s.Give(saved.memory);
  s.modes.erase(it);
  mode = 0;
}

// Position and background of the current window

void Driver::MoveTo(Int16 x, Int16 y) {
  s_->Current().posX = x;
  s_->Current().posY = y;
}

Int16 Driver::GetX() const { return static_cast<Int16>(s_->Current().posX); }
Int16 Driver::GetY() const { return static_cast<Int16>(s_->Current().posY); }

void Driver::SetBackground(const FillPattern& p, Word colour) {
  State& s = *s_;
  if (colour > s.MaxColour()) {
    s.Fail(PaintError::BadBackgroundColour);
    return;
  }
  s.Current().backPattern = p;
  s.Current().backColour = colour;
}

Word Driver::GetBackground() const { return s_->Current().backColour; }

// Off-screen screens

void Driver::NewScreen(Handle& screen, bool& ok) {
  State& s = *s_;
  ok = false;
  auto memory = s.Request(s.ImageSize(s.mode.width, s.mode.height) + kImageHeaderSize);
  if (!memory) {
    screen = 0;
    s.Fail(PaintError::NoScreenMemory);
    return;
  }
  Surface surface;
  surface.Resize(s.mode.width, s.mode.height);
  surface.memory = *memory;
  screen = s.NewHandle();
  s.screens.emplace(screen, std::move(surface));
  ok = true;
}

// Drawing on a disposed screen goes back to the visible one.
void Driver::DisposeScreen(Handle& screen) {
  State& s = *s_;
  auto it = s.screens.find(screen);
  if (it == s.screens.end()) return;
  if (s.targetHandle == screen) ResetScreen();
  s.Give(it->second.memory);
  s.screens.erase(it);
  screen = 0;
}

void Driver::SetScreen(Handle& screen) {
  State& s = *s_;
  auto it = s.screens.find(screen);
  if (it == s.screens.end()) {
    s.Fail(PaintError::ScreenUndefined);
    return;
  }
  s.target = &it->second;
  s.targetHandle = screen;
}

void Driver::ResetScreen() {
  s_->target = &s_->visible;
  s_->targetHandle = 0;
}

}  // namespace velta::driver
