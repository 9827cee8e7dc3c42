#pragma once
// Writer of the field records of window descriptions and of a window's list
// of fields, in the old form (a count, then the records) and the sized form
// (marker 0xB3F4F2A7, version 1701, a count, then entries with their size).
// Each item of a field record's common part is written from the version
// that stores it; knobs damage a list on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct FieldBaseSpec {
  int32_t version = 607;
  std::u16string name;
  uint64_t identity = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t minWidth = 0, minHeight = 0, maxWidth = 2147483647, maxHeight = 2147483647;
  uint32_t visibility = 1;
  std::u16string text5, text6, text9;
  int32_t state = 0;
  std::u16string toolTip, text7, text8;
  std::u16string text2, text3, text4;
  int32_t integer2 = 0;
};

struct FieldRecordSpec {
  uint32_t kind = 0;
  int32_t version = 617;
  Bytes appearance;  // the appearance part, as its owner writes it
  FieldBaseSpec base;
  int32_t x = 0, y = 0;
  std::u16string caption;
  int32_t plane = 0;
  std::u16string initialValue;
  uint16_t anchorFlags = 0;
  std::u16string binding;
  bool formula = false;
  int32_t formulaVersion = 900, formulaValue = 0;
  int32_t tabStop = 1, tabFlag2 = 1, shortcut = 0, followContainer = 0, tabIndex = -1;
  std::u16string note;
  int32_t order = 0;
  int32_t rates[4] = {1000, 1000, 1000, 1000};
  int32_t rememberMode = 0;
  std::u16string extraText, alias;
  uint8_t extraValue[8] = {};
  std::vector<int32_t> planes;
  Bytes tail;  // items of a newer writer, after the common part
  // The kind's own part; by default an empty block (a 0 word and a 0 byte).
  Bytes kindPart{0, 0, 0, 0, 0};
};

// One record: the kind code, the common part with its size, the kind part.
Bytes FieldRecord(const FieldRecordSpec& spec);

struct FieldListEntrySpec {
  Bytes record;
  std::optional<uint32_t> size;  // the sized form's entry size (default: exact)
  Bytes padding;                 // bytes after the record inside the entry
};

struct FieldListSpec {
  bool sized = true;
  int32_t version = 1701;
  std::optional<uint32_t> count;  // default: the number of entries
  std::vector<FieldListEntrySpec> entries;
};

Bytes FieldList(const FieldListSpec& spec);

}  // namespace fixture
