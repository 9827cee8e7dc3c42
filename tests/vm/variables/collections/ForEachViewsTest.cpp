// FOR EACH over a member whose collection makes a derived view from the
// loop's argument: the view's collection is walked instead.
#include <gtest/gtest.h>

#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/collections/InstanceIterators.h"

using namespace collectiontest;

namespace {

// The view a loop's argument asks for: of kind nKind, offering the list it holds.
class CView final : public IDerivedView {
 public:
  // The list is held by reference, so it must outlive the view; the tests declare it first for
  // that reason.
  explicit CView(CVectorList& filtered) : filtered(filtered) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  // The list goes out with one more reference, which the caller must release. The test checks this
  // by expecting filtered.refs to be back at 1 after a walk.
  IListSource* pListView(CCallBlock*, CXError*) noexcept override {
    filtered.AddRef();
    return &filtered;
  }
  int32_t nViewKind() noexcept override { return kind; }
  CVectorList& filtered;
  // The count starts at 0, unlike the sources' 1, because only pDeriveView hands the view out and
  // it adds a reference first. A finished walk must therefore leave 0.
  int32_t kind = 16, refs = 0;
};

// Walks the fixture's list unless a view is asked for; failView makes the request fail.
class CViewingList final : public IListSource {
 public:
  CViewingList(CVectorList& own, CView& view) : own(own), view(view) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nVersion() noexcept override { return version; }
  int32_t nCount(CCallBlock* b, CXError* e) noexcept override { return own.nCount(b, e); }
  IElement* pElementAt(int32_t n, CCallBlock* b, CXError* e) noexcept override { return own.pElementAt(n, b, e); }
  // The answer is 1 whatever the version, so in the version 6 case nVersion alone keeps the view
  // from being used.
  int32_t nCanDeriveView(CCallBlock*, CXError*) noexcept override { return 1; }
  IDerivedView* pDeriveView(const CTypedValue* argument, CCallBlock*, CXError*) noexcept override {
    // The pointer is noted before the failure check, so a refused request still records which
    // argument it was asked with.
    seenArgument = argument;
    if (failView) return nullptr;
    view.AddRef();
    return &view;
  }
  CVectorList& own;
  CView& view;
  const CTypedValue* seenArgument = nullptr;
  // Version 7 is the one the test accepts views at; the case with 6 walks the list itself.
  int32_t version = 7, refs = 1;
  bool failView = false;
};

// An empty one-key collection whose view (version 4 and later) is the view's list.
class CViewingKeyed final : public IKeyedListSource {
 public:
  explicit CViewingKeyed(CView& view) : view(view) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nVersion() noexcept override { return 4; }
  // With a count of 0 the member has nothing of its own to walk, so a 9 in the result can only
  // have come from the view's list.
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return 0; }
  IElement* pElementByKey(const CTypedValue&, CCallBlock*, CXError*) noexcept override { return nullptr; }
  IElement* pElementAt(int32_t, CCallBlock*, CXError*) noexcept override { return nullptr; }
  uint32_t nKeyAt(int32_t, CTypedValue*, CCallBlock*, CXError*) noexcept override { return kCollectionFailed; }
  int32_t nCanDeriveView(CCallBlock*, CXError*) noexcept override { return 1; }
  IDerivedView* pDeriveView(const CTypedValue*, CCallBlock*, CXError*) noexcept override {
    view.AddRef();
    return &view;
  }
  CView& view;
  int32_t refs = 1;
};

// Walks the instances of a list; its view for the loop's features is the
// other walk given.
class CWalkable final : public IEnumerableSource, public IDerivedView {
 public:
  // One object plays both the collection and its view. A walk that is only ever the target of a
  // view passes null for other, which is fine as long as its pEnumerableView is not called.
  CWalkable(CVectorList& items, CWalkable* other) : items(items), other(other) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nVersion() noexcept override { return 2; }
  // The position lives in the object, not in the caller, so nFirst must come before nNext, and two
  // walks over the same object at once would disturb each other.
  int32_t nFirst(IElement** out, CCallBlock* b, CXError* e) noexcept override { return nAt(at = 0, out); }
  int32_t nNext(IElement** out, CCallBlock* b, CXError* e) noexcept override { return nAt(++at, out); }
  uint32_t nSupportedFeatures(CCallBlock*, CXError*) noexcept override { return supported; }
  IDerivedView* pFeatureView(uint32_t features, CCallBlock*, CXError*) noexcept override {
    // The mask is kept so the test can tell which request got this far; the reference added next
    // is on the same count the accessor uses.
    asked = features;
    ++refs;
    return this;
  }
  IEnumerableSource* pEnumerableView(CCallBlock*, CXError*) noexcept override {
    other->AddRef();
    return other;
  }
  int32_t nViewLevel() noexcept override { return 3; }
  int32_t nViewKind() noexcept override { return 15; }
  // Answers 0 with a new element the caller must release, or 1 with a null element past the end.
  // With two items, positions 0 and 1 give elements and 2 ends the walk.
  int32_t nAt(size_t n, IElement** out) {
    *out = n < items.items.size() ? new CInstanceElement(items.items[n]) : nullptr;
    return *out ? 0 : 1;
  }
  CVectorList& items;
  CWalkable* other;
  size_t at = 0;
  uint32_t supported = 0, asked = 0;
  int32_t refs = 1;
};

ICollectionSource* GiveViewing(CInstance*, const CCollectionMember& member, CExecContext*, CXError*) noexcept {
  auto* p = static_cast<CViewingList*>(member.m_pAccessorData);
  p->AddRef();
  return p;
}

