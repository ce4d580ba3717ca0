/*
 * Builds the help records of the game and the editor from which their help texts are written. Each
 * function starts from the record CommonHelp makes for its program name, replaces the summary,
 * description, keys and cross-references, and returns it by value. The editor also adds an entry
 * to the common file list. Nothing is shared between the two functions, so wording that both
 * programs need is written out twice.
 */
#include "lib/data/program_help.h"

namespace velta {

platform::ProgramHelp VeltaHelp() {
  // The assignments below replace whatever CommonHelp put into those fields; fields not named
  // here, such as the files, keep its contents.
  platform::ProgramHelp h = platform::CommonHelp("velta");
  h.summary = "educational game about the countries of the world";
  // Each element is one paragraph, four in all. Adjacent literals join without a separator, so a
  // piece that continues on the next line must end in a blank, and a comma in the wrong place
  // would split a paragraph. The sums of 500 and 100 roubles are plain text here and have to be
  // changed by hand if the game's rules change.
  h.description = {
      "VELTA is a quiz game in Russian about the countries of the world. After the title screen its main menu "
      "offers two games.",
      "In the image game (\"Игpа с изобpажениями\") you choose a map of a region and a task on it; the game "
      "marks the countries of the task one after another and you name each one, by choosing among three names "
      "or from the list of all countries of the map. A task is the countries of a region, the capitals of a "
      "sub-region (a dot at each capital, named by the capital) or a topic (landlocked countries, island "
      "states, the largest and smallest, a country's neighbours, members of a union). In the training mode you pick a name and are shown where "
      "that country lies.",
      "In the data game (\"Игpа с данными\") one to five players each get a hidden country from a facts file. "
      "They buy facts about it with play money (500 roubles each) and guess the country; a wrong guess costs "
      "100 roubles. A results table ends the round.",
      "The game runs on a model of the PC it was made for: an EGA screen of 640x350 pixels in 16 colours or a "
      "CGA screen of 640x200 in two, shown in a window at the aspect of a CRT. The facts files it plays can be "
      "changed with veltaed(6); changed files are kept in the user's data folder.",
  };
  // Each pair is the key names and then what they do, kept in the order listed.
  h.keys = {
      {"Up, Down, Left, Right", "move the marker in a menu or a list"},
      {"PgUp, PgDn", "the first or the last choice; in long lists, a page up or down"},
      {"Enter, F10", "choose the marked choice"},
      {"Esc", "leave the menu or the game; in the main menu, ask whether to end"},
      {"J, N", "answer a question yes (\"Да\") or no (\"Нет\")"},
      {"mouse", "the marker follows the pointer; a click chooses; the field \"Выход\" at the right of the bottom "
                "line stands for Esc"},
      {"Alt+Enter, F11", "switch the window to and from full screen"},
  };
  h.seeAlso = {"veltaed(6)"};
  return h;
}

// Works like VeltaHelp, but extends the common file list as well.
platform::ProgramHelp VeltaedHelp() {
  platform::ProgramHelp h = platform::CommonHelp("veltaed");
  h.summary = "editor of the facts files of the VELTA game";
  h.description = {
      "veltaed maintains the facts files of the data game of velta(6). It lists the facts files of the data "
      "drive by their titles; the chosen file is loaded and shown on an editing screen like the game's, the "
      "facts with their prices on the left and the values of one country on the right.",
      "The menu of changes (\"Что ты хочешь менять?\") edits the name and the facts of a country, adds a "
      "country, removes one, hides and shows whole fact columns (a hidden fact is kept in the file with a "
      "negative price and not sold by the game) and changes prices, which are the same for every country. Esc "
      "leaves the menu and asks whether to save the changes.",
      "A file is saved through NAME.BAK, which then takes the place of NAME.FAK. An installed editor saves into "
      "the user's data folder, where the game plays the changed file in place of the shipped one.",
  };
  // The rows for PgUp and PgDn, Enter and F10, J and N, the mouse, and full screen repeat those of
  // VeltaHelp word for word, so a change to one belongs in both. The arrow and Esc rows differ
  // because of the editing screen.
  h.keys = {
      {"Up, Down, Left, Right", "move the marker in a menu or a list, or from field to field on the editing "
                                "screen"},
      {"PgUp, PgDn", "the first or the last choice; in long lists, a page up or down"},
      {"Enter, F10", "choose the marked choice"},
      {"Esc", "leave the editing screen for the menu, the menu for the save question, the file list for the "
              "question whether to end"},
      {"J, N", "answer a question yes (\"Да\") or no (\"Нет\")"},
      {"mouse", "the marker follows the pointer; a click chooses; the field \"Выход\" at the right of the bottom "
                "line stands for Esc"},
      {"Alt+Enter, F11", "switch the window to and from full screen"},
  };
  // Goes in as the third entry and moves later ones down. CommonHelp must therefore supply at
  // least two entries; with fewer, the iterator would lie past the end.
  h.files.insert(h.files.begin() + 2,
                 {"NAME.BAK", "the file written while NAME.FAK is saved; it replaces NAME.FAK when the save "
                              "succeeds and stays beside it when the save fails"});
  h.seeAlso = {"velta(6)"};
  return h;
}

}  // namespace velta
