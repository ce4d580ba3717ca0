/*
 * Runs the image game as a loop: map set, task, map, mode, then training or a round of questions.
 * The steps pass their results through the shared ImageGame() state, and the map window stays open
 * between rounds so that the same map set can be shown again without loading. A step that fails or
 * is left returns false, which leads back to the choice of map sets. In a round, each country is
 * picked, marked, asked, judged and unmarked, in that order.
 */
#include "game/image/play.h"

#include <string>

#include "game/image/answers.h"
#include "game/image/coordinate_file.h"
#include "game/image/mapset_choice.h"
#include "game/image/marking.h"
#include "game/image/review.h"
#include "game/image/state.h"
#include "game/image/texts.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/lists/dialogs.h"
#include "lib/windows/commandbar.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace velta {

using namespace imagegame;

namespace {

// A pointer picture is usable when it was loaded and its mask computed.
bool LoadPointerPicture(driver::Handle& picture, std::string_view fileName) {
  // Starts as a failure; the picture counts as loaded when LoadPicture sets 0.
  Int16 result = 1;
  LoadPicture(picture, fileName, result);
  if (result != 0) return false;
  ComputePictureMask(picture, 0);
  if (PaintResult() == 0) return true;
  // The caller learns just that the picture is unusable, so a loaded picture without a mask is
  // released here.
  DisposePicture(picture);
  return false;
}

void ChooseColours() {
  ImageGameState& g = ImageGame();
  if (ScreenType() == ScreenKind::Cga) {
    // Both colours are the same here, so a filled country cannot be told from its border;
    // UnmarkCountry therefore redraws the map from the held picture on this screen.
    g.highlightColour = g.borderColour = LogicalColour(15);
  } else {
    g.borderColour = LogicalColour(0);
    g.highlightColour = LogicalColour(MonochromeSwitch() ? 1 : 12);
  }
}

void ReleaseMapPicture() {
  ImageGameState& g = ImageGame();
  if (!g.mapPictureHeld) return;
  DisposePicture(g.mapPicture);
  g.mapPictureHeld = false;
}

// A map set chosen but not shown: its name is forgotten, so that choosing
// it again counts as a change and loads its picture, instead of taking the
// map window of the map set before it.
void ForgetUnshownMapSet() {
  // ChooseMapSet compares the new name with the stored one, and an empty name differs from any
  // real one. When nothing changed, the open map window still belongs to this map set and the name
  // stays.
  if (MapSetChanged()) SetChosenMapSet("");
}

// Whether the map window of the layout has room for its frame (borders and
// a title strip of one text row) and holds the picture at its place. The
// window layer cannot draw a frame in a smaller window.
bool PictureFitsWindow(const MapLayout& layout, driver::Handle& picture) {
  // With characters of 8 × 14 pixels the window must measure at least 24 × 18.
  const int frameWidth = 3 * CharWidth('M'), frameHeight = CharHeight() + 4;
  return layout.windowWidth >= frameWidth && layout.windowHeight >= frameHeight && layout.pictureX >= 0 &&
         layout.pictureY >= 0 && layout.pictureX + PictureWidth(picture) <= layout.windowWidth &&
         layout.pictureY + PictureHeight(picture) <= layout.windowHeight;
}

// Ends a failed loading of the map picture.
bool RefuseMap(std::string_view warning) {
  ShowWarning(warning);
  // An older map window may still be open; with the name cleared, the next choice counts as a
  // change and LoadMap does not reuse that window.
  SetChosenMapSet("");
  return false;
}

void StartGame() {
  ImageGameState& g = ImageGame();
  g.askedCount = 0;
  g.rightCount = 0;
  for (Word n = 1; n <= g.map.count; ++n) {
    MapCountryAt(n).asked = false;
    MapCountryAt(n).answeredRight = false;
  }
}

void PlayGame() {
  ImageGameState& g = ImageGame();
  StartGame();
  do {
    if (PickMapCountry()) {
      MarkCountry(g.currentCountry, 0);
      g.lastAnswerRight = g.mode == kEasyMode ? AskEasy() : AskHard();
      // A question can end the game. It then gets no verdict and the country is not counted as
      // asked, but its mark is still taken off.
      if (!g.gameOver) ShowVerdict();
      UnmarkCountry(g.currentCountry, 0);
      if (!g.gameOver) MapCountryAt(g.currentCountry).asked = true;
    } else if (g.mode == kEasyMode) {
      CloseEasyWindow();
    } else {
      CloseHardWindow();
    }
  } while (!g.gameOver);
  ReviewGame();
}

}  // namespace

void InitImageGame() {
  ImageGame() = ImageGameState{};
  Pointers() = PointerPictures{};
}

void LoadPointerPictures() {
  PointerPictures& p = Pointers();
  WithPaintErrorsOff([&] {
    p.arrowUsable = LoadPointerPicture(p.arrow, "Pil.Pcc");
    p.dotUsable = LoadPointerPicture(p.dot, "Punkt.Pcc");
  });
}

void BeginImageGame() {
  auto& host = platform::TheHost();
  host.random.Seed(host.clock.RandomSeed());
  ImageGameState& g = ImageGame();
  g.mapWindow = nullptr;
  InitWindowRecord(g.easyWindow);
  InitWindowRecord(g.hardWindow);
  g.easyWindowStale = g.hardWindowStale = true;
  ChooseColours();
  g.fillPattern = driver::kSolidPattern;
  ClearCountryTable(g.map);
}

