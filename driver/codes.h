// The numbers of the driver's interface, by name: the operation numbers the
// programs call it with, the error codes it reports, the screen types it
// reports and the paint modes it draws in. The values are those the
// programs, their traces and their error texts rely on.
#pragma once
#include "platform/types.h"

namespace velta::driver {

// The operations, by number.
enum class Operation : Word {
  InitPaint = 0,
  StartUp = 3,
  LoadPaint = 9,
  TextMode = 12,
  GraphMode = 15,
  PaintErrorsOn = 21,
  PaintErrorsOff = 24,
  PaintErrorsActive = 27,
  ScreenType = 30,
  GetPlanes = 39,
  DriverLoaded = 45,
  FillArea = 48,
  WaitKey = 60,
  SetFullScreen = 72,
  IsFullScreen = 75,
  GetWindMode = 78,
  SetWindMode = 81,
  NewWind = 84,
  DisposeWind = 87,
  AdjustWind = 90,
  SetWind = 93,
  GetWind = 96,
  SetViewPort = 99,
  WindX = 102,
  WindY = 105,
  WindWidth = 108,
  WindHeight = 111,
  BeforeClosing = 114,
  GetBackground = 120,
  MoveTo = 123,
  GetX = 129,
  GetY = 132,
  SetColorIndex = 144,
  MaxColor = 147,
  GetColorIndex = 150,
  SetColorMask = 153,
  SetLinePattern = 159,
  SetPaintMode = 165,
  GetPaintMode = 168,
  GetPixel = 174,
  LineTo = 177,
  FillBlock = 183,
  ClearViewPort = 186,
  CopyBlock = 198,
  NewScreen = 201,
  DisposeScreen = 204,
  SetScreen = 207,
  ResetScreen = 213,
  GetPicture = 246,
  PutPicture = 249,
  DisposePicture = 252,
  LoadPicture = 255,
  ComputePictureMask = 261,
  SavePicture = 264,
  PictureWidth = 267,
  PictureHeight = 270,
  LoadFont = 273,
  DisposeFont = 276,
  SetFont = 279,
  SetSystemFont = 282,
  CharWidth = 285,
  CharBase = 288,
  CharHeight = 291,
  GotoXY = 309,
  ClearScreen = 321,
  EditRead = 354,
  OpaqueText = 369,
  TransparentText = 372,
  SetBackground = 390,
  WriteString = 402,
  WriteChar = 411,
  PaintResult = 417,
  ClosePaint = 420,
  ScreenWidth = 423,
  ScreenHeight = 426,
  SetKeySet = 429,
};

// The error codes, each named after the fault its text reports. Some belong
// to operations this driver does not offer; their texts are kept all the
// same.
enum class PaintError : Word {
  NegativeAspectRatio = 1,
  BadBackgroundColour = 2,
  BadPalette = 3,
  BadPaletteColour = 4,
  BadRgb = 5,
  NoScreenMemory = 10,
  ScreenUndefined = 11,
  ScreensUndefined = 12,
  ScreenSaveIo = 13,
  ScreenLoadIo = 14,
  NoWindowMemory = 20,
  DisposedWindowUndefined = 21,
  BadWindowDefinition = 22,
  WindowMissing = 23,
  BadColourIndex = 30,
  BadPaintMode = 31,
  BadViewPort = 32,
  NoWindModeMemory = 33,
  FillBlockOutside = 40,
  BadBoundaryColour = 41,
  StartOnBoundary = 42,
  StartOutside = 43,
  NoFillMemory = 44,
  NoCopyMemory = 45,
  NegativeRadius = 50,
  BadPicturePlane = 59,
  BadPictureBlock = 60,
  PictureOutside = 61,
  NoPictureMemory = 62,
  PictureLoadIo = 63,
  BadPictureFile = 64,
  NoLoadedPictureMemory = 65,
  PutPictureUndefined = 66,
  PictureSaveIo = 67,
  MaskPictureUndefined = 68,
  NoMaskMemory = 69,
  FontFileUnopened = 70,
  BadFontFile = 71,
  NoFontMemory = 72,
  DisposedFontBad = 73,
  SetFontBad = 74,
  NoTextFont = 75,
  BadCharWidth = 170,
  BadCharHeight = 171,
  BadEditLength = 180,
  NotInWindowMode = 900,
  CloseFailed = 980,
  DriverUnreadable = 990,
  BadDriver = 995,
  NoInitMemory = 998,
  NotInitialised = 999,
};

constexpr Word Code(Operation op) { return static_cast<Word>(op); }
constexpr Word Code(PaintError error) { return static_cast<Word>(error); }

// The screen types ScreenType reports, by their pixel sizes and colours.
struct ScreenKind {
  enum : Word {
    Cga = 6,             // 640×200, two colours
    TwoColour400 = 7,    // 640×400, two colours
    Ega = 8,             // 640×350, 16 colours
    Hercules = 9,        // 720×348, two colours
    TwoColour400B = 10,  // 640×400, two colours
    Vga = 11,            // 640×480, 16 colours
    Mcga = 12,
    SixteenColour = 14,  // 16 colours, no extent of its own
  };
};

// How a drawn colour combines with the pixel under it.
struct PaintMode {
  enum : Byte { Replace = 0, And = 1, Or = 2, Xor = 3 };
};

}  // namespace velta::driver