class ForEachViews : public ListMember {
 protected:
  // The request is taken by non-const reference because making the iterator may change it:
  // features that were honoured are cleared from it.
  std::vector<int32_t> Walk(SForEachRequest& request) {
    std::vector<int32_t> seen;
    IInstanceIterator* it = pCreateInstanceIterator(instance, &request, nullptr, nullptr, nullptr);
    // The lone -1 stands for no iterator at all, which an empty vector could not tell apart from a
    // walk over nothing.
    if (!it) return {-1};
    for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr))
      seen.push_back(CTestHost::Value(it->pCurrent()->pGetObject()));
    // Deleting the iterator before returning lets the callers check the reference counts as soon
    // as Walk is done.
    it->Delete();
    return seen;
  }
};

TEST_F(ForEachViews, TheViewsListIsWalkedWhenTheLoopSuppliesAnArgument) {
  Fill({1, 2, 3});
  CVectorList filtered;
  CInstance* p = CInstance::pNew(item);
  CTestHost::Value(p) = 9;
  filtered.nAddInstance(p, nullptr, nullptr, nullptr);
  p->Release();
  CView view(filtered);
  CViewingList viewing(list, view);
  // The table registered in SetUp holds a pointer to this member, so changing its accessor here
  // redirects the next walk without registering again.
  member.m_pfnAccessor = GiveViewing;
  member.m_pAccessorData = &viewing;

  CTypedValue argument;
  argument.SetInt32(1);
  SForEachRequest request;
  EXPECT_EQ(Walk(request), (std::vector<int32_t>{1, 2, 3})) << "no argument: the collection itself";
  request.pDerivedView = &argument;
  struct {
    int32_t version, viewKind;
    bool failView;
    std::vector<int32_t> walked;
  } cases[] = {
      {7, 16, false, {9}},       // a list view replaces the collection
      {7, 8, false, {1, 2, 3}},  // a view of another kind leaves it
      {6, 16, false, {1, 2, 3}}, // views need version 7
      {7, 16, true, {-1}},       // the view could not be made: no iterator
  };
  for (const auto& c : cases) {
    viewing.version = c.version;
    view.kind = c.viewKind;
    viewing.failView = c.failView;
    EXPECT_EQ(Walk(request), c.walked) << c.version << " " << c.viewKind;
    EXPECT_EQ(viewing.refs, 1) << "the collection's reference was given back";
    // Checked in each case, including those where pListView should not be asked at all.
    EXPECT_EQ(filtered.refs, 1);
    EXPECT_EQ(view.refs, 0) << "the view was released";
  }
  // The same address comes back, so the collection is given the loop's own argument and not a
  // copy.
  EXPECT_EQ(viewing.seenArgument, &argument);

  // A one-key member whose view is a list walks that list by position.
  CViewingKeyed keyed(view);
  member.m_nKind = 17;
  member.m_pfnAccessor = Give<CViewingKeyed>;
  member.m_pAccessorData = &keyed;
  // Kind 4 counts as a list view just as 16 did above.
  view.kind = 4;
  EXPECT_EQ(Walk(request), (std::vector<int32_t>{9}));
  view.kind = 2;
  EXPECT_EQ(Walk(request), (std::vector<int32_t>{})) << "a view of neither kind leaves the (empty) member";
  EXPECT_EQ(keyed.refs, 1);
  EXPECT_EQ(view.refs, 0);
  EXPECT_EQ(filtered.refs, 1);
  // Emptying the list here leaves its destructor nothing to release a second time.
  filtered.nDeleteAll(nullptr, nullptr);
}

TEST_F(ForEachViews, RequestedFeaturesAreHonouredThroughTheViewOnlyWhenAllAreSupported) {
  Fill({1, 2});
  CVectorList filtered;
  CInstance* p = CInstance::pNew(item);
  CTestHost::Value(p) = 9;
  filtered.nAddInstance(p, nullptr, nullptr, nullptr);
  p->Release();
  // Its supported mask stays 0 and its other walk is null, as it serves only as the view's result.
  CWalkable viewWalk(filtered, nullptr);
  CWalkable walk(list, &viewWalk);
  member.m_nKind = 15;
  member.m_pfnAccessor = Give<CWalkable>;
  member.m_pAccessorData = &walk;
  struct {
    // The left column is what must remain in the request after the walk. In the second case 0x2
    // covers only part of 0x6, so nothing is honoured and all of 0x6 stays.
    uint32_t supported, requested, left;
    std::vector<int32_t> walked;
  } cases[] = {
      {0x6, 0x2, 0, {9}},       // honoured: the view's walk
      {0x2, 0x6, 0x6, {1, 2}},  // not all supported: stays requested
      {0x6, 0, 0, {1, 2}},      // nothing requested
  };
  for (const auto& c : cases) {
    walk.supported = c.supported;
    // A fresh request for each case, since the walk may have cleared the features of the last one.
    SForEachRequest request;
    request.nRequestedFeatures = c.requested;
    EXPECT_EQ(Walk(request), c.walked) << c.requested;
    EXPECT_EQ(request.nRequestedFeatures, c.left);
    EXPECT_EQ(walk.refs, 1);
    EXPECT_EQ(viewWalk.refs, 1);
  }
  // Still the mask of the first case: had the second case reached pFeatureView, this would read
  // 0x6, and the third would have left 0.
  EXPECT_EQ(walk.asked, 0x2u);
  filtered.nDeleteAll(nullptr, nullptr);
}

}  // namespace
