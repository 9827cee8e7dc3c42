// What the debugger shows of a collection member reference and of its children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/storage/ValueDescription.h"

using namespace collectiontest;

namespace {

// Refuses raw bytes, so what the reference has to say must arrive through displayText and nFlags,
// which the tests read.
struct CDescription final : IValueDescription {
  bool bTakeRawBytes(const void*, uint32_t) noexcept override { return false; }
};

// The reference is built from the base fixture's instance and member, so it is made after the base
// SetUp and released before the base TearDown.
class MemberRefDebug : public ListMember {
 protected:
  void SetUp() override {
    ListMember::SetUp();
    ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
  }
  void TearDown() override {
    ref->Release();
    ListMember::TearDown();
  }
  CCollectionMemberRef* ref = nullptr;
};

TEST_F(MemberRefDebug, TheReferenceIsExpandableAndItsPropertyShowsItsValue) {
  Fill({4, 5});
  CDescription self;
  ASSERT_TRUE(ref->DescribeForDebugger(&self, nullptr, nullptr));
  EXPECT_EQ(self.displayText, u"<Owner.Items>");
  EXPECT_EQ(self.nFlags, uint32_t(kDescriptionHasValue | kDescriptionExpandable));

  // Binding a property changes what the same reference shows: the count as text, with no children
  // to expand.
  ASSERT_TRUE(ref->bBindProperty(kPropertyElementCount, nullptr));
  CDescription count;
  ASSERT_TRUE(ref->DescribeForDebugger(&count, nullptr, nullptr));
  EXPECT_EQ(count.displayText, u"2");
  EXPECT_EQ(count.nFlags & kDescriptionExpandable, 0u);
}

TEST_F(MemberRefDebug, ChildrenAreListedWithTheirPositionsThenTheListIsFreed) {
  Fill({4, 5});
  std::vector<std::u16string> keys, texts;
  int32_t index = 0;
  // The index is both cursor and end mark: each call moves it on, and a negative value means no
  // child was delivered. Two elements take three calls. The guard stops a walk that never ends.
  for (int guard = 0; index >= 0 && guard < 10; ++guard) {
    std::u16string key;
    CDescription d;
    SChildRequest request{0, &key, &d};
    ref->DescribeNextChild(&index, &request);
    if (index < 0) break;
    keys.push_back(key);
    texts.push_back(d.displayText);
    EXPECT_EQ(d.nFlags & kDescriptionExpandable, kDescriptionExpandable);
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"1", u"2"}));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"<Item>", u"<Item>"}));
  EXPECT_EQ(index, -1);
  // Checked only once the walk has reached -1, as that is when the list is given back.
  EXPECT_EQ(list.refs, 2) << "the walk gave the collection back (the reference holds one)";
}

}  // namespace
