/*
 * Turns the number of a failed graphics operation into a message on the text screen and then ends
 * the program. The two error procedures have the form that SetPaintErrorProc accepts, and the
 * graphics layer calls the installed one with the code as its argument. Each goes back to text
 * mode before it writes, then waits for the user and halts. InitPaintErrors puts the Swedish
 * procedure in place of the default one, so it has to run after InitGraphicsLayer, which installs
 * the default.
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

using driver::PaintError;

// One row of the table. The text is a view, so it must point at characters that last as long as
// the program; the literals in a constexpr table do.
struct ErrorText {
  PaintError code;
  std::string_view text;
};

// Searched from the top by code, so the order of the rows carries no meaning and a second row for
// the same code would never be found. A new PaintError needs a row here, or its message has a
// number and no text.
constexpr ErrorText kErrorTexts[] = {
    {PaintError::NegativeAspectRatio, "SetAspectRatio: negativt aspektförhållande"_cp437},
    {PaintError::BadBackgroundColour, "SetBackground: fel färg"_cp437},
    {PaintError::BadPalette, "SetPalette: fel palett"_cp437},
    {PaintError::BadPaletteColour, "SetPaletteColor: fel palettefärg"_cp437},
    {PaintError::BadRgb, "SetRGB: Felaktiga RGB-värden"_cp437},
    {PaintError::NoScreenMemory, "NewScreen: kan inte definiera ny skärm"_cp437},
    {PaintError::ScreenUndefined, "SetScreen: ej definierad skärm"_cp437},
    {PaintError::ScreensUndefined, "CopyScreen: ej definierade skärmar"_cp437},
    {PaintError::ScreenSaveIo, "SaveScreen: i/o fel"_cp437},
    {PaintError::ScreenLoadIo, "LoadScreen: i/o fel"_cp437},
    {PaintError::NoWindowMemory, "NewWind: minnet fullt"_cp437},
    {PaintError::DisposedWindowUndefined, "DisposeWind: fönster ej definierat"_cp437},
    {PaintError::BadWindowDefinition, "NewWind/AdjustWind: felaktig fönsterdefinition"_cp437},
    {PaintError::WindowMissing, "AdjustWind/SetWind: fönstret finns inte"_cp437},
    {PaintError::BadColourIndex, "SetColorIndex/SetColorMask: felaktig colorIndex"_cp437},
    {PaintError::BadPaintMode, "SetPaintMode: felaktig paintmod"_cp437},
    {PaintError::BadViewPort, "SetViewPort: felaktiga parametrar"_cp437},
    {PaintError::NoWindModeMemory, "GetWindMode: minne saknas"_cp437},
    {PaintError::FillBlockOutside, "FillBlock: utanför viewport"_cp437},
    {PaintError::BadBoundaryColour, "FillArea: felaktigt färgindex för gränsfärg"_cp437},
    {PaintError::StartOnBoundary, "FillArea: färgindex startpunkt måste vara <> gränsfärg"_cp437},
    {PaintError::StartOutside, "FillArea: startpunkt utanför viewport"_cp437},
    {PaintError::NoFillMemory, "FillArea: minne saknas"_cp437},
    {PaintError::NoCopyMemory, "CopyBlock: minne saknas"_cp437},
    {PaintError::NegativeRadius, "DrawArc/DrawCircle: negativ radie"_cp437},
    {PaintError::BadPicturePlane, "AssignPicture: felaktigt bildplan"_cp437},
    {PaintError::BadPictureBlock, "DefPicture/LoadPicture: felaktig blockdefinition"_cp437},
    {PaintError::PictureOutside, "GetPicture: bild utanför window"_cp437},
    {PaintError::NoPictureMemory, "DefPicture/GetPicture/LoadPicture: minnet fullt"_cp437},
    {PaintError::PictureLoadIo, "LoadPicture: i/o-fel"_cp437},
    {PaintError::BadPictureFile, "LoadPicture: felaktig picturefil"_cp437},
    {PaintError::NoLoadedPictureMemory, "LoadPicture: minnet fullt"_cp437},
    {PaintError::PutPictureUndefined, "PutPicture: picture ej definierad"_cp437},
    {PaintError::PictureSaveIo, "SavePicture: i/o fel"_cp437},
    {PaintError::MaskPictureUndefined, "AssignPicture/AssignPictureMask/ComputePictureMask: picture ej definierad"_cp437},
    {PaintError::NoMaskMemory, "ComputePictureMask: minnet fullt"_cp437},
    {PaintError::FontFileUnopened, "LoadFont: fontfil kan ej öppnas"_cp437},
    {PaintError::BadFontFile, "LoadFont: felaktig fontfil"_cp437},
    {PaintError::NoFontMemory, "LoadFont: minnet fullt"_cp437},
    {PaintError::DisposedFontBad, "DisposeFont: felaktig font"_cp437},
    {PaintError::SetFontBad, "SetFont: felaktig font"_cp437},
    {PaintError::NoTextFont, "WriteChar/WriteString: ingen textfont laddad"_cp437},
    {PaintError::BadCharWidth, "CharColumns/WhereX: felaktig teckenbredd"_cp437},
    {PaintError::BadCharHeight, "CharRows/WhereY: felaktig teckenhöjd"_cp437},
    {PaintError::BadEditLength, "EditRead: felaktig maxlängd"_cp437},
    {PaintError::NotInWindowMode, "Proceduren kan inte anropas i fönstermod"_cp437},
    {PaintError::CloseFailed, "ClosePaint: Avslutningsfel"_cp437},
    {PaintError::DriverUnreadable, "LoadPaint: kan inte ladda drivrutin"_cp437},
    {PaintError::BadDriver, "LoadPaint: felaktig drivrutin"_cp437},
    {PaintError::NoInitMemory, "InitPaint: minne saknas"_cp437},
    {PaintError::NotInitialised, "Programmet ska inledas med InitPaint"_cp437},
};

}  // namespace

// Takes the plain number, because that is what the layer hands to an error procedure, and converts
// each row's code for the comparison. The returned view points into the table and stays valid.
std::string_view PaintErrorText(Word code) {
  for (const auto& e : kErrorTexts)
    if (driver::Code(e.code) == code) return e.text;
  return {};
}

// Needs no table, so it can report any code by number alone. The number is padded on the left to
// six characters: code 12 is written as four blanks and "12".
void DefaultPaintErrorProc(Word code) {
  auto& host = TheHost();
  // Must come before any output: TextMode puts back the saved output routine, whereas GraphMode's
  // routine would draw the message as graphics.
  TextMode();
  char field[8];
  std::snprintf(field, sizeof field, "%6u", static_cast<unsigned>(code));
  host.StdWriteLine();
  host.StdWrite(std::string("Kolvo error ") + field + " Press <Enter>", CodePage::Cp437);
  Byte key = 0;
  // WaitKey is itself an operation of the layer, and an error in it is not reported again while
  // this report runs. The value left in key is not looked at; the halt follows in any case.
  WaitKey(60000, key);
  host.StdWriteLine();
  platform::HaltFatal(0);
}

// Looks up the text before the screen changes and rings the bell with the message. An unknown code
// still gives a usable line, such as "Fel 999: " with nothing after the colon. The wait is for a
// whole console line, not for a key through the driver.
void ProgramPaintErrorProc(Word code) {
  auto& host = TheHost();
  std::string_view text = PaintErrorText(code);
  TextMode();
  host.StdWriteLine();
  host.StdWriteLine("\aFel " + std::to_string(code) + ": " + std::string(text), CodePage::Cp437);
  host.StdWrite("Tryck <Enter>", CodePage::Cp437);
  host.ConsoleReadLine();
  platform::Halt(1);
}

// The procedure is installed before the logical colours are set up, so a layer operation that
// fails during that set-up is already reported by ProgramPaintErrorProc.
void InitPaintErrors() {
  ResetLogicalColours();
  SetPaintErrorProc(ProgramPaintErrorProc);
  SetUpLogicalColours();
}

}  // namespace velta
