#include "game/datagame/state.h"

namespace velta {

namespace {
DataGameState state;
}  // namespace

DataGameState& DataGame() { return state; }

}  // namespace velta
