// Reading the chosen task's coordinate file (DataDrive + ChosenTask + ".KOR")
// into the image game's country table, with the "Жди" window in the middle
// of the screen while it is read, and a warning for a faulty file.
#pragma once
#include "game/image/coordinate_reader.h"

namespace velta {

// Start-up: no "Жди" window open.
void InitCoordinateFile();

// Reads the coordinate file of ChosenTask into `table` (cleared first once
// the file has opened). True when the file was read completely: the "Жди"
// window is then still open and current, for the caller to close with
// CloseWaitWindow once the map is loaded as well. False after the warning:
// "Ошибка в <task>.KOR: " and the DOS error text when the file cannot be
// opened or a header number read, "Ошибка в кооpдинатном файле, (x)" or
// "(y)" for a bad point or a 51st country; the "Жди" window is closed
// before any warning.
bool ReadCoordinateFile(MapCountryTable& table);

// Closes the "Жди" window of the last ReadCoordinateFile, if it is open.
void CloseWaitWindow();

}  // namespace velta
