/*
 * Fills in the program's help: a summary, a description in paragraphs and a table of keys.
 */
#include "game/velta_main.h"

namespace velta {

platform::ProgramHelp VeltaHelp() {
  // Starts from the common help; the fields set below are this program's own.
  platform::ProgramHelp h = platform::CommonHelp("velta");
  h.summary = "educational game about the countries of the world";
  // Adjacent literals join into one paragraph and a comma ends it, so a missing comma would merge
  // two, and a piece that breaks off between words needs its final blank. The number of players,
  // the 500 and the 100 roubles repeat kMaxPlayers, kStartMoney and kWrongAnswerCost and must be
  // changed along with them.
  h.description = {
      "VELTA is a quiz game in Russian about the countries of the world. After the title screen its main menu "
      "offers two games.",
      "In the image game (\"Игpа с изобpажениями\") you choose a map of a region and a task on it; the game "
      "marks the countries of the task one after another and you name each one, by choosing among three names "
      "or from the list of all countries of the map. In the training mode you pick a name and are shown where "
      "that country lies.",
      "In the data game (\"Игpа с данными\") one to five players each get a hidden country from a facts file. "
      "They buy facts about it with play money (500 roubles each) and guess the country; a wrong guess costs "
      "100 roubles. A results table ends the round.",
      "The game runs on a model of the PC it was made for: an EGA screen of 640x350 pixels in 16 colours or a "
      "CGA screen of 640x200 in two, shown in a window at the aspect of a CRT. The facts files it plays can be "
      "changed with veltaed(6); changed files are kept in the user's data folder.",
  };
  // Pairs of a key and its effect; the commas inside the first string belong to the text.
  h.keys = {
      {"Up, Down, Left, Right", "move the marker in a menu or a list"},
      {"PgUp, PgDn", "the first or the last choice; in long lists, a page up or down"},
      {"Enter, F10", "choose the marked choice"},
      {"Esc", "leave the menu or the game; in the main menu, ask whether to end"},
      {"J, N", "answer a question yes (\"Да\") or no (\"Нет\")"},
      {"mouse", "the marker follows the pointer; a click chooses; the fields of the bottom line stand for Esc, "
                "F1 and F10"},
      {"Alt+Enter, F11", "switch the window to and from full screen"},
  };
  h.seeAlso = {"veltaed(6)"};
  return h;
}

}  // namespace velta
