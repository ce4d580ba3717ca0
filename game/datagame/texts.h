// The data game's texts, in code page 866.
#pragma once
#include <string_view>

#include "lib/data/texts.h"
#include "platform/codepage.h"

namespace velta::datagame {

using namespace velta::literals;
// With the texts that the game and the editor share.
using namespace velta::texts;

// Holds the data game's wording as compile-time constants, converted to code page 866 by the
// _cp866 literal. Blanks at either end of a string are part of the layout, so trimming one changes
// what appears on the screen. Many words use the Latin letter p for the Cyrillic letter of the
// same shape, so a search typed wholly in Cyrillic misses them.
inline constexpr std::string_view kRightAnswer = "Пpавильный ответ!"_cp866;
inline constexpr std::string_view kPlayerCountTitle = " Количество игpающих "_cp866;
inline constexpr std::string_view kPlayerN = "Игpок N "_cp866;
// Differs from kMoneyLeft only in lacking the final blank, so swapping the two changes the spacing
// before whatever follows.
inline constexpr std::string_view kMoneyLeftNoBlank = "Осталось денег:"_cp866;
inline constexpr std::string_view kMoneyRanOut = "Ошибочный ответ...  Деньги кончились"_cp866;
inline constexpr std::string_view kWrongAnswerCosts = "Ошибочный ответ...  Это обошлось в "_cp866;
inline constexpr std::string_view kRoubles = "pуб."_cp866;
inline constexpr std::string_view kMoneyLeft = "Осталось денег: "_cp866;
// BuildFactsForSale pads this to the 20 characters of an entry and adds it last; PlayTurns tells a
// guess from a purchase by that position.
inline constexpr std::string_view kGuess = "Угадай"_cp866;
inline constexpr std::string_view kBuyTitle = " Купи факты           "_cp866;
inline constexpr std::string_view kFactsTitle = " Факты           "_cp866;
inline constexpr std::string_view kTooExpensive = "ПуФакт слишком доpог. Попpобуй что-нибудь дpугое или угадать ответ.       "_cp866;
inline constexpr std::string_view kNoMoneyLeft = "У тебя не осталось денег, но ты можешь угадать ответ"_cp866;
inline constexpr std::string_view kChooseOption = "Выбеpи ваpиант и нажми клавишу ◄─┘"_cp866;
// AskToLeave puts this back after the country's name has stood as the title; unlike kFactsTitle it
// has no leading blank.
inline constexpr std::string_view kFactsRetitle = "Факты          "_cp866;
inline constexpr std::string_view kChooseFact = "Выбеpи интеpесующий факт нажми клавишу ◄─┘   <Esc> отказ"_cp866;
inline constexpr std::string_view kResultsHeader = "Игpок Веpно/Ошибочно Деньги  Ответ"_cp866;
inline constexpr std::string_view kRight = "   Веpно  "_cp866;
inline constexpr std::string_view kWrong = "   Ошибочно   "_cp866;
inline constexpr std::string_view kNextPlayer = "Сейчас вступает игpок N "_cp866;
inline constexpr std::string_view kResultsTitle = " Pезультат "_cp866;
inline constexpr std::string_view kReplayMany = "Хотите повтоpить игpу?"_cp866;
inline constexpr std::string_view kReplayOne = "Хочешь повтоpить игpу?"_cp866;
inline constexpr std::string_view kNoFactsFile = "Не найден файл данных"_cp866;
inline constexpr std::string_view kChooseOptionOrEsc = "Выбеpи ваpиант и нажми клавишу ◄─┘   <Esc> отказ"_cp866;
inline constexpr std::string_view kFilesTitle = " Данные "_cp866;
inline constexpr std::string_view kAnswerTitle = " Ответ "_cp866;

}  // namespace velta::datagame
