// The small standard dialogs: a one-line message window, a centred notice
// that waits for a key or a click, the yes/no question, and windows of
// exactly fitting size for a button menu or a scrolling list.
//
// x and y go unchanged to OpenWindow or DefineWindow and are read by the
// window anchors in force.
#pragma once
#include <string_view>

#include "lib/lists/scrolling.h"
#include "lib/lists/selection.h"
#include "lib/windows/stack.h"
#include "platform/types.h"

namespace velta {

// Start-up, after the lists: the dialog colours for the screen type and the
// dialog font (the text-placement font in use now).
void InitDialogs();

// Opens a window with one line of text; it stays open and current.
void MessageWindow(Int16 x, Int16 y, std::string_view text, bool& ok);
// The text in a window centred on the screen until a key or a click.
void ShowNotice(std::string_view text);
// True for " Да "; false, with ok false, when the window cannot be opened.
bool AskYesNo(Int16 x, Int16 y, std::string_view question, bool& ok);

// A button under the others (the last one at y = 0), linked as a column.
void AddButtonBelow(ItemList& list, std::string_view text);
// A button right of the last one, linked as a row.
void AddButtonRight(ItemList& list, std::string_view text);

// A window that fits the buttons, with the list drawn in it; left open.
void OpenMenuWindow(ItemList& list, std::string_view title, Int16 x, Int16 y, bool& ok);
void ShowMenuIn(WindowRecord& w, ItemList& list, std::string_view title, Int16 x, Int16 y, bool& ok);
// The list laid out by default, in a window that fits it; left open. A
// window never grows wider than the screen: lines it cannot hold are cut,
// with a mark where more than blanks is lost (the items keep the cut text).
void OpenScrollListWindow(ScrollList& s, std::string_view title, Int16 x, Int16 y, bool& ok);
void ShowScrollListIn(WindowRecord& w, ScrollList& s, std::string_view title, Int16 x, Int16 y, bool& ok);

}  // namespace velta
