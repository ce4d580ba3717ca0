/*
 * Builds ready-made windows around button lists and scrolling lists, and runs the yes/no question
 * and the notice through to their end. Colours, font and preselected answer come from one shared
 * settings record, which InitDialogs fills. Sizes are worked out from the contents before a window
 * is opened, so a list needs its boxes first; scrolling lists are therefore laid out, and cut if
 * too wide, before they are measured. The question and the notice close their own windows, while
 * the others stay open for the caller. Where a function takes ok, nothing is drawn if the window
 * could not be opened.
 */
#include "lib/lists/dialogs.h"

#include <algorithm>
#include <array>

#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/textutil.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace velta {

using namespace velta::literals;

namespace {

struct DialogSettings {
  Word questionBack = 0;
  Word questionFrame = 0;
  Word questionTitle = 0;
  Word messageText = 0;
  Word messageBack = 0;
  Word messageFrame = 0;
  FillPattern pattern = kSolidPattern;
  driver::Handle font = 0;
  Word defaultAnswer = 1;  // the " Да " button
};

DialogSettings dialogs;

constexpr std::array<Byte, 4> kAnswerKeys = {'J', 'N', 'j', 'n'};

// Fields 0, 1, 2 that were enabled; they are disabled now.
std::array<bool, 3> DisableCommandFields() {
  std::array<bool, 3> enabled{};
  for (int f : {kExitField, kHelpField, kContinueField}) {
    // The array is indexed by the field number itself, which works because the three fields are 0,
    // 1 and 2.
    enabled[f] = FieldEnabled(f);
    if (enabled[f]) {
      RemoveCommandFields();
      DisableField(f);
    }
  }
  return enabled;
}

// Touches only the fields that DisableCommandFields found on, so a field the caller had already
// switched off stays off.
void EnableCommandFields(const std::array<bool, 3>& enabled) {
  for (int f : {kExitField, kHelpField, kContinueField}) {
    if (enabled[f]) EnableField(f);
  }
}

// A J/j or N/n typed answers at once, whatever the marker shows.
void TakeTypedAnswer(ItemList& list) {
  // Kind 0 marks an extended key, whose codes are numbered apart from the characters; without this
  // test extended code 74 would pass for the letter J.
  if (list.lastKey.kind == 0) return;
  const Byte c = list.lastKey.code;
  if (c == 'J' || c == 'j') {
    list.chosen = true;
    list.current = 1;
  } else if (c == 'N' || c == 'n') {
    list.chosen = true;
    list.current = 2;
  }
}

// The question and its two buttons in the open window w pixels wide (the
// text part); true for " Да ". Closes the window.
bool RunQuestion(std::string_view question, Int16 w) {
  const Int16 h = CharHeight();
  const Int16 m = WindowY(0);
  // With characters 16 high this is 7 below the centre line m, which puts the buttons beside the
  // question centred on m.
  const Int16 buttonsY = static_cast<Int16>(m - h / 2 + 1);
  ItemList list;
  InitItemList(list);
  // Both buttons are placed from the right edge w. In a font 8 wide with w = 200 the first starts
  // at 200 - 72 - 8 = 120 and, being 32 wide, ends 8 pixels before the second at 200 - 40 = 160.
  AddButton(list, static_cast<Int16>(w - TextWidth(" Да  Нет "_cp866) - 8), buttonsY, " Да "_cp866);
  AddButton(list, static_cast<Int16>(w - TextWidth(" Нет "_cp866)), buttonsY, " Нет "_cp866);
  LinkAsRow(list);
  MoveTo(0, m);
  SetTextAlign(Align::Left, Align::Centre);
  WriteAligned(question);
  DefaultTextAlign();
  list.current = dialogs.defaultAnswer;
  for (Byte c : kAnswerKeys) AddExitKey(list, KeyRecord{1, c});
  DrawItemList(list);
  // A return without a choice starts the selection again, so the loop ends only with an answer.
  do {
    SelectFromList(list);
    TakeTypedAnswer(list);
  } while (!list.chosen);
  // The answer has to be read before the list is freed.
  const bool yes = list.current == 1;
  FreeItemList(list);
  CloseWindow();
  return yes;
}

Int16 TitleHeight(std::string_view title) {
  return title.empty() ? Int16(0) : static_cast<Int16>(CharHeight() + 1);
}

Int16 MenuHeight(const ItemList& list, std::string_view title) {
  // The first item is the topmost one and y grows upwards, so its upper edge is the height of the
  // whole list. A first box ending at 159 gives 162, or 179 with a title in a font 16 high; an
  // empty list counts as 0.
  const Int16 top = list.first ? list.first->box.y2 : Int16(0);
  return static_cast<Int16>(top + 3 + TitleHeight(title));
}

Int16 RightmostEdge(const ItemList& list) {
  Int16 right = 0;
  for (const ListItem* item = list.first; item; item = item->next) right = std::max(right, item->box.x2);
  return right;
}

Int16 ScrollListHeight(const ScrollList& s, std::string_view title) { return MenuHeight(s.list, title); }

Int16 ScrollListWidth(const ScrollList& s) {
  // The bar takes its own width plus one pixel for each border, and only when some lines do not
  // fit in the rows. The list must have been laid out at x = 0, since frameBox.x2 + 1 is taken as
  // its width.
  const Int16 bar = s.view.rows < s.view.total ? static_cast<Int16>(ScrollBarWidth() + 2) : Int16(0);
  return static_cast<Int16>(s.frameBox.x2 + 1 + bar + 16);
}

// Lays the list out by default, to the screen's width at most: when its
// window would be wider, the lines are cut to what a window as wide as the
// screen holds, those that lose more than blanks with a mark.
void LayoutWithinScreen(ScrollList& s) {
  LayoutScrollListDefault(s);
  const int excess = ScrollListWidth(s) - ScreenWidth();
  if (excess <= 0) return;
  const int cell = std::max<int>(1, CharWidth('M'));
  // Rounds up to whole characters: an excess of 20 pixels with cells 8 wide removes (20 + 7) / 8 =
  // 3 characters.
  const int chars = s.width - (excess + cell - 1) / cell;
  for (ListItem* item = s.list.first; item; item = item->next) item->text = CutWithMark(item->text, chars);
  // The width and the boxes still belong to the uncut lines, so the layout is made again.
  LayoutScrollListDefault(s);
}

}  // namespace

