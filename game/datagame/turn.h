// A turn of the data game: the hidden country, the facts for sale in the
// buy window, the values of bought facts in the facts window, and the loop
// that runs the turns of one game.
#pragma once
#include <string_view>

#include "driver/driver.h"
#include "platform/types.h"

namespace velta {

// Start-up: the random generator seeded from the clock; the four windows
// of the data game's screen defined, not shown.
void InitDataGame();
// Runs games with the loaded facts file until the players stop.
void PlayTurns();
// The next hidden country, without repetition until all have been drawn.
void PickCountry();
void BuildFactsForSale(Word country);
// Lets the player choose an entry of the facts for sale; true when one was
// chosen.
bool ChooseFact();
// The fact that entry n of the facts for sale stands for.
Word FactOfEntry(Word country, Word entry);
void ShowBoughtFact(Word country, Word entry);
void ShowFactValue(Word country, Word fact);
// The values of every fact of the country.
void RevealFacts(Word country);
// Shows the picture of a picture fact, loading it for the turn when needed.
void ShowFactPicture(std::string_view name);

}  // namespace velta
