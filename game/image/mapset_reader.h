// The map set file (".KAR"), read line by line: line 1 the title, line 2 the
// screen type, line 3 a refusal when it begins with "*", then one task a
// line (base name, "{", title, "}"). Plain reading, without the screen.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"
#include "platform/types.h"

namespace velta {

// Whether a directory entry is one of the ten map sets the game offers
// (CGA and EGA of AFR, ASI, EUR, NAM, SAM), by its part before the first "."
// in capitals and without blanks.
bool IsAcceptedMapSetName(std::string_view entryName);

// Whether line 2, without blanks and with Latin letters in capitals, names
// the screen type: "EGA" for type 8 (640×350), "CGA" for type 6 (640×200).
bool ScreenLineMatches(std::string_view line, Word screenType);

// From an open map set file: its title (line 1, at most 79 characters) when
// both lines were read and line 2 names the screen type.
std::optional<std::string> ReadOfferedTitle(platform::TextFile& file, Word screenType);

struct MapTask {
  std::string name;   // base name of the coordinate file, at most 8 characters
  std::string title;  // shown in the task list
};

// A task line: the name is the text before the first "{" without blanks,
// cut to 8 characters (empty without "{"); the title the text after that "{"
// up to the next "}", or to the end of the line without one.
MapTask ParseTaskLine(std::string_view line);

struct MapSetTasks {
  std::optional<std::string> refusal;  // line 3 after its "*"
  std::vector<MapTask> tasks;          // every line after line 3; none after a refusal
};

// From an open map set file, at its start: lines 1 to 3 (read errors there
// are ignored), then every further line read without error, up to the end
// of the file. Lines are read up to 79 characters.
MapSetTasks ReadMapSetTasks(platform::TextFile& file);

}  // namespace velta