void InitDialogs() {
  auto c = LogicalColour;
  // A two-colour screen reports 1 as its highest colour and gets only logical colours 0 and 15.
  const bool colour = MaxColor() != 1;
  dialogs = DialogSettings{};
  dialogs.questionBack = colour ? c(3) : c(0);
  dialogs.questionFrame = colour ? c(14) : c(15);
  dialogs.questionTitle = colour ? c(0) : c(15);
  dialogs.messageText = colour ? c(12) : c(15);
  dialogs.messageBack = c(0);
  dialogs.messageFrame = colour ? c(14) : c(15);
  dialogs.pattern = kSolidPattern;
  dialogs.font = 0;
  dialogs.defaultAnswer = 1;
}

void MessageWindow(Int16 x, Int16 y, std::string_view text, bool& ok) {
  const bool pointer = HidePointerForDrawing();
  OpenWindow("", x, y, static_cast<Int16>(TextWidth(text) + 16), static_cast<Int16>(2 * CharHeight() + 3), ok);
  if (ok) {
    MoveTo(0, WindowY(0));
    SetTextVAlign(Align::Centre);
    WriteAligned(text);
    DefaultTextAlign();
  }
  ShowPointerAfterDrawing(pointer);
}

void ShowNotice(std::string_view text) {
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  // Taken after the anchors are set, since the window's x and y are read by the anchors in force.
  const Int16 x = ScreenX(0), y = ScreenY(0);
  SetWindowColours(dialogs.messageText, dialogs.messageBack, -1, -1, dialogs.messageFrame, dialogs.pattern);
  bool ok = false;
  MessageWindow(x, y, text, ok);
  // Comes before the test of ok, so that the notice's colours are dropped on both paths.
  ResetWindowColours();
  if (!ok) {
    TextMode();
    platform::TheHost().StdWriteLine("Minnet är slut, kan inte fortsätta"_cp437, CodePage::Cp437);
    WaitKeyOrClick();
    platform::HaltFatal(0);
  }
  WaitKeyOrClick();
  CloseWindow();
}

