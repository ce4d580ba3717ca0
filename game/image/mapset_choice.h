// The image game's two choices before a game: the map set (" Изобpажения ",
// every map set found for the screen type, by title) and then one of its
// tasks (" Задания    ", beside it). The choices are kept for the whole run.
#pragma once
#include <string>
#include <string_view>

namespace velta {

// Start-up: the map set list is built on the next ChooseMapSet; no map set,
// title or task chosen.
void InitMapSetChoice();

// Lets the player choose a map set. True: ChosenMapSet, MapSetTitle and
// MapSetChanged are set and the map set list window is open and current,
// for ChooseTask. False: no map set, the window is closed (or was never
// opened, after "Не найден файл каpт").
bool ChooseMapSet();
// Reads the chosen map set file and lets the player choose a task; a single
// task is taken without asking. True: ChosenTask is set. The map set list
// window is closed on return in every case.
bool ChooseTask();

// Base name of the chosen map set; empty when none.
const std::string& ChosenMapSet();
// Setting it empty makes the next choice of any map set count as a change.
void SetChosenMapSet(std::string_view name);
// Title of the chosen map set without trailing blanks.
const std::string& MapSetTitle();
// The last ChooseMapSet chose another map set than the one before (or none).
bool MapSetChanged();
// Base name of the chosen task (its coordinate file).
const std::string& ChosenTask();

}  // namespace velta
