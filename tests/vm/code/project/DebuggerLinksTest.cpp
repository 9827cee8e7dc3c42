#include <gtest/gtest.h>

#include "vm/code/project/DebuggerLinks.h"

namespace {

class LinkDouble : public IDebuggerLink {
 public:
  void Close() noexcept override { ++closes; }
  int closes = 0;
};

TEST(DebuggerLinksTest, ReleasingClosesTheLinkAndFreesOnlyItsOwnSlot) {
  CDebuggerLinkTable table;
  LinkDouble links[kDebuggerLinkSlots + 1];
  for (uint32_t i = 0; i < kDebuggerLinkSlots; ++i) EXPECT_EQ(table.nAdd(&links[i]), static_cast<int32_t>(i));
  EXPECT_EQ(table.nAdd(&links[kDebuggerLinkSlots]), -1);  // every slot taken

  SDebuggerLinkOwner owner{&links[3], 3};
  ReleaseDebuggerLink(table, owner);
  EXPECT_EQ(links[3].closes, 1);
  EXPECT_EQ(table.pAt(3), nullptr);
  EXPECT_EQ(owner.link, nullptr);
  ReleaseDebuggerLink(table, owner);  // forgotten: nothing more happens
  EXPECT_EQ(links[3].closes, 1);

  // An owner whose slot number names another link empties nothing.
  SDebuggerLinkOwner stale{&links[kDebuggerLinkSlots], 5};
  ReleaseDebuggerLink(table, stale);
  EXPECT_EQ(table.pAt(5), &links[5]);
  EXPECT_EQ(table.nAdd(&links[kDebuggerLinkSlots]), 3);  // the freed slot is given again
}

}  // namespace
