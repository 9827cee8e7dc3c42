/*
 * Checks the member tree node by node, with no variable or byte code in between. Nodes come from
 * pNewRoot, pNewNamed, pLookup or pNewCopy, are changed through values and child-list calls, and
 * are then judged by names, parent links, flags and reference counts. Counts matter throughout:
 * pLookup hands out a reference that the test must give back, while pChild only lends one, and the
 * Tree helper fails a test that leaves its root held. Refused operations are checked twice, by
 * their result and by the code left in CXError. The visitor and the automation bridge are replaced
 * by small recorders defined next to their tests.
 */
#include "vm/variables/instancevalues/VariantMember.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/instancevalues/AutomationObjects.h"
#include "vm/variables/instancevalues/BareObject.h"

namespace {

// Owns a root for the test's duration.
struct Tree {
  Tree() : root(CVariantMember::pNewRoot()) {}
  // Release answers the count that is left, so 0 proves the Tree held the last reference. Objects
  // declared after the Tree are destroyed before it, which lets a CTypedValue that shares the root
  // drop its reference in time.
  ~Tree() { EXPECT_EQ(root->Release(), 0) << "a node kept its root alive"; }
  CVariantMember* root;
};

CTypedValue Int(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

// n starts at -1, so a read that stores nothing shows up as a value no test here expects.
int32_t IntOf(const CVariantMember& node) {
  int32_t n = -1;
  node.Value().nGetInt32(&n);
  return n;
}

// Names are in list order, so comparing the vector checks positions as well as membership.
std::vector<std::u16string> Names(const CVariantMember& node) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < node.nChildCount(); ++i) out.push_back(node.pChild(i)->Name());
  return out;
}

TEST(VariantMember, ReadingMembersOfMembersCreatesNothingUntilAWrite) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateDetached);
  // b is looked up under a node that is itself still detached, so two levels are pending and
  // neither parent lists a child yet.
  CVariantMember* b = a->pLookup(u"b", false, kLookupCreateDetached);
  EXPECT_EQ(t.root->nChildCount(), 0);
  EXPECT_EQ(a->nChildCount(), 0);
  EXPECT_TRUE(b->nFlags() & kVariantDetached);

  // One write attaches the whole chain: b enters a's list and a enters the root's, which also sets
  // the root's has-members flag.
  b->SetValue(Int(7));
  ASSERT_EQ(Names(*t.root), std::vector<std::u16string>{u"a"});
  ASSERT_EQ(Names(*a), std::vector<std::u16string>{u"b"});
  EXPECT_EQ(IntOf(*a->pChild(0)), 7);
  EXPECT_FALSE(a->nFlags() & kVariantDetached);
  EXPECT_TRUE(t.root->nFlags() & kVariantHasMembers);
  b->Release();
  a->Release();
}

TEST(VariantMember, DetachedNodeNeverWrittenLeavesTheTreeUnchangedAndFreesItself) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateDetached);
  EXPECT_EQ(t.root->nRefCount(), 2) << "a detached node holds its parent";
  // This is the only reference to the detached node, so it is freed and gives back its hold on the
  // parent: the root goes from 2 to 1.
  a->Release();
  EXPECT_EQ(t.root->nRefCount(), 1);
  EXPECT_EQ(t.root->nChildCount(), 0);
}

