#include "editor/state.h"

namespace velta {

namespace {
EditorState state;
}  // namespace

EditorState& Editor() { return state; }

}  // namespace velta
