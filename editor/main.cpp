/*
 * Hands the arguments and the editor's program description to RunProgram, whose result becomes the
 * exit code.
 */
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "platform/backends/select.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return velta::platform::RunProgram(args, velta::VeltaedProgram(), velta::platform::MakeBackend);
}