TEST(VariantMember, ExactNameWinsOverLooseMatchAndInsertionRefusesOnlyExactDuplicates) {
  Tree t;
  CVariantMember* upper = t.root->pLookup(u"Name", false, kLookupCreateAttached);
  // With false as the second argument a name differing only in case matches; with true it must
  // match exactly. A hit on an existing node also adds a reference, hence the Release below.
  CVariantMember* upperAgain = t.root->pLookup(u"NAME", false, kLookupOnly);
  EXPECT_EQ(upperAgain, upper) << "loose match";
  upperAgain->Release();
  EXPECT_EQ(t.root->pLookup(u"NAME", true, kLookupOnly), nullptr) << "no loose match asked";

  CVariantMember* lower = CVariantMember::pNewNamed(u"name", nullptr, 0);
  CXError error;
  EXPECT_EQ(t.root->nAppend(lower, nullptr, &error), 0u) << "differs in case only";
  // "Name" sits before "name" in the list and would match loosely, so getting lower back shows
  // that an exact match beats an earlier loose one.
  CVariantMember* found = t.root->pLookup(u"name", false, kLookupOnly);
  EXPECT_EQ(found, lower) << "the exact match wins";
  found->Release();

  CVariantMember* dup = CVariantMember::pNewNamed(u"name", nullptr, 0);
  // 0x80000001 is the refusal result, against 0 for success; the error code tells the reason.
  EXPECT_EQ(t.root->nAppend(dup, nullptr, &error), 0x80000001u);
  EXPECT_EQ(error.nCode, kErrVariantDuplicate);
  // A root is made without a name, so it cannot become a member of another node.
  CVariantMember* unnamed = CVariantMember::pNewRoot();
  EXPECT_EQ(t.root->nInsertAt(0, unnamed, &error), 0x80000001u);
  EXPECT_EQ(error.nCode, kErrVariantNoName);
  EXPECT_EQ(t.root->nChildCount(), 2);
  dup->Release();
  unnamed->Release();
  // The list took its own reference on insertion, so the one from pNewNamed still has to be given
  // back.
  lower->Release();
  upper->Release();
}

TEST(VariantMember, MemberOperationsOnALeafAreRefused) {
  Tree t;
  // Holding a plain value makes the root a leaf, and both looking up and appending a member must
  // then fail.
  t.root->SetValue(Int(1));
  CXError error;
  EXPECT_EQ(t.root->pLookupMember(u"x", 0, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrVariantNoMembers);
  CVariantMember* child = CVariantMember::pNewNamed(u"x", nullptr, 0);
  EXPECT_EQ(t.root->nAppend(child, nullptr, &error), 0x80000001u);
  child->Release();
}

// The second argument decides what a missing name does: 1 fails with kErrVariantNotFound, 2
// answers null silently, 0 makes a node and returns it with a reference.
TEST(VariantMember, LookupMemberModes) {
  Tree t;
  CXError error;
  EXPECT_EQ(t.root->pLookupMember(u"x", 1, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrVariantNotFound);
  // A fresh error object is needed because the first one still carries the code from the mode 1
  // call.
  CXError quiet;
  EXPECT_EQ(t.root->pLookupMember(u"x", 2, &quiet), nullptr);
  EXPECT_EQ(quiet.nCode, 0u) << "mode 2 answers none without an error";
  IElement* created = t.root->pLookupMember(u"x", 0, &error);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->nGetElementKind(), kElementKindInstance);
  created->Release();
}

TEST(VariantMember, RenameRefusesASiblingsNameAndAcceptsItsOwn) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  CVariantMember* b = t.root->pLookup(u"b", false, kLookupCreateAttached);
  CXError error;
  EXPECT_FALSE(b->bRename(u"a", &error));
  EXPECT_EQ(error.nCode, kErrVariantDuplicate);
  // The duplicate check has to leave out the node being renamed, or keeping its own name would be
  // refused.
  EXPECT_TRUE(b->bRename(u"b", &error));
  EXPECT_FALSE(b->bRename(u"", &error));
  EXPECT_EQ(error.nCode, kErrVariantNoName);
  EXPECT_TRUE(b->bRename(u"c", &error));
  // A rename keeps the node's position, and the refused ones left no trace.
  EXPECT_EQ(Names(*t.root), (std::vector<std::u16string>{u"a", u"c"}));
  a->Release();
  b->Release();
}