void PlayImageGame() {
  ImageGameState& g = ImageGame();
  BeginImageGame();
  while (ChooseMapSet()) {
    if (!ChooseTask()) {
      ForgetUnshownMapSet();
      continue;
    }
    // If the mode is left after the map was loaded, the map window stays for the next choice of
    // the same map set.
    if (!LoadMap() || !ChooseMode()) continue;
    if (g.mode == kTrainingMode) TrainMap();
    else PlayGame();
  }
  // CloseWindow takes no window, so the map window is made current first.
  if (g.mapWindow) {
    ShowWindow(*g.mapWindow);
    CloseWindow();
    g.mapWindow = nullptr;
  }
  ReleaseMapPicture();
  ClearCountryTable(g.map);
}

bool LoadMap() {
  ImageGameState& g = ImageGame();
  if (!ReadCoordinateFile(g.map)) {
    ForgetUnshownMapSet();
    return false;
  }
  if (!WrongAnswersPossible(g.map)) {
    CloseWaitWindow();
    ShowWarning(kMapFileFault);
    ForgetUnshownMapSet();
    return false;
  }
  if (!MapSetChanged() && g.mapWindow) {
    CloseWaitWindow();
    ShowWindow(*g.mapWindow);
    return true;
  }
  // The old picture must go before its handle is loaded anew. Other screen types release theirs
  // right after drawing.
  if (ScreenType() == ScreenKind::Cga) ReleaseMapPicture();
  // The map set's name names a file of the data drive only when it is a
  // plain base name.
  Int16 result = 1;
  WithPaintErrorsOff([&] {
    if (platform::IsPlainBaseName(ChosenMapSet())) LoadPicture(g.mapPicture, DataDrive() + ChosenMapSet() + ".PCX", result);
  });
  CloseWaitWindow();
  // Negative means no memory. Positive covers a failed load and also the starting 1, left when the
  // name is not a plain base name and nothing was loaded.
  if (result < 0) return RefuseMap(kNoMemoryForPicture);
  if (result > 0) return RefuseMap(std::string(kNotFound) + ChosenMapSet());
  if (!PictureFitsWindow(g.map.layout, g.mapPicture)) {
    DisposePicture(g.mapPicture);
    return RefuseMap(kCannotLoadPicture);
  }
  // The old map window is closed only once the new picture is known to fit.
  if (g.mapWindow) {
    ShowWindow(*g.mapWindow);
    CloseWindow();
    g.mapWindow = nullptr;
  }
  const MapLayout& layout = g.map.layout;
  bool ok = false;
  OpenWindow(MapSetTitle(), 0, GameAreaBottom(), layout.windowWidth, layout.windowHeight, ok);
  if (!ok) {
    DisposePicture(g.mapPicture);
    return RefuseMap(kCannotLoadPicture);
  }
  g.mapWindow = CurrentWindow();
  PutPicture(g.mapPicture, layout.pictureX, layout.pictureY);
  // Only the 640×200 screen draws the map from its picture again.
  if (ScreenType() == ScreenKind::Cga) g.mapPictureHeld = true;
  else DisposePicture(g.mapPicture);
  return true;
}

bool ChooseMode() {
  ImageGameState& g = ImageGame();
  ItemList modes;
  InitItemList(modes);
  // The position in this list becomes g.mode, so the order must agree with the mode constants.
  for (std::string_view mode : {kEasy, kHard, kTraining}) AddButtonRight(modes, mode);
  SetHelpText(kChooseModeHelp);
  SetWindowAnchor(Anchor::Centre, Anchor::Top);
  bool ok = false;
  OpenMenuWindow(modes, kModeTitle, ScreenX(0), ScreenY(500), ok);
  ResetWindowAnchor();
  bool chosen = true;
  if (ok) {
    SelectFromList(modes);
    chosen = modes.chosen;
    if (chosen) g.mode = modes.current;
    CloseWindow();
  } else {
    // Without memory for the menu the game goes on in easy mode, and chosen stays true.
    g.mode = kEasyMode;
  }
  FreeItemList(modes);
  return chosen;
}

bool PickMapCountry() {
  ImageGameState& g = ImageGame();
  g.gameOver = false;
  Word asked = 0;
  for (Word n = 1; n <= g.map.count; ++n)
    if (MapCountryAt(n).asked) ++asked;
  // Checked before drawing, since the loop below would not end with every country asked. An empty
  // table also ends the game here.
  if (asked >= g.map.count) {
    g.gameOver = true;
    return false;
  }
  Word n = 0;
  // Countries are numbered from 1, hence the added 1; numbers already asked are drawn again.
  do n = static_cast<Word>(platform::TheHost().random.Next(g.map.count) + 1);
  while (MapCountryAt(n).asked);
  g.currentCountry = n;
  return true;
}

void ShowVerdict() {
  ImageGameState& g = ImageGame();
  MapCountry& country = MapCountryAt(g.currentCountry);
  if (g.lastAnswerRight) {
    ShowNote(kRightAnswer, country.name);
    ++g.rightCount;
  } else {
    ShowNote(std::string(kWrongAnswer) + country.name, country.name);
  }
  // ReviewGame takes the wrong answers as the difference: 10 asked and 7 right give 3.
  ++g.askedCount;
  country.answeredRight = g.lastAnswerRight;
}

}  // namespace velta
