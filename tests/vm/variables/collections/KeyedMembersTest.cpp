// One-key and two-key members: editing by key, grids searched and sorted by
// column keys, type descriptions, and the walks of keys, enumerable-only
// members and value enumerators.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/collections/GridAdapter.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/variables/collections/KeyedListAdapter.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/variables/collections/TypeDescriber.h"

using namespace collectiontest;

namespace {

std::u16string TextOf(const CTypedValue& v) {
  CRefString s;
  v.nGetRefString(&s);
  // A string without text is read as the empty key, since a null pointer can't initialise the
  // result.
  return s.pszGet() ? s.pszGet() : u"";
}

// The entry returned owns a string that somebody has to clear; the struct below does it for keys
// passed as temporaries.
CStackEntry Text(const char16_t* s) {
  CRefString text;
  text.nAssignWideZ(s);
  CStackEntry e;
  e.SetString(text);
  return e;
}

// A text entry that gives its string back when it goes.
struct Key {
  explicit Key(const char16_t* s) : entry(Text(s)) {}
  ~Key() { entry.Clear(nullptr); }
  // A copy would clear the same string a second time.
  Key(const Key&) = delete;
  // Lets a Key be written straight into a call. The temporary lives until the end of the full
  // expression, so its string outlasts the call.
  operator const CStackEntry&() const { return entry; }
  CStackEntry entry;
};

CStackEntry Int(int32_t n) {
  CStackEntry e;
  e.SetInt32(n);
  return e;
}

// Instances under text keys in insertion order; creation, swaps and moves
// are left to the adapter.
class CKeyedList final : public IKeyedListSource, public IKeyedListEditor {
 public:
  ~CKeyedList() { Clear(); }
  void Clear() {
    // Each item holds one reference, taken in the add and store calls or handed over by Put.
    for (auto& [k, p] : items) p->Release();
    items.clear();
  }
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return int32_t(items.size()); }
  // Compares keys as text and returns the first match, or -1 when there is none.
  int Find(const CTypedValue& key) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].first == TextOf(key)) return int(i);
    return -1;
  }
  IElement* pElementByKey(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    const int i = Find(key);
    // An absent key gives null without setting an error, which leaves it to the adapter to decide
    // whether that is a failure.
    return i < 0 ? nullptr : new CInstanceElement(items[size_t(i)].second);
  }
  IElement* pElementAt(int32_t n, CCallBlock*, CXError*) noexcept override {
    return n >= 0 && n < int32_t(items.size()) ? new CInstanceElement(items[size_t(n)].second) : nullptr;
  }
  uint32_t nKeyAt(int32_t n, CTypedValue* key, CCallBlock*, CXError*) noexcept override {
    // Positions are 0-based and unchecked here, unlike in pElementAt, so n must be below the
    // count.
    key->SetString(items[size_t(n)].first.c_str());
    return kCollectionDone;
  }
  IKeyedListEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    ++refs;
    return this;
  }
  uint32_t nAddInstance(CInstance* p, int32_t* pn, void*, CCallBlock*, CXError*) noexcept override {
    // The list takes its own reference, and the caller keeps and releases the one it had.
    p->AddRef();
    // The key is made from the size before the insertion: the first element gets "#0", the second
    // "#1". It stays a digit for the first ten elements.
    items.emplace_back(u"#" + std::u16string(1, char16_t(u'0' + items.size())), p);
    *pn = int32_t(items.size()) - 1;
    return kCollectionDone;
  }
  uint32_t nStoreInstance(const CTypedValue& key, CInstance* p, CCallBlock*, CXError*) noexcept override {
    // The new reference is taken before the old one is released. Storing the instance that already
    // sits under the key could otherwise destroy it in between.
    p->AddRef();
    const int i = Find(key);
    if (i >= 0) {
      items[size_t(i)].second->Release();
      // Overwriting keeps the key at its place in the order, while a new key goes to the end.
      items[size_t(i)].second = p;
    } else {
      items.emplace_back(TextOf(key), p);
    }
    return kCollectionDone;
  }
  uint32_t nDelete(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    const int i = Find(key);
    if (i < 0) return kCollectionFailed;
    items[size_t(i)].second->Release();
    items.erase(items.begin() + i);
    return kCollectionDone;
  }
  std::vector<std::pair<std::u16string, CInstance*>> items;
  int32_t refs = 1;
};