// A child held elsewhere outlives its place in the tree: it no longer
// points at its former parent and can still be renamed.
TEST(VariantMember, AChildThatOutlivesItsParentIsDetachedFromIt) {
  struct {
    const char* how;
    // The parent is passed by reference so that the first case can set it to null, which tells the
    // end of the loop that no parent is left to check.
    void (*leave)(CVariantMember*& parent);
  } cases[] = {
      {"the parent goes", [](CVariantMember*& parent) {
         parent->Release();
         parent = nullptr;
       }},
      {"the parent takes a value", [](CVariantMember*& parent) { parent->SetValue(Int(3)); }},
      {"removed by index", [](CVariantMember*& parent) { parent->nRemoveAt(0); }},
      {"all removed", [](CVariantMember*& parent) { parent->nRemoveAll(); }},
  };
  for (const auto& c : cases) {
    CVariantMember* parent = CVariantMember::pNewRoot();
    // The child now has two references, the list's and this one. The Release that must answer 0
    // below proves that the list gave up its own.
    CVariantMember* child = parent->pLookup(u"a", false, kLookupCreateAttached);
    ASSERT_NE(child, nullptr);
    c.leave(parent);
    EXPECT_EQ(child->pParent(), nullptr) << c.how;
    CXError error;
    EXPECT_TRUE(child->bRename(u"b", &error)) << c.how;
    EXPECT_EQ(child->Name(), u"b") << c.how;
    EXPECT_EQ(child->Release(), 0) << c.how;
    if (parent) {
      EXPECT_EQ(parent->nChildCount(), 0) << c.how;
      EXPECT_EQ(parent->Release(), 0) << c.how;
    }
  }
}

// A member taken by another node leaves its former parent's list, so it is
// in one tree only and the former parent going leaves it where it is now.
TEST(VariantMember, AMemberInsertedElsewhereLeavesItsFormerParent) {
  for (const bool bAppend : {true, false}) {
    Tree from, to;
    CVariantMember* a = from.root->pLookup(u"a", false, kLookupCreateAttached);
    // b stays behind, so the check can tell removing one member from emptying the list.
    from.root->pLookup(u"b", false, kLookupCreateAttached)->Release();
    CXError error;
    // The target is empty, so inserting at 0 must give the same result as appending.
    const uint32_t r = bAppend ? to.root->nAppend(a, nullptr, &error) : to.root->nInsertAt(0, a, &error);
    EXPECT_EQ(r, 0u) << bAppend;
    EXPECT_EQ(Names(*from.root), std::vector<std::u16string>{u"b"}) << bAppend;
    EXPECT_EQ(Names(*to.root), std::vector<std::u16string>{u"a"}) << bAppend;
    EXPECT_EQ(a->pParent(), to.root) << bAppend;
    // Before the move a was held by the old list and by this test. The new list replaces the old
    // one, so giving back the test's reference leaves 1.
    EXPECT_EQ(a->Release(), 1) << "only the new list holds it";
  }
}

// A node never becomes a member of itself or of a node under it: the tree
// would hold itself and never be freed.
TEST(VariantMember, ANodeIsNotTakenUnderItself) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  CVariantMember* b = a->pLookup(u"b", false, kLookupCreateAttached);
  struct {
    const char* what;
    CVariantMember* under;
  } cases[] = {{"itself", a}, {"its child", b}};
  for (const auto& c : cases) {
    CXError error;
    // For b the clash is only found by looking at its ancestors, since a is its parent and not b
    // itself.
    EXPECT_EQ(c.under->nAppend(a, nullptr, &error), 0x80000001u) << c.what;
    // This refusal shares its code with a missing name, although a has one.
    EXPECT_EQ(error.nCode, kErrVariantNoName) << c.what;
  }
  // The refusal must come before a is taken off its present parent's list; otherwise a failed
  // append would lose the member.
  EXPECT_EQ(Names(*t.root), std::vector<std::u16string>{u"a"});
  EXPECT_EQ(Names(*a), std::vector<std::u16string>{u"b"});
  EXPECT_EQ(b->nChildCount(), 0);
  EXPECT_EQ(b->pParent(), a);
  b->Release();
  a->Release();
}

