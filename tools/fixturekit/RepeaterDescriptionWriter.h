#pragma once
// Writer of a repeater's part of a field record (kind 30): the list box's
// part, the table's block, the template's field list, then the repeater's
// own block in its first version (1001): the breadth words, the item
// length and the block's length word.
#include <cstdint>

#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/fixturekit/TableDescriptionWriter.h"

namespace fixture {

struct RepeaterPartSpec {
  ListBoxPartSpec list;
  TablePartSpec table;
  Bytes templateFields;  // a field list record
  int32_t fixedBreadth = 0, itemBreadth = 0, itemLength = 30, boundedBreadth = 0;
};

Bytes RepeaterPart(const RepeaterPartSpec& spec);

}  // namespace fixture
