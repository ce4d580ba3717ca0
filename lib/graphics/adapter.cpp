/*
 * Finds out which display adapter is present, loads a matching driver file and fills the tables
 * that turn logical colours into colour indexes. InitAdapterDriver runs the sequence: a
 * command-line argument takes the place of detection, otherwise TestAdapter and
 * ScreenTypeForAdapter choose. The tables depend on the screen type in force after loading, so
 * they are set up only then.
 */
#include "lib/graphics/adapter.h"

#include <array>
#include <string>

#include "platform/plaintext.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;
using platform::Regs;
using platform::TheHost;

namespace {

struct ColourState {
  std::array<Word, 16> foreground{};
  std::array<Word, 16> background{};
  bool mono = false;
  Word loadResult = 0;
};

ColourState InitialColours() {
  ColourState s;
  for (int n = 0; n < 16; ++n) s.foreground[n] = s.background[n] = static_cast<Word>(n);
  return s;
}

ColourState colours = InitialColours();

Regs Video(Regs r) {
  TheHost().video.Call(r);
  return r;
}

Byte CurrentVideoMode() {
  Regs r;
  r.ax = 0x0F00;
  // Bit 7 of the mode number is a flag and not part of the mode: 0x87 counts as mode 7.
  return Video(r).al() & 0x7F;
}

void Load(const char* fileName) { LoadPaint(fileName, colours.loadResult); }

}  // namespace

// Asks for the newest adapter first, because a VGA also answers the EGA call and would otherwise
// be taken for an EGA.
AdapterClass TestAdapter() {
  Regs r;
  r.ax = 0x1C00;
  r.cx = 0xFFFF;
  if (Video(r).al() == 0x1C) return AdapterClass::Vga;

  r = Regs{};
  r.ax = 0x1200;
  r.bx = 0x0032;
  if (Video(r).al() == 0x12) return AdapterClass::Mcga;

  r = Regs{};
  r.ax = 0x1200;
  r.bx = 0x0010;
  r.cx = 0xFFFF;
  Regs ega = Video(r);
  bool monoMode = CurrentVideoMode() == 7;
  // CX still at 0xFFFF means that nobody answered. BH is 1 for a monochrome set-up and must agree
  // with the current mode: BH = 1 in mode 3 is not accepted as an EGA and ends as Cga.
  if (ega.cx != 0xFFFF && ega.bh() <= 1 && (ega.bh() == 1) == monoMode) return AdapterClass::Ega;

  return monoMode ? AdapterClass::Monochrome : AdapterClass::Cga;
}

Word ScreenTypeForAdapter(AdapterClass adapter) {
  switch (adapter) {
    case AdapterClass::Monochrome: return ScreenKind::Hercules;
    case AdapterClass::Cga: return ScreenKind::Cga;
    case AdapterClass::Mcga: return ScreenKind::Mcga;
    case AdapterClass::Ega: return ScreenKind::Ega;
    case AdapterClass::Vga: return ScreenKind::Vga;
  }
  return ScreenKind::Mcga;
}

// The mask keeps the index within the table: 16 gives entry 0, −1 gives entry 15.
Word LogicalColour(int n) { return colours.foreground[n & 15]; }
Word BackgroundColour(int n) { return colours.background[n & 15]; }
bool MonochromeSwitch() { return colours.mono; }

void ResetLogicalColours() { colours = InitialColours(); }

void SetUpLogicalColours() {
  SetPaintErrorProc(ProgramPaintErrorProc);
  switch (ScreenType()) {
    case ScreenKind::Cga: case ScreenKind::TwoColour400: case ScreenKind::Hercules: case ScreenKind::TwoColour400B:
      for (int n = 0; n < 16; ++n) {
        // Every logical colour but 0 is drawn lit, while only 15 counts as a lit background.
        colours.foreground[n] = n == 0 ? 0 : 1;
        colours.background[n] = n == 15 ? 1 : 0;
      }
      break;
    case ScreenKind::Ega: case ScreenKind::Vga: case ScreenKind::SixteenColour:
      for (int n = 0; n < 16; ++n) colours.foreground[n] = colours.background[n] = static_cast<Word>(n);
      break;
    // Other screen types keep the tables they had.
    default:
      break;
  }
}

void InitAdapterDriver() {
  auto& host = TheHost();
  const auto& args = host.options.args;
  colours.loadResult = 0;
  // Any argument switches detection off; one that is neither EGA nor CGA loads no driver here.
  if (!args.empty()) {
    std::string first = platform::AsciiUpper(args[0]);
    if (first == "EGA") Load("KvEga.Com");
    else if (first == "CGA") Load("KvCga.Com");
  } else {
    switch (ScreenTypeForAdapter(TestAdapter())) {
      case ScreenKind::Cga:
        if (ScreenType() != ScreenKind::Cga) Load("KvCga.Com");
        break;
      case ScreenKind::Ega: case ScreenKind::Vga: {
        Word current = ScreenType();
        // A CGA or EGA driver already in place is kept.
        if (current != ScreenKind::Cga && current != ScreenKind::Ega) Load("KvEga.Com");
        break;
      }
      case ScreenKind::Hercules:
        host.StdWriteLine("Programmet fungerar inte tillsammans", CodePage::Cp437);
        host.StdWriteLine("med ditt grafikkort", CodePage::Cp437);
        host.StdWriteLine("Exekveringen avbryts", CodePage::Cp437);
        platform::HaltFatal(0);
      default:
        Load("KvCga.Com");
        break;
    }
  }
  SetUpLogicalColours();
  DriverLoaded();
  colours.mono = false;
  if (!args.empty()) {
    // The switch is the second argument if there is one, else the first: "EGA MONO" and "MONO"
    // both set it.
    std::string which = platform::AsciiUpper(args.size() == 1 ? args[0] : args[1]);
    colours.mono = which == "MONO";
  }
}

}  // namespace velta
