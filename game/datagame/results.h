// The end of a turn: the facts and the country revealed, the next player
// called, and after the last one the results table and the replay question.
#pragma once

namespace velta {

// Ends the current player's turn; on return TurnOver is true unless a new
// turn has been started.
void EndTurn();
// Begins a turn for the current player with a new country.
void StartTurn();

}  // namespace velta
