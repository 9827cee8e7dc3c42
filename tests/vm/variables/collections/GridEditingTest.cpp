// Row and column editing of two-index members (by position and by key), and
// the associative editor and type description of associative members.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/variables/collections/GridAdapter.h"
#include "vm/variables/collections/KeyedGridEditor.h"
#include "vm/variables/collections/MapAdapter.h"
#include "vm/variables/collections/TypeDescriber.h"

using namespace collectiontest;

namespace {

// A null string becomes an empty text, because a u16string cannot be built from a null pointer.
std::u16string TextOf(const CTypedValue& v) {
  CRefString s;
  v.nGetRefString(&s);
  return s.pszGet() ? s.pszGet() : u"";
}

// A text entry that gives its string back when it goes.
struct Text {
  // Meant to be used as a temporary in a call. It lives until the end of the full expression, so a
  // callee that wants the text longer must copy it, as the collections below do through TextOf.
  explicit Text(const char16_t* s) {
    CRefString text;
    text.nAssignWideZ(s);
    entry.SetString(text);
  }
  ~Text() { entry.Clear(nullptr); }
  // A copy would hold the same string and clear it a second time in its destructor.
  Text(const Text&) = delete;
  operator const CStackEntry&() const { return entry; }
  CStackEntry entry;
};

// Builds the entry from the bytes of the caller's pointer variable. The helper calls no AddRef
// itself, so the tests release their instance only after the last edit that uses the value.
CStackEntry InstanceValue(CInstance*& p) {
  CStackEntry value;
  value.SetRaw(kSlotValueObject, &p, sizeof p, 0);
  return value;
}

// The element type of rows or columns, when they are typed.
class CLineType final : public IElementTypeObject {
 public:
  explicit CLineType(CValueType type) { record.type = type; }
  // Only counts, because the object is a member of its grid and must not delete itself. The count
  // shows whether each type object handed out was given back.
  void Release() noexcept override { ++released; }
  const SElementTypeRecord* pRecord() noexcept override { return &record; }
  SElementTypeRecord record;
  int released = 0;
};

// Rows of one instance each; the collection makes nothing itself, so new
// rows come from the adapter. Value slots and columns are logged.
class CRows final : public IGridSource, public IGridEditor {
 public:
  // Each stored row carries a reference taken when it was added, and it is given back here.
  ~CRows() {
    for (CInstance* p : rows) p->Release();
  }
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nRowCount(CCallBlock*, CXError*) noexcept override { return int32_t(rows.size()); }
  // Two columns make 1 and 2 the valid one-based positions in the column test.
  int32_t nColumnCount(CCallBlock*, CXError*) noexcept override { return 2; }
  IElement* pElementAt(int32_t r, int32_t, CCallBlock*, CXError*) noexcept override {
    return new CInstanceElement(rows[size_t(r)]);
  }
  IGridEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    ++refs;
    return this;
  }
  // A null answer is how the grid says its rows are untyped, and then there is no type object to
  // release.
  IElementTypeObject* pRowType(CCallBlock*, CXError*) noexcept override { return typed ? &rowType : nullptr; }
  // Answering not handled makes the adapter fall back: it has the host make an instance of the row
  // class and stores it through nAddRowInstance.
  uint32_t nAddRow(int32_t*, CCallBlock*, CXError*) noexcept override { return kCollectionNotHandled; }
  uint32_t nInsertRow(int32_t, CCallBlock*, CXError*) noexcept override { return kCollectionNotHandled; }
  // Keeps its own reference and answers the zero-based position. The first row gives 0 here, which
  // the editor's caller sees as 1.
  uint32_t nAddRowInstance(CInstance* p, int32_t* pn, CCallBlock*, CXError*) noexcept override {
    p->AddRef();
    rows.push_back(p);
    *pn = int32_t(rows.size()) - 1;
    return kCollectionDone;
  }
  // The position is zero-based: an insert before row 1 arrives as 0.
  uint32_t nInsertRowInstance(int32_t at, CInstance* p, CCallBlock*, CXError*) noexcept override {
    p->AddRef();
    rows.insert(rows.begin() + at, p);
    return kCollectionDone;
  }
  // Stores nothing and answers a fixed 6, so the 7 the test reads back proves both that this path
  // was taken and that the position was shifted by one.
  uint32_t nAddRowValue(int32_t* pn, CCallBlock*, CXError*) noexcept override {
    log.push_back("row value");
    *pn = 6;
    return kCollectionDone;
  }
  // The position is logged as received, which lets the test see that column 2 arrives as 1.
  uint32_t nInsertColumn(int32_t at, CCallBlock*, CXError*) noexcept override {
    log.push_back("column at " + std::to_string(at));
    return kCollectionDone;
  }
  std::vector<CInstance*> rows;
  std::vector<std::string> log;
  CLineType rowType{CValueType(111, 7)};
  bool typed = true;
  int32_t refs = 1;
};

