// The answer list of the data game: every country of the loaded facts file
// in code page 866 order, in columns of 17, and the choice of a guess.
#pragma once

namespace velta {

// Builds the answer list, the country of each entry and the window size
// from the loaded country table.
void BuildAnswerList();
// Shows the answer window over the greyed facts list and lets the player
// choose; true when a country was chosen (the list's current entry).
bool ChooseAnswer();

}  // namespace velta
