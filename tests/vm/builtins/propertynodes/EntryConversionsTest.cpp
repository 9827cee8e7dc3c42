#include "vm/builtins/propertynodes/EntryConversions.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/AccessNodes.h"

namespace {

CStackEntry Text(const char16_t* psz) {
  CRefString text;
  text.nAssignWideZ(psz);
  CStackEntry entry;
  entry.SetString(text);
  return entry;
}

CStackEntry AnsiText(const char* psz) {
  CRefString text;
  text.nAssignAnsi(psz, -1);
  CStackEntry entry;
  entry.SetString(text, 19);
  return entry;
}

TEST(EntryConversions, IntegersOrTexts) {
  CStackEntry integer;
  integer.SetInt32(12);
  CStackEntry wide = Text(u"abc");
  CStackEntry ansi = AnsiText("\x80" "1");
  CStackEntry empty;
  empty.SetEmpty();
  const struct {
    const char* name;
    CStackEntry* entry;
    int32_t answer;
    int32_t integer;
    std::u16string text;
  } cases[] = {
      {"integer", &integer, kEntryInteger, 12, u""},
      {"wide text", &wide, kEntryText, 0, u"abc"},
      {"8-bit text of code page 1252", &ansi, kEntryText, 0, u"\u20ac1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t n = 0;
    CRefString text;
    EXPECT_EQ(nEntryToIntOrText(*c.entry, &n, &text, nullptr, nullptr), c.answer);
    EXPECT_EQ(n, c.integer);
    EXPECT_EQ(std::u16string(text.pszGet() ? text.pszGet() : u""), c.text);
  }
  for (CStackEntry* p : {&integer, &wide, &ansi, &empty}) p->Clear(nullptr);
}

TEST(EntryConversions, SubscriptIntegerIsComputedOnce) {
  CStackEntry entry = Text(u"7");
  SSubscript subscript{&entry};
  int32_t n = 0;
  ASSERT_TRUE(bSubscriptInt32(subscript, &n, nullptr, nullptr));
  EXPECT_EQ(n, 7);
  entry.Clear(nullptr);
  entry.SetInt32(99);
  ASSERT_TRUE(bSubscriptInt32(subscript, &n, nullptr, nullptr));
  EXPECT_EQ(n, 7);
}

TEST(EntryConversions, EntriesAsTypedValues) {
  CStackEntry integer;
  integer.SetInt32(5);
  CTypedValue value;
  ASSERT_TRUE(bEntryToTypedValue(integer, &value, 0, nullptr, nullptr));
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 5);
  // An element reference cannot be read without a context.
  IVariable* pNothing = nullptr;
  CStackEntry reference;
  reference.SetRaw(138, &pNothing, sizeof pNothing, 0);
  CXError error;
  EXPECT_FALSE(bEntryToTypedValue(reference, &value, 0, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrEntryNotValue));
}

TEST(EntryConversions, ElementReferencesStoredIntoUnalignedSlots) {
  FakeTarget control{u"BTN", kTargetFamilyControl, 1};
  control.AddRef();
  CAccessNode* pNode = pNewControlNode(&control, 0);
  uint8_t record[9] = {};
  uint8_t* pSlot = record + 1;
  CStackEntry element;
  IVariable* pElement = pNode;
  element.SetRaw(kSlotValueObject, &pElement, sizeof pElement, 0);
  ASSERT_TRUE(bStoreElementRef(pSlot, element, nullptr));
  EXPECT_EQ(pElementInSlot(pSlot), pElement);
  EXPECT_EQ(pNode->nRefCount(), 2);
  ASSERT_TRUE(bStoreElementRef(pSlot, element, nullptr));  // the former reference is dropped
  EXPECT_EQ(pNode->nRefCount(), 2);

  CStackEntry nullValue;
  nullValue.SetNullInt32();
  ASSERT_TRUE(bStoreElementRef(pSlot, nullValue, nullptr));
  EXPECT_EQ(pElementInSlot(pSlot), nullptr);
  EXPECT_EQ(pNode->nRefCount(), 1);

  // A node standing for a property hands out no reference to itself.
  pNode->bBindProperty(3, nullptr);
  CXError error;
  EXPECT_FALSE(bStoreElementRef(pSlot, element, &error));
  EXPECT_TRUE(error.bIsError());
  CStackEntry integer;
  integer.SetInt32(3);
  EXPECT_FALSE(bStoreElementRef(pSlot, integer, nullptr));
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(record[5], 0);
  pNode->Release();
  EXPECT_EQ(control.refs, 1);
}

TEST(EntryConversions, DesignationTexts) {
  const int32_t two[] = {3, -1};
  EXPECT_EQ(DesignationText(u"TAB", {}), u"TAB");
  EXPECT_EQ(DesignationText(u"TAB", two), u"TAB[3,-1]");
  EXPECT_EQ(DesignationText(nullptr, std::span<const int32_t>(two, 1)), u"[3]");
}

}  // namespace
