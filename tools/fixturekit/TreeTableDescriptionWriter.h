#pragma once
// Writer of the hierarchical table's block of a field record (kind 35,
// after the table's block): version, block length, tree column, stored
// setting and colour table, each from the version that stores it.
#include <cstdint>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct TreeTablePartSpec {
  uint32_t version = 3;
  int32_t treeColumn = 0, storedSetting = 1;
  Bytes colourTable{0};
  Bytes newerItems;  // inside the block, after the known items
};

Bytes TreeTablePart(const TreeTablePartSpec& spec);

}  // namespace fixture