TEST(VariantMember, NullMarkedValueClearsTheNodeAndEmptyNodeReadsAsNull) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  a->Release();
  CTypedValue null;
  // Bit 0x0100 in the type marks a value as null; the 0xfeff masks in other tests strip this bit
  // before comparing type codes.
  null.SetMarkerBits(0x0100);
  t.root->SetValue(null);
  EXPECT_EQ(t.root->nChildCount(), 0);
  EXPECT_EQ(t.root->nFlags() & kVariantHasMembers, 0u);
  CTypedValue out;
  // Starting from 5 shows that GetValue overwrites the output even when the node is empty.
  out.SetInt32(5);
  t.root->GetValue(&out);
  EXPECT_TRUE(out.bIsEmpty());
  EXPECT_TRUE(out.bIsNull());
}

TEST(VariantMember, CopyIsDeepAndIndependent) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  CVariantMember* b = a->pLookup(u"b", false, kLookupCreateAttached);
  b->SetValue(Int(3));
  CVariantMember* copy = CVariantMember::pNewCopy(*t.root);
  ASSERT_NE(copy, nullptr);
  // The source changes after the copy was made, so the 3 read from the copy below shows that the
  // two share no node.
  b->SetValue(Int(4));
  ASSERT_EQ(Names(*copy), std::vector<std::u16string>{u"a"});
  CVariantMember* copiedA = copy->pChild(0);
  EXPECT_EQ(copiedA->pParent(), copy);
  EXPECT_TRUE(copiedA->nFlags() & kVariantHasMembers);
  EXPECT_EQ(IntOf(*copiedA->pChild(0)), 3);
  // Reaching 0 also shows that attached children do not hold their parent.
  EXPECT_EQ(copy->Release(), 0);
  a->Release();
  b->Release();
}

TEST(VariantMember, ChildrenAreRemovedSwappedAndMoved) {
  Tree t;
  for (const char16_t* n : {u"a", u"b", u"c", u"d"}) t.root->pLookup(n, false, kLookupCreateAttached)->Release();
  // The second index is the position after the move: a leaves 0 and ends at 2, giving b, c, a, d.
  EXPECT_EQ(t.root->nMove(0, 2), 0u);
  EXPECT_EQ(Names(*t.root), (std::vector<std::u16string>{u"b", u"c", u"a", u"d"}));
  EXPECT_EQ(t.root->nMove(3, 0), 0u);
  EXPECT_EQ(Names(*t.root), (std::vector<std::u16string>{u"d", u"b", u"c", u"a"}));
  // Swapping the ends of d, b, c, a gives a, b, c, d; removing index 1 then leaves a, c, d.
  EXPECT_EQ(t.root->nSwap(0, 3), 0u);
  EXPECT_EQ(t.root->nRemoveAt(1), 0u);
  EXPECT_EQ(Names(*t.root), (std::vector<std::u16string>{u"a", u"c", u"d"}));
  // Three children are left, so index 5 is out of range and is refused.
  EXPECT_EQ(t.root->nRemoveAt(5), 0x80000001u);
  EXPECT_EQ(t.root->nRemoveAll(), 0u);
  EXPECT_EQ(t.root->nGetCount(), 0);
}

TEST(VariantMember, TreeValueSharesTheNode) {
  Tree t;
  CTypedValue held;
  t.root->StoreInValue(&held);
  EXPECT_EQ(held.nType() & 0xfeff, kVariantTreeCode);
  EXPECT_EQ(CVariantMember::pFromValue(held), t.root);
  EXPECT_EQ(t.root->nRefCount(), 2);
  {
    CTypedValue copy(held);
    EXPECT_EQ(t.root->nRefCount(), 3);
  }
  held.Destroy();
  // Type 0 leaves held with nothing to release when its destructor runs at the end of the test.
  held.SetType(0);
  EXPECT_EQ(t.root->nRefCount(), 1);
}