// Rows under text keys; the collection makes nothing itself.
class CKeyedRows final : public IKeyedGridSource, public IKeyedGridEditor {
 public:
  ~CKeyedRows() {
    for (auto& [k, p] : rows) p->Release();
  }
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nRowCount(CCallBlock*, CXError*) noexcept override { return int32_t(rows.size()); }
  int32_t nColumnCount(CCallBlock*, CXError*) noexcept override { return 1; }
  IElement* pElementByKeys(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept override {
    return nullptr;
  }
  IElement* pElementAt(int32_t, int32_t, CCallBlock*, CXError*) noexcept override { return nullptr; }
  IKeyedGridEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    ++refs;
    return this;
  }
  IElementTypeObject* pRowType(CCallBlock*, CXError*) noexcept override { return &rowType; }
  // Adds no row; it only keeps the pointer, so the test can compare it with what it passed in.
  uint32_t nAddRow(int32_t*, void* arg, CCallBlock*, CXError*) noexcept override {
    argument = arg;
    return kCollectionDone;
  }
  uint32_t nInsertRow(const CTypedValue&, CCallBlock*, CXError*) noexcept override { return kCollectionNotHandled; }
  // The key is stored as text of its own, since the key value belongs to the caller and may be a
  // temporary. Equal keys are not merged: the rows are a plain vector in insertion order.
  uint32_t nInsertRowInstance(const CTypedValue& key, CInstance* p, CCallBlock*, CXError*) noexcept override {
    p->AddRef();
    rows.emplace_back(TextOf(key), p);
    return kCollectionDone;
  }
  // Logs only and leaves rows as they are, so a key in the log shows that the value was not turned
  // into an instance.
  uint32_t nInsertRowValue(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    log.push_back(u"value " + TextOf(key));
    return kCollectionDone;
  }
  uint32_t nDeleteColumn(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    log.push_back(u"delete column " + TextOf(key));
    return kCollectionDone;
  }
  // Only the move is provided here, with no swap beside it, and the test relies on that to see a
  // swap refused.
  uint32_t nMoveRow(const CTypedValue& a, const CTypedValue& b, CCallBlock*, CXError*) noexcept override {
    log.push_back(u"move " + TextOf(a) + u" " + TextOf(b));
    return kCollectionDone;
  }
  std::vector<std::pair<std::u16string, CInstance*>> rows;
  std::vector<std::u16string> log;
  CLineType rowType{CValueType(111, 7)};
  void* argument = nullptr;
  int32_t refs = 1;
};

// Integers under text keys.
class CMapSource final : public IAccessorSource {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  // A value that cannot be read as an integer fails before the map is touched. A key that already
  // exists has its value replaced.
  uint32_t nAddKey(const CTypedValue& key, const CTypedValue& value, CCallBlock*, CXError*) noexcept override {
    int32_t n = 0;
    if (value.nGetInt32(&n) != 0) return kCollectionFailed;
    values[TextOf(key)] = n;
    return kCollectionDone;
  }
  // Deleting a key that is not there changes nothing and is still answered as done.
  uint32_t nDeleteKey(const CTypedValue& key, CCallBlock*, CXError*) noexcept override {
    values.erase(TextOf(key));
    return kCollectionDone;
  }
  std::map<std::u16string, int32_t> values;
  int32_t refs = 1;
};

