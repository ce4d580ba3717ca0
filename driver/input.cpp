// Keyboard operations of the driver: waiting for a key with a time limit,
// and editing a text in place on the graphics screen.
#include <algorithm>

#include "driver/driver.h"
#include "driver/driver_state.h"

namespace velta::driver {

namespace {

namespace Scan {
inline constexpr Byte kHome = 0x47;
inline constexpr Byte kLeft = 0x4B;
inline constexpr Byte kRight = 0x4D;
inline constexpr Byte kEnd = 0x4F;
inline constexpr Byte kIns = 0x52;
inline constexpr Byte kDel = 0x53;
}  // namespace Scan

inline constexpr Byte kBackspace = 0x08;

bool InSet(const KeySet& set, Byte code) { return (set[code / 8] >> (code % 8)) & 1; }

// The scan code that goes with an ordinary character in EditRead's last key.
Byte ScanOfChar(Byte ch) {
  switch (ch) {
    case 0x0D: return 0x1C;  // Enter
    case 0x1B: return 0x01;  // Esc
    case 0x09: return 0x0F;  // Tab
    default: return 0;
  }
}

}  // namespace

// Returns the key pressed within limitMs milliseconds, or 0; an extended
// key is consumed whole and gives 0.
void Driver::WaitKey(Word limitMs, Byte& key) {
  platform::Host& host = s_->host;
  const std::uint64_t deadline = host.Now() + limitMs;
  key = 0;
  for (;;) {
    if (!host.keys.Empty()) {
      const Byte first = host.keys.Pop();
      if (first == 0 && !host.keys.Empty()) host.keys.Pop();
      key = first;
      return;
    }
    if (host.Now() >= deadline) return;
    host.IdleUntil(deadline);
  }
}

// Edits `text` at the current position, opaque in the current colour on the
// window's background, with the cursor drawn in exclusive-or: an underline
// in insert mode (the mode at the start), the whole cell in overwrite mode.
// The cursor starts behind the text. Editing keys (characters from 20h up,
// Backspace, Left, Right, Home, End, Del, Ins) always edit; any other key
// ends the edit when it is in the terminator set (an ordinary character by
// its code, an extended key by its scan code) and is ignored otherwise. The
// text is drawn again after every change; the position is left at the start.
void Driver::EditRead(std::string& text, const KeySet& terminators, Int16 maxLength,
                      std::array<Byte, 2>& lastKey) {
  State& s = *s_;
  lastKey = {0, 0};
  if (maxLength < 1 || maxLength > 255) {
    s.Fail(180);
    return;
  }
  const Font& f = s.CurrentFont();
  if (f.height <= 0) {
    s.Fail(75);
    return;
  }
  const auto limit = static_cast<std::size_t>(maxLength);
  if (text.size() > limit) text.resize(limit);

  Window& win = s.Current();
  const int x0 = win.posX, y0 = win.posY;
  const int cellBottom = s.DeviceY(y0) - f.base;
  const Byte savedMode = s.paintMode;
  std::size_t cursor = text.size();
  bool insert = true;
  int drawnWidth = 0;

  auto redraw = [&] {
    s.paintMode = 0;
    win.posX = x0;
    for (char c : text) s.DrawGlyph(f, static_cast<Byte>(c), true);
    const int width = win.posX - x0;
    if (width < drawnWidth) {
      const Rect rest{s.DeviceX(x0 + width), s.DeviceX(x0 + drawnWidth - 1), cellBottom, cellBottom + f.height - 1};
      s.FillRect(Intersect(rest, s.Clip()), kSolidPattern, static_cast<Byte>(win.backColour));
    }
    drawnWidth = std::max(drawnWidth, width);
    s.Touch();
  };
  auto toggleCursor = [&] {
    const int x = x0 + s.TextWidth(f, std::string_view(text).substr(0, cursor));
    int w = cursor < text.size() ? f.width[static_cast<Byte>(text[cursor])] : f.width[' '];
    if (w <= 0) w = 8;
    const int rows = insert ? std::min(2, f.height) : f.height;
    Byte v = static_cast<Byte>(s.colour ^ win.backColour);
    if (v == 0) v = static_cast<Byte>(s.MaxColour());
    s.paintMode = 3;
    const Rect cell{s.DeviceX(x), s.DeviceX(x + w - 1), cellBottom, cellBottom + rows - 1};
    s.FillRect(Intersect(cell, s.Clip()), kSolidPattern, v);
    s.paintMode = 0;
    s.Touch();
  };
  auto putChar = [&](char c) {
    if (insert || cursor == text.size()) {
      if (text.size() >= limit) return;
      text.insert(cursor, 1, c);
    } else {
      text[cursor] = c;
    }
    ++cursor;
    redraw();
  };

  redraw();
  for (bool done = false; !done;) {
    toggleCursor();
    const Byte ch = s.host.ReadKey();
    const Byte scan = ch == 0 ? s.host.ReadKey() : 0;
    toggleCursor();
    if (ch >= 0x20) {
      putChar(static_cast<char>(ch));
    } else if (ch == kBackspace) {
      if (cursor > 0) {
        text.erase(--cursor, 1);
        redraw();
      }
    } else if (ch != 0) {
      if (InSet(terminators, ch)) {
        lastKey = {ch, ScanOfChar(ch)};
        done = true;
      }
    } else if (scan == Scan::kLeft) {
      if (cursor > 0) --cursor;
    } else if (scan == Scan::kRight) {
      if (cursor < text.size()) ++cursor;
    } else if (scan == Scan::kHome) {
      cursor = 0;
    } else if (scan == Scan::kEnd) {
      cursor = text.size();
    } else if (scan == Scan::kDel) {
      if (cursor < text.size()) {
        text.erase(cursor, 1);
        redraw();
      }
    } else if (scan == Scan::kIns) {
      insert = !insert;
    } else if (InSet(terminators, scan)) {
      lastKey = {0, scan};
      done = true;
    }
  }
  s.paintMode = savedMode;
  win.posX = x0;
  win.posY = y0;
}

}  // namespace velta::driver
