// Key comparisons by kind (bytes, collated Unicode texts in either order,
// composite keys part by part), an item's links, key bookmarks and record
// positions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemSearchState.h"
#include "database/records/KeyComparison.h"
#include "database/records/RecordPosition.h"

namespace {

// A collation that orders by the bytes backwards, to tell it from bytes.
int Backwards(const uint8_t* a, const uint8_t* b, uint32_t n) { return -std::memcmp(a, b, n); }

// Runs the same two values, 1 and 2 in the first byte, through each kind of comparison, so that
// only the item's kind, collation and order can change the sign.
TEST(KeyComparison, ComparesByKindCollationAndOrder) {
  auto* bytes = new CItemDescription(u"Code", 5, 4);
  auto* wide = new CItemDescription(u"Name", 39, 1);  // 4 bytes
  wide->SetCollation(Backwards);
  auto* fastWide = new CItemDescription(u"Fast", 39, 1, 1, kKeyFastWideText);
  const uint8_t a[4] = {1, 0, 0, 0}, b[4] = {2, 0, 0, 0};
  EXPECT_LT(nCompareKeyValues(*bytes, a, b), 0);
  // memcmp gives a negative result for 1 against 2 and Backwards negates it. A positive answer
  // therefore proves that the collation was called.
  EXPECT_GT(nCompareKeyValues(*wide, a, b), 0) << "through the collation";
  EXPECT_LT(nCompareKeyValues(*fastWide, a, b), 0) << "a fast-sort text compares bytes";
  // The descending order negates the collation's answer once more, so the two reversals cancel and
  // 1 sorts before 2 again.
  wide->SetKeyOrder(false, -1);
  EXPECT_LT(nCompareKeyValues(*wide, a, b), 0) << "descending: negated";
  EXPECT_EQ(nCompareKeyValues(*wide, a, a), 0);

  auto* noCollation = new CItemDescription(u"Other", 39, 1);
  int order = 7;
  // Without a collation this form reports failure through its result, while nCompareKeyValues
  // raises kErrNoCollation for the same input.
  EXPECT_FALSE(bCompareKeyValues(*noCollation, a, b, &order));
  try {
    nCompareKeyValues(*noCollation, a, b);
    ADD_FAILURE() << "a collated key without its collation";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrNoCollation));
  }

  auto* composite = new CItemDescription(u"Both", 2, 0, 1, kKeyComposite);
  // The parts lie one after the other in the key: bytes 0 to 3 are compared as Code and bytes 4 to
  // 7 as Name, each by its own item's rules.
  composite->AddComponent(0, bytes, 4);
  composite->AddComponent(1, wide, 4);
  composite->SetKeyOrder(false, 1);
  // x and y share their first part and differ in the second, 5 against 6. x and z differ in the
  // first, 1 against 0, so the second parts, 5 against 9, must not count.
  const uint8_t x[8] = {1, 0, 0, 0, 5, 0, 0, 0}, y[8] = {1, 0, 0, 0, 6, 0, 0, 0}, z[8] = {0, 9, 0, 0, 9, 0, 0, 0};
  ASSERT_TRUE(bCompareKeyValues(*composite, x, y, &order));
  EXPECT_LT(order, 0) << "backwards collation, descending component: bytes order again";
  EXPECT_GT(nCompareKeyValues(*composite, x, z), 0) << "the first component decides";
  for (CItemDescription* item : {bytes, wide, fastWide, noCollation, composite}) item->Release();
}

