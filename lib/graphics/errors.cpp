/*
 * Ends the program with a message when the graphics layer reports an error. Both handlers take the
 * error code, go to text mode, write their lines and wait for the user before halting. The
 * program's own handler adds a text looked up in the table, while the default one shows just the
 * number. InitPaintErrors installs the program's handler and prepares the logical colours.
 */
#include "lib/graphics/errors.h"

#include <cstdio>
#include <string>

#include "lib/graphics/adapter.h"
#include "lib/graphics/paint.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;
using platform::TheHost;

namespace {

struct ErrorText {
  Word code;
  std::string_view text;
};

// The texts are code page 437 bytes, so whoever writes them must name that code page. The lookup
// takes the first entry that matches, so a second entry with the same code would not be found.
constexpr ErrorText kErrorTexts[] = {
    {1, "SetAspectRatio: negativt aspektförhållande"_cp437},
    {2, "SetBackground: fel färg"_cp437},
    {3, "SetPalette: fel palett"_cp437},
    {4, "SetPaletteColor: fel palettefärg"_cp437},
    {5, "SetRGB: Felaktiga RGB-värden"_cp437},
    {10, "NewScreen: kan inte definiera ny skärm"_cp437},
    {11, "SetScreen: ej definierad skärm"_cp437},
    {12, "CopyScreen: ej definierade skärmar"_cp437},
    {13, "SaveScreen: i/o fel"_cp437},
    {14, "LoadScreen: i/o fel"_cp437},
    {20, "NewWind: minnet fullt"_cp437},
    {21, "DisposeWind: fönster ej definierat"_cp437},
    {22, "NewWind/AdjustWind: felaktig fönsterdefinition"_cp437},
    {23, "AdjustWind/SetWind: fönstret finns inte"_cp437},
    {30, "SetColorIndex/SetColorMask: felaktig colorIndex"_cp437},
    {31, "SetPaintMode: felaktig paintmod"_cp437},
    {32, "SetViewPort: felaktiga parametrar"_cp437},
    {33, "GetWindMode: minne saknas"_cp437},
    {40, "FillBlock: utanför viewport"_cp437},
    {41, "FillArea: felaktigt färgindex för gränsfärg"_cp437},
    {42, "FillArea: färgindex startpunkt måste vara <> gränsfärg"_cp437},
    {43, "FillArea: startpunkt utanför viewport"_cp437},
    {44, "FillArea: minne saknas"_cp437},
    {45, "CopyBlock: minne saknas"_cp437},
    {50, "DrawArc/DrawCircle: negativ radie"_cp437},
    {59, "AssignPicture: felaktigt bildplan"_cp437},
    {60, "DefPicture/LoadPicture: felaktig blockdefinition"_cp437},
    {61, "GetPicture: bild utanför window"_cp437},
    {62, "DefPicture/GetPicture/LoadPicture: minnet fullt"_cp437},
    {63, "LoadPicture: i/o-fel"_cp437},
    {64, "LoadPicture: felaktig picturefil"_cp437},
    {65, "LoadPicture: minnet fullt"_cp437},
    {66, "PutPicture: picture ej definierad"_cp437},
    {67, "SavePicture: i/o fel"_cp437},
    {68, "AssignPicture/AssignPictureMask/ComputePictureMask: picture ej definierad"_cp437},
    {69, "ComputePictureMask: minnet fullt"_cp437},
    {70, "LoadFont: fontfil kan ej öppnas"_cp437},
    {71, "LoadFont: felaktig fontfil"_cp437},
    {72, "LoadFont: minnet fullt"_cp437},
    {73, "DisposeFont: felaktig font"_cp437},
    {74, "SetFont: felaktig font"_cp437},
    {75, "WriteChar/WriteString: ingen textfont laddad"_cp437},
    {170, "CharColumns/WhereX: felaktig teckenbredd"_cp437},
    {171, "CharRows/WhereY: felaktig teckenhöjd"_cp437},
    {180, "EditRead: felaktig maxlängd"_cp437},
    {900, "Proceduren kan inte anropas i fönstermod"_cp437},
    {980, "ClosePaint: Avslutningsfel"_cp437},
    {990, "LoadPaint: kan inte ladda drivrutin"_cp437},
    {995, "LoadPaint: felaktig drivrutin"_cp437},
    {998, "InitPaint: minne saknas"_cp437},
    {999, "Programmet ska inledas med InitPaint"_cp437},
};

}  // namespace

std::string_view PaintErrorText(Word code) {
  for (const auto& e : kErrorTexts)
    if (e.code == code) return e.text;
  // With an unknown code the message ends after the colon, as in "Fel 77: ".
  return {};
}

void DefaultPaintErrorProc(Word code) {
  auto& host = TheHost();
  TextMode();
  // A Word has at most five digits, so the six-wide field and its terminator take 7 of the 8
  // bytes. Code 20 becomes four spaces and "20".
  char field[8];
  std::snprintf(field, sizeof field, "%6u", static_cast<unsigned>(code));
  host.StdWriteLine();
  host.StdWrite(std::string("Kolvo error ") + field + " Press <Enter>", CodePage::Cp437);
  // The key is not looked at: whatever WaitKey delivers, the program ends.
  Byte key = 0;
  WaitKey(60000, key);
  host.StdWriteLine();
  platform::HaltFatal(0);
}

void ProgramPaintErrorProc(Word code) {
  auto& host = TheHost();
  std::string_view text = PaintErrorText(code);
  // Leaves graphics before writing, so that the message appears on a text screen.
  TextMode();
  host.StdWriteLine();
  // Code 71 rings the bell and shows "Fel 71: LoadFont: felaktig fontfil".
  host.StdWriteLine("\aFel " + std::to_string(code) + ": " + std::string(text), CodePage::Cp437);
  host.StdWrite("Tryck <Enter>", CodePage::Cp437);
  host.ConsoleReadLine();
  platform::Halt(1);
}

void InitPaintErrors() {
  // SetUpLogicalColours leaves the tables alone for a screen type it does not list, so they are
  // first reset to map each colour to itself.
  ResetLogicalColours();
  SetPaintErrorProc(ProgramPaintErrorProc);
  SetUpLogicalColours();
}

}  // namespace velta