// Records what the visit hands over; skips children named "skip".
struct Recorder final : IVariantVisitor {
  int32_t nVisitValue(const CTypedValue& v) noexcept override {
    int32_t n = 0;
    v.nGetInt32(&n);
    // One character is logged per value, so only 0 to 9 come out as digits: 2 becomes "v2".
    log += u"v" + std::u16string(1, char16_t(u'0' + n));
    return 1;
  }
  int32_t nEnterNode(CVariantMember& node) noexcept override {
    log += u"[" + node.Name();
    return 2;
  }
  // In this walk 1 leaves the child out and 2 lets the visit go on into it.
  int32_t nFilterChild(CVariantMember& child) noexcept override { return child.Name() == u"skip" ? 1 : 2; }
  int32_t nVisitArray(CArray&, void*) noexcept override {
    log += u"a";
    return 1;
  }
  bool bVisitValue(const char16_t*, IVariable*, void*) noexcept override { return false; }
  std::u16string log;
};

TEST(VariantMember, VisitWalksChildrenInOrderThroughTheFilter) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  a->pLookup(u"x", false, kLookupCreateAttached)->SetValue(Int(1));
  // The lookup above was chained into SetValue without keeping its pointer, so its reference is
  // given back through the list; x is a's only child.
  a->pChild(0)->Release();
  CVariantMember* skip = t.root->pLookup(u"skip", false, kLookupCreateAttached);
  skip->SetValue(Int(9));
  CVariantMember* c = t.root->pLookup(u"c", false, kLookupCreateAttached);
  c->SetValue(Int(2));
  Recorder r;
  CTypedValue held;
  t.root->StoreInValue(&held);
  EXPECT_EQ(CVariantMember::nVisitValue(held, r), kVisitDone);
  // The unnamed root logs "[", a logs "[a", its child x logs "v1", skip logs nothing and c logs
  // "v2". Nodes holding a value report only the value, not their name.
  EXPECT_EQ(r.log, u"[[av1v2");
  a->Release();
  skip->Release();
  c->Release();
}

}  // namespace

namespace {

TEST(VariantMember, AnEmptyNodeBecomesAnEmptyGrowingArray) {
  Tree t;
  CVariantMember* a = t.root->pLookup(u"a", false, kLookupCreateAttached);
  // The node itself is returned in this case too, so the result does not tell whether an array was
  // made; the value does.
  EXPECT_EQ(t.root->pMakeArray(nullptr, nullptr), t.root) << "a node with members is left as it is";
  EXPECT_TRUE(t.root->Value().bIsEmpty());

  ASSERT_EQ(a->pMakeArray(nullptr, nullptr), a);
  EXPECT_EQ(a->Value().nType() & 0xfeff, kVariantArrayCode);
  EXPECT_EQ(CVariantMember::nArrayCount(a->Value()), 0);
  CArray* array = CArray::pFromTypedValue(a->Value());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->nFlags() & kArrayGrowMask, uint32_t(kArrayGrowByOne));
  // The array's address is compared across a second call: a new array would replace the first and
  // lose its elements.
  const CTypedValue before = a->Value();
  a->pMakeArray(nullptr, nullptr);
  EXPECT_EQ(CArray::pFromTypedValue(a->Value()), CArray::pFromTypedValue(before)) << "made once";
  a->Release();
}

}  // namespace

