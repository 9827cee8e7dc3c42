/*
 * Exercises a list-valued class member through the adapters, editors, iterators and references
 * that the pQuery and pCreate functions return. The tests share the fixture's list, member and
 * instance: Fill puts in instances holding the given numbers, and Values or CTestHost::Value reads
 * them back. Some operations are carried out by the list itself and others are made up by the
 * adapter, so the checks look at both the answer code and the resulting list. Adapters, references
 * and elements are counted, and a test must release what it was given; two tests read list.refs or
 * the stored pointers to prove ownership.
 */
#include <gtest/gtest.h>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/types/variablemodel/Variable.h"
#include "common/text/NameKey.h"

using namespace collectiontest;
using namespace testclasses;

namespace {

// Positions are 1-based here. With two elements, 0 and -3 fail with 1129 and 3 fails with 1153, a
// separate code for being past the end. Growth reaches one place past the end only: under growth 2
// position 3 is accepted, but 4 is still refused.
TEST_F(ListMember, PositionChecksReportBoundsAndHonourGrowth) {
  Fill({10, 20});
  CTestHost host(item);
  struct {
    int32_t version, growth, position, accepted, error;
    size_t countAfter;
  } cases[] = {
      {1, 0, 0, 0, 1129, 2}, {1, 0, -3, 0, 1129, 2}, {1, 0, 2, 1, 0, 2}, {1, 0, 3, 0, 1153, 2},
      {4, 1, 3, 0, 1153, 2},  // growth needs version 5
      {5, 1, 3, 1, 0, 3},     // appends a new element
      {5, 2, 3, 1, 0, 2},     // accepted as is
      {5, 2, 4, 0, 1153, 2},
  };
  // A growth 1 case leaves a third element behind, so the list is cut back to two before the next
  // case; otherwise position 3 would be in range and the later rows would prove nothing.
  for (const auto& c : cases) {
    while (list.items.size() > 2) list.nDelete(2, nullptr, nullptr);
    list.version = c.version;
    list.growth = c.growth;
    auto* adapter = CListAdapter::pNew(member, static_cast<IListSource*>(GiveList(instance, member, nullptr, nullptr)),
                                       nullptr, nullptr);
    CXError error;
    EXPECT_EQ(adapter->bCheckPosition(c.position, nullptr, &error), c.accepted) << c.position;
    EXPECT_EQ(error.nCode, c.error) << c.position;
    // The count separates the two growth modes: both accept position 3, but growth 1 leaves three
    // elements and growth 2 leaves two.
    EXPECT_EQ(list.items.size(), c.countAfter) << c.position;
    adapter->Release();
  }
}

// The table holds plain pointers to the fixture's member and to the locals, so these must outlive
// it. With the same two members, the argument alone decides between the first entry and the one
// marked as default.
TEST_F(ListMember, DefaultMemberChoicePrefersMarkedAndTwoIndexMembers) {
  CCollectionMember grid, keyed;
  grid.m_nKind = 18;
  keyed.m_nKind = 8;
  keyed.m_bDefault = true;
  CCollectionMemberTable t;
  t.m_members = {&member, &keyed};
  EXPECT_EQ(t.pOneIndexDefault(false), &member);
  EXPECT_EQ(t.pOneIndexDefault(true), &keyed);
  EXPECT_EQ(t.pCountDefault(), &member);
  t.m_members.push_back(&grid);
  EXPECT_EQ(t.pTwoIndexDefault(), &grid);
  // The count default moves from the list member to the two-index member as soon as one is
  // present, although it was added last.
  EXPECT_EQ(t.pCountDefault(), &grid);
}

TEST_F(ListMember, ReadOnlyMemberCountsAndReadsButRefusesEditing) {
  Fill({1, 2, 3});
  list.editable = false;
  ICollectionInfo* info = pQueryCollectionInfo(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nCount(), 3);
  info->Release();
  IElementReader* reader = pQueryElementReader(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(reader, nullptr);
  // The reader counts from 0, so index 1 is the second element with value 2. The editor and the
  // member reference count from 1.
  IVariable* second = pElementToInstance(reader->pElementAt(1, nullptr, nullptr));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CTestHost::Value(second->pGetObject()), 2);
  second->Release();
  reader->Release();
  // Refusal takes two forms: the array functions answer null, while the editor query answers 0 and
  // has an output pointer that must not be used then.
  EXPECT_EQ(pQueryArrayFunctions(instance, nullptr, nullptr, nullptr), nullptr);
  IArrayEditor* e = nullptr;
  EXPECT_EQ(pQueryArrayEditor(instance, &e, nullptr, nullptr, nullptr), 0);
}

// host.made counts the instances built on behalf of the collection. The first nAdd raises it to 1
// and answers 1, the 1-based place of the new element in a list that was empty.
TEST_F(ListMember, NewElementsAreMadeByTheAdapterWhenTheCollectionCannot) {
  CTestHost host(item);
  IArrayEditor* e = Editor();
  CStackEntry result{};
  IElement* added = nullptr;
  ASSERT_EQ(e->nAdd(&result, &added, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 1);
  EXPECT_EQ(host.made, 1);
  ASSERT_NE(added, nullptr);
  // The element handed out through the second argument belongs to the caller, separately from the
  // list's own hold on it.
  added->Release();
  ASSERT_EQ(e->nInsert(1, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(list.items.size(), 2u);
  e->Release();

  member.m_elementType = CValueType(8, 0);  // not instances: the answer is passed on
  // A new editor is taken after the element type changes, so the second half does not depend on
  // what the first one had already read.
  e = Editor();
  EXPECT_EQ(e->nAdd(&result, nullptr, nullptr, nullptr), kCollectionNotHandled);
  e->Release();
}

// The source is changed from 5 to 99 after the add. The list still showing 5, and a stored pointer
// other than the given one, prove that later changes to the caller's instance cannot reach the
// collection.
TEST_F(ListMember, AddingAnInstanceValueStoresACopy) {
  CTestHost host(item);
  CInstance* given = CInstance::pNew(item);
  CTestHost::Value(given) = 5;
  CStackEntry value{}, result{};
  SetInstanceEntry(&value, given, nullptr, 111);
  IArrayEditor* e = Editor();
  ASSERT_EQ(e->nAddValue(value, &result, nullptr, nullptr), kCollectionDone);
  e->Release();
  CTestHost::Value(given) = 99;
  EXPECT_EQ(Values(), std::vector<int32_t>{5});
  EXPECT_NE(list.items[0], given);
  // Clearing the entry does not replace the release of given: the reference from pNew stays the
  // test's own.
  value.Clear(nullptr);
  given->Release();
}

TEST_F(ListMember, SwapAndMoveFallBackToTheAdapter) {
  CTestHost host(item);
  Fill({1, 2, 3});
  IArrayEditor* e = Editor();
  // The swap flag chooses between the two operations: with it 1,2,3 becomes 3,2,1, and with 0 the
  // element is moved instead.
  ASSERT_EQ(e->nSwapOrMove(1, 3, kCollectionSwap, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(Values(), (std::vector<int32_t>{3, 2, 1}));
  ASSERT_EQ(e->nSwapOrMove(1, 3, 0, nullptr, nullptr), kCollectionDone);  // deleted, then inserted at 3 of 2+1
  EXPECT_EQ(Values(), (std::vector<int32_t>{2, 1, 3}));
  CXError error;
  // With three elements, 4 is past the end. A swap needs both places to exist, so it fails with
  // the code that the position check gives.
  EXPECT_EQ(e->nSwapOrMove(1, 4, kCollectionSwap, nullptr, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 1153);
  e->Release();
}

// The source is a reference to the very list being filled, so the three values must be taken as
// they were before the insert. Inserting 1,2,3 at position 2 of 1,2,3 gives 1, then 1,2,3, then
// 2,3.
TEST_F(ListMember, BulkInsertKeepsTheOrderAtThePosition) {
  CTestHost host(item);
  Fill({1, 2, 3});
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
  CStackEntry arg{};
  IVariable* v = ref;
  // The entry receives the bytes of the pointer, not of the object, and is never cleared here. The
  // reference must therefore live until the insert is over, and is released once by the test.
  arg.SetRaw(kSlotVariable, &v, sizeof v, 0);
  IBulkInsert* bulk = pQueryBulkInsert(instance, nullptr, arg, nullptr, nullptr);
  ASSERT_NE(bulk, nullptr);
  ASSERT_EQ(bulk->nInsert(arg, 2, nullptr, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(Values(), (std::vector<int32_t>{1, 1, 2, 3, 2, 3}));
  bulk->Release();
  ref->Release();
}

// Bit value 1 in nOptions asks for ascending order and 0 for descending. nPosition gives the
// element's place in the list, not the number of steps taken, so the descending walk reports 3, 2,
// 1.
TEST_F(ListMember, ForEachWalksBothWaysAndReportsMissingMembers) {
  Fill({1, 2, 3});
  for (bool ascending : {true, false}) {
    SForEachRequest request;
    request.nOptions = ascending ? 1 : 0;
    IInstanceIterator* it = pCreateInstanceIterator(instance, &request, nullptr, nullptr, nullptr);
    ASSERT_NE(it, nullptr);
    std::vector<int32_t> seen, positions;
    for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr)) {
      seen.push_back(CTestHost::Value(it->pCurrent()->pGetObject()));
      positions.push_back(it->nPosition());
    }
    // An iterator is ended with Delete, not with a counted Release; the object from pCurrent is
    // only read during the walk and is not released.
    it->Delete();
    EXPECT_EQ(seen, ascending ? (std::vector<int32_t>{1, 2, 3}) : (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(positions, ascending ? (std::vector<int32_t>{1, 2, 3}) : (std::vector<int32_t>{3, 2, 1}));
  }
  // An instance of the element class offers no collection member to walk, so no iterator is made
  // and the error is 3306.
  CInstance* plain = CInstance::pNew(item);
  CXError error;
  EXPECT_EQ(pCreateInstanceIterator(plain, nullptr, nullptr, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 3306);
  plain->Release();
}

TEST_F(ListMember, TypedForEachRefusalsNameTheTypesAndTheClass) {
  // No member fits the loop variable: its type and the class are named. A
  // given member that does not fit: its element type, in parentheses.
  testmessages::ScopedVmModule module;
  // The templates are reduced to their placeholders, so the finished message is just the inserted
  // arguments. Their numbers are the error codes plus 30000: 33307 serves error 3307 and 31135
  // serves 1135.
  testmessages::Set(33307, "%1|%2");
  testmessages::Set(31135, "%1");
  const CValueType integer(8, 0);
  CCollectionMember texts = member;
  texts.m_elementType = CValueType(16, 0);
  struct {
    const CCollectionMember* given;
    uint32_t error;
    const char16_t* message;
  } cases[] = {
      {nullptr, 3307, u"8|Owner"},
      {&texts, 1135, u"(16)"},
  };
  for (const auto& c : cases) {
    SForEachRequest request;
    request.pLoopType = &integer;
    CXError error;
    EXPECT_EQ(pCreateInstanceIterator(instance, &request, c.given, nullptr, &error), nullptr);
    EXPECT_EQ(error.nCode, c.error);
    // A string must not be built from a null pointer, so a missing message is compared as an empty
    // one and fails the check normally.
    EXPECT_EQ(std::u16string(error.pszMessage ? error.pszMessage : u""), c.message) << c.error;
  }
}

// The reference is made while the list is empty and reports 1 for emptiness; after Fill the same
// reference reports a count of 2, so it reads the live list and keeps no early copy.
TEST_F(ListMember, MemberReferenceReadsCountEmptinessAndOffersItsKind) {
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
  ASSERT_NE(ref, nullptr);
  CStackEntry out{};
  ASSERT_TRUE(ref->bBindProperty(kPropertyIsEmpty, nullptr));
  ASSERT_TRUE(ref->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 1);
  Fill({4, 5});
  ASSERT_TRUE(ref->bBindProperty(kPropertyElementCount, nullptr));
  ASSERT_TRUE(ref->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 2);
  IElement* element = ref->pGetElement();
  void* list15 = element->pQuery15();
  // pQuery15 answers a void pointer, so the list is converted to IListSource first: a base part
  // may lie at another address than the whole object.
  EXPECT_EQ(list15, static_cast<IListSource*>(&list));
  EXPECT_EQ(element->pQuery16(), nullptr);
  static_cast<IListSource*>(list15)->Release();
  element->Release();
  EXPECT_EQ(ref->nGetTypeCode(nullptr), 109);
  CStackEntry index;
  index.SetInt32(2);
  IVariable* second = ref->pGetSubElement(index, nullptr, nullptr);
  ASSERT_NE(second, nullptr) << "the reference is indexed like its member";
  EXPECT_EQ(CTestHost::Value(second->pGetObject()), 5);
  second->Release();
  ref->Release();
}

// Slot 89 of a member reference answers as a plain variable of the
// member's element type does: the member path of a name on values of the
// type (a class instance type's member, nothing for simple types).
TEST_F(ListMember, MemberReferenceSlot89AnswersAsAVariableOfItsElementType) {
  const CValueType kept = member.m_elementType;
  CValueType items(kVtClassInstance, 0);
  items.SetDescription(item);
  const struct {
    CValueType type;
    const char16_t* name;
    bool bNode;
  } cases[] = {
      {CValueType(8, 0), u"V", false},
      {CValueType(16, 0), u"V", false},
      {CValueType(111, 0), u"V", false},
      {items, u"V", true},
      {items, u"Nothing", false},  // error 2405
  };
  for (const auto& c : cases) {
    member.m_elementType = c.type;
    CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
    CVariable* plain = pAllocVariable(c.type, nullptr, nullptr, 0);
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(plain, nullptr);
    CNameKey key;
    key.source = c.name;
    UpdateNameKey(key);
    CXError refError, plainError;
    // Both objects get the same key but separate error objects. The reference is then measured
    // against the plain variable, so its error code has to follow whatever that variable reports.
    for (auto [object, error] : {std::pair<IVariable*, CXError*>{ref, &refError}, {plain, &plainError}}) {
      auto* node = static_cast<CMemberPathNode*>(object->pQuery89(&key, nullptr, error));
      EXPECT_EQ(node != nullptr, c.bNode) << c.type.nCode();
      if (node) node->Release();
    }
    EXPECT_EQ(refError.nCode, plainError.nCode) << c.type.nCode();
    plain->Release();
    ref->Release();
  }
  items.Release();
  // The type is put back only after the references built on the changed member are gone.
  member.m_elementType = kept;
}

TEST_F(ListMember, ReferenceCallbacksKeepTheLatestAdapter) {
  Fill({4, 5});
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
  ASSERT_NE(ref, nullptr);
  // Taken after the reference exists, so its own hold on the list is part of the base.
  const int32_t base = list.refs;
  auto info = [](CInstance* p, const CCollectionMember* m) { return pQueryCollectionInfo(p, m, nullptr, nullptr); };
  ICollectionInfo* held = nullptr;
  ASSERT_TRUE(ref->bHoldAdapter(&held, info));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->nCount(), 2);
  const int32_t one = list.refs;
  ASSERT_TRUE(ref->bHoldAdapter(&held, info)) << "a second answer replaces the first";
  EXPECT_EQ(list.refs, one) << "the first adapter was released";
  auto none = [](CInstance*, const CCollectionMember*) -> ICollectionInfo* { return nullptr; };
  EXPECT_FALSE(ref->bHoldAdapter(&held, none));
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(list.refs, base);

  IElementReader* reader = nullptr;
  EXPECT_TRUE(ref->bHoldAdapter(&reader, [](CInstance* p, const CCollectionMember* m) {
    return pQueryElementReader(p, m, nullptr, nullptr);
  }));
  // The last adapter held is still the caller's to release.
  reader->Release();
  ref->Release();
}

}  // namespace
