// The driver's life: residence in the host, the error channel, memory taken
// through the program's memory interface, the video mode and the frame that
// the host's backend shows.
#include "driver/driver.h"

#include <algorithm>

#include "driver/driver_state.h"
#include "platform/host.h"

namespace velta::driver {

namespace {

// The drivers put in memory, one per host; a driver leaves when its host
// (which owns it) goes away.
struct ResidentRegistry {
  std::map<const platform::Host*, Driver*> byHost;
};
ResidentRegistry residents;

}  // namespace

const std::array<Byte, 16> Driver::kSignature{0x80, 0xFC, 0xAA, 0x74, 0x05, 0x2E, 0xFF, 0x2E,
                                             0x4B, 0x56, 0xFB, 0x1E, 0x06, 0x56, 0x57, 0x55};

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x1, b.x1), std::min(a.x2, b.x2), std::max(a.y1, b.y1), std::min(a.y2, b.y2)};
}

Rect Shifted(const Rect& r, int dx, int dy) { return Rect{r.x1 + dx, r.x2 + dx, r.y1 + dy, r.y2 + dy}; }

Driver::Driver(platform::Host& host) : s_(std::make_unique<State>(host)) {
  std::copy(kEgaPalette.begin(), kEgaPalette.end(), s_->palette.begin());
  std::copy(kEgaPalette.begin(), kEgaPalette.end(), s_->textPalette.begin());
  s_->mode.palette = kEgaPalette;
  s_->visible.Resize(s_->mode.width, s_->mode.height);
  s_->target = &s_->visible;
  s_->fullScreen.width = s_->mode.width;
  s_->fullScreen.height = s_->mode.height;
  s_->fullScreen.viewPort = s_->fullScreen.Whole();
  s_->ClearTextScreen();
}

Driver::~Driver() {
  auto it = residents.byHost.find(&s_->host);
  if (it != residents.byHost.end() && it->second == this) residents.byHost.erase(it);
}

Driver& Driver::InstallResident(platform::Host& host) {
  auto driver = std::make_shared<Driver>(host);
  Driver& d = *driver;
  host.AdoptResident(driver);
  host.int16Handler = kSignature;
  host.SetFrameSource(&d);
  std::weak_ptr<Driver> weak = driver;
  host.SetConsoleScreen([weak](std::string_view bytes) {
    if (auto alive = weak.lock()) alive->ConsoleOutput(bytes);
  });
  residents.byHost[&host] = &d;
  return d;
}

Driver* Driver::Resident() {
  if (!platform::HasHost()) return nullptr;
  auto it = residents.byHost.find(&platform::TheHost());
  return it == residents.byHost.end() ? nullptr : it->second;
}

// The error channel and memory

void Driver::State::Fail(PaintError code) {
  if (errorsOn) {
    pendingCode = Code(code);
  } else {
    recordedCode = Code(code);
  }
}

std::optional<Allocation> Driver::State::Request(std::uint32_t size) {
  if (memory == nullptr || memory->allocate == nullptr) return std::nullopt;
  memory->size = size;
  memory->block = 0;
  memory->allocate(*memory);
  if (memory->block == 0) return std::nullopt;
  return Allocation{memory->block, size};
}

void Driver::State::Give(Allocation& a) {
  if (a.block == 0) return;
  if (memory != nullptr && memory->release != nullptr) {
    memory->block = a.block;
    memory->size = a.size;
    memory->release(*memory);
  }
  a = Allocation{};
}

bool Driver::BeginOperation(Word number) {
  s_->pendingCode = 0;
  if (number != Code(Operation::PaintResult)) s_->recordedCode = 0;
  if (!s_->initialised && number != Code(Operation::InitPaint)) {
    s_->Fail(PaintError::NotInitialised);
    return false;
  }
  return true;
}

Word Driver::TakeErrorCode() {
  Word code = s_->pendingCode;
  s_->pendingCode = 0;
  return code;
}

void Driver::PaintErrorsOn() { s_->errorsOn = true; }
void Driver::PaintErrorsOff() { s_->errorsOn = false; }
bool Driver::PaintErrorsActive() const { return s_->errorsOn; }
Word Driver::PaintResult() const { return s_->recordedCode; }

// Start and end

// Resets the drawing state that a program's start expects; the video mode,
// the text screen and the mode (text or graphics) stay as they are.
void Driver::InitPaint(MemoryInterface& memory) {
  State& s = *s_;
  s.ReleaseAll();
  s.Give(s.workBlock);
  s.memory = &memory;
  s.errorsOn = true;
  s.colour = static_cast<Word>(s.MaxColour());
  s.colourMask = static_cast<Word>(s.MaxColour());
  s.paintMode = PaintMode::Replace;
  s.linePattern = 0xFFFF;
  s.opaque = false;
  s.keySet = KeySet{};
  s.fullScreen = Window{};
  s.fullScreen.width = s.mode.width;
  s.fullScreen.height = s.mode.height;
  s.fullScreen.viewPort = s.fullScreen.Whole();
  auto block = s.Request(kWorkBlockSize);
  if (!block) {
    s.initialised = false;
    s.Fail(PaintError::NoInitMemory);
    return;
  }
  s.workBlock = *block;
  s.initialised = true;
}

void Driver::StartUp() {}
void Driver::DriverLoaded() {}
void Driver::BeforeClosing(Word) {}

// Everything taken through the memory interface is given back; the driver
// stays usable (the exit procedure still asks PaintErrorsActive afterwards).
void Driver::ClosePaint() {
  s_->ReleaseAll();
  s_->Give(s_->workBlock);
}

