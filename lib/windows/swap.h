// Screen image swapping for the window manager: a window's own image while
// it is lifted off the screen (its contents) and the image of what lies
// under it while it is shown (its background) are kept in memory, as
// pictures of the window's frame, or, when a picture would take a large
// share of the largest free heap block, in a temporary file "$VYR<n>.Tmp"
// of the current directory on a fixed disk.
//
// Every operation hides the mouse pointer while it works and leaves the
// current WindowVar as it found it. None of them reports a failure: the
// window's flags tell what was saved.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "lib/windows/stack.h"

namespace velta {

// Start-up, from InitWindowManager: decides DiskSwapAllowed (the current
// drive is a fixed disk, DOS 3 or later) and then removes the temporary
// files an earlier run left behind.
void InitImageSwapping();
bool DiskSwapAllowed();
// The fixed disk test: DOS knows the current drive (function 36h does not
// answer FFFFh) and its media byte (function 1Ch) is F8h. Changes no drive
// and no directory.
bool CurrentDriveIsFixedDisk();

void SwapOutContents(WindowRecord& w);
// Puts the saved image back and forgets it. True when the image was drawn.
bool SwapInContents(WindowRecord& w);
void SwapOutBackground(WindowRecord& w);
// Puts the saved background back and forgets it. True when it was drawn.
bool SwapInBackground(WindowRecord& w);
// Forgets the saved background without drawing; its file is erased.
void DiscardBackground(WindowRecord& w);
// Forgets the saved contents without drawing; a file of the window's, kept
// after a failed read, is erased too.
void DiscardContents(WindowRecord& w);

// The number n of a temporary file name "$VYR<n>.TMP" (any case, n decimal,
// 1 to 4 digits), or nothing for any other name.
std::optional<int> TemporaryFileNumber(std::string_view name);
// "$VYR" + (largest number among the temporary files present, or 0, + 1)
// + ".Tmp".
std::string NextTemporaryFileName();

}  // namespace velta
