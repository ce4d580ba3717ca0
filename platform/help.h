// What a program tells about its command line: the one description from
// which both its --help text and its manual page are written, so that the
// two never disagree.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velta::platform {

// One option: "--name" and, when it takes one, the value's placeholder
// ("DIR" for --data-dir=DIR; "[=man]" marks an optional value).
struct OptionHelp {
  std::string name;
  std::string value;
  std::string text;
};

// A term and what it means: an argument, a key, a file, a variable, a status.
struct HelpEntry {
  std::string term;
  std::string text;
};

struct ProgramHelp {
  std::string name;                      // "velta"
  std::string summary;                   // one line, without a full stop
  std::string synopsis;                  // the arguments after the name
  std::vector<std::string> description;  // paragraphs
  std::vector<HelpEntry> arguments;      // the program's own arguments
  std::vector<OptionHelp> options;       // the options table
  std::vector<HelpEntry> keys;
  std::vector<HelpEntry> files;
  std::vector<HelpEntry> environment;
  std::vector<HelpEntry> exitStatus;
  std::vector<std::string> seeAlso;      // "veltaed(6)"
};

// The options both programs take anywhere on their command line.
const std::vector<OptionHelp>& CommonOptions();

// A description with what both programs share: the adapter arguments, the
// common options, the data folders, the environment and the exit statuses.
// A program adds its summary, description, keys and files.
ProgramHelp CommonHelp(std::string name);

// The text of --help.
std::string UsageText(const ProgramHelp& help);
// The same description as a manual page (roff, man macros) of section 6;
// `date` is the page's date, "YYYY-MM-DD".
std::string ManPage(const ProgramHelp& help, std::string_view version, std::string_view date);

}  // namespace velta::platform
