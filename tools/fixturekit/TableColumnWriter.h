#pragma once
// Writer of a table column's record in any version from 601 to 705: each
// item from the version that stores it, the tail length from 606, the
// cell field's record (with its kind word) from 602.
#include <cstdint>
#include <string>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct TableColumnSpec {
  int32_t version = 614;
  std::u16string name = u"COL1";
  uint32_t identity = 7, secondIdentity = 9;
  int32_t width = 80;
  std::u16string title = u"Nom";
  int32_t options[8] = {1, 2, 14, 1, 0, 0, 3, 5};  // as the record holds them
  std::u16string boundItem;
  uint32_t cellKind = 3;
  Bytes cellRecord;  // the cell field's record, kind word first
  int32_t flagC = 0, visibleAtStart = 1, option12 = 0, property39 = 0, option10 = 0, property93 = 0;
  int32_t option19 = 0, optionFlag = 1, property154 = 0, inverted = 0, option24 = 0;
  std::u16string property181;
  Bytes newerTail;  // inside the tail, after the known items
};

Bytes TableColumnRecord(const TableColumnSpec& spec);

}  // namespace fixture
