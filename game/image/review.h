// Looking up countries on the map from a list beside it: after a scored
// game the score and the countries that were missed, in the training every
// country of the map. Choosing a name marks the country, its arrow blinking,
// until a key or a click.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace velta {

// The first country whose name equals `text` when blanks are removed from
// both and Latin letters compared without regard to case; 0 when none.
Word FindCountry(std::string_view text);

// After a scored game: takes down the answer windows, tells the score and
// lists the countries answered wrongly, in table order, to look at.
void ReviewGame();
// Every country of the map to look at, without questions.
void TrainMap();

}  // namespace velta
