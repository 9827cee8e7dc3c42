#pragma once
// Records the table suites share: a static text cell as the static text
// writes it and a column of check-box cells, for the columns of a table
// description.
#include <initializer_list>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace tabletest {

using fixture::Bytes;

inline void Put(Bytes& out, std::initializer_list<uint32_t> words) {
  for (uint32_t word : words) fixture::AppendU32(out, word);
}

// A static text cell's whole record, as the static text writes it.
inline Bytes StaticCell(const std::u16string& name) {
  Bytes body;
  Put(body, {9, 0, 0, 0, 0, 7, 1, CStatic::kDate, 0});
  const Bytes mask = fixture::StringRecord(u"JJ/MM/AAAA"), storage = fixture::StringRecord(u"AAAAMMJJ");
  body.insert(body.end(), mask.begin(), mask.end());
  Put(body, {1});
  body.insert(body.end(), storage.begin(), storage.end());
  Put(body, {0, 0});
  fixture::FieldRecordSpec record;
  record.kind = CStatic::kControlType;
  record.base.name = name;
  record.base.identity = 0x0000000300000009ull;
  record.tabStop = 0;
  record.order = 1;
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 24;
  record.caption = u"Label";
  record.appearance = fixture::DefaultAppearanceRecord(CStatic::kControlType);
  record.kindPart.clear();
  Put(record.kindPart, {uint32_t(body.size() + 4)});
  record.kindPart.insert(record.kindPart.end(), body.begin(), body.end());
  return fixture::FieldRecord(record);
}

// A column of check-box cells, its cell's record as such a cell writes it
// (empty when the cell cannot be written).
inline fixture::TableColumnEntry CheckColumn(const std::u16string& name, int32_t width) {
  CCheckBoxCell* cell = CCheckBoxCell::pMake();
  CBinaryStream stream;
  const bool written = cell && cell->bWriteDescription(stream);
  if (cell) cell->nReleaseReference();
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = width;
  if (written) column.cellRecord.assign(stream.pData(), stream.pData() + stream.nSize());  // its kind word first
  return {CTableColumn::kCheckCell, name, fixture::TableColumnRecord(column)};
}

}  // namespace tabletest
