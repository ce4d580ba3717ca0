// The texts that the game and the editor both show, in code page 866.
#pragma once
#include <string_view>

#include "platform/codepage.h"

namespace velta::texts {

using namespace velta::literals;

inline constexpr std::string_view kQuitQuestion = "Ты хочешь закончить?"_cp866;
inline constexpr std::string_view kPressEnter = "Нажми ◄─┘"_cp866;
// The line of a lack of memory that ends the program.
inline constexpr std::string_view kNoMemory = "Не хватает памяти. Дальнейшая pабота невозможна"_cp866;

}  // namespace velta::texts
