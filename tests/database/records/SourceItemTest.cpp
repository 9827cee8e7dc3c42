/*
 * Checks how an item of a data source validates element numbers, words its errors, counts its
 * owners and keeps its search state. Each test wraps a description in an item over a small data
 * source on the stack and gives back its references at the end. The item keeps the description
 * alive by itself, so most tests release theirs as soon as the item exists. Uses and holders are
 * counted apart: the last use detaches the item, and a holder can still question it afterwards.
 */
#include "database/records/SourceMemoItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"

namespace {

// Answers only a kind, a name and itself as its own clone. The kind is a plain field so that a
// test can change it under a living item. Nothing counts references here, so the object has to
// outlive the items made over it.
class Customers final : public IItemSource {
 public:
  uint32_t nGetPhysicalKind() const noexcept override { return kind; }
  const std::u16string& FileName() const noexcept override { return name; }
  IPositionSource* pCloneSource(CCloneMap&) override { return this; }
  const CFileDescription* pGetFileDescription() const noexcept override { return nullptr; }
  CRecordBuffer* pGetCurrentRecord() const noexcept override { return nullptr; }
  IRecordMemo* pLoadMemo(CRecordBuffer&, const CItemDescription&) override { return nullptr; }
  uint32_t kind = 1;
  std::u16string name = u"Customer";
};

// An item of the data source with one use, as its item list holds it.
template <class Item = CSourceItem>
Item* NewItem(Customers& file, CItemDescription& description) {
  auto* item = new Item(file, description);
  // This use belongs to the caller, who ends it with Release().
  item->AddUse();
  return item;
}

// One call of bCheckElement: element numbers start at 1, and -1 means that no element was named.
struct ElementCase {
  uint32_t dimension;
  int32_t element;
  bool write;
  uint32_t expectedError;  // 0: accepted
  int32_t expectedElement;  // after the call
};

// With dimension 3, element 3 is accepted and becomes 2, while 4 is refused and stays 4. Without
// an element number, a single item gives 0, but an array is refused because one element must be
// chosen.
TEST(SourceItem, ChecksTheElementOfEachCall) {
  const ElementCase cases[] = {
      {1, -1, false, 0, 0},
      {1, 1, false, 0, 0},
      {1, 0, false, kErrElementIndex, 0},
      {1, 2, false, kErrElementIndex, 2},
      {3, -1, false, kErrWholeArray, -1},
      {3, 1, true, 0, 0},
      {3, 3, false, 0, 2},
      {3, 4, false, kErrElementIndex, 4},
      {3, -2, false, kErrElementIndex, -2},
  };
  Customers file;
  for (const ElementCase& c : cases) {
    auto* description = new CItemDescription(u"Code", 5, 4, c.dimension);
    CSourceItem* item = NewItem(file, *description);
    description->Release();
    CXError error;
    // The call changes its argument, so it works on a copy of the table's number.
    int32_t element = c.element;
    EXPECT_EQ(item->bCheckElement(element, c.write, &error), c.expectedError == 0)
        << c.dimension << " " << c.element;
    EXPECT_EQ(uint32_t(error.nCode), c.expectedError) << c.dimension << " " << c.element;
    EXPECT_EQ(element, c.expectedElement) << "made 0-based, or left as it was on failure";
    item->Release();
  }
}

TEST(SourceItem, ReportsTheIndexFileAndItemOfABadElement) {
  Customers file;
  auto* description = new CItemDescription(u"Code", 5, 4, 2);
  CSourceItem* item = NewItem(file, *description);
  description->Release();
  CXError error;
  // One past the dimension of 2. The message must show the caller's number 3, not a 0-based one.
  int32_t element = 3;
  EXPECT_FALSE(item->bCheckElement(element, false, &error));
  EXPECT_EQ(std::u16string(error.pszMessage), u"The element 3 does not exist in the item Code of the file Customer.");
  element = 0;
  EXPECT_FALSE(item->bCheckElement(element, false, nullptr)) << "no error object: only the answer";
  item->Release();
}

TEST(SourceItem, RefusesWritesToCompositeKeysAndCallsOnDisabledItems) {
  Customers file;
  auto* description = new CItemDescription(u"Both", 5, 4, 1, kKeyComposite);
  CSourceItem* item = NewItem(file, *description);
  description->Release();
  int32_t element = -1;
  CXError error;
  EXPECT_TRUE(item->bCheckElement(element, false, &error)) << "a composite key can be read";
  // The accepted read turned -1 into 0, and 0 is itself a bad element number, so it is set back
  // before the next call.
  element = -1;
  EXPECT_FALSE(item->bCheckElement(element, true, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrCompositeWrite);
  // The same read was accepted above, so only the disabled state can cause the refusal.
  item->SetEnabled(false);
  element = -1;
  EXPECT_FALSE(item->bCheckElement(element, false, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrItemDisabled);
  item->Release();
}

TEST(SourceItem, AHolderKeepsADetachedItemUntilItLetsGo) {
  Customers file;
  auto* description = new CItemDescription(u"Name", 2, 20);
  CSourceItem* item = NewItem(file, *description);
  description->Release();
  item->AddUse();  // a second list of the data source
  item->AddHolder();
  // Two uses go down to one, which is not enough to detach the item.
  item->Release();
  EXPECT_FALSE(item->bIsDetached()) << "one use left";
  // The test gave up its own reference to the description earlier; the item's reference keeps this
  // pointer valid.
  EXPECT_EQ(item->nGetLanguageType(), description->nValueType());
  // The last use ends here. The holder keeps the object itself, which now answers null, 0 and an
  // error instead of reaching for its data source.
  item->Release();
  ASSERT_TRUE(item->bIsDetached()) << "the file closed";
  EXPECT_EQ(item->pGetDataSource(), nullptr);
  EXPECT_EQ(item->nGetDimension(), 0u);
  CXError error;
  int32_t element = -1;
  EXPECT_FALSE(item->bCheckElement(element, false, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrItemNotInUse);
  item->ReleaseHolder();  // deletes it: the sanitizers see any leak or reuse
}

TEST(SourceItem, KeepsTheSearchStateOfItsDataSourcesKind) {
  auto* code = new CItemDescription(u"Code", 5, 4, 2);
  auto* key = new CItemDescription(u"Key", 2, 10, 1, kKeyFirstFlag);
  // The key's expected sizes come from its own description, so the table fixes how each kind
  // combines them and not the numbers themselves.
  const struct {
    uint32_t kind;
    const CItemDescription* item;
    uint32_t keySize;
  } cases[] = {{1, code, 8}, {1, key, key->nGetKeySize() + 8}, {9, key, key->nItemSize()}, {4, code, code->nGetKeySize()},
               {13, key, key->nGetKeySize()}, {13, code, 8}, {5, code, 0}};
  for (const auto& c : cases) EXPECT_EQ(nSearchKeySize(c.kind, *c.item), c.keySize) << c.kind;

  Customers file;
  CSourceItem* item = NewItem(file, *key);
  item->AttachSearchState();
  CItemSearchState* first = item->pGetSearchState();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pSource(), &file);
  const uint8_t value[] = {'a', 'b'};
  first->SetSearchValue(value, 2, true);
  first->SetRecordNumber(7);
  file.kind = 3;  // the file's structure changed
  // Attaching again after a change of kind must carry over the value, the mode and the record
  // number. The state is fetched anew each time, because the earlier pointer may no longer be the
  // current one.
  item->AttachSearchState();
  ASSERT_NE(item->pGetSearchState(), nullptr);
  EXPECT_EQ(item->pGetSearchState()->SearchValue(), std::vector<uint8_t>(value, value + 2)) << "handed over";
  EXPECT_EQ(item->pGetSearchState()->nMode(), uint32_t(kSearchGeneric));
  EXPECT_EQ(item->pGetSearchState()->llGetRecordNumber(), 7);
  // The table above gives size 0 for kind 5, and attaching then leaves the item without a state.
  file.kind = 5;
  item->AttachSearchState();
  EXPECT_EQ(item->pGetSearchState(), nullptr) << "this kind keeps none";
  item->Release();
  code->Release();
  key->Release();
}

TEST(SourceItem, MemoItemsAnswerTheirSlotAndPlainItemsNone) {
  Customers file;
  auto* text = new CItemDescription(u"Name", 2, 20);
  auto* notes = new CItemDescription(u"Notes", 40, 8);
  CSourceItem* plain = NewItem(file, *text);
  auto* memo = NewItem<CSourceMemoItem>(file, *notes);
  text->Release();
  notes->Release();
  EXPECT_EQ(plain->nGetMemoSlot(), -1);
  EXPECT_EQ(plain->nGetMemoMode(), kPlainItemMemoMode);
  EXPECT_EQ(memo->nGetMemoSlot(), 0);
  // A memo item starts at slot 0, so a different number is needed to show that the setter works.
  memo->SetMemoSlot(2);
  EXPECT_EQ(memo->nGetMemoSlot(), 2);
  plain->Release();
  memo->Release();
}

}  // namespace