class GridEditing : public ListMember {
 protected:
  // The fixture registered the table in SetUp with the member "Items" in it, so this one joins as
  // the second member of the same owner. The row type set here matches the code and type of the
  // grids' rowType; a test with other elements overwrites it afterwards.
  void Add(CCollectionMember& m, int32_t kind, void* data, PfnCollectionAccessor give) {
    m.m_pOwner = owner;
    m.m_name = u"Lines";
    m.m_nKind = kind;
    m.m_elementType = CValueType(111, 7);
    m.m_pfnAccessor = give;
    m.m_pAccessorData = data;
    table.m_members.push_back(&m);
  }
  std::vector<int32_t> RowValues(const std::vector<CInstance*>& rows) {
    std::vector<int32_t> out;
    for (CInstance* p : rows) out.push_back(CTestHost::Value(p));
    return out;
  }
};

TEST_F(GridEditing, NewRowsAreInstancesOfTheRowClassAndValuesAreCopied) {
  // Constructing the host installs it as the current collection host and its destructor removes
  // it, so it must stay alive for all edits that make or copy instances.
  CTestHost host(item);
  CRows grid;
  CCollectionMember m;
  Add(m, 18, &grid, Give<CRows>);
  IArrayRowEditor* e = pQueryGridEditor(instance, &m, nullptr, nullptr);
  ASSERT_NE(e, nullptr);

  CStackEntry result;
  EXPECT_EQ(e->nAddRow(&result, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(host.made, 1) << "the collection could not make the row";
  // One-based: the grid answered 0 for its first row.
  EXPECT_EQ(result.Get<int32_t>(), 1);

  CInstance* given = CInstance::pNew(item);
  CTestHost::Value(given) = 7;
  CStackEntry value = InstanceValue(given);
  EXPECT_EQ(e->nInsertRowValues(&value, 1, 1, nullptr, nullptr), kCollectionDone);
  // Changing the original after the insert is what tells a copy from a shared instance: a shared
  // row would now read 8.
  CTestHost::Value(given) = 8;
  // The 7 is the inserted copy and the 0 is the row the host made first, pushed down by one.
  EXPECT_EQ(RowValues(grid.rows), (std::vector<int32_t>{7, 0})) << "a copy went in before row 1";
  given->Release();

  // Several values are not the typed form: the collection reads them itself.
  CStackEntry two[2];
  two[0].SetInt32(1);
  two[1].SetInt32(2);
  EXPECT_EQ(e->nAddRowValues(two, 2, &result, nullptr, nullptr), kCollectionDone);
  // The grid answered 6, and the caller gets 6 + 1.
  EXPECT_EQ(result.Get<int32_t>(), 7);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"row value"}));

  // Untyped rows: the collection's answer is passed on.
  grid.typed = false;
  EXPECT_EQ(e->nAddRow(&result, nullptr, nullptr), kCollectionNotHandled);
  // Still 1: copies go through pCopyInstance, which does not count, and the untyped add made
  // nothing.
  EXPECT_EQ(host.made, 1);
  // The two releases belong to the first nAddRow and the one-value insert. The untyped add was
  // given null, so it has nothing to release.
  EXPECT_EQ(grid.rowType.released, 2) << "each type object asked for is released";
  e->Release();
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(GridEditing, ColumnPositionsAreCheckedAndPassedZeroBased) {
  // No host is set up, since inserting a column makes no instance.
  CRows grid;
  CCollectionMember m;
  Add(m, 5, &grid, Give<CRows>);
  IArrayRowEditor* e = pQueryGridEditor(instance, &m, nullptr, nullptr);
  ASSERT_NE(e, nullptr);
  struct {
    int32_t column;
    uint32_t answer;
    // The range is 1 to 2: position 0 gives 1156 for being too low and 3 gives 1157 for being too
    // high.
    int32_t error;
  } cases[] = {{2, kCollectionDone, 0}, {0, kCollectionFailed, 1156}, {3, kCollectionFailed, 1157}};
  for (const auto& c : cases) {
    // A new error for each case, so a code from one cannot show up in the next.
    CXError error;
    EXPECT_EQ(e->nInsertColumn(c.column, nullptr, &error), c.answer) << c.column;
    EXPECT_EQ(error.nCode, c.error) << c.column;
  }
  // A single entry shows that the two refused positions never reached the collection.
  EXPECT_EQ(grid.log, (std::vector<std::string>{"column at 1"}));
  e->Release();
}

