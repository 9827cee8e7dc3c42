#include <gtest/gtest.h>

#include "controls/objectmodel/factory/ControlFactory.h"

namespace {

ILanguageObject* Marker() { return reinterpret_cast<ILanguageObject*>(uintptr_t(0x1000)); }

TEST(ControlFactory, KindEntriesEndAtTheLastKind) {
  EXPECT_NE(pControlKindEntry(0), nullptr);
  EXPECT_NE(pControlKindEntry(kLastControlKind), nullptr);
  EXPECT_EQ(pControlKindEntry(kLastControlKind + 1), nullptr);
}

TEST(ControlFactory, CreatesNothingIntoAFilledSlotOrForAKindWithoutCreator) {
  struct Row {
    uint32_t kind;
    bool filled;
  } rows[] = {{1, true}, {1, false}, {kLastControlKind, false}, {kLastControlKind + 1, false}, {200, true}};
  for (const Row& row : rows) {
    ILanguageObject* out = row.filled ? Marker() : nullptr;
    EXPECT_EQ(bCreateLanguageObjectOfType(row.kind, &out, nullptr), 0) << row.kind;
    EXPECT_EQ(out, row.filled ? Marker() : nullptr) << row.kind;
  }
  EXPECT_EQ(bCreateLanguageObjectOfType(1, nullptr, nullptr), 0);
}

}  // namespace