namespace {

TEST(VariantMember, ObjectInterfaceNamesTheTypeAndCopiesOnlyOtherNodes) {
  Tree source;
  CVariantMember* a = source.root->pLookup(u"a", false, kLookupCreateAttached);
  a->SetValue(Int(5));
  Tree target;
  IElement* element = target.root;
  auto* object = static_cast<IObjectBase*>(element->pQuery11());
  // pObject lends its pointer, while pQuery11 adds a reference; hence the count of 2 below and the
  // Release near the end.
  ASSERT_EQ(object, target.root->pObject());
  EXPECT_EQ(target.root->nRefCount(), 2) << "slot 11 adds a reference";
  EXPECT_EQ(object->nObjectQuery6(), 12);
  EXPECT_EQ(object->pGetOwnerObject(), static_cast<void*>(target.root));
  EXPECT_EQ(object->pGetStaticTypeInfo(), CVariantMember::pTypeInfo());
  EXPECT_EQ(object->nNotImplemented21(), 0x80000003u);
  int outer = 0;
  object->SetOuter(&outer);
  EXPECT_EQ(object->pGetOuter(), &outer);

  // The copy goes through the object interface, which must recognise the source as a node; a bare
  // object or null is refused.
  ASSERT_TRUE(object->bCopyContent(source.root->pObject()));
  ASSERT_EQ(target.root->nChildCount(), 1);
  EXPECT_EQ(target.root->pChild(0)->Name(), u"a");
  EXPECT_EQ(IntOf(*target.root->pChild(0)), 5);
  EXPECT_NE(target.root->pChild(0), a) << "a deep copy";
  CBareObject* bare = CBareObject::pNew();
  EXPECT_FALSE(object->bCopyContent(bare)) << "only another node can be copied in";
  EXPECT_FALSE(object->bCopyContent(nullptr));
  bare->Release();
  object->Release();
  a->Release();
}

// The automation bridge as the test stands in for it: each object it makes
// is counted and remembers the node it stands for.
struct FakeAutomation final : IVariableProxy {
  // made only grows, while alive falls again on destruction. Both are static because the factory
  // is a plain function with no state of its own.
  static inline int made = 0;
  static inline int alive = 0;
  static IVariableProxy* pMake(IObjectBase* pObject) noexcept {
    ++made;
    ++alive;
    return new FakeAutomation(pObject);
  }
  explicit FakeAutomation(IObjectBase* pObject) : object(pObject) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override {
    if (--refs == 0) {
      --alive;
      delete this;
    }
  }
  // Hands out the address of the stored pointer, so the test can read back which node the object
  // was made for.
  void* pGetInterface() noexcept override { return &object; }
  IObjectBase* object;
  // The first reference belongs to the node that asked for the object; when the node gives it up,
  // the object deletes itself.
  int refs = 1;
};

TEST(VariantMember, AutomationObjectIsMadeOnFirstUseAndKeptUntilTheNodeEnds) {
  FakeAutomation::made = FakeAutomation::alive = 0;
  {
    // The inner scope ends the trees before the alive count is checked.
    Tree t;
    IObjectBase* object = t.root->pObject();
    EXPECT_EQ(object->pGetAutomationObject(), nullptr) << "no bridge: no automation object";
    EXPECT_EQ(object->pGetOuter(), nullptr);

    SetAutomationObjectFactory(FakeAutomation::pMake);
    void* first = object->pGetAutomationObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*static_cast<IObjectBase**>(first), object) << "made for this node";
    EXPECT_EQ(object->pGetAutomationObject2(), first);
    EXPECT_EQ(object->pGetAutomationObject(), first);
    EXPECT_EQ(object->pGetOuter(), first) << "kept as the outer object";
    EXPECT_EQ(FakeAutomation::made, 1);

    // The node keeps its automation object apart from the outer pointer, so clearing the latter
    // must not lead to a second one.
    object->SetOuter(nullptr);
    EXPECT_EQ(object->pGetAutomationObject(), first) << "cleared outer: the same object again";
    EXPECT_EQ(FakeAutomation::made, 1);

    // An aggregating object set by the bridge is the automation object.
    Tree aggregated;
    int outer = 0;
    aggregated.root->SetOuter(&outer);
    // An outer object that is already set is returned as it is, without asking the factory, so
    // made stays at 1.
    EXPECT_EQ(aggregated.root->pObject()->pGetAutomationObject(), &outer);
    EXPECT_EQ(FakeAutomation::made, 1);
    // The factory is shared by all nodes, so it is taken out again for whatever runs later.
    SetAutomationObjectFactory(nullptr);
  }
  EXPECT_EQ(FakeAutomation::alive, 0) << "the node releases its automation object";
}

}  // namespace
