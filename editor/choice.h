// The choice of the facts file to edit: every ".FAK" file of the data drive,
// listed by its title.
#pragma once

namespace velta {

// Start-up of the editor's data selection: the menu, the country and fact
// lists, the two windows of the editing screen, no file list yet, no file.
void InitEditorSelection();

// Lets the user choose a facts file; true when one was chosen (its base
// name is then Editor().dataFileName). The list is built on the first call;
// an empty one gets the warning "Не найден файл данных" and false.
bool ChooseDataFile();

}  // namespace velta