TEST_F(GridEditing, KeyedGridEditsRowsAndColumnsByKey) {
  CTestHost host(item);
  CKeyedRows grid;
  CCollectionMember m;
  Add(m, 19, &grid, Give<CKeyedRows>);
  // No member is named, so the editor has to find the keyed grid itself, although "Items" comes
  // first in the table.
  IKeyedArrayRowEditor* e = pQueryKeyedGridEditor(instance, nullptr, nullptr, nullptr);
  ASSERT_NE(e, nullptr) << "the two-index default";

  int marker = 0;
  EXPECT_EQ(e->nAddRow(&marker, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(grid.argument, &marker) << "the argument is passed through";

  // The grid does not handle nInsertRow, so the host makes the instance and it is stored under the
  // same key. This is the only instance made, as the nAddRow before it was handled by the grid.
  EXPECT_EQ(e->nInsertRow(Text(u"r1"), nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(host.made, 1);
  // Asserted rather than expected, because the next line indexes the first row.
  ASSERT_EQ(grid.rows.size(), 1u);
  EXPECT_EQ(grid.rows[0].first, u"r1");

  CInstance* given = CInstance::pNew(item);
  CTestHost::Value(given) = 3;
  CStackEntry value = InstanceValue(given);
  // With true the instance is copied and stored as a row; with false, further down, the value goes
  // to nInsertRowValue and appears in the log as r3.
  EXPECT_EQ(e->nInsertRowValue(value, true, Text(u"r2"), nullptr, nullptr), kCollectionDone);
  EXPECT_NE(grid.rows.back().second, given) << "a copy, not the instance";
  EXPECT_EQ(CTestHost::Value(grid.rows.back().second), 3);
  EXPECT_EQ(e->nInsertRowValue(value, false, Text(u"r3"), nullptr, nullptr), kCollectionDone);
  given->Release();

  EXPECT_EQ(e->nDeleteColumn(Text(u"c"), nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(e->nSwapOrMoveRows(Text(u"r1"), Text(u"r2"), 0, nullptr, nullptr), kCollectionDone);
  // Refused without falling back to the move, as the single move in the log below confirms.
  EXPECT_EQ(e->nSwapOrMoveRows(Text(u"r1"), Text(u"r2"), kCollectionSwap, nullptr, nullptr), kCollectionNotSupported);
  EXPECT_EQ(grid.log, (std::vector<std::u16string>{u"value r3", u"delete column c", u"move r1 r2"}));
  e->Release();
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(GridEditing, AssociativeMemberAddsAndDeletesByKeyAndIsDescribedAsAssociative) {
  CMapSource map;
  CCollectionMember m;
  Add(m, 21, &map, Give<CMapSource>);
  // Replaces the object type that Add set, since this map holds integers; the describer must
  // report the same type as the array's element.
  m.m_elementType = CValueType(8, 0);
  IAssociativeEditor* e = nullptr;
  ASSERT_EQ(pQueryAssociativeEditor(instance, &e, &m, nullptr, nullptr), 1);

  CStackEntry five;
  five.SetInt32(5);
  // The editor takes the value first and the key second, the reverse of the collection's nAddKey.
  EXPECT_EQ(e->nAddWithKey(five, Text(u"a"), nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(e->nAddWithKey(five, Text(u"b"), nullptr, nullptr), kCollectionDone);
  int32_t count = 0;
  EXPECT_EQ(e->nDeleteKey(Text(u"a"), nullptr, nullptr, &count), kCollectionDone);
  EXPECT_EQ(count, 1);
  // Only "b" is left, so the deletion took the given key and not simply the last one added.
  EXPECT_EQ(map.values, (std::map<std::u16string, int32_t>{{u"b", 5}}));
  EXPECT_EQ(e->nUnsupported1(), kCollectionNotSupported) << "no key without a value";
  e->Release();

  ITypeDescriber* d = pQueryTypeDescriber(instance, &m, nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  STypeTarget target;
  EXPECT_EQ(d->nDescribeType(&target, nullptr, nullptr), 0);
  d->Release();
  EXPECT_EQ(target.nFlags & 1, 1u);
  // Asserted because the next line reads the description, which is only meaningful for an array
  // type.
  ASSERT_EQ(target.type.nCode(), kVtArray);
  const CValueType* element = target.type.pDescription()->pElementType();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->nCode(), 8);
  // Released last, after the final use of element, which points into the type's description.
  target.type.Release();
  // Both the editor and the describer took a reference to the map, and both must have given it
  // back.
  EXPECT_EQ(map.refs, 1);
}

}  // namespace