// A link is found by either of its two name pairs, whatever the case of the letters, and the last
// argument reports which pair matched.
TEST(KeyComparison, FindsTheLinkOfAnItem) {
  auto* item = new CItemDescription(u"Customer", 2, 10);
  item->AddLink({u"Order", u"Customer", u"Customer", u"Name"});
  item->AddLink({u"Invoice", u"Client", u"Customer", u"Code"});
  // Starts at a value that is not expected back, which shows that the answer is written even when
  // nothing is found.
  uint32_t where = 9;
  EXPECT_EQ(pFindLink(*item, u"order", u"customer", &where), nullptr) << "no current link";
  EXPECT_EQ(where, uint32_t(kLinkNotFound));
  // Until a current link is set, even a matching link is not found. Making link 0 current also
  // lets the search reach link 1.
  item->SetCurrentLink(0);
  EXPECT_EQ(pFindLink(*item, u"ORDER", u"Customer", &where), &item->Links()[0]);
  EXPECT_EQ(where, uint32_t(kLinkFoundCurrent));
  // These names match the last two names of link 1. Link 0 also has Customer there, but with Name
  // and not Code, so both names of a pair must agree.
  EXPECT_EQ(pFindLink(*item, u"customer", u"code", &where), &item->Links()[1]);
  EXPECT_EQ(where, uint32_t(kLinkFoundSecond));
  item->Release();
}

// The arguments 12 and 30 are chosen apart so that the resulting size shows which one was used.
// Only kind 1 with a computed key gets a buffer, of 20 bytes, 8 more than the 12 given.
TEST(KeyBookmark, FollowsThePhysicalKind) {
  const struct {
    uint32_t kind;
    bool computed;
    bool made;
    uint32_t size;
    uint32_t words;
    size_t buffer;
  } cases[] = {
      {1, true, true, 20, 6, 20}, {1, false, true, 30, 2, 0}, {3, true, true, 30, 2, 0},
      {4, false, true, 12, 4, 0}, {15, true, true, 12, 4, 0}, {7, false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CKeyBookmark* bookmark = CKeyBookmark::pCreate(c.kind, c.computed, 12, 30);
    // Stops the test on an unexpected result, so the line below skips only the row where no
    // bookmark should be made.
    ASSERT_EQ(bookmark != nullptr, c.made) << c.kind;
    if (!bookmark) continue;
    EXPECT_EQ(bookmark->nSize(), c.size) << c.kind;
    EXPECT_EQ(bookmark->nWordCount(), c.words) << c.kind;
    EXPECT_EQ(bookmark->Buffer().size(), c.buffer) << c.kind;
    EXPECT_EQ(bookmark->llGetRecordNumber(), -1);
    bookmark->Release();
  }
  CKeyBookmark* bookmark = CKeyBookmark::pCreate(2, true, 4, 4);
  CItemSearchState state(4);
  // Needs more than 32 bits, so a record number cut short on the way through the bookmark would
  // show.
  state.SetRecordNumber(0x123456789A);
  state.GetRecordNumberTo(*bookmark);
  CKeyBookmark* copy = bookmark->pCreateCopy();
  EXPECT_EQ(copy->llGetRecordNumber(), 0x123456789A);
  // Moves the state away before restoring, so that the old number can only come back from the
  // copied bookmark.
  state.SetRecordNumber(1);
  state.ClearCachedPosition();
  state.SetRecordNumberFrom(*copy);
  EXPECT_EQ(state.llGetRecordNumber(), 0x123456789A);
  EXPECT_TRUE(state.bIsPositionChanged());
  copy->Release();
  bookmark->Release();
}

}  // namespace