bool AskYesNo(Int16 x, Int16 y, std::string_view question, bool& ok) {
  // Pointer, command fields, window colours and window font are all saved here and put back below,
  // whether or not the window opens.
  const bool pointer = HidePointerForDrawing();
  const std::array<bool, 3> fields = DisableCommandFields();
  const NewWindowSettings colours = NewWindowColours();
  const driver::Handle font = DefaultWindowFont();
  SetWindowColours(-1, dialogs.questionBack, dialogs.questionTitle, dialogs.questionBack, dialogs.questionFrame,
                   dialogs.pattern);
  SetDefaultWindowFont(dialogs.font);
  // Room for the question, both buttons and two spaces of 8 pixels: one between the question and
  // the first button, one between the buttons.
  const Int16 w = static_cast<Int16>(TextWidth(" Да  Нет "_cp866) + TextWidth(question) + 16);
  OpenWindow("", x, y, static_cast<Int16>(w + 23), static_cast<Int16>(2 * CharHeight() + 3), ok);
  // RunQuestion needs the open window and closes it, so it is skipped when ok is false. A false
  // result with ok true means the answer was no.
  const bool yes = ok && RunQuestion(question, w);
  SetWindowColours(colours.text, colours.back, colours.titleText, colours.titleBack, colours.frame, colours.pattern);
  SetDefaultWindowFont(font);
  EnableCommandFields(fields);
  ShowPointerAfterDrawing(pointer);
  return yes;
}

void AddButtonBelow(ItemList& list, std::string_view text) {
  AddButton(list, 0, 0, text);
  const Int16 h = CharHeight();
  // Stops before the last item, the new one, and lifts the others by one line. With characters 16
  // high, three buttons added in turn end at y = 32, 16 and 0.
  for (ListItem* item = list.first; item && item->next; item = item->next) {
    item->textAt.y = static_cast<Int16>(item->textAt.y + h);
    item->box.y1 = static_cast<Int16>(item->box.y1 + h);
    item->box.y2 = static_cast<Int16>(item->box.y2 + h);
  }
  LinkAsColumn(list);
}

void AddButtonRight(ItemList& list, std::string_view text) {
  // Items are counted from 1, so number count is the last one. If its box ends at x = 31 the new
  // button starts at 32, directly beside it.
  const Int16 x = list.count == 0 ? Int16(0) : static_cast<Int16>(GetItem(list, list.count)->box.x2 + 1);
  AddButton(list, x, 0, text);
  LinkAsRow(list);
}

void OpenMenuWindow(ItemList& list, std::string_view title, Int16 x, Int16 y, bool& ok) {
  OpenWindow(title, x, y, static_cast<Int16>(RightmostEdge(list) + 1 + 16), MenuHeight(list, title), ok);
  if (ok) DrawItemList(list);
}

void ShowMenuIn(WindowRecord& w, ItemList& list, std::string_view title, Int16 x, Int16 y, bool& ok) {
  InitWindowRecord(w);
  DefineWindow(w, title, x, y, static_cast<Int16>(RightmostEdge(list) + 16), MenuHeight(list, title), ok);
  if (!ok) return;
  ShowWindow(w);
  DrawItemList(list);
}

void OpenScrollListWindow(ScrollList& s, std::string_view title, Int16 x, Int16 y, bool& ok) {
  // Must come before the size is computed, as width and height are read from the boxes this sets.
  LayoutWithinScreen(s);
  OpenWindow(title, x, y, ScrollListWidth(s), ScrollListHeight(s, title), ok);
  if (ok) DrawScrollList(s);
}

void ShowScrollListIn(WindowRecord& w, ScrollList& s, std::string_view title, Int16 x, Int16 y, bool& ok) {
  LayoutWithinScreen(s);
  InitWindowRecord(w);
  DefineWindow(w, title, x, y, ScrollListWidth(s), ScrollListHeight(s, title), ok);
  if (!ok) return;
  ShowWindow(w);
  DrawScrollList(s);
}

}  // namespace velta
