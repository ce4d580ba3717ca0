// Text utilities shared by both programs (fitting a text to a number of
// characters, removing and trimming characters, upper-casing, writing a real
// number) and a directory scanner that hands out the entries matching a
// pattern one call at a time.
//
// Texts are bytes of code page 866 or 437 and behave as length-prefixed
// strings: every argument and result holds at most 255 bytes, longer ones
// are cut. A width n below 0 counts as 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace velta {

// Shorter than n: the text followed by blanks up to n; otherwise its first
// n characters.
std::string FitText(std::string text, int n);

// kind 0: JustifyLeft, 1: JustifyCentre, 2: JustifyRight; any other kind is
// taken as 0, so that the result always has n characters.
std::string JustifyText(int kind, std::string text, int n);
// The first n characters, or the text followed by blanks up to n.
std::string JustifyLeft(std::string text, int n);
// Longer than n: n characters from the middle, after the first
// (length - n) div 2. Otherwise the text between blanks, the odd blank on
// the right.
std::string JustifyCentre(std::string text, int n);
// The last n characters, or blanks up to n followed by the text.
std::string JustifyRight(std::string text, int n);

// The mark at the end of a text cut short: it goes on beyond the screen.
inline constexpr std::string_view kCutMark = "...";
// At most n characters of the text: the text itself when it fits, its first
// n characters when only blanks at its end are lost, else its first
// n − 3 characters followed by kCutMark.
std::string CutWithMark(std::string text, int n);

// The text with every occurrence of `c` deleted.
std::string RemoveChar(char c, std::string text);
// The text without the run of `c` at its end / at its start.
std::string TrimRight(char c, std::string text);
std::string TrimLeft(char c, std::string text);

// ASCII a..z to A..Z, and the code page 437 letters 84h, 86h, 94h
// (ä, å, ö) to 8Eh, 8Fh, 99h; every other byte unchanged. The same bytes are
// changed in code page 866 texts too.
char UpCaseChar(char c);
std::string UpCaseText(std::string text);

// x with d decimals and no leading blanks: rounded half away from zero at
// the d-th decimal, a "-" before a negative number. d below 0 counts as 0.
// Not-a-number and the infinities are written NAN, INF and -INF.
std::string FormatReal(double x, int d);

// Start-up of the module: allocates the scan record on the heap and clears
// the scan results.
void InitTextUtilities();

// Stores the pattern (at most 79 characters, drive and directory allowed,
// wildcards in the name) and the attributes to match (3Fh: all entries), and
// forgets the search in progress, so that the next NextScanEntry starts anew.
void SetScanPattern(std::string pattern, Byte attributes);
// Starts a new search when pattern or attributes differ from those of the
// search in progress (or none is in progress), else continues it. ScanError
// tells whether an entry was found; only then do the other results change.
void NextScanEntry();

// The results of the last NextScanEntry.
Byte ScanAttr();
std::uint32_t ScanTime();  // packed DOS date (high word) and time (low word)
std::uint32_t ScanSize();  // bytes
std::string ScanName();    // 8.3 upper case, at most 12 characters
// 0 when an entry was found; else the DOS error code (18 no more entries).
int ScanError();
// Clears the end report, so that a caller's scan loop asks once more.
void ClearScanError();

}  // namespace velta
