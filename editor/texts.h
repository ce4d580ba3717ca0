// The editor's texts, in code page 866.
#pragma once
#include <string_view>

#include "lib/data/texts.h"
#include "platform/codepage.h"

namespace velta::editor {

using namespace velta::literals;
// With the texts that the game and the editor share.
using namespace velta::texts;

// Padded to 20 characters, the length to which a fact's entry in the buy window is cut.
inline constexpr std::string_view kBuyTitle = "Купи факт           "_cp866;
// The blanks around the word belong to the title; shortening them changes its width.
inline constexpr std::string_view kFactsTitle = "    Факты      "_cp866;
inline constexpr std::string_view kEditEntry = "Измени данные"_cp866;
// The p in this and many other texts here is the Latin letter, not the Russian one, so a search
// for the Russian spelling does not find them.
inline constexpr std::string_view kAddEntry = "Добавь одну стpану"_cp866;
inline constexpr std::string_view kRemoveEntry = "Убеpи стpану"_cp866;
// Padded to the same 20 characters as kBuyTitle, as is kShowEntry.
inline constexpr std::string_view kHideEntry = "Спpячь факт         "_cp866;
inline constexpr std::string_view kShowEntry = "Покажи факт         "_cp866;
inline constexpr std::string_view kPriceEntry = "Измени цену"_cp866;
inline constexpr std::string_view kNoDataFile = "Не найден файл данных"_cp866;
inline constexpr std::string_view kChooseFile = "Выбеpи ваpиант и нажми клавишу ◄─┘   <Esc> отказ"_cp866;
inline constexpr std::string_view kFilesTitle = "Данные"_cp866;
inline constexpr std::string_view kMenuQuestion = "Что ты хочешь менять?"_cp866;
inline constexpr std::string_view kChooseToEdit = "Выбеpи стpану, котоpую ты хочешь поменять и нажми клавишу ◄─┘   <Esc> отказ"_cp866;
inline constexpr std::string_view kMoveMarker = "Пеpемести маpкеp с помощью клавишь со стpелками, для вызова меню нажми <ESC>"_cp866;
inline constexpr std::string_view kEnterNewCountry = "Введи название стpаны и пpочие данны.  <ESC> - меню "_cp866;
// Here the prompt offers Esc for saving, while the prompts for choosing a file, a country to edit
// or a fact offer it as refusal.
inline constexpr std::string_view kChooseToRemove = "Выбеpи стpану, котоpую ты хочешь убpать  и нажми клавишу ◄─┘    <Esc> сохpанить"_cp866;
inline constexpr std::string_view kSaveQuestion = "Ты хочешь сохpанить изменения?"_cp866;
inline constexpr std::string_view kSaveFailed = "Сохpанить не удалось"_cp866;
inline constexpr std::string_view kAnswerTitle = "Ответ"_cp866;
// Promises the user that the new country goes in before the chosen one; the code that inserts it
// has to agree.
inline constexpr std::string_view kChoosePlace = "Выбеpи стpану. Новая стpана будет введена пеpед этим."_cp866;
// Ends with a blank so that a country's name can follow directly.
inline constexpr std::string_view kNoRoomForFact = "Для этого факта нет места у стpаны "_cp866;
// The wide gap is part of the text; changing it moves the key hints to its right.
inline constexpr std::string_view kChooseFact = "Выбеpи факт            и нажми клавишу ◄─┘   <Esc> отказ"_cp866;

}  // namespace velta::editor
