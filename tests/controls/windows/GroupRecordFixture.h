#pragma once
// The record of a field group holding the child records, for windows built
// from their descriptions.
#include <string>
#include <vector>

#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace windowfixtures {

// A group of `width` x 60 at (x, y) with the tab index and anchors.
inline Bytes GroupRecord(const std::u16string& name, int32_t tabIndex, int32_t x, int32_t y, int32_t width,
                         const std::vector<Bytes>& children, uint16_t anchors = 0) {
  fixture::FieldGroupPartSpec group;
  group.children = ListOf(children);
  fixture::FieldRecordSpec record;
  record.kind = CFieldGroupField::kControlType;
  record.base.name = name;
  record.base.x = x, record.base.y = y, record.base.width = width, record.base.height = 60;
  record.tabIndex = tabIndex;
  record.order = tabIndex + 1;
  record.anchorFlags = anchors;
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart = fixture::FieldGroupPart(group);
  return fixture::FieldRecord(record);
}

}  // namespace windowfixtures
