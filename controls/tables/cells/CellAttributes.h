#pragma once
// What a table keeps beside a row's text: the row's own style object and
// the attribute records of the cells the program gave a look of their
// own. Each is made on first use and goes with the row.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/text/TextStyle.h"

// A cell's own look: a text style whose unset colours come from the
// column's and the row's styles, its state flags, how it is merged with
// its neighbours and the properties reset to their default for it.
struct SCellAttributes {
  // State flags: drawn greyed, read-only, and the cell has a state of its
  // own (else its column's applies).
  static constexpr uint32_t kGreyed = 0x1, kReadOnly = 0x2, kStateSet = 0x100;
  // Merge flags.
  static constexpr uint32_t kSpansRight = 0x10, kCoveredFromLeft = 0x20, kSpansDown = 0x40, kCoveredFromAbove = 0x80;
  static constexpr uint32_t kVerticalMerge = kSpansDown | kCoveredFromAbove;

  CTextStyle style;
  int32_t firstWord = 0, secondWord = -1, thirdWord = 0;
  uint32_t mergeFlags = 0;
  uint32_t stateFlags = 0;
  std::vector<uint32_t> defaultProperties;
  // The language's own values of the cell's other properties, by id.
  std::map<uint32_t, CTypedValue> values;
};

// A row's own style object: its text style and its item breadth (0: the
// kind's own).
struct STableRowStyle {
  CTextStyle style;
  int32_t breadth = 0;
};

class CTableRowData final : public CRowAttachment {
 public:
  std::unique_ptr<STableRowStyle> rowStyle;
  // By column number; null for a cell without attributes.
  std::vector<std::unique_ptr<SCellAttributes>> cells;
};
