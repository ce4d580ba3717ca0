// Draws a test card through the graphics layer, for looking at the driver:
// all colours, the paint modes, line and fill patterns, text in the
// built-in font and in VELTA.FON, a picture, a boundary fill and a copied
// block. After a key or a click, a scene of the window layer: overlapping
// windows with titles and shadows, the command bar with its fields and a
// message box. Takes the programs' options and the first argument EGA or
// CGA.
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/data/messages.h"
#include "lib/data/startup.h"
#include "lib/lists/dialogs.h"
#include "lib/lists/selection.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/doserrors.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/textutil.h"
#include "platform/backends/select.h"
#include "platform/host.h"
#include "platform/run.h"

namespace velta {
namespace {

using namespace velta::literals;

// The colour stays current after the call, so code that draws next has to set its own, as the
// callers here do.
void Label(Int16 x, Int16 y, std::string_view text, Word colour) {
  SetColorIndex(colour);
  MoveTo(x, y);
  WriteAligned(text);
}

// Takes both x values before both y values, the same order as FillBlock. The last line returns to
// the starting corner, because FillArea needs a closed outline. Colour and line pattern are
// whatever is current.
void Box(Int16 x1, Int16 x2, Int16 y1, Int16 y2) {
  MoveTo(x1, y1);
  LineTo(x2, y1);
  LineTo(x2, y2);
  LineTo(x1, y2);
  LineTo(x1, y1);
}

// FillAndCopy later copies the band between ScreenY(380) and ScreenY(480), so this row must be
// drawn first and keep that height.
void ColourRow() {
  const Int16 w = static_cast<Int16>(ScreenWidth() / 16);
  const Int16 top = ScreenY(480), bottom = ScreenY(380);
  for (int n = 0; n < 16; ++n) {
    SetColorIndex(LogicalColour(n));
    // The right edge stops short of the next block. At a width of 640, w is 40: block 1 runs from
    // 40 to 78 and block 2 starts at 80.
    FillBlock(kSolidPattern, static_cast<Int16>(n * w), static_cast<Int16>(n * w + w - 2), bottom, top);
    Label(static_cast<Int16>(n * w + 2), static_cast<Int16>(bottom - CharHeight()),
          std::to_string(n), LogicalColour(15));
  }
}

// Each pair of blocks overlaps between x + 30 and x + 60. The mode shows there against colour 7,
// and to the right of it against the background. Where logical colours equal the stored indices, 7
// and 12 give 12 for replace, 15 for or, and 11 for xor.
void PaintModes() {
  const Int16 y1 = ScreenY(210), y2 = ScreenY(330);
  const char* names[] = {"0 replace", "2 or", "3 xor"};
  const Word modes[] = {PaintMode::Replace, PaintMode::Or, PaintMode::Xor};
  for (int i = 0; i < 3; ++i) {
    Int16 x = ScreenX(static_cast<Int16>(-480 + i * 120));
    SetPaintMode(PaintMode::Replace);
    SetColorIndex(LogicalColour(7));
    FillBlock(kSolidPattern, x, static_cast<Int16>(x + 60), y1, y2);
    SetPaintMode(modes[i]);
    SetColorIndex(LogicalColour(12));
    FillBlock(kSolidPattern, static_cast<Int16>(x + 30), static_cast<Int16>(x + 90),
              static_cast<Int16>(y1 + 15), static_cast<Int16>(y2 - 15));
    // The mode persists between calls, so it goes back to Replace before the label and for
    // everything drawn after this function.
    SetPaintMode(PaintMode::Replace);
    Label(x, static_cast<Int16>(y1 - CharHeight()), names[i], LogicalColour(15));
  }
}

void Patterns() {
  const Word linePatterns[] = {0xFFFF, 0x8888, 0xF0F0, 0xFF18};
  SetColorIndex(LogicalColour(14));
  for (int i = 0; i < 4; ++i) {
    SetLinePattern(linePatterns[i]);
    Int16 y = ScreenY(static_cast<Int16>(330 - i * 30));
    MoveTo(ScreenX(-120), y);
    LineTo(ScreenX(100), static_cast<Int16>(y - 10));
  }
  // Back to a solid line, since the outline and diagonal in FillAndCopy must have no gaps for the
  // fill to stop at them.
  SetLinePattern(0xFFFF);
  const FillPattern fills[] = {kSolidPattern, kCheckerPattern,
                               FillPattern{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},
                               FillPattern{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
  for (int i = 0; i < 4; ++i) {
    Int16 x = ScreenX(static_cast<Int16>(140 + i * 85));
    SetColorIndex(LogicalColour(10 + i));
    FillBlock(fills[i], x, static_cast<Int16>(x + 45), ScreenY(200), ScreenY(330));
  }
}

void Texts(Handle font) {
  // The fonts are indexed by code page 866 byte, hence the conversion of the literals.
  const std::string_view line = "Built-in ◄─┘ Пpивет, миp! Ёё ABC xyz 0123"_cp866;
  SelectFont(0);
  Label(ScreenX(-490), ScreenY(110), line, LogicalColour(15));
  SelectFont(font);
  Label(ScreenX(-490), ScreenY(30), "VELTA.FON ◄─┘ Стpаны миpа: Афpика, Евpопа"_cp866, LogicalColour(11));
  // Later labels use the current font and its CharHeight, so the built-in one is selected again.
  SelectFont(0);
}

void FillAndCopy() {
  // A closed outline with a diagonal wall: the fill stays on its side.
  const Int16 x1 = ScreenX(-480), x2 = ScreenX(-250), y1 = ScreenY(-450), y2 = ScreenY(-50);
  SetColorIndex(LogicalColour(15));
  Box(x1, x2, y1, y2);
  MoveTo(x1, y1);
  LineTo(x2, y2);
  SetColorIndex(LogicalColour(2));
  // The last argument is the border colour and must match the 15 used for the outline and
  // diagonal. This start point lies near the corner (x2, y1), the next one near (x1, y2), so each
  // fill gets its own triangle.
  FillArea(kSolidPattern, static_cast<Int16>(x2 - 10), static_cast<Int16>(y1 + 10), LogicalColour(15));
  SetColorIndex(LogicalColour(5));
  FillArea(kCheckerPattern, static_cast<Int16>(x1 + 5), static_cast<Int16>(y2 - 20), LogicalColour(15));
  Label(x1, static_cast<Int16>(y1 - CharHeight()), "FillArea", LogicalColour(15));

  // The colour row, copied block-wise and as a picture.
  CopyBlock(0, static_cast<Int16>(ScreenWidth() / 2 - 1), ScreenY(380), ScreenY(480), ScreenX(-200), ScreenY(-450));
  Label(ScreenX(-200), static_cast<Int16>(ScreenY(-450) - CharHeight()), "CopyBlock", LogicalColour(15));
  Handle picture = 0;
  bool ok = false;
  // CopyBlock took the left half of the row and this takes the right: at a width of 640, columns 0
  // to 319 and 320 to 639.
  GetPicture(picture, static_cast<Int16>(ScreenWidth() / 2), static_cast<Int16>(ScreenWidth() - 1),
             ScreenY(380), ScreenY(480), ok);
  // The handle is used and disposed of only if the capture succeeded.
  if (ok) {
    PutPicture(picture, ScreenX(-200), ScreenY(-300));
    DisposePicture(picture);
  }
  Label(ScreenX(-200), static_cast<Int16>(ScreenY(-300) - CharHeight()), "PutPicture", LogicalColour(15));

  // A picture file from the data directory, if one is there.
  Handle loaded = 0;
  // Starts as a failure value, so the picture is drawn only when LoadPicture reports 0. The file
  // is optional, and without it the card just lacks this picture.
  Int16 result = 1;
  WithPaintErrorsOff([&] { LoadPicture(loaded, "TESTCARD.PCX", result); });
  if (result == 0) {
    PutPicture(loaded, ScreenX(250), ScreenY(-450));
    DisposePicture(loaded);
  }
}

void WindowScene() {
  SetColorIndex(ScreenColor());
  ClearViewPort();
  OpenHelpLine();
  EnableField(kExitField);
  EnableField(kHelpField);
  EnableField(kContinueField);
  ShadowOn();
  bool ok = false;
  const std::string_view titles[] = {"Евpопа"_cp866, "Азия"_cp866, "Афpика"_cp866};
  for (int i = 0; i < 3; ++i) {
    // Alignments 0, 1 and 2 give each window a different title position. The reset after the loop
    // keeps the last one from carrying over.
    SetTitleAlignment(static_cast<Byte>(i));
    OpenWindow(titles[i], ScreenX(static_cast<Int16>(-450 + i * 150)), ScreenY(static_cast<Int16>(-250 + i * 120)),
               ScreenX(-100), ScreenY(-150), ok);
    // The height follows the current font through CharBase, with 2 pixels to spare.
    MoveTo(0, static_cast<Int16>(CharBase() + 2));
    // This text goes through the host's standard output instead of WriteAligned, so the card
    // exercises that path too.
    platform::TheHost().StdWrite(std::string("Окно "_cp866) + std::to_string(i + 1));
  }
  ResetTitleAlignment();
  ShowNote("Сообщение повеpх окон: нажми клавишу"_cp866);
  SetHelpText("Окна, тени, заголовки и поле команд ◄─┘"_cp866);
  ShowCommandFields();
  WaitKeyOrClick();
}

// The graphics mode must be set before any drawing, since the helpers compute their positions from
// the screen size.
void TestCard() {
  StartSharedModules();
  GraphMode();

  Handle font = 0;
  Int16 result = 0;
  // The result is not examined, because the font is optional. If the handle is still 0, Texts
  // draws its second line in the built-in font.
  WithPaintErrorsOff([&] { LoadFont(font, "VELTA.FON", result); });

  SetColorIndex(ScreenColor());
  ClearViewPort();
  ColourRow();
  PaintModes();
  Patterns();
  Texts(font);
  FillAndCopy();
  ShowPointer();
  WaitKeyOrClick();
  // The pointer is shown only for the wait and hidden again before the window scene clears and
  // redraws the screen.
  HidePointer();
  WindowScene();
}

}  // namespace
}  // namespace velta

int main(int argc, char** argv) {
  using namespace velta;
  // The spec carries the name, a setup step that installs the resident driver in the host, and
  // TestCard as the program body.
  platform::ProgramSpec program{"testcard",
                             [](platform::Host& host) { driver::Driver::InstallResident(host); },
                             TestCard};
  return platform::RunProgram(std::vector<std::string>(argv, argv + argc), program, platform::MakeBackend);
}