// The video mode

namespace {

// An adapter driver file is a .COM file: at most 64 KB less its prefix.
constexpr std::size_t kLargestDriverFile = 0xFF00;

// The colours of the screen types whose count the programs rely on; 0 for
// the others.
int ColoursOfScreenType(int type) {
  switch (type) {
    case ScreenKind::Cga: case ScreenKind::TwoColour400: case ScreenKind::Hercules: case ScreenKind::TwoColour400B:
      return 2;
    case ScreenKind::Ega: case ScreenKind::Vga: case ScreenKind::SixteenColour:
      return 16;
    default: return 0;
  }
}

// A descriptor of a known screen type must give that type's colours: the
// logical colour tables are chosen by the type.
bool UsableMode(const VideoMode& m) {
  const int typeColours = ColoursOfScreenType(m.screenType);
  return (m.colours == 2 || m.colours == 16) && (typeColours == 0 || m.colours == typeColours) && m.width > 0 &&
         m.width <= 2048 && m.height > 0 && m.height <= 2048;
}

}  // namespace

// Load result: 0 when the mode was taken, else the error code reported.
void Driver::LoadPaint(std::string_view fileName, Word& result) {
  State& s = *s_;
  int dosError = 0;
  auto file = s.host.dos.ReadFile(fileName, dosError, kLargestDriverFile);
  if (!file && dosError == platform::DosError::kInsufficientMemory) {
    result = Code(PaintError::BadDriver);
    s.Fail(PaintError::BadDriver);
    return;
  }
  if (!file) {
    result = Code(PaintError::DriverUnreadable);
    s.Fail(PaintError::DriverUnreadable);
    return;
  }
  std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  auto mode = ParseVideoMode(text);
  if (!mode || !UsableMode(*mode)) {
    result = Code(PaintError::BadDriver);
    s.Fail(PaintError::BadDriver);
    return;
  }
  // Off-screen screens of the old size cannot serve the new mode.
  for (auto& [handle, screen] : s.screens) s.Give(screen.memory);
  s.screens.clear();
  s.target = &s.visible;
  s.targetHandle = 0;

  s.mode = *mode;
  s.palette.fill(0);
  std::copy(mode->palette.begin(), mode->palette.end(), s.palette.begin());
  s.visible.Resize(mode->width, mode->height);
  s.fullScreen.width = mode->width;
  s.fullScreen.height = mode->height;
  s.SelectWindow(0);
  const Word max = static_cast<Word>(s.MaxColour());
  s.colour = std::min(s.colour, max);
  s.colourMask = max;
  s.fullScreen.backColour = std::min(s.fullScreen.backColour, max);
  for (auto& [handle, w] : s.windows) w.backColour = std::min(w.backColour, max);
  ++s.version;
  result = 0;
}

// Leaving graphics mode clears the text screen, as setting a video mode does.
void Driver::TextMode() {
  if (s_->graphics) s_->ClearTextScreen();
  s_->graphics = false;
  ++s_->version;
}

void Driver::GraphMode() {
  s_->graphics = true;
  std::fill(s_->visible.pixels.begin(), s_->visible.pixels.end(), 0);
  ++s_->version;
}

bool Driver::InGraphicsMode() const { return s_->graphics; }

Word Driver::ScreenType() const { return static_cast<Word>(s_->mode.screenType); }
Word Driver::GetPlanes() const { return static_cast<Word>(s_->Planes()); }
Word Driver::MaxColor() const { return static_cast<Word>(s_->MaxColour()); }
Int16 Driver::ScreenWidth() const { return static_cast<Int16>(s_->mode.width); }
Int16 Driver::ScreenHeight() const { return static_cast<Int16>(s_->mode.height); }

// Global drawing state

void Driver::SetColorIndex(Word colour) {
  if (colour > s_->MaxColour()) {
    s_->Fail(PaintError::BadColourIndex);
    return;
  }
  s_->colour = colour;
}

Word Driver::GetColorIndex() const { return s_->colour; }

void Driver::SetColorMask(Word mask) {
  if (mask > s_->MaxColour()) {
    s_->Fail(PaintError::BadColourIndex);
    return;
  }
  s_->colourMask = mask;
}

void Driver::SetLinePattern(Word pattern) { s_->linePattern = pattern; }

void Driver::SetPaintMode(Word mode) {
  if (mode > PaintMode::Xor) {
    s_->Fail(PaintError::BadPaintMode);
    return;
  }
  s_->paintMode = static_cast<Byte>(mode);
}

Byte Driver::GetPaintMode() const { return s_->paintMode; }
void Driver::OpaqueText() { s_->opaque = true; }
void Driver::TransparentText() { s_->opaque = false; }
void Driver::SetKeySet(const KeySet& keys) { s_->keySet = keys; }

// The frame

platform::FrameView Driver::Frame() const {
  const State& s = *s_;
  if (!s.graphics) {
    s.RenderTextFrame();
    return platform::FrameView{TextScreen::kColumns * 8, TextScreen::kRows * 14, s.textFrame.data(),
                               s.textPalette.data()};
  }
  return platform::FrameView{s.visible.width, s.visible.height, s.visible.pixels.data(), s.palette.data()};
}

std::uint64_t Driver::Version() const { return s_->version; }

std::pair<int, int> Driver::GraphicsScreenSize() const { return {s_->mode.width, s_->mode.height}; }

}  // namespace velta::driver
