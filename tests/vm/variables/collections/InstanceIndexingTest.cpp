/*
 * Checks how an instance is indexed, searched by name, edited and walked through its collection
 * members, using small in-memory sources in place of real collections. A source is registered as a
 * member of the class table with a kind number, the calls under test reach it through the member's
 * accessor, and the tests compare the values, error codes and reference counts that come back. The
 * sources count references without ever deleting themselves, so a count back at 1 means that the
 * code under test returned what it took. Separate tests cover instances that stand for a variant
 * node, and the guard that stops a recursive walk at a cycle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/collections/AccessorElementRef.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/CollectionWalkGuard.h"
#include "vm/variables/collections/InstanceIndexing.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/types/variablemodel/VariableErrors.h"

using namespace collectiontest;

namespace {

std::u16string KeyText(const CTypedValue& key) {
  CRefString s;
  key.nGetRefString(&s);
  // A null pointer becomes the empty string, because a std::u16string can't be built from null.
  return s.pszGet() ? s.pszGet() : u"";
}

// Rows x columns of instances whose value is 10 * row + column (1-based),
// with an editor that deletes and swaps rows.
class CGrid final : public IGridSource, public IGridEditor {
 public:
  // The loops run over the parameters, which hide the fields of the same name. Cells are stored
  // row after row, so with 3 columns the cell of row 2, column 3 lands at position 5 with value
  // 23.
  CGrid(CClassDescription* cls, int32_t rows, int32_t columns) : rows(rows), columns(columns) {
    for (int32_t r = 1; r <= rows; ++r)
      for (int32_t c = 1; c <= columns; ++c) {
        CInstance* p = CInstance::pNew(cls);
        CTestHost::Value(p) = 10 * r + c;
        // The grid keeps the reference that pNew gave and releases it in the destructor or in
        // nDeleteRow.
        cells.push_back(p);
      }
  }
  ~CGrid() {
    for (CInstance* p : cells) p->Release();
  }
  void AddRef() noexcept override { ++refs; }
  // Reaching zero frees nothing: the tests own the source, and the count is there to be compared
  // with its starting 1.
  void Release() noexcept override { --refs; }
  int32_t nRowCount(CCallBlock*, CXError*) noexcept override { return rows; }
  int32_t nColumnCount(CCallBlock*, CXError*) noexcept override { return columns; }
  // Row and column are 0-based here, whereas scripts count from 1. There is no range check, so the
  // caller must have refused bad indexes first. The caller owns the returned element.
  IElement* pElementAt(int32_t r, int32_t c, CCallBlock*, CXError*) noexcept override {
    return new CInstanceElement(cells[size_t(r * columns + c)]);
  }
  IGridEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    // The editor is the grid itself, so handing it out takes one more reference that the receiver
    // has to release.
    ++refs;
    return this;
  }
  uint32_t nDeleteRow(int32_t r, CCallBlock*, CXError*) noexcept override {
    auto first = cells.begin() + r * columns;
    // The row's instances are released before erase drops the pointers, which would otherwise leak
    // them. Later rows then move up by one, and the lowered row count keeps the r * columns
    // arithmetic valid.
    for (auto it = first; it != first + columns; ++it) (*it)->Release();
    cells.erase(first, first + columns);
    --rows;
    return kCollectionDone;
  }
  uint32_t nSwapRows(int32_t a, int32_t b, CCallBlock*, CXError*) noexcept override {
    // Exchanges the two rows cell by cell. std::swap_ranges needs ranges that don't overlap, so a
    // and b must be different rows.
    std::swap_ranges(cells.begin() + a * columns, cells.begin() + (a + 1) * columns, cells.begin() + b * columns);
    return kCollectionDone;
  }
  std::vector<CInstance*> cells;
  int32_t rows, columns, refs = 1;
};

// Elements keyed by text; the keyed list's slot 8 also serves members keyed by names.
class CKeyed final : public IKeyedListSource {
 public:
  ~CKeyed() {
    // The map owns one reference to each instance put into it, so a test that stores a new
    // instance doesn't release it.
    for (auto& [k, p] : items) p->Release();
  }
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return int32_t(items.size()); }
  IElement* pElementByKey(const CTypedValue& key, CCallBlock*, CXError* error) noexcept override {
    auto it = items.find(KeyText(key));
    // A key that isn't there gives both an error and a null element, unlike pElementAt, which
    // trusts its index.
    if (it == items.end()) {
      SetVmError(error, 1180u, u"key");
      return nullptr;
    }
    return new CInstanceElement(it->second);
  }
  IElement* pElementAt(int32_t n, CCallBlock*, CXError*) noexcept override {
    // Positions follow the sorted order of the map's keys, not the order of insertion, and n must
    // be below the count.
    auto it = items.begin();
    std::advance(it, n);
    return new CInstanceElement(it->second);
  }
  uint32_t nKeyAt(int32_t, CTypedValue*, CCallBlock*, CXError*) noexcept override { return kCollectionNotSupported; }
  std::map<std::u16string, CInstance*> items;
  int32_t refs = 1;
};

// An associative member: integers by text key.
class CMap final : public IAccessorSource {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nCountForKey(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    // Keys are unique in a std::map, so the answer is 0 or 1.
    return int32_t(values.count(KeyText(key)));
  }
  uint32_t nReadKey(const CTypedValue& key, CStackEntry* out, CCallBlock*, CXError*) noexcept override {
    auto it = values.find(KeyText(key));
    // A missing key fails without touching the output entry or the error.
    if (it == values.end()) return kCollectionFailed;
    out->SetInt32(it->second);
    return kCollectionDone;
  }
  uint32_t nWriteKey(const CTypedValue& key, const CTypedValue& value, CCallBlock*, CXError*) noexcept override {
    int32_t n = 0;
    // A value that can't be turned into an integer is refused before the map is touched. Otherwise
    // the write creates the key or overwrites it.
    if (value.nGetInt32(&n) != 0) return kCollectionFailed;
    values[KeyText(key)] = n;
    return kCollectionDone;
  }
  uint32_t nDeleteAllKeys(CCallBlock*, CXError*) noexcept override {
    values.clear();
    return kCollectionDone;
  }
  std::map<std::u16string, int32_t> values;
  int32_t refs = 1;
};

// The entry holds a string, so whoever receives it has to clear it.
CStackEntry Text(const char16_t* s) {
  CRefString text;
  text.nAssignWideZ(s);
  CStackEntry e;
  e.SetString(text);
  return e;
}

CStackEntry Int(int32_t n) {
  CStackEntry e;
  e.SetInt32(n);
  return e;
}

// Adds three members beside the inherited list: a two-index grid, a list keyed by text and a map
// read and written through references. Tests change the kind or flags of these members in place,
// which is harmless to one another since gtest builds a new fixture for each test.
class InstanceIndexing : public ListMember {
 protected:
  void SetUp() override {
    // The inherited set-up goes first, since what follows uses item, owner and the table, none of
    // which this class declares.
    ListMember::SetUp();
    grid = new CGrid(item, 2, 3);
    Add(gridMember, u"Cells", 18, grid, Give<CGrid>);
    Add(keyedMember, u"ByName", 8, &keyed, Give<CKeyed>);
    // This accessor kind is what lets a lookup by name search the member's keys, as FindByName
    // checks.
    keyedMember.m_nAccessorKind = kAccessorTextKeys;
    Add(mapMember, u"Scores", 21, &map, Give<CMap>);
    // Replaces the class type that Add has just set, because the map holds plain integers.
    mapMember.m_elementType = CValueType(8, 0);
    Fill({5, 6, 7});
  }
  void TearDown() override {
    delete grid;
    // A count other than 1 means that some reference or iterator kept the source, or released it
    // once too often. The grid is deleted just above, so tests check its count themselves.
    EXPECT_EQ(keyed.refs, 1);
    EXPECT_EQ(map.refs, 1);
    ListMember::TearDown();
  }
  void Add(CCollectionMember& m, const char16_t* name, int32_t kind, void* data, PfnCollectionAccessor give) {
    m.m_pOwner = owner;
    m.m_name = name;
    m.m_nKind = kind;
    m.m_elementType = CValueType(111, 7);
    m.m_pfnAccessor = give;
    m.m_pAccessorData = data;
    // The table stores the address, so the member must stay where it is, and later changes to its
    // fields are seen by the lookups.
    table.m_members.push_back(&m);
  }
  // The value of the instance an indexing gave (its reference released), or -1 for none.
  int32_t ValueOf(IVariable* v) {
    if (!v) return -1;
    // The value has to be read before the release, which may destroy the variable.
    const int32_t n = CTestHost::Value(v->pGetObject());
    v->Release();
    return n;
  }

  // A pointer, because the grid can only be built in SetUp, once the class of its cells is at
  // hand.
  CGrid* grid = nullptr;
  CKeyed keyed;
  CMap map;
  CCollectionMember gridMember, keyedMember, mapMember;
};

TEST_F(InstanceIndexing, DefaultMembersServeOneAndTwoIndexes) {
  // The number of indexes picks the member when none is named. One index goes to the list 5, 6, 7,
  // so {2} gives 6; two go to the grid, so {2, 3} gives 23. Each way of leaving the range has its
  // own code: row 3 of 2 gives 1155 and row 0 gives 1154, column 4 of 3 gives 1157 and column 0
  // gives 1156.
  struct {
    std::vector<int32_t> indexes;
    int32_t value;
    uint32_t error;
  } cases[] = {
      {{2}, 6, 0},       {{0}, -1, 1129},     {{4}, -1, 1153},     // the list member, 1-based
      {{2, 3}, 23, 0},   {{1, 1}, 11, 0},                          // the grid, row then column
      {{3, 1}, -1, 1155}, {{0, 1}, -1, 1154}, {{1, 4}, -1, 1157}, {{1, 0}, -1, 1156},
      {{1, 1, 1}, -1, 1151}, {{}, -1, 1178},
  };
  for (const auto& c : cases) {
    std::vector<CStackEntry> indexes;
    for (int32_t n : c.indexes) indexes.push_back(Int(n));
    CXError error;
    IVariable* v = pIndexInstance(instance, indexes.data(), uint32_t(indexes.size()), nullptr, nullptr, &error);
    EXPECT_EQ(ValueOf(v), c.value) << c.indexes.size();
    EXPECT_EQ(error.nCode, c.error) << c.indexes.size();
  }
  // Checked after the refused cases too, so the error paths must release the grid as well.
  EXPECT_EQ(grid->refs, 1) << "the grid's reference is given back";
}

TEST_F(InstanceIndexing, KeyedAndGivenMembers) {
  CInstance* bob = CInstance::pNew(item);
  CTestHost::Value(bob) = 42;
  // From here the map owns the instance, and its destructor releases it.
  keyed.items[u"bob"] = bob;
  CStackEntry key = Text(u"bob");
  // Naming the member overrides the choice by index count, which would have sent a single index to
  // the list.
  EXPECT_EQ(ValueOf(pIndexInstance(instance, &key, 1, &keyedMember, nullptr, nullptr)), 42);
  CXError error;
  CStackEntry two[2] = {Int(1), Int(1)};
  EXPECT_EQ(pIndexInstance(instance, two, 2, &keyedMember, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 1151u) << "a one-key member with two indexes";
  key.Clear(nullptr);
}

TEST_F(InstanceIndexing, AccessorReferenceReadsWritesAndTestsEmptiness) {
  map.values[u"a"] = 3;
  CStackEntry key = Text(u"a");
  // Indexing this kind doesn't read anything yet: it gives a variable that remembers the key and
  // goes to the map when it is read or written.
  IVariable* v = pIndexInstance(instance, &key, 1, &mapMember, nullptr, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->nGetKind(), kVariableKindAccessorRef);
  EXPECT_EQ(v->nGetTypeCode(nullptr), 8);
  CStackEntry out;
  ASSERT_TRUE(v->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 3);
  ASSERT_TRUE(v->bSetPropriete(Int(9), nullptr, nullptr, 0));
  EXPECT_EQ(map.values[u"a"], 9);
  v->Release();

  // A key without an element still gives a reference, so a script can ask whether it is empty.
  // Absence shows in the property's value, not in a failed indexing.
  CStackEntry missing = Text(u"zz");
  v = pIndexInstance(instance, &missing, 1, &mapMember, nullptr, nullptr);
  // Once bound to a property, the same variable answers for the property and no longer for the
  // element.
  ASSERT_TRUE(v->bBindProperty(kPropertyIsEmpty, nullptr));
  ASSERT_TRUE(v->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_NE(out.Get<int32_t>(), 0) << "no element under the key";
  CXError writeError;
  EXPECT_FALSE(v->bSetPropriete(Int(1), nullptr, &writeError, 0));
  EXPECT_EQ(writeError.nCode, 1149u) << "writing through a property";
  // Binding accepts this number, and the refusal comes only when the property is read.
  ASSERT_TRUE(v->bBindProperty(5, nullptr));
  CXError readError;
  EXPECT_FALSE(v->bGetPropriete(&out, nullptr, &readError, 0));
  EXPECT_EQ(readError.nCode, 1150u);
  v->Release();

  // The kind is changed before a new reference is asked for. The write must then fail and leave
  // the 9 stored earlier.
  mapMember.m_nKind = 13;  // read only
  v = pIndexInstance(instance, &key, 1, &mapMember, nullptr, nullptr);
  ASSERT_NE(v, nullptr);
  CXError readOnly;
  EXPECT_FALSE(v->bSetPropriete(Int(1), nullptr, &readOnly, 0));
  EXPECT_EQ(map.values[u"a"], 9);
  v->Release();
  key.Clear(nullptr);
  missing.Clear(nullptr);
}

TEST_F(InstanceIndexing, FindByName) {
  CInstance* bob = CInstance::pNew(item);
  CTestHost::Value(bob) = 42;
  keyed.items[u"bob"] = bob;
  EXPECT_EQ(ValueOf(pFindMemberByName(instance, u"bob", nullptr, nullptr)), 42) << "element of the text-keyed member";

  // No element is keyed by this text, so the answer has to be the member itself.
  IVariable* ref = pFindMemberByName(instance, u"cElLs", nullptr, nullptr);
  ASSERT_NE(ref, nullptr) << "a collection member by name, ignoring case";
  EXPECT_EQ(ref->nGetKind(), kVariableKindMemberRef);
  // The cast is valid only for the kind checked just above.
  EXPECT_EQ(static_cast<CCollectionMemberRef*>(ref)->pMember(), &gridMember);
  ref->Release();

  // The flag takes the member out of the search by name, so the very name that matched before now
  // gives 1180.
  gridMember.m_nNameFlags = kCollectionMemberNoName;
  CXError error;
  EXPECT_EQ(pFindMemberByName(instance, u"Cells", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 1180u);
  CXError elementError;
  EXPECT_EQ(pFindElementByName(instance, u"bob", nullptr, &elementError), nullptr) << "no member of accessor kind 11";
  EXPECT_EQ(elementError.nCode, 1180u);
  // The two lookups look for different accessor kinds: the same member, holding the same element,
  // is found by pFindElementByName only after this change.
  keyedMember.m_nAccessorKind = kAccessorElementByName;
  EXPECT_EQ(ValueOf(pFindElementByName(instance, u"bob", nullptr, nullptr)), 42);
}

// Step 3 of the lookup by name: the first member of accessor kind 10 gives a
// named element reference over its collection, keyed by the name.
TEST_F(InstanceIndexing, FindByNameEndsWithTheNamedElementMember) {
  // The key is present from the start, so the first lookup fails because of the accessor kind and
  // not for want of an element.
  map.values[u"a"] = 3;
  CXError error;
  EXPECT_EQ(pFindMemberByName(instance, u"a", nullptr, &error), nullptr) << "no member of accessor kind 10 yet";
  EXPECT_EQ(error.nCode, 1180u);
  mapMember.m_nAccessorKind = kAccessorNamedElement;
  IVariable* v = pFindMemberByName(instance, u"a", nullptr, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->nGetKind(), kVariableKindAccessorRef);
  CStackEntry out;
  ASSERT_TRUE(v->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 3);
  // The result is a live reference: the write goes through to the map.
  ASSERT_TRUE(v->bSetPropriete(Int(4), nullptr, nullptr, 0));
  EXPECT_EQ(map.values[u"a"], 4);
  v->Release();
  EXPECT_EQ(map.refs, 1) << "the collection's reference is given back";
}

// A node and the MembreVariant instance (component 0, type 9) standing for
// it, as the machine's variant host gives them.
struct SWrappedNode {
  SWrappedNode() : node(CVariantMember::pNewRoot()) {
    // The host has to be installed before it is asked for the instance on the next line.
    InstallVariantNodeHost();
    wrapper = pVariantHost()->pInstanceForNode(*node, nullptr, nullptr);
  }
  ~SWrappedNode() {
    // The wrapper is released first, so the node's own Release drops the last reference and
    // returns 0. Any other number means that the wrapper kept the node.
    if (wrapper) wrapper->Release();
    EXPECT_EQ(node->Release(), 0) << "the instance gave the node back";
  }
  CVariantMember* node;
  CInstance* wrapper = nullptr;
};

// Indexed without a member, a MembreVariant instance indexes the array of its
// node, which becomes an array node when it holds nothing; the editor
// queries prepare the node the same way and hand the query on (answer 2).
TEST(WrappedNode, MembreVariantIndexesTheArrayOfItsNode) {
  SWrappedNode machinery;
  CInstance* wrapper = machinery.wrapper;
  ASSERT_NE(wrapper, nullptr);
  CStackEntry one;
  one.SetInt32(1);
  CXError error;
  // The node holds nothing yet, so indexing it with 1 must both turn it into an array and make
  // room for the element.
  IVariable* element = pInstanceSubElement(wrapper, one, nullptr, nullptr, &error);
  ASSERT_NE(element, nullptr) << error.nCode;
  ASSERT_TRUE(element->bSetPropriete(Int(7), nullptr, &error, 0));
  element->Release();
  CTypedValue held;
  machinery.node->GetValue(&held);
  EXPECT_EQ(CVariantMember::nArrayCount(held), 1) << "the node holds the array, grown to the index";

  IArrayEditor* editor = nullptr;
  // The answer 2 comes with a null editor, so callers must look at the answer and not just at the
  // pointer. A member with its own editor answers 1.
  EXPECT_EQ(pQueryArrayEditor(wrapper, &editor, nullptr, nullptr, &error), 2);
  EXPECT_EQ(editor, nullptr);

  // A node holding a plain value has no array to index.
  CTypedValue text;
  text.SetString(u"x");
  // Replaces the array made above with text, which indexing must refuse rather than convert.
  machinery.node->SetValue(text);
  CXError refused;
  EXPECT_EQ(pInstanceSubElement(wrapper, one, nullptr, nullptr, &refused), nullptr);
  EXPECT_EQ(refused.nCode, 1151u);
}

// A member looked up by name on a MembreVariant instance: a node holding a
// plain value has no members, and says so with the node's own error; its
// collection members are still found by name.
TEST(WrappedNode, MemberByNameOnAPlainValueGivesTheNodesError) {
  // "Members" is the one name here that matches a collection member. The other two fall through to
  // the node, whose own error must reach the caller.
  struct {
    const char16_t* name;
    bool found;
    uint32_t error;
  } cases[] = {{u"b", false, kErrVariantNoMembers}, {u"Members", true, 0}, {u"Items", false, kErrVariantNoMembers}};
  SWrappedNode machinery;
  ASSERT_NE(machinery.wrapper, nullptr);
  CTypedValue text;
  text.SetString(u"x");
  machinery.node->SetValue(text);
  for (const auto& c : cases) {
    // Puts the row number of the table into a failure message.
    SCOPED_TRACE(&c - cases);
    CXError error;
    IVariable* member = pFindMemberByName(machinery.wrapper, c.name, nullptr, &error);
    EXPECT_EQ(member != nullptr, c.found);
    EXPECT_EQ(error.nCode, c.error);
    if (member) member->Release();
  }
  // A failed lookup must not leave a child behind as a side effect.
  EXPECT_EQ(machinery.node->nChildCount(), 0) << "no child was made";
}

TEST_F(InstanceIndexing, GridEditorChecksRowsAndEdits) {
  IArrayRowEditor* editor = pQueryGridEditor(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(editor, nullptr);
  CXError error;
  // The editor takes 1-based rows and checks them before the grid sees them: row 3 of 2 is
  // refused, as CGrid itself would not notice.
  EXPECT_EQ(editor->nDeleteRow(3, nullptr, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 1155u);
  EXPECT_EQ(editor->nSwapOrMoveRows(1, 2, kCollectionSwap, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(editor->nDeleteRow(2, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(editor->nSwapOrMoveRows(1, 1, 0, nullptr, nullptr), kCollectionNotSupported) << "moves are the collection's";
  editor->Release();
  // The swap gives rows 21 22 23 and 11 12 13, and deleting row 2 removes the latter. Cell (1, 3)
  // is then 23.
  CStackEntry cell[2] = {Int(1), Int(3)};
  EXPECT_EQ(ValueOf(pIndexInstance(instance, cell, 2, nullptr, nullptr, nullptr)), 23) << "row 2 came first, row 1 went";
  EXPECT_EQ(grid->refs, 1);
  EXPECT_EQ(pQueryGridEditor(instance, &keyedMember, nullptr, nullptr), nullptr);
}

// Values and positions a FOR EACH over the member delivers.
std::vector<std::pair<int32_t, int32_t>> Walk(CInstance* instance, const CCollectionMember* member, bool ascending) {
  SForEachRequest request;
  request.nOptions = ascending ? 1 : 0;
  IInstanceIterator* it = pCreateInstanceIterator(instance, &request, member, nullptr, nullptr);
  std::vector<std::pair<int32_t, int32_t>> out;
  if (!it) return out;
  // The element from pCurrent belongs to the iterator and isn't released here.
  for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr))
    out.emplace_back(CTestHost::Value(it->pCurrent()->pGetObject()), it->nPosition());
  // Ending the iterator is also what gives the source's reference back, which the callers check
  // afterwards.
  it->Delete();
  return out;
}

TEST_F(InstanceIndexing, ForEachOverGridsAndKeyedMembers) {
  using V = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Walk(instance, &gridMember, true), (V{{11, 1}, {12, 2}, {13, 3}, {21, 4}, {22, 5}, {23, 6}}));
  // Going down, a grid still numbers its cells in order of delivery, so 23 comes first with
  // position 1.
  EXPECT_EQ(Walk(instance, &gridMember, false), (V{{23, 1}, {22, 2}, {21, 3}, {13, 4}, {12, 5}, {11, 6}}));
  CGrid empty(item, 0, 3);
  gridMember.m_pAccessorData = &empty;
  EXPECT_TRUE(Walk(instance, &gridMember, true).empty());
  // The empty grid is a local, so the member is pointed back at the fixture's grid before the
  // scope ends.
  gridMember.m_pAccessorData = grid;
  EXPECT_EQ(empty.refs, 1);
  EXPECT_EQ(grid->refs, 1);

  // The first pair spells out the element type, which lets the others be plain braces.
  for (auto [key, value] : {std::pair{u"a", 1}, {u"b", 2}, {u"c", 3}}) {
    CInstance* p = CInstance::pNew(item);
    CTestHost::Value(p) = value;
    keyed.items[key] = p;
  }
  EXPECT_EQ(Walk(instance, &keyedMember, true), (V{{1, 1}, {2, 2}, {3, 3}}));
  // A keyed member keeps the stored position when walked downwards: 3 comes first with position 3,
  // where a grid would say 1.
  EXPECT_EQ(Walk(instance, &keyedMember, false), (V{{3, 3}, {2, 2}, {1, 1}}));
}

TEST_F(InstanceIndexing, QueriesChooseTheAdapterByKind) {
  // Without a named member the grid is preferred to the list: the count is its 2 rows, not the
  // list's 3 elements.
  ICollectionInfo* info = pQueryCollectionInfo(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nCount(), 2) << "the two-position member is counted, by rows";
  info->Release();

  CInstance* bob = CInstance::pNew(item);
  keyed.items[u"bob"] = bob;
  IElementReader* reader = pQueryElementReader(instance, &keyedMember, nullptr, nullptr);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->nCount(), 1);
  reader->Release();
  // A grid needs two indexes, so it can't serve as a reader by one index.
  EXPECT_EQ(pQueryElementReader(instance, &gridMember, nullptr, nullptr), nullptr);

  CInstance* ann = CInstance::pNew(item);
  CTestHost::Value(ann) = 8;
  keyed.items[u"ann"] = ann;  // ann, bob in key order
  CTestHost host(item);
  info = pQueryCollectionInfo(instance, &keyedMember, nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  // Searches for value 0. The instance under "ann" holds 8, while the one under "bob" keeps the
  // value it was created with, so the match is position 2, counted from 1.
  CStackEntry args[3] = {Int(2), Text(u"V"), Int(0)};
  CStackEntry result;
  EXPECT_EQ(info->nSeek(args, 3, &result, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 2) << "a keyed member is searched by position";
  args[1].Clear(nullptr);
  info->Release();

  IArrayFunctions* functions = pQueryArrayFunctions(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(functions, nullptr) << "the two-index default serves when it can edit";
  functions->Release();
  map.values[u"a"] = 1;
  functions = pQueryArrayFunctions(instance, &mapMember, nullptr, nullptr);
  ASSERT_NE(functions, nullptr);
  // Goes through to nDeleteAllKeys of the map; the editor queried below must reach the same call.
  EXPECT_EQ(functions->nDeleteAll(nullptr, nullptr), kCollectionDone);
  EXPECT_TRUE(map.values.empty());
  functions->Release();
  map.values[u"b"] = 2;
  IArrayEditor* editor = nullptr;
  ASSERT_EQ(pQueryArrayEditor(instance, &editor, &mapMember, nullptr, nullptr), 1);
  EXPECT_EQ(editor->nDeleteAll(nullptr, nullptr), kCollectionDone);
  EXPECT_TRUE(map.values.empty());
  editor->Release();
  EXPECT_EQ(grid->refs, 1);
}

}  // namespace

namespace {

// A walk through elements that hold each other in a ring: A -> B -> A.
int WalkRing(const std::map<const void*, const void*>& next, const void* start) {
  // The pointer serves as an identity only. The tests pass addresses of plain integers, so neither
  // this function nor the guard may read through it.
  const auto* p = static_cast<const CInstance*>(start);
  // The guard has to live across the recursive call: its instance stays on the path until this
  // frame returns.
  CCollectionWalkGuard guard(p);
  // Starting at A, the frames for A and B add 1 each and the second visit to A adds 0, which makes
  // 2.
  if (guard.bCycle()) return 0;
  return 1 + WalkRing(next, next.at(start));
}

TEST(CollectionWalkGuard, EndsRecursionThroughACycleAndReleasesThePath) {
  int a = 0, b = 0;
  std::map<const void*, const void*> ring{{&a, &b}, {&b, &a}};
  EXPECT_EQ(WalkRing(ring, &a), 2) << "each instance is walked once";
  EXPECT_EQ(WalkRing(ring, &b), 2) << "the path is empty again after a walk";
  // The shortest cycle, an element that holds itself: the second frame already sees it.
  std::map<const void*, const void*> self{{&a, &a}};
  EXPECT_EQ(WalkRing(self, &a), 1);
}

}  // namespace
