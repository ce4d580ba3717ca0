// Players and money: the number-of-players question, the purses, the
// charges for facts and wrong guesses, and the status line of the turn.
#pragma once
#include "platform/types.h"

namespace velta {

// Asks for the number of players (1 … 5) in a row of buttons hanging under
// the current window. False when the player left the question; true with
// one player when the menu cannot be opened.
bool AskPlayerCount();
// Every player: 500 roubles, no right answer.
void ResetPlayers();
// The player pays the fact's price; the money does not fall below 0.
void PayForFact(Word country, Word fact, Word player);
// Takes 100 roubles for a wrong guess and tells the player. The money is
// left negative when it was below 100, so the caller sees it has run out.
void ChargeWrongAnswer(Word player);
void AnnounceRightAnswer();
// Rewrites the status window for the current player.
void ShowPlayerStatus();

}  // namespace velta
