/*
 * Puts a help line on the screen and up to three mouse fields that stand in for Esc, F1 and F10.
 * Everything shares one state, bar, which InitCommandBar must fill first. Callers mark fields with
 * EnableField; ShowCommandFields then places and draws the marked ones, and RemoveCommandFields
 * hides them. While they are up, FollowPointer highlights the field under the pointer and turns a
 * click into a queued key, so a caller's key loop treats both alike. Help text takes its own path,
 * through OpenHelpLine and then SetHelpText.
 */
#include "lib/windows/commandbar.h"
#include "platform/host.h"

#include <array>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"

namespace velta {

using namespace velta::literals;

namespace {

// ChooseSettings fills this by position, so the order of the members matters.
struct BarSettings {
  Int16 height = 21;
  Word helpText = 0;
  Word helpBack = 0;
  Word fieldBack = 0;
  Word fieldFrame = 0;
  Word fieldTitle = 0;
};

struct CommandBarState {
  BarSettings settings;
  WindowRecord helpLine;
  bool helpLineDefined = false;
  // The text last drawn, already cut to length; SetHelpText compares against it to skip needless
  // redrawing.
  std::string helpText;
  std::array<CommandField, 3> fields;
};

CommandBarState bar;

// Read once at start-up: a later change of screen mode leaves height and colours as they were.
BarSettings ChooseSettings() {
  auto c = LogicalColour;
  if (MaxColor() != 1) return {21, c(3), c(0), c(3), c(14), c(0)};
  if (ScreenType() == ScreenKind::Hercules) return {21, c(15), c(0), c(0), c(15), c(15)};
  return {12, c(15), c(0), c(0), c(15), c(15)};
}

// Pixels, 16 more than the text: five characters of 8 pixels give 40 + 16 = 56.
Int16 LabelWidth(const CommandField& f) { return static_cast<Int16>(TextWidth(f.label) + 16); }

// The baseline of a line of text in the bar's windows.
Int16 BarTextY() { return static_cast<Int16>(CharBase() + (ScreenType() == ScreenKind::Ega ? 2 : 0)); }

// Shows a window for a moment of drawing and gives back the current one.
WindowRecord* ShowForDrawing(WindowRecord& w) {
  WindowRecord* previous = CurrentWindow();
  ShowWindow(w);
  return previous;
}

// Counterpart of ShowForDrawing; null means that no window was current, and that state is restored
// too.
void ShowAgain(WindowRecord* previous) {
  if (previous) ShowWindow(*previous);
  else DeselectWindow();
}

void CreateFields() {
  const std::string_view labels[3] = {"Выход"_cp866, "Помощь"_cp866, "Продолжить"_cp866};
  const KeyRecord keys[3] = {KeyEsc, KeyF1, KeyF10};
  for (int i = 0; i < 3; ++i) {
    CommandField& f = bar.fields[i];
    InitWindowRecord(f.window);
    f.window.backColour = bar.settings.fieldBack;
    f.window.frameColour = bar.settings.fieldFrame;
    f.window.titleColour = bar.settings.fieldTitle;
    f.window.textColour = bar.settings.fieldTitle;
    f.key = keys[i];
    f.label = std::string(labels[i]);
    f.widthMode = 0;
    f.enabled = false;
  }
  CommandField& exit = bar.fields[kExitField];
  exit.reference = 0;
  exit.xMode = 1;
  exit.yMode = 2;
  for (int i : {kHelpField, kContinueField}) {
    CommandField& f = bar.fields[i];
    f.reference = 2;
    // Points into bar itself, whose array never moves. Each field hangs on the one before it, so
    // the chain runs leftward from the exit field.
    f.referenceWindow = &bar.fields[i - 1].window;
    f.xMode = 2;
    f.yMode = 0;
  }
  // Creation positions: from the left "Помощь", "Продолжить", "Выход".
  const int creationOrder[3] = {kHelpField, kContinueField, kExitField};
  // Provisional places, each left of all fields still to come. With label widths 64, 96 and 56 and
  // XMax() 639, the first starts at 639 - 216 = 423. LayOut works out new ones for enabled fields.
  for (int k = 0; k < 3; ++k) {
    Int16 rightOfIt = 0;
    for (int j = k; j < 3; ++j) rightOfIt = static_cast<Int16>(rightOfIt + LabelWidth(bar.fields[creationOrder[j]]));
    CommandField& f = bar.fields[creationOrder[k]];
    bool ok = false;
    DefineWindow(f.window, "", static_cast<Int16>(XMax() - rightOfIt), YMin(), LabelWidth(f), bar.settings.height, ok);
    f.present = ok;
  }
}

struct Placement {
  Int16 b, x, y;
};

// Modes 0 and 1 align with the near or far edge inside the reference, 2 and 3 put the field just
// outside it; another mode keeps xValue or yValue. Reference 0 has no outside, so there 2 and 3
// act like 0 and 1. Example with XMax() 639: an exit field 56 wide gets x = 639 - 56 + 1 = 584,
// and a help field 64 wide in mode 2 gets 584 - 64 = 520.
Placement LayOut(const CommandField& f) {
  const Int16 h = bar.settings.height;
  // Null when reference 2 has no window; position and width then fall back to the field's own
  // values.
  const Rect* r = f.reference == 2 && f.referenceWindow ? &f.referenceWindow->rect : nullptr;
  Int16 b = LabelWidth(f);
  if (f.widthMode == 1) {
    if (f.reference == 0) b = static_cast<Int16>(XMax() - XMin() + 1);
    else if (f.reference == 1) b = static_cast<Int16>(WindowRight() - WindowLeft() + 1);
    else if (r) b = static_cast<Int16>(r->x2 - r->x1 + 1);
  }
  Int16 x = f.xValue;
  switch (f.xMode) {
    case 0: x = f.reference == 0 ? XMin() : f.reference == 1 ? WindowLeft() : (r ? r->x1 : x); break;
    case 1: x = static_cast<Int16>(f.reference == 0 ? XMax() - b + 1 : f.reference == 1 ? WindowRight() - b : (r ? r->x2 - b : x)); break;
    case 2: x = static_cast<Int16>(f.reference == 0 ? XMin() : f.reference == 1 ? WindowLeft() - b + 1 : (r ? r->x1 - b : x)); break;
    case 3: x = static_cast<Int16>(f.reference == 0 ? XMax() - b + 1 : f.reference == 1 ? WindowRight() + 1 : (r ? r->x2 + 1 : x)); break;
    default: break;
  }
  Int16 y = f.yValue;
  switch (f.yMode) {
    case 0: y = f.reference == 0 ? YMin() : f.reference == 1 ? WindowBottom() : (r ? r->y1 : y); break;
    case 1: y = static_cast<Int16>(f.reference == 0 ? YMax() - h + 1 : f.reference == 1 ? WindowTop() - h : (r ? r->y2 - h : y)); break;
    case 2: y = static_cast<Int16>(f.reference == 0 ? YMin() : f.reference == 1 ? WindowOuterBottom() - h + 1 : (r ? r->y1 - h : y)); break;
    case 3: y = static_cast<Int16>(f.reference == 0 ? YMax() - h + 1 : f.reference == 1 ? WindowTop() + 1 : (r ? r->y2 + 1 : y)); break;
    default: break;
  }
  return {b, x, y};
}

// The fields are placed by their lower left corners; the caller's anchors
// are put back afterwards.
void LayOutFields() {
  // Array order matters: a field must have its new rect before the next one is measured from it.
  // Disabled fields keep their old rect.
  for (CommandField& f : bar.fields) {
    if (!f.enabled) continue;
    Placement p = LayOut(f);
    const WindowAnchors callers = CurrentWindowAnchors();
    SetWindowAnchor(Anchor::Left, Anchor::Bottom);
    bool ok = false;
    ReshapeWindow(f.window, p.x, p.y, p.b, -1, ok);
    // A field that cannot be placed drops out until EnableField is called again.
    f.enabled = ok;
    SetWindowAnchor(callers.horizontal, callers.vertical);
  }
}

bool Usable(const CommandField& f) { return f.enabled && f.present && f.window.visible; }

}  // namespace

// A second call also forgets the help text and which fields were enabled. The settings must be
// chosen before CreateFields, which copies colours and height from them.
void InitCommandBar() {
  bar = CommandBarState{};
  bar.settings = ChooseSettings();
  ShadowOff();
  InitWindowRecord(bar.helpLine);
  ShadowDefault();
  if (MousePresent()) {
    ShadowOff();
    CreateFields();
    ShadowDefault();
  }
}

void OpenHelpLine() {
  bool ok = false;
  DefineWindow(bar.helpLine, "", 0, 0, XMax(), bar.settings.height, ok);
  bar.helpLineDefined = ok;
  bar.helpLine.textColour = bar.settings.helpText;
  bar.helpLine.backColour = bar.settings.helpBack;
}

void SetHelpText(std::string_view text) {
  if (!bar.helpLineDefined) return;
  const bool pointerWasShown = HidePointerForDrawing();
  // Cut before the comparison, so a longer text passed twice still counts as unchanged.
  std::string_view shown = text.substr(0, 255);
  if (shown != bar.helpText) {
    WindowRecord* previous = ShowForDrawing(bar.helpLine);
    // Showing an intact help line selects it without choosing its colour;
    // the text would come out in whatever colour was drawn last.
    SetColorIndex(bar.helpLine.textColour);
    UseTransparentText();
    ClearWindow();
    MoveTo(static_cast<Int16>(ScreenX(0) - TextWidth(shown) / 2 - 8), BarTextY());
    platform::TheHost().StdWrite(shown);
    bar.helpText = std::string(shown);
    ShowAgain(previous);
  }
  ShowPointerAfterDrawing(pointerWasShown);
}

const std::string& HelpText() { return bar.helpText; }

// Sets only the flag; the field appears at the next ShowCommandFields. Ignored for a field whose
// window could not be created.
void EnableField(int field) {
  if (bar.fields[field].present) bar.fields[field].enabled = true;
}
// Hide the fields first: RemoveCommandFields passes over disabled ones.
void DisableField(int field) {
  if (bar.fields[field].present) bar.fields[field].enabled = false;
}
bool FieldEnabled(int field) { return bar.fields[field].enabled; }

void ShowCommandFields() {
  if (!MousePresent()) return;
  LayOutFields();
  for (CommandField& f : bar.fields) {
    // A field still on screen keeps its drawn label.
    if (!f.enabled || !f.present || f.window.visible) continue;
    WindowRecord* previous = ShowForDrawing(f.window);
    MoveTo(0, BarTextY());
    // Whole cells only: an inner width of 54 with 8-pixel cells gives 6 columns.
    const Int16 columns = static_cast<Int16>(InnerWidth() / CharWidth('M'));
    platform::TheHost().StdWrite(JustifyCentre(f.label, columns));
    ShowAgain(previous);
  }
}

void RemoveCommandFields() {
  if (!MousePresent()) return;
  for (CommandField& f : bar.fields)
    if (f.enabled && f.present && f.window.visible) HideWindow(f.window);
}

// A field under the pointer is followed until the pointer leaves it or
// clicks it, or a key is waiting: the key stays for the caller to read. A
// pointer that has left the window rests on no field.
void FollowPointer() {
  if (!MousePresent() || PointerAway()) return;
  for (CommandField& f : bar.fields) {
    const Rect& r = f.window.rect;
    if (!Usable(f) || !MouseInScreenRect(r.x1, r.x2, r.y1, r.y2)) continue;
    Handle remembered = 0;
    GetWind(remembered);
    // The field's rect is in screen coordinates, so the inversion needs the full screen; SetWind
    // brings back the caller's window.
    SetFullScreen();
    // One pixel in on each side leaves the border as it is, while the hit test covers the whole
    // rect.
    const Int16 x1 = static_cast<Int16>(r.x1 + 1), x2 = static_cast<Int16>(r.x2 - 1);
    const Int16 y1 = static_cast<Int16>(r.y1 + 1), y2 = static_cast<Int16>(r.y2 - 1);
    InvertBox(x1, x2, y1, y2);
    bool clicked = false;
    while (!clicked && !KeyWaiting() && !PointerAway() && MouseInScreenRect(r.x1, r.x2, r.y1, r.y2)) {
      if (MouseButtonDown()) {
        // The key is queued only after the release, so the same press is not taken for a second
        // click.
        WaitForButtonRelease();
        QueueKey(f.key);
        StartPlayback();
        clicked = true;
      }
    }
    // Inverting the same box again restores its look, however the loop ended.
    InvertBox(x1, x2, y1, y2);
    SetWind(remembered);
  }
}

Int16 CommandBarHeight() { return bar.settings.height; }
// Gives callers the live field: a changed label or placement counts at the next layout.
CommandField& Field(int field) { return bar.fields[field]; }
WindowRecord& HelpLineWindow() { return bar.helpLine; }

}  // namespace velta
