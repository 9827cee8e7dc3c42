/*
 * Copies integers between small in-memory records and collections, and checks what comes back when
 * a copy does not apply or fails. For records and named values, nFindOrBuildLinks takes the source
 * and a resolver for the destination, keeps its lists in a CLinkCache and leaves the one to use in
 * link.pCurrent. The pairs of that list then do the copying through nSet, so a copy needs a
 * successful call of nFindOrBuildLinks first, with the same CLinkContext. The collection tests
 * need no list: they hand collections, or a query for elements, to the copy functions.
 */
#include "vm/variables/instancevalues/MemberLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// An integer member of a record held in a map; counts its binds.
class CIntNode final : public ILinkNode {
 public:
  // Keeps the address of the record's value, not a copy, so a value changed after linking is seen
  // by the next copy. The entry must stay in the map as long as a node points to it; adding other
  // entries to a std::map does not move it.
  explicit CIntNode(int32_t* p) : value(p) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override {
    // The count starts at 1 for whoever made the node, and the last release deletes it, so nodes
    // have to be made with new.
    if (--refs == 0) delete this;
  }
  bool bBind(CLinkContext&) noexcept override { return ++binds, true; }
  // The comma operator stores first and then gives true, here and in bSet, so neither of them
  // reports a failure.
  bool bGet(CStackEntry* out, CLinkContext&) noexcept override { return out->SetInt32(*value), true; }
  bool bSet(const CStackEntry& v, uint32_t, CLinkContext&) noexcept override { return *value = v.Get<int32_t>(), true; }
  int32_t* value;
  int refs = 1;
  int binds = 0;
};

// A record: named integers; as a destination it is a member table, as a
// source it answers its members by name (kind 2).
class CRecord final : public ILinkMemberTable, public ILinkSource {
 public:
  CRecord(std::u16string type, std::vector<std::u16string> names) : type(std::move(type)), order(std::move(names)) {
    // Reads order and not names, which was moved from by then. Members start at 0, which is why a,
    // without a partner in the source, is still 0 after the first test's copy.
    for (auto& n : order) values[n] = 0;
  }
  bool bFindMember(const std::u16string& name, SLinkMember* out, CLinkContext&) noexcept override {
    ++lookups;
    auto it = values.find(name);
    if (it == values.end()) return false;
    // The node goes out with its first reference, which from then on belongs to the caller. The
    // source's lookup below differs: it wraps the node in an accessor and gives its own reference
    // back.
    out->pNode = new CIntNode(&it->second);
    out->nCode = 8;
    // True just for the member named in keep; the link made for it must then leave the value as it
    // is.
    out->bKeepsValue = name == keep;
    return true;
  }
  std::u16string MemberNames() noexcept override {
    std::u16string s;
    // Each name is followed by a line end, the last one too: a and b give "a\r\nb\r\n". The order
    // is that of the constructor's list, not the sorted one of the map.
    for (auto& n : order) s += n + u"\r\n";
    return s;
  }
  int32_t nKind() noexcept override { return 2; }
  const std::u16string& KeyName() noexcept override { return type; }
  // Answers 0 for a member found and 1 for an unknown name, in which case the accessor stays null.
  int32_t nFindMember(const std::u16string& name, CMemberLinkAccessor** out, CLinkContext&) noexcept override {
    ++lookups;
    *out = nullptr;
    auto it = values.find(name);
    if (it == values.end()) return 1;
    auto* node = new CIntNode(&it->second);
    *out = CMemberLinkAccessor::pNew(ELinkVariant::kValue, node);
    // Drops the reference from new, so that the node lives as long as the accessor holds it.
    node->Release();
    return 0;
  }
  std::u16string type;
  std::vector<std::u16string> order;
  std::map<std::u16string, int32_t> values;
  std::u16string keep;
  // Counts searches by name from either role, found or not. The tests compare it to tell a reused
  // list from one built again.
  int lookups = 0;
};

// Copies through the current list: each destination member from its source.
void CopyThrough(CLinkContext& link) {
  // Needs link.pCurrent set by nFindOrBuildLinks. The first of a pair belongs to the destination
  // and the second to the source; swapping them would copy backwards.
  for (size_t i = 0; i < link.pCurrent->nPairs(); ++i) {
    auto [mine, theirs] = link.pCurrent->Pair(i);
    EXPECT_EQ(mine->nSet(*theirs, link), kLinkDone);
  }
}

