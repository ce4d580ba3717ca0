// Writes the manual page of one of the two programs from its description,
// without the program: the editor's page can be checked before the editor
// is part of the build.
//   manpage velta|veltaed OUT
#include <fstream>
#include <iostream>
#include <string>

#include "lib/data/program_help.h"

int main(int argc, char** argv) {
  const std::string name = argc == 3 ? argv[1] : "";
  if (name != "velta" && name != "veltaed") {
    std::cerr << "usage: manpage velta|veltaed OUT\n";
    return 2;
  }
  const auto help = name == "velta" ? velta::VeltaHelp() : velta::VeltaedHelp();
  std::ofstream out(argv[2], std::ios::binary);
  out << velta::platform::ManPage(help, VELTA_VERSION, VELTA_RELEASE_DATE);
  return out ? 0 : 1;
}