namespace {

// A minimal data source with a fixed kind and file name. It owns the clones made from it, so it
// must outlive the positions that point to them.
class FileSource final : public IPositionSource {
 public:
  FileSource(uint32_t kind, std::u16string name) : kind(kind), name(std::move(name)) {}
  uint32_t nGetPhysicalKind() const noexcept override { return kind; }
  const std::u16string& FileName() const noexcept override { return name; }
  IPositionSource* pCloneSource(CCloneMap&) override {
    clones.push_back(std::make_unique<FileSource>(kind, name));
    return clones.back().get();
  }
  uint32_t kind;
  std::u16string name;
  std::vector<std::unique_ptr<FileSource>> clones;
};

TEST(RecordPosition, ComparesCopiesAndClonesPositions) {
  // sameFile differs from customers only in letter case and must count as the same file; otherKind
  // differs only in its physical kind and must not.
  FileSource customers(1, u"Customer"), sameFile(1, u"CUSTOMER"), otherKind(13, u"Customer");
  CItemSearchState a(4), b(4);
  a.SetSource(&customers);
  b.SetSource(&sameFile);
  a.SetRecordNumber(5);
  b.SetRecordNumber(5);
  // Clears the mark left by setting the number, so that the one seen below comes from the
  // comparison.
  b.ClearCachedPosition();
  EXPECT_TRUE(b.bSamePosition(a));
  EXPECT_TRUE(b.bIsPositionChanged()) << "a comparison marks the position changed";
  b.SetRecordNumber(6);
  EXPECT_FALSE(b.bSamePosition(a));
  b.SetSource(&otherKind);
  // Puts the number back to that of a, which leaves the physical kind as the only difference.
  b.SetRecordNumber(5);
  EXPECT_FALSE(b.bSamePosition(a)) << "another physical kind";

  a.SetKeyNumber(2);
  const uint8_t key[] = {1, 2, 3};
  a.SetKeyValue(key, 3);
  a.Cursor().pagePosition = 4096;
  a.Cursor().writeCounter = 7;
  a.Cursor().positioned = true;
  a.SetPositioned(true);
  CRecordPosition copy;
  copy.CopyPosition(a);
  EXPECT_EQ(copy.llGetRecordNumber(), 5);
  EXPECT_EQ(copy.nKeyNumber(), 2);
  EXPECT_EQ(copy.KeyValue(), std::vector<uint8_t>(key, key + 3));
  EXPECT_EQ(copy.pSource(), &customers);
  EXPECT_EQ(copy.Cursor().pagePosition, 4096) << "the place in the index with it";
  EXPECT_EQ(copy.Cursor().writeCounter, 7u);
  EXPECT_TRUE(copy.bPositioned());

  CCloneMap map;
  CRecordPosition first, second;
  // Both clones go through one map, which remembers the copy made for customers. The second call
  // gets that same copy instead of a new one.
  first.ClonePositionFrom(a, map);
  second.ClonePositionFrom(a, map);
  EXPECT_NE(first.pSource(), &customers);
  EXPECT_EQ(first.pSource(), second.pSource()) << "the data source cloned once";
  std::vector<uint32_t> kinds;
  first.EnumerateReferences([&](uint32_t kind, uintptr_t) { kinds.push_back(kind); });
  EXPECT_EQ(kinds, (std::vector<uint32_t>{kReferenceDataSource, kReferenceKeyNumber}));
  EXPECT_TRUE(first.Cursor().bIsPositioned());
  first.ResetPosition();
  EXPECT_EQ(first.pSource(), nullptr);
  EXPECT_EQ(first.llGetRecordNumber(), -1);
  EXPECT_FALSE(first.Cursor().bIsPositioned());
  EXPECT_FALSE(first.bPositioned());
}

TEST(RecordPosition, CopyResolveHandsTheDataSourceToTheResolver) {
  FileSource customers(1, u"Customer"), resolved(1, u"Customer");
  CRecordPosition a;
  a.SetSource(&customers);
  a.SetRecordNumber(9);
  a.SetKeyNumber(3);
  std::vector<std::pair<uint32_t, IPositionSource*>> asked;
  // Records each question and answers with another source, so the test sees both what was asked
  // and that the answer was used.
  const auto resolver = [&](uint32_t kind, IPositionSource* object) -> IPositionSource* {
    asked.emplace_back(kind, object);
    return &resolved;
  };
  CRecordPosition copy;
  EXPECT_FALSE(copy.bIsResolved());
  copy.CopyResolve(a, resolver);
  EXPECT_EQ(asked, (std::vector<std::pair<uint32_t, IPositionSource*>>{{kReferenceDataSource, &customers}}));
  EXPECT_EQ(copy.pSource(), &resolved);
  EXPECT_EQ(copy.llGetRecordNumber(), 9);
  EXPECT_EQ(copy.nKeyNumber(), 3);
  EXPECT_TRUE(copy.bIsResolved());

  asked.clear();
  // An empty position must not call the resolver at all, since there is no object to hand over.
  CRecordPosition empty, emptyCopy;
  emptyCopy.CopyResolve(empty, resolver);
  EXPECT_TRUE(asked.empty()) << "no data source, nothing to resolve";
  EXPECT_EQ(emptyCopy.pSource(), nullptr);
}

}  // namespace