// A cell of a keyed grid: a variable object holding an integer.
class CIntCell final : public CVariableObject, public CElementDefaults {
 public:
  explicit CIntCell(int32_t v) noexcept : value(v) {}
  int32_t nGetKind() noexcept override { return kVariableKindPlain; }
  bool bGetPropriete(CStackEntry* out, CExecContext*, CXError*, uint32_t) noexcept override {
    out->SetInt32(value);
    return true;
  }
  void DeleteThis(bool) noexcept override { delete this; }
  // Both bases can be used to hold the cell, so the two counting calls are sent to the one count
  // in CVariableObject.
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  // Returns the cell without a new reference, whereas piGetVariable below adds one for its caller.
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return kElementKindVariable; }
  IVariable* piGetVariable() noexcept override {
    CVariableObject::AddRef();
    return this;
  }
  int32_t value;
};

// Rows by number (1-based) and columns by text key "A", "B", ... or by
// number; each cell holds an integer.
class CKeyedGrid final : public IKeyedGridSource, public IKeyedGridEditor {
 public:
  explicit CKeyedGrid(std::vector<std::vector<int32_t>> values) : rows(std::move(values)) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nRowCount(CCallBlock*, CXError*) noexcept override { return int32_t(rows.size()); }
  // The width is taken from the first row, so the rows are expected to be equally long.
  int32_t nColumnCount(CCallBlock*, CXError*) noexcept override { return rows.empty() ? 0 : int32_t(rows[0].size()); }
  // Turns a column key into a 0-based index: the number 2 and the text "B" both give 1. The type
  // is tested first, so that text never takes the numeric path. A text key must start with a
  // capital letter inside the grid's width, as nothing checks the result.
  int32_t Column(const CTypedValue& key) {
    int32_t n = 0;
    if ((key.nType() & 0xff) == 8 && key.nGetInt32(&n) == 0) return n - 1;
    return int32_t(TextOf(key)[0] - u'A');
  }
  IElement* pElementByKeys(const CTypedValue& row, const CTypedValue& column, CCallBlock*, CXError*) noexcept override {
    int32_t r = 0;
    row.nGetInt32(&r);
    // The row key counts from 1. Neither index is checked, so the adapter must pass keys that
    // exist.
    return new CIntCell(rows[size_t(r - 1)][size_t(Column(column))]);
  }
  IElement* pElementAt(int32_t r, int32_t c, CCallBlock*, CXError*) noexcept override {
    // Positions, unlike keys, count from 0 for both row and column.
    return new CIntCell(rows[size_t(r)][size_t(c)]);
  }
  IKeyedGridEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    // This is how a read-only collection presents itself: no editor, and no reference counted.
    if (!editable) return nullptr;
    ++refs;
    return this;
  }
  uint32_t nSwapRows(const CTypedValue& a, const CTypedValue& b, CCallBlock*, CXError*) noexcept override {
    int32_t i = 0, j = 0;
    a.nGetInt32(&i);
    b.nGetInt32(&j);
    // Moves whole rows, so a sort by one column carries the other cells along.
    std::swap(rows[size_t(i - 1)], rows[size_t(j - 1)]);
    return kCollectionDone;
  }
  // Takes a 0-based index and returns a copy, so that a test can compare a whole column after a
  // sort.
  std::vector<int32_t> Column(size_t c) {
    std::vector<int32_t> out;
    for (auto& row : rows) out.push_back(row[c]);
    return out;
  }
  std::vector<std::vector<int32_t>> rows;
  int32_t refs = 1;
  bool editable = true;
};