TEST(MemberLinks, OnlyMembersOfTheSameNameAreLinkedAndTheListIsReused) {
  CRecord destination(u"First", {u"a", u"b", u"c"});
  CRecord source(u"Second", {u"b", u"c", u"d"});
  // d exists just here and a just in the destination, so of four names two make a pair.
  source.values = {{u"b", 2}, {u"c", 3}, {u"d", 4}};
  CLinkCache cache;
  CLinkContext link;
  CLinkResolver resolver(u"First", destination);

  ASSERT_EQ(nFindOrBuildLinks(cache, link, source, &resolver), 2);
  ASSERT_NE(link.pCurrent, nullptr);
  EXPECT_EQ(link.pCurrent->nPairs(), 2u) << "b and c";
  EXPECT_EQ(cache.m_lists.size(), 2u) << "one list for each direction";
  CopyThrough(link);
  EXPECT_EQ(destination.values, (std::map<std::u16string, int32_t>{{u"a", 0}, {u"b", 2}, {u"c", 3}}));

  // Both records count their searches, so an unchanged sum shows that the second call matched no
  // names on either side.
  const int lookups = destination.lookups + source.lookups;
  source.values[u"b"] = 7;
  // Cleared so that the second call has to set it again; otherwise the list of the first call
  // could hide a cache hit that leaves nothing current.
  link.pCurrent = nullptr;
  ASSERT_EQ(nFindOrBuildLinks(cache, link, source, &resolver), 2);
  EXPECT_EQ(destination.lookups + source.lookups, lookups) << "names are not matched again";
  CopyThrough(link);
  EXPECT_EQ(destination.values[u"b"], 7);
  EXPECT_EQ(cache.m_lists.size(), 2u);

  // The roles are swapped: the resolver now carries Second as destination and First is the source.
  // The first build already stored a list for this direction, so the cache stays at two.
  CLinkResolver reverse(u"Second", source);
  ASSERT_EQ(nFindOrBuildLinks(cache, link, destination, &reverse), 2) << "the opposite list serves the other way";
  EXPECT_EQ(cache.m_lists.size(), 2u);
  // Without a resolver there is no destination to link, and the answer is 0 instead of 2.
  EXPECT_EQ(nFindOrBuildLinks(cache, link, source, nullptr), 0);
}

// A composite member whose node has no elements to copy into (CIntNode
// gives none) is no collection: the copy answers 2 and touches nothing.
TEST(MemberLinks, CompositeMemberWithoutElementsIsNotApplicable) {
  int32_t mine = 5, theirs = 6;
  auto* target = new CIntNode(&mine);
  auto* origin = new CIntNode(&theirs);
  CMemberLinkAccessor* destination = CMemberLinkAccessor::pNew(ELinkVariant::kComposite, target);
  CMemberLinkAccessor* source = CMemberLinkAccessor::pNew(ELinkVariant::kComposite, origin);
  // The accessors hold the nodes from here on, so releasing the accessors at the end frees the
  // nodes too.
  target->Release();
  origin->Release();
  CLinkContext link;
  EXPECT_EQ(destination->nSet(*source, link), kLinkNotApplicable);
  EXPECT_EQ(mine, 5);
  destination->Release();
  source->Release();
}

// A single named value (kind 3).
class CNamedValue final : public ILinkSource {
 public:
  explicit CNamedValue(std::u16string n) : name(std::move(n)) {}
  int32_t nKind() noexcept override { return 3; }
  const std::u16string& KeyName() noexcept override { return name; }
  std::u16string name;
};

TEST(MemberLinks, NamedValueIsLinkedByOnePairOfNameKeys) {
  CRecord destination(u"Total", {u"a"});
  CNamedValue source(u"TOTAL");
  CLinkCache cache;
  CLinkContext link;
  CLinkResolver resolver(u"Total", destination);
  ASSERT_EQ(nFindOrBuildLinks(cache, link, source, &resolver), 2);
  ASSERT_EQ(cache.m_lists.size(), 2u);
  EXPECT_EQ(cache.m_lists[0].get(), link.pCurrent) << "the destination's list comes first";
  ASSERT_EQ(link.pCurrent->nPairs(), 1u);
  // For kind 3 the pair is made from the names alone, so member a of the destination plays no
  // part.
  EXPECT_EQ(destination.lookups, 0) << "no member is looked up";
  auto [mine, theirs] = link.pCurrent->Pair(0);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(mine->nSet(*theirs, link), kLinkDone) << "the names match ignoring case";
  // The second list holds the same two accessors in swapped order, not new ones, so both
  // directions share them.
  auto [other, back] = cache.m_lists[1]->Pair(0);
  EXPECT_EQ(other, theirs);
  EXPECT_EQ(back, mine);

  CNamedValue different(u"Count");
  CLinkResolver again(u"Total", destination);
  // Linking still answers 2 for names that differ. They are compared when the pair is used, so the
  // mismatch shows up as a failed nSet.
  ASSERT_EQ(nFindOrBuildLinks(cache, link, different, &again), 2);
  auto [total, count] = link.pCurrent->Pair(0);
  EXPECT_EQ(total->nSet(*count, link), kLinkFailed) << "different names";
}

