/*
 * Holds the single game state and pointer pictures, shared by reference.
 */
#include "game/image/state.h"

namespace velta {

namespace {
ImageGameState state;
PointerPictures pointers;
}  // namespace

ImageGameState& ImageGame() { return state; }
PointerPictures& Pointers() { return pointers; }

}  // namespace velta
