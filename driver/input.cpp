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
  const std::uint64_t deadline = host.Deadline(limitMs);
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

// One EditRead: the text, its cursor and what has been drawn of it.
class Driver::State::LineEditor {
 public:
  LineEditor(State& s, const Font& f, std::string& text, std::size_t limit)
      : s_(s), f_(f), win_(s.Current()), text_(text), limit_(limit), x0_(win_.posX),
        cellBottom_(s.DeviceY(win_.posY) - f.base), cursor_(text.size()) {}

  // Draws the text opaque in replace mode; what a longer text covered
  // before becomes background.
  void Redraw() {
    win_.posX = x0_;
    for (char c : text_) s_.DrawGlyph(f_, static_cast<Byte>(c), true);
    const int width = win_.posX - x0_;
    if (width < drawnWidth_) {
      const Rect rest{s_.DeviceX(x0_ + width), s_.DeviceX(x0_ + drawnWidth_ - 1), cellBottom_,
                      cellBottom_ + f_.height - 1};
      s_.FillRect(Intersect(rest, s_.Clip()), kSolidPattern, static_cast<Byte>(win_.backColour));
    }
    drawnWidth_ = std::max(drawnWidth_, width);
    win_.posX = x0_;
    s_.Touch();
  }

  // Draws or removes the cursor (exclusive-or).
  void ToggleCursor() {
    const int x = x0_ + s_.TextWidth(f_, std::string_view(text_).substr(0, cursor_));
    int w = cursor_ < text_.size() ? f_.width[static_cast<Byte>(text_[cursor_])] : f_.width[' '];
    if (w <= 0) w = 8;
    const int rows = insert_ ? std::min(2, f_.height) : f_.height;
    Byte v = static_cast<Byte>(s_.colour ^ win_.backColour);
    if (v == 0) v = static_cast<Byte>(s_.MaxColour());
    s_.paintMode = PaintMode::Xor;
    const Rect cell{s_.DeviceX(x), s_.DeviceX(x + w - 1), cellBottom_, cellBottom_ + rows - 1};
    s_.FillRect(Intersect(cell, s_.Clip()), kSolidPattern, v);
    s_.paintMode = PaintMode::Replace;
    s_.Touch();
  }

  // Acts on an ordinary character; true when it ends the edit.
  bool Character(Byte ch, const KeySet& terminators) {
    if (ch >= 0x20) {
      Put(static_cast<char>(ch));
    } else if (ch == kBackspace) {
      if (cursor_ > 0) Erase(--cursor_);
    } else {
      return InSet(terminators, ch);
    }
    return false;
  }

  // Acts on an extended key; true when it ends the edit.
  bool Extended(Byte scan, const KeySet& terminators) {
    switch (scan) {
      case Scan::kLeft:
        if (cursor_ > 0) --cursor_;
        return false;
      case Scan::kRight:
        if (cursor_ < text_.size()) ++cursor_;
        return false;
      case Scan::kHome: cursor_ = 0; return false;
      case Scan::kEnd: cursor_ = text_.size(); return false;
      case Scan::kDel:
        if (cursor_ < text_.size()) Erase(cursor_);
        return false;
      case Scan::kIns: insert_ = !insert_; return false;
      default: return InSet(terminators, scan);
    }
  }

 private:
  void Put(char c) {
    if (insert_ || cursor_ == text_.size()) {
      if (text_.size() >= limit_) return;
      text_.insert(cursor_, 1, c);
    } else {
      text_[cursor_] = c;
    }
    ++cursor_;
    Redraw();
  }
  void Erase(std::size_t at) {
    text_.erase(at, 1);
    Redraw();
  }

  State& s_;
  const Font& f_;
  Window& win_;
  std::string& text_;
  const std::size_t limit_;
  const int x0_;
  const int cellBottom_;
  std::size_t cursor_;
  bool insert_ = true;
  int drawnWidth_ = 0;
};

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
    s.Fail(PaintError::BadEditLength);
    return;
  }
  const Font& f = s.CurrentFont();
  if (f.height <= 0) {
    s.Fail(PaintError::NoTextFont);
    return;
  }
  const auto limit = static_cast<std::size_t>(maxLength);
  if (text.size() > limit) text.resize(limit);
  const Byte savedMode = s.paintMode;
  s.paintMode = PaintMode::Replace;
  State::LineEditor editor(s, f, text, limit);
  editor.Redraw();
  for (bool done = false; !done;) {
    editor.ToggleCursor();
    const Byte ch = s.host.ReadKey();
    const Byte scan = ch == 0 ? s.host.ReadKey() : 0;
    editor.ToggleCursor();
    if (ch != 0) {
      done = editor.Character(ch, terminators);
      if (done) lastKey = {ch, ScanOfChar(ch)};
    } else {
      done = editor.Extended(scan, terminators);
      if (done) lastKey = {0, scan};
    }
  }
  s.paintMode = savedMode;
}

}  // namespace velta::driver