// Adds one text-keyed member to the inherited list, which stays empty unless a test fills it.
// Tests that need a grid register their own.
class KeyedMembers : public ListMember {
 protected:
  void SetUp() override {
    ListMember::SetUp();
    Add(keyedMember, u"ByName", 17, &keyed, Give<CKeyedList>);
  }
  void TearDown() override {
    // The instances go before the inherited tear-down runs, rather than later in the list's
    // destructor.
    keyed.Clear();
    EXPECT_EQ(keyed.refs, 1) << "an adapter kept a reference";
    ListMember::TearDown();
  }
  void Add(CCollectionMember& m, const char16_t* name, int32_t kind, void* data, PfnCollectionAccessor give) {
    m.m_pOwner = owner;
    m.m_name = name;
    m.m_nKind = kind;
    m.m_elementType = CValueType(111, 7);
    m.m_pfnAccessor = give;
    m.m_pAccessorData = data;
    // The table refers to the member itself, so tests can still change its element type after this
    // call.
    table.m_members.push_back(&m);
  }
  void Put(const char16_t* key, int32_t v) {
    CInstance* p = CInstance::pNew(item);
    CTestHost::Value(p) = v;
    keyed.items.emplace_back(key, p);
  }
  IKeyedArrayEditor* KeyedEditor() {
    IKeyedArrayEditor* e = nullptr;
    // The answer 1 means that the member supplied an editor of its own. The caller must release
    // it.
    EXPECT_EQ(pQueryKeyedArrayEditor(instance, &e, &keyedMember, nullptr, nullptr), 1);
    return e;
  }
  std::vector<std::pair<std::u16string, int32_t>> Contents() {
    std::vector<std::pair<std::u16string, int32_t>> out;
    for (auto& [k, p] : keyed.items) out.emplace_back(k, CTestHost::Value(p));
    return out;
  }

  CKeyedList keyed;
  CCollectionMember keyedMember;
};

using Pairs = std::vector<std::pair<std::u16string, int32_t>>;

