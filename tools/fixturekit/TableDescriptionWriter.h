#pragma once
// Writer of the table's block of a field record (kind 9, after the list
// box's part), in any version from 605 to 712: each item from the version
// that stores it, the block length from version 615, the calculation
// captions where the version and the calculation flag put them.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

// One entry of the column list: the editor's type, the column's name and
// the column's own record (TableColumnWriter.h).
struct TableColumnEntry {
  int32_t type = 3;
  std::u16string name;
  Bytes record;
};

struct TablePartSpec {
  int32_t version = 635;
  int32_t selectionMode = 4, addRow = 1, fillColumn = -1, kept = 0, reread = 0, enterKey = 0, tableMenu = 1;
  int32_t headerHeight = 17, writeOnLeave = 1, alwaysInput = 0, listInput = 1, secondInput = 1;
  int32_t inputState = 1, lineCount = 0;
  int32_t calculation = 0, band = 1;
  std::u16string captions[3];
  int32_t calculationVersion = 1, entryVersion = 1;
  int32_t sortMenu = 1, rowResize = 0, horizontal = 0, resize = 1, saveState = 0, scroll = 0;
  int32_t extension = 0, textOption = 0;
  std::vector<TableColumnEntry> columns;
  std::u16string optionText;
  Bytes colourTable{0};
  Bytes newerItems;  // inside the block, after the known items
};

Bytes TablePart(const TablePartSpec& spec);

}  // namespace fixture
