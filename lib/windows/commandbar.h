// The command bar at the bottom of the screen: the help line, a window
// across the screen with a centred instruction, and, with a mouse, three
// clickable fields that stand for keys ("Выход" Esc, "Помощь" F1,
// "Продолжить" F10). A click on a field queues its key.
#pragma once
#include <string>
#include <string_view>

#include "lib/graphics/input.h"
#include "lib/windows/stack.h"

namespace velta {

inline constexpr int kExitField = 0;
inline constexpr int kHelpField = 1;
inline constexpr int kContinueField = 2;

struct CommandField {
  WindowRecord window;
  KeyRecord key;
  std::string label;
  Byte reference = 0;          // 0 the screen, 1 the current window, 2 referenceWindow
  WindowRecord* referenceWindow = nullptr;
  Byte widthMode = 0;          // 0 label width + 16, 1 the reference's full width
  Byte xMode = 0;              // 0 left-aligned, 1 right-aligned, 2 left of, 3 right of, 4 xValue
  Int16 xValue = 0;
  Byte yMode = 0;              // 0 bottom-aligned, 1 top-aligned, 2 below, 3 above, 4 yValue
  Int16 yValue = 0;
  bool enabled = false;
  bool present = false;
};

// Start-up, after the window stack.
void InitCommandBar();
// Defines the help-line window (not yet shown).
void OpenHelpLine();
// Shows the help line with the text centred; nothing for the text shown
// already, or when the help line is not defined.
void SetHelpText(std::string_view text);
const std::string& HelpText();

void EnableField(int field);
void DisableField(int field);
bool FieldEnabled(int field);
void ShowCommandFields();
void RemoveCommandFields();
// Highlights a field under the pointer and turns a click on it into its key;
// returns when the pointer has left the field or clicked it.
void FollowPointer();

// The bar's height in pixels and the field records (for callers that place
// fields against their windows).
Int16 CommandBarHeight();
CommandField& Field(int field);
WindowRecord& HelpLineWindow();

}  // namespace velta
