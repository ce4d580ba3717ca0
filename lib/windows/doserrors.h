// Swedish descriptions (code page 437) of the error codes that file
// operations return: DOS error codes and the run-time library's I/O error
// numbers. The message boxes of both programs append them to their own text.
#pragma once
#include <string>

namespace velta {

// The description of `code`; only its low byte counts (258 is read as 2).
// Codes without an entry of their own give the text for an unknown error.
std::string DosErrorText(int code);

// Start-up of the module. The table is constant, so there is nothing to set.
void InitDosErrorTexts();

}  // namespace velta
