#pragma once
// The repeater record the repeater suites open windows with: the table's
// parts with the given columns (after the list's part, unbound unless
// given), a template field list, then the repeater's block as the
// repeater writes it.
#include <vector>

#include "controls/standard/edit/Edit.h"
#include "controls/tables/repeater/Repeater.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace repeaterwindow {

using fixture::Bytes;

inline Bytes RepeaterRecord(const std::vector<fixture::TableColumnEntry>& columns, const Bytes& templateList,
                            int32_t width = 200, int32_t height = 150, const fixture::ListBoxPartSpec& list = {}) {
  fixture::TablePartSpec part;
  part.columns = columns;
  fixture::FieldRecordSpec record;
  record.kind = CRepeater::kControlType;
  record.base.name = u"REP1";
  record.base.x = 10, record.base.y = 10, record.base.width = width, record.base.height = height;
  record.appearance = fixture::DefaultAppearanceRecord(CRepeater::kControlType);
  record.kindPart = fixture::ListBoxPart(list);
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  record.kindPart.insert(record.kindPart.end(), templateList.begin(), templateList.end());
  IFieldWindowPart* made = nullptr;
  EXPECT_EQ(nCreateObjectOfType(CRepeater::kControlType, &made), 0);
  auto* writer = static_cast<CRepeater*>(pFieldOfInterface(made));
  writer->itemLength = 30;
  CBinaryStream block;
  EXPECT_TRUE(writer->bWriteRepeaterBlock(block));
  writer->nReleaseReference();
  record.kindPart.insert(record.kindPart.end(), block.pData(), block.pData() + block.nSize());
  return fixture::FieldRecord(record);
}

// An edit field of the template at (x, y), 90 by 22 pixels unless told,
// bound to an item when one is given.
inline Bytes TemplateEdit(const std::u16string& name, int32_t tabIndex, int32_t x, int32_t y = 4, int32_t width = 90,
                          int32_t height = 22, const std::u16string& binding = u"") {
  fixture::FieldRecordSpec spec;
  spec.kind = CEdit::kControlType;
  spec.base.name = name;
  spec.base.x = x, spec.base.y = y, spec.base.width = width, spec.base.height = height;
  spec.tabIndex = tabIndex;
  spec.order = tabIndex + 1;
  spec.binding = binding;
  spec.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.settings[9] = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  spec.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(spec);
}

}  // namespace repeaterwindow
