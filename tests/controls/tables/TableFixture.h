#pragma once
// Records the table suites share: a static text cell as the static text
// writes it, for the columns of a table description.
#include <initializer_list>
#include <string>

#include "controls/standard/statictext/StaticText.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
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
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart.clear();
  Put(record.kindPart, {uint32_t(body.size() + 4)});
  record.kindPart.insert(record.kindPart.end(), body.begin(), body.end());
  return fixture::FieldRecord(record);
}

}  // namespace tabletest