TEST(MemberLinks, ASimpleMemberTheDescriptorKeepsIsLinkedButUnchanged) {
  CRecord destination(u"First", {u"a", u"b"});
  destination.keep = u"a";
  destination.values = {{u"a", 1}, {u"b", 1}};
  CRecord source(u"Second", {u"a", u"b"});
  source.values = {{u"a", 5}, {u"b", 6}};
  CLinkCache cache;
  CLinkContext link;
  CLinkResolver resolver(u"First", destination);
  ASSERT_EQ(nFindOrBuildLinks(cache, link, source, &resolver), 2);
  EXPECT_EQ(link.pCurrent->nPairs(), 2u);
  // The kept member still takes its place in the list, but with a variant that answers kLinkDone
  // without writing. So a stays 1 although the source has 5, while b goes from 1 to 6.
  EXPECT_EQ(link.pCurrent->Pair(0).first->nVariant(), ELinkVariant::kUnchanged);
  CopyThrough(link);
  EXPECT_EQ(destination.values, (std::map<std::u16string, int32_t>{{u"a", 1}, {u"b", 6}}));
}

// A collection of integers, growable.
class CInts final : public ILinkCollection {
 public:
  explicit CInts(std::vector<int32_t> v) : values(std::move(v)) {}
  // Element objects writing into the vector.
  class CCell final : public CVariableObject {
   public:
    // Holds the vector and an index instead of the element's address, because nAppendNew may move
    // the elements when the vector grows. The collection must outlive its cells.
    CCell(std::vector<int32_t>& v, size_t i) : values(v), index(i) {}
    int32_t nGetKind() noexcept override { return 1; }
    bool bGetPropriete(CStackEntry* out, CExecContext*, CXError*, uint32_t) noexcept override {
      return out->SetInt32(values[index]), true;
    }
    bool bSetPropriete(const CStackEntry& v, CExecContext*, CXError*, uint32_t) noexcept override {
      return values[index] = v.Get<int32_t>(), true;
    }
    void DeleteThis(bool) noexcept override { delete this; }
    std::vector<int32_t>& values;
    size_t index;
  };
  int32_t nCount(CLinkContext&) noexcept override { return int32_t(values.size()); }
  // Makes a new cell on each call and hands it to the caller; DeleteThis frees it.
  IVariable* pElementAt(int32_t i, CLinkContext&) noexcept override { return new CCell(values, size_t(i)); }
  uint32_t nCopyQuery(CLinkContext&) noexcept override { return query; }
  uint32_t nAppendNew(IVariable** out, CLinkContext&) noexcept override {
    // The element is added as 0 first and then written through the returned cell. For {7} the
    // first new cell has index 1.
    values.push_back(0);
    *out = new CCell(values, values.size() - 1);
    return 0;
  }
  std::vector<int32_t> values;
  // What nCopyQuery answers. 0 lets the copy go on; the two other values set below make it stop
  // with different results.
  uint32_t query = 0;
};

TEST(CollectionCopy, AppendAllAndPairwise) {
  CLinkContext link;
  CInts source({1, 2, 3});
  CInts destination({9, 9, 9, 9, 9});
  // The shorter source sets the length: three of the five elements are overwritten and the last
  // two keep their 9.
  EXPECT_EQ(nCopyCollectionPairwise(link, destination, source), kLinkDone);
  EXPECT_EQ(destination.values, (std::vector<int32_t>{1, 2, 3, 9, 9})) << "the rest is left";

  CInts appended({7});
  // Appending leaves what was there, so 7 stays in front of the three copied values.
  EXPECT_EQ(nCopyCollection(link, appended, source), kLinkDone);
  EXPECT_EQ(appended.values, (std::vector<int32_t>{7, 1, 2, 3}));

  appended.query = 0x80000003;
  EXPECT_EQ(nCopyCollection(link, appended, source), kLinkNotApplicable) << "the caller falls back";
  appended.query = 0x80000001;
  EXPECT_EQ(nCopyCollection(link, appended, source), kLinkFailed);

  // A null result with the flag left alone means that there is no copy by elements, and another
  // way may be tried. The same null with refused set, as in the next call, is a failure.
  EXPECT_EQ(nCopyByElementQuery(link, appended, [](bool*) -> IIndexedCopyElements* { return nullptr; }),
            kLinkNotApplicable);
  EXPECT_EQ(nCopyPairwiseByElementQuery(link, destination, [](bool* refused) -> IIndexedCopyElements* {
              *refused = true;
              return nullptr;
            }),
            kLinkFailed);
}

}  // namespace
