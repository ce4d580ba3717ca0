// The picture of a picture fact, as both programs show it: loaded from the
// current directory by the fact's picture name and ".PCX", fitted to a
// 640×200 screen, and drawn with its lower right corner at the lower right
// corner of a window.
#pragma once
#include <string_view>

#include "driver/driver.h"
#include "lib/windows/stack.h"

namespace velta {

// A loaded picture stays until it is disposed of.
struct FactPicture {
  driver::Handle handle = 0;
  bool loaded = false;
};

// Loads the picture of `name` when none is loaded (a missing one, or a name
// that is not a plain base name, gets the warning "Не найден " + name +
// ".PCX"), then shows the loaded one in `window`.
void ShowFactPicture(FactPicture& picture, WindowRecord& window, std::string_view name);
void DisposeFactPicture(FactPicture& picture);

// Fits a picture drawn for 350 screen lines to the height of the screen by
// dropping rows.
void SqueezeForCGA(driver::Handle& picture);

}  // namespace velta
