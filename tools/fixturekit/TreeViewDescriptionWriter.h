#pragma once
// Writer of the tree view's block of a field record (kind 19, right after
// the field's common part): version, setting, block length, the node
// options and the options of the field and the list base, each from the
// version that stores it.
#include <cstdint>
#include <string>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct TreeViewPartSpec {
  uint32_t version = 7;
  int32_t setting = 2, editableTexts = 0, checkBoxes = 0, multiLineTexts = 0, selectionMode = 3;
  int32_t checkBoxOption = 1, storedSetting = 1;
  std::u16string levelSources;
  Bytes newerItems;  // inside the block, after the known items
};

Bytes TreeViewPart(const TreeViewPartSpec& spec);

}  // namespace fixture