TEST_F(KeyedMembers, EditingByKeyCreatesCopiesAndFallsBackForSwapsAndMoves) {
  CTestHost host(item);
  IKeyedArrayEditor* e = KeyedEditor();
  ASSERT_NE(e, nullptr);

  IElement* added = nullptr;
  // The list can store instances but not create them, so the adapter has the host make one and
  // then hands it to nAddInstance.
  EXPECT_EQ(e->nAddNew(&added, nullptr, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(host.made, 1) << "the collection could not create it";
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(pElementInstance(added), keyed.items[0].second) << "the holder gets the new element";
  added->Release();

  // The same creation, but the new instance goes in under the given key through nStoreInstance.
  EXPECT_EQ(e->nMakeNew(Key(u"k"), nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(host.made, 2);
  EXPECT_EQ(keyed.items.back().first, u"k");

  CInstance* given = CInstance::pNew(item);
  CTestHost::Value(given) = 4;
  CStackEntry value;
  // Puts the bare pointer into the entry. The entry is never cleared here, and the test releases
  // its own reference below.
  value.SetRaw(kSlotValueObject, &given, sizeof given, 0);
  EXPECT_EQ(e->nStoreValue(value, Key(u"k"), nullptr, nullptr), kCollectionDone);
  // The original is changed after the store: had the list kept the same instance, the check below
  // would read 5 and not 4.
  CTestHost::Value(given) = 5;
  EXPECT_EQ(CTestHost::Value(keyed.items.back().second), 4) << "a copy was stored";
  given->Release();

  keyed.Clear();
  Put(u"a", 1);
  Put(u"b", 2);
  Put(u"c", 3);
  // The list has no swap of its own, so the adapter builds it from reads and stores. The keys keep
  // their places and the elements change sides: a gets 3 and c gets 1.
  EXPECT_EQ(e->nSwapOrMoveKeys(Key(u"a"), Key(u"c"), kCollectionSwap, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(Contents(), (Pairs{{u"a", 3}, {u"b", 2}, {u"c", 1}}));
  // Without the swap option this is a move: the element 3 leaves "a" and is stored under "z",
  // which is new and therefore comes last.
  EXPECT_EQ(e->nSwapOrMoveKeys(Key(u"a"), Key(u"z"), 0, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(Contents(), (Pairs{{u"b", 2}, {u"c", 1}, {u"z", 3}})) << "deleted, then stored under the new key";
  EXPECT_EQ(e->nDeleteKey(Key(u"b"), nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(keyed.items.size(), 2u);
  e->Release();
}

TEST_F(KeyedMembers, DescriptionIsAnArrayOfTheCount) {
  struct Case {
    CCollectionMember* member;
    uint32_t dimensions;
    int32_t first, second;
  };
  CKeyedGrid grid({{1, 2, 3}, {4, 5, 6}});
  CCollectionMember gridMember;
  Add(gridMember, u"Cells", 19, &grid, Give<CKeyedGrid>);
  // A simple element type: the fixtures' class type names no real class object.
  member.m_elementType = gridMember.m_elementType = CValueType(8, 0);
  // The list was never filled, so its one dimension has size 0. The grid has 2 rows of 3 columns
  // and gives both sizes. The third number of the first case is a filler that isn't compared.
  for (const Case& c : {Case{&member, 1, 0, 0}, Case{&gridMember, 2, 2, 3}}) {
    ITypeDescriber* d = pQueryTypeDescriber(instance, c.member, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    STypeTarget target;
    EXPECT_EQ(d->nDescribeType(&target, nullptr, nullptr), 0);
    d->Release();
    EXPECT_EQ(target.nFlags & 1, 1u);
    ASSERT_EQ(target.type.nCode(), kArrayTypeCode);
    // The cast holds only because the type code was asserted to be the array one just before.
    auto* description = static_cast<CArrayDescription*>(target.type.pDescription());
    EXPECT_EQ(description->nDimensions(), c.dimensions);
    EXPECT_EQ(description->nSize(0), c.first);
    // The second size exists only for the two-key member.
    if (c.dimensions == 2) {
      EXPECT_EQ(description->nSize(1), c.second);
    }
    EXPECT_EQ(description->ElementType().nCode(), 8);
    EXPECT_EQ(description->nElementSize(), 4u);
    // The description belongs to the type, so it is released after the last look at it.
    target.type.Release();
  }
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(KeyedMembers, KeyedGridIsCountedFirstAndSortedAndSearchedByColumns) {
  CTestHost host(item);
  CKeyedGrid grid({{3, 30}, {1, 10}, {2, 20}});
  CCollectionMember gridMember;
  Add(gridMember, u"Cells", 9, &grid, Give<CKeyedGrid>);
  // With no member named, the two-key member wins even though the list was registered before it.
  ICollectionInfo* info = pQueryCollectionInfo(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nCount(), 3) << "the two-key member is counted, not the list";
  info->Release();

  IArrayFunctions* f = pQueryArrayFunctions(instance, &gridMember, nullptr, nullptr);
  ASSERT_NE(f, nullptr);
  SSortRequest byColumn;
  // Column numbers start at 1 here and reach the grid as numeric keys: 2 becomes index 1, the
  // column holding 30, 10, 20.
  byColumn.nColumn = 2;
  byColumn.bAscending = false;
  EXPECT_EQ(f->nSortByColumn(byColumn, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(grid.Column(1), (std::vector<int32_t>{30, 20, 10}));
  SSortRequest byCriteria;
  // The direction is left at the request's default, and the expected 1, 2, 3 shows that it is
  // ascending.
  byCriteria.pszText = u"A";
  EXPECT_EQ(f->nSortByCriteria(byCriteria, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(grid.Column(0), (std::vector<int32_t>{1, 2, 3}));
  f->Release();

  info = pQueryCollectionInfo(instance, &gridMember, nullptr, nullptr);
  // After the sort by A the rows are {1, 10}, {2, 20}, {3, 30}, so column B holds 20 in row 2.
  CStackEntry args[3] = {Int(2), Text(u"B"), Int(20)};
  CStackEntry result;
  EXPECT_EQ(info->nSeek(args, 3, &result, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 2) << "the row whose column B holds 20";
  args[1].Clear(nullptr);
  // Two columns are named but no value is given for them, and the search has to refuse before it
  // reads a cell.
  CStackEntry tooFew[2] = {Int(2), Text(u"A;B")};
  CXError error;
  EXPECT_EQ(info->nSeek(tooFew, 2, &result, nullptr, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 2320u);
  tooFew[1].Clear(nullptr);
  info->Release();

  // Being able to edit is a condition for getting the functions at all: they are refused at the
  // query, not at the first sort.
  grid.editable = false;
  EXPECT_EQ(pQueryArrayFunctions(instance, &gridMember, nullptr, nullptr), nullptr) << "read-only member";
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(KeyedMembers, KeyedGridSearchesOnFromTheRememberedPosition) {
  CTestHost host(item);
  // Column A holds the value 1 in rows 1 and 3, which gives the searches two matches to step
  // between.
  CKeyedGrid grid({{1, 10}, {2, 20}, {1, 30}});
  CCollectionMember gridMember;
  Add(gridMember, u"Cells", 9, &grid, Give<CKeyedGrid>);
  ICollectionInfo* info = pQueryCollectionInfo(instance, &gridMember, nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->nRememberedSearchKey(), 0u) << "the two-key member keys its memory by its collection";
  auto seek = [&](int32_t mode, CXError* error) {
    CStackEntry args[3] = {Int(mode), Text(u"A"), Int(1)};
    CStackEntry result;
    result.SetInt32(0);
    const uint32_t answer = info->nSeek(args, 3, &result, nullptr, error);
    args[1].Clear(nullptr);
    // A refused search returns -100, so that it can't be mistaken for the -1 of a search that
    // found nothing.
    return answer == kCollectionDone ? result.Get<int32_t>() : -100;
  };
  CXError noMemory;
  // No memory has been given to the host yet, so there is no earlier position to go on from.
  EXPECT_EQ(seek(3, &noMemory), -100) << "a next search needs a memory";
  EXPECT_EQ(noMemory.nCode, 3305u);

  std::map<uintptr_t, int32_t> memory;
  // From here on the host can keep the last position between calls.
  host.memory = &memory;
  const struct {
    // Mode 2 finds the first match in row 1, mode 3 goes on to row 3 and then finds no more. Mode
    // 5 starts again from the end at row 3, and mode 4 goes back to row 1 and then finds nothing
    // before it. The order matters, since a step continues from the previous one.
    int32_t mode, found;
  } steps[] = {{2, 1}, {3, 3}, {3, -1}, {5, 3}, {4, 1}, {4, -1}};
  for (const auto& step : steps) EXPECT_EQ(seek(step.mode, nullptr), step.found) << "mode " << step.mode;
  // The searches share one entry, because they use the same key for the same collection.
  EXPECT_EQ(memory.size(), 1u);
  info->Release();

  ICollectionInfo* list = pQueryCollectionInfo(instance, &member, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->nRememberedSearchKey(), 0u) << "list members keep no position";
  list->Release();
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(KeyedMembers, ProcedureSortOfAKeyedGridNeedsAnElementReader) {
  CTestHost host(item);
  // The type is written out so that {{1}} means one row with one cell.
  CKeyedGrid grid(std::vector<std::vector<int32_t>>{{1}});
  CCollectionMember gridMember;
  Add(gridMember, u"Cells", 9, &grid, Give<CKeyedGrid>);
  // Replaces the whole table, which takes the inherited list and the keyed member out of reach for
  // the adapter.
  table.m_members = {&gridMember};  // no one-index member to read rows with
  IArrayFunctions* f = pQueryArrayFunctions(instance, &gridMember, nullptr, nullptr);
  // The functions are still given, as the grid can edit; it is the single operation that is
  // refused.
  ASSERT_NE(f, nullptr);
  SSortRequest request;
  EXPECT_EQ(f->nSortWithProcedure(request, nullptr, nullptr), kCollectionNotSupported);
  f->Release();
  ICollectionInfo* info = pQueryCollectionInfo(instance, &gridMember, nullptr, nullptr);
  CStackEntry args[3] = {Int(2), Text(u"A"), Int(1)};
  CStackEntry result;
  // The search is refused too, although column A does hold 1: the answer is that it isn't
  // supported, not that nothing was found.
  EXPECT_EQ(info->nSeek(args, 3, &result, nullptr, nullptr), kCollectionNotSupported);
  args[1].Clear(nullptr);
  info->Release();
}

// Walks with a text or numeric index variable; the value of each element and its index.
std::vector<std::pair<int32_t, std::u16string>> Walk(CInstance* instance, const CCollectionMember* member,
                                                     bool numericIndex) {
  SForEachRequest request;
  // Says what the loop's index variable can hold, and so whether the iterator reports the key or
  // the position.
  request.bIndexNumeric = numericIndex;
  IInstanceIterator* it = pCreateInstanceIterator(instance, &request, member, nullptr, nullptr);
  std::vector<std::pair<int32_t, std::u16string>> out;
  if (!it) return out;
  for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr)) {
    CStackEntry index;
    EXPECT_TRUE(it->bPositionValue(&index, nullptr, nullptr));
    CRefString text;
    // Keys and numbers are both turned into text, so one result type serves both kinds of walk.
    index.nToRefString(&text, 0);
    out.emplace_back(CTestHost::Value(it->pCurrent()->pGetObject()), text.pszGet() ? text.pszGet() : u"");
    // The index may hold a string, so it is cleared on each round.
    index.Clear(nullptr);
  }
  it->Delete();
  return out;
}

TEST_F(KeyedMembers, KeyedWalkReportsKeysOrPositions) {
  Put(u"x", 1);
  Put(u"y", 2);
  Put(u"z", 3);
  using W = std::vector<std::pair<int32_t, std::u16string>>;
  EXPECT_EQ(Walk(instance, &keyedMember, false), (W{{1, u"x"}, {2, u"y"}, {3, u"z"}}));
  // The same walk with a numeric index gives positions from 1 in place of the keys x, y, z.
  EXPECT_EQ(Walk(instance, &keyedMember, true), (W{{1, u"1"}, {2, u"2"}, {3, u"3"}}));
}

// Walkable only: the instances of a list, first to last or last to first.
class CWalkOnly final : public IEnumerableSource {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nFirst(IElement** out, CCallBlock*, CXError*) noexcept override { return Step(0, out); }
  int32_t nNext(IElement** out, CCallBlock*, CXError*) noexcept override { return Step(at + 1, out); }
  int32_t nLast(IElement** out, CCallBlock*, CXError*) noexcept override { return Step(int(items->size()) - 1, out); }
  int32_t nPrevious(IElement** out, CCallBlock*, CXError*) noexcept override { return Step(at - 1, out); }
  // The other four calls end up here with the position they want. The position is kept even when
  // it lies outside the list; the answer is then 1 with a null element. With 3 items nLast goes to
  // 2, and on an empty list it goes to -1 and ends at once.
  int32_t Step(int n, IElement** out) {
    at = n;
    *out = nullptr;
    if (n < 0 || n >= int(items->size())) return 1;
    *out = new CInstanceElement((*items)[size_t(n)]);
    return 0;
  }
  // Borrowed from the test, which must keep the vector alive during the walk.
  std::vector<CInstance*>* items = nullptr;
  // There is one position for the whole source, so two walks at the same time would disturb each
  // other.
  int at = -1;
  int32_t refs = 1;
};

TEST_F(KeyedMembers, EnumerableAndEnumeratorWalks) {
  Fill({1, 2, 3});
  CWalkOnly walkOnly;
  // Walks the same instances as the list member, without owning them.
  walkOnly.items = &list.items;
  CCollectionMember walkMember;
  Add(walkMember, u"Walk", 15, &walkOnly, Give<CWalkOnly>);
  for (bool ascending : {true, false}) {
    SForEachRequest request;
    // Chooses between nFirst with nNext and nLast with nPrevious on the source. The iterator's own
    // nFirst starts either walk.
    request.nOptions = ascending ? 1 : 0;
    IInstanceIterator* it = pCreateInstanceIterator(instance, &request, &walkMember, nullptr, nullptr);
    ASSERT_NE(it, nullptr);
    std::vector<int32_t> seen;
    for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr))
      seen.push_back(CTestHost::Value(it->pCurrent()->pGetObject()));
    // Must come before the count is checked below, as a live iterator may still hold the source.
    it->Delete();
    EXPECT_EQ(seen, ascending ? (std::vector<int32_t>{1, 2, 3}) : (std::vector<int32_t>{3, 2, 1}));
  }
  EXPECT_EQ(walkOnly.refs, 1);

  CKeyedValues values;
  CCollectionMember valueMember;
  Add(valueMember, u"Scores", 21, &values, Give<CKeyedValues>);
  valueMember.m_elementType = CValueType(8, 0);
  // No request is passed, so the walk has to manage with its defaults.
  IInstanceIterator* it = pCreateInstanceIterator(instance, nullptr, &valueMember, nullptr, nullptr);
  ASSERT_NE(it, nullptr);
  std::vector<std::pair<int32_t, std::u16string>> seen;
  for (int32_t r = it->nFirst(nullptr, nullptr); r == kIterElement; r = it->nNext(nullptr, nullptr)) {
    EXPECT_EQ(it->pCurrent(), nullptr) << "values, not element objects";
    CStackEntry value, key;
    // The values have no element object, so they are read into an entry and not through pCurrent.
    ASSERT_TRUE(it->bReadCurrent(&value, nullptr, nullptr));
    ASSERT_TRUE(it->bPositionValue(&key, nullptr, nullptr));
    CRefString text;
    key.nToRefString(&text, 0);
    seen.emplace_back(value.Get<int32_t>(), text.pszGet());
    // The key is text here and has to be given back; the value is a plain integer and needs no
    // clearing.
    key.Clear(nullptr);
  }
  it->Delete();
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, std::u16string>>{{10, u"a"}, {20, u"b"}}));
  EXPECT_EQ(values.refs, 1);
}

}  // namespace
