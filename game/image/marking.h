// Marking a country on the map: its area filled in the highlight colour, a
// dot at its first point where it is too small to fill, and the arrow up and
// to the right of that point, which blinks while the game waits for the
// player. Everything is drawn into the current window, which is the map
// window, in its pixels (origin lower left, y upward).
//
// Marks come in pairs: MarkCountry(n, 0) … UnmarkCountry(n, 0), with any
// number of phase-1 pairs (UnmarkCountry(n, 1), then MarkCountry(n, 1)) in
// between, which take the arrow off and put it back. One country at a time.
#pragma once
#include "platform/types.h"

namespace velta {

// Fills every part of country n, from each of its points up to the border
// colour, in the current colour. A point outside the map window or on a
// border is passed over.
void FillCountry(Word n);
// Phase 0 the whole mark, phase 1 the arrow alone. A number of 0 or less
// does nothing.
void MarkCountry(int n, int phase);
// Takes off what MarkCountry(n, phase) drew. In phase 0 on the 640×200
// screen the whole map picture is drawn anew.
void UnmarkCountry(int n, int phase);

// Waits `ms` milliseconds unless a key is waiting or a mouse button is down;
// ends early when either comes.
void Pause(Word ms);

enum class BlinkEnd {
  // An answer is awaited: the pointer is shown meanwhile; the blinking ends
  // on a key or on any movement or button change of the mouse.
  AnswerAwaited,
  // A country is shown: the blinking ends on a key or a button, which is
  // then consumed.
  CountryShown,
};
// Takes the arrow of the marked country n off and puts it back, 200 ms each,
// until `end`; the arrow is drawn when it returns.
void BlinkCountry(int n, BlinkEnd end);

}  // namespace velta
