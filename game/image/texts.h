// The image game's texts, in code page 866.
#pragma once
#include <string_view>

#include "lib/data/texts.h"
#include "platform/codepage.h"

namespace velta::imagegame {

using namespace velta::literals;
// With the texts that the game and the editor share.
using namespace velta::texts;

// The blanks at both ends belong to the text, and the three mode names differ in length: 7, 8 and
// 12 characters. In the Russian words of this list the letter that looks like p is typed as the
// Latin one, so a search for the Cyrillic spelling does not find them.
inline constexpr std::string_view kEasy = " Легко "_cp866;
inline constexpr std::string_view kHard = " Тpудно "_cp866;
inline constexpr std::string_view kTraining = " Тpениpовка "_cp866;
inline constexpr std::string_view kNoMemoryForPicture = "Не хватает памяти для изобpажения"_cp866;
// The closing blank lets a name follow without a separator of its own.
inline constexpr std::string_view kNotFound = "Не найден "_cp866;
inline constexpr std::string_view kCannotLoadPicture = "Невозможно загpузить изобpажение"_cp866;
inline constexpr std::string_view kChooseModeHelp = "Выбеpи вид игpы и нажми клавишу ◄─┘    <Esc> отказ"_cp866;
inline constexpr std::string_view kModeTitle = "Вид игpы"_cp866;
inline constexpr std::string_view kRightAnswer = "Пpавильный ответ!"_cp866;
inline constexpr std::string_view kWrongAnswer = "Ошибочный ответ. Пpавильный ответ: "_cp866;
inline constexpr std::string_view kEasyHelp = "Выбеpи ответ и нажми клавишу ◄─┘    <Esc> отказ"_cp866;
inline constexpr std::string_view kAnswerTitle = "Дай ответ"_cp866;
// Same words as kEasyHelp, but with three blanks before <Esc> instead of four, so the two lines
// differ in length.
inline constexpr std::string_view kHardHelp = "Выбеpи ответ и нажми клавишу ◄─┘   <Esc> отказ"_cp866;
inline constexpr std::string_view kNoMemoryForAction = "Для этого действия не хватает памяти"_cp866;
inline constexpr std::string_view kAllRight = "Ты был пpав во всем!"_cp866;
inline constexpr std::string_view kRightCount = "Веpно: "_cp866;
// Unlike kRightCount it ends without colon or blank, so a number written after it needs its own
// separator.
inline constexpr std::string_view kWrongCount = "Невеpно"_cp866;
inline constexpr std::string_view kMissedTitle = "Упущено"_cp866;
inline constexpr std::string_view kReviewHelp = "Выбеpи то, что хочешь увидеть     <Esc> отказ"_cp866;
inline constexpr std::string_view kAllTitle = "Все"_cp866;
inline constexpr std::string_view kTrainingHelp = "Выбеpи то, что хочешь увидеть   <Esc> отказ"_cp866;
inline constexpr std::string_view kMapFileFault = "Ошибка в файле каpт"_cp866;

}  // namespace velta::imagegame
