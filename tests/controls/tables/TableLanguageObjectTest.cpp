// The table's language object, as the gate hands it to the machine for a
// table of an opened window (columns NOM and VILLE, rows Dupont, Martin and
// Bernard): its references, and what each operation does, by its place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/objectmodel/language/KnownCompanion.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/language/TableLanguageObject.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using W = SOperationWords;

// Pointers pass through nCall as plain integer words, so the compiler checks neither their type
// nor their order.
intptr_t Word(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }
// The answer must point to text that ends in a zero unit, so an operation without text has to
// answer an empty string and not zero.
std::u16string TextAt(intptr_t answer) { return reinterpret_cast<const char16_t*>(answer); }

// The place of an item's operation (its run-th one for an item that is a
// run of several) in the main interface.
uint32_t Place(int32_t item, int32_t run = 0) {
  struct SRun {
    int32_t item, length;
  };
  // An item takes one place unless it is listed here; each run before an item pushes it on by the
  // run's length less one. Item 85 lands at index 84 + 3 + 1 + 1 = 89, and item 111 at 110 + 20 =
  // 130.
  constexpr SRun kRuns[] = {{80, 4}, {81, 2}, {82, 2}, {105, 2}, {110, 15}};
  int32_t index = item - 1 + run;
  for (const SRun& r : kRuns)
    if (r.item < item) index += r.length - 1;
  return CTableLanguageObject::nFirstTablePlace() + uint32_t(index);
}

class TableLanguageObject : public TableWindow {
 protected:
  // The object the gate hands out, its reference given back at once (the
  // window's table keeps the object alive).
  static CTableLanguageObject* ObjectOf(CTable* table) {
    CLanguageProxy* proxy = CLanguageProxy::pCreate();
    void* handle = proxy->pGetObjectCompanion(table);
    proxy->Destroy();
    // A void pointer carries no type, so the handle is first read as an ILanguageCompanion;
    // dynamic_cast then finds the table's class, or gives null for another kind of companion.
    auto* object = dynamic_cast<CTableLanguageObject*>(static_cast<ILanguageCompanion*>(handle));
    if (object) object->nReleaseReference();
    return object;
  }
  intptr_t Call(int32_t item, W words = {}, int32_t run = 0) { return object->nCall(Place(item, run), words); }
  void SetUp() override {
    TableWindow::SetUp();
    // The opened table has three rows and two columns, 90 and 80 pixels wide; the numbers expected
    // in the tests rest on that.
    table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    object = ObjectOf(table);
    ASSERT_NE(object, nullptr);
  }
  CTable* table = nullptr;
  CTableLanguageObject* object = nullptr;
};

TEST_F(TableLanguageObject, TheGateHandsOutOneObjectWhoseReferencesAreTheTables) {
  auto* opened = dynamic_cast<CTableLanguageObject*>(table->pInterfaceObject());
  EXPECT_EQ(opened, object) << "the window's opening already asked for it";
  // From here the pointer in object must not be used until it is read from the table again.
  // Dropping the first companion lets the test see pGetLanguageObject bring about a new one.
  table->DestroyCompanion();
  ILanguageObject* asked = table->pGetLanguageObject();
  EXPECT_EQ(asked, table);
  object = dynamic_cast<CTableLanguageObject*>(table->pInterfaceObject());
  ASSERT_NE(object, nullptr) << "asking the field for its language object makes the table's";
  asked->nReleaseReference();

  EXPECT_TRUE(bIsKnownCompanion(static_cast<ILanguageCompanion*>(object)));
  EXPECT_EQ(object->pObject(), table);
  EXPECT_EQ(&object->Owner(), table);
  EXPECT_EQ(ObjectOf(table), object) << "made once, kept in the table";

  const uint32_t count = table->nReferenceCount();
  // The object keeps no count of its own: both of its interfaces raise and lower the table's
  // count, so each add below is matched by one drop and the count ends where it began.
  ITableObjectReferences& second = *object;
  EXPECT_EQ(second.nAddOwnerReference(), count + 1);
  EXPECT_EQ(table->nReferenceCount(), count + 1);
  EXPECT_EQ(second.nDropOwnerReference(), count) << "dropped exactly once";
  EXPECT_EQ(object->nAddReference(), count + 1);
  EXPECT_EQ(object->nReleaseReference(), count);
  EXPECT_EQ(object->nControlType(), CTable::kControlType);
}

// Operations that do nothing or answer a fixed value: the table stays as
// it was.
TEST_F(TableLanguageObject, FixedOperationsAnswerTheirValueAndLeaveTheTable) {
  struct SFixed {
    int32_t item, run;
    intptr_t answer;
  };
  std::vector<SFixed> fixed = {{3, 0, 0},   {36, 0, 0},  {62, 0, 0},  {63, 0, 0},  {66, 0, 0},  {68, 0, -1},
                               {69, 0, 0},  {70, 0, 0},  {71, 0, -1}, {72, 0, 0},  {73, 0, 0},  {74, 0, 0},
                               {75, 0, 0},  {76, 0, 0},  {78, 0, 0},  {79, 0, -1}, {83, 0, 0},  {89, 0, 0},
                               {93, 0, 0},  {94, 0, 0},  {95, 0, 0},  {96, 0, 0},  {98, 0, 0},  {99, 0, 1},
                               {102, 0, 0}, {104, 0, 0}};
  // What no column or record keeps: a column's display kind, the list's
  // automatic row height, the override value and the appearance's layout
  // flag.
  for (int32_t item : {14, 40, 41, 55, 56, 57}) fixed.push_back({item, 0, 0});
  // The items that take several places are called once for each of them, 4 + 2 + 2 + 2 + 15 = 25
  // calls in all.
  for (int32_t run = 0; run < 4; ++run) fixed.push_back({80, run, 0});
  for (int32_t run = 0; run < 2; ++run) fixed.push_back({81, run, 0}), fixed.push_back({82, run, 0});
  for (int32_t run = 0; run < 2; ++run) fixed.push_back({105, run, 0});
  for (int32_t run = 0; run < 15; ++run) fixed.push_back({110, run, 0});
  for (const SFixed& slot : fixed) {
    // The arguments are not zero, so that an operation which wrongly used them could show up in
    // its answer or in the row and column counts.
    EXPECT_EQ(Call(slot.item, {7, 8, 9}, slot.run), slot.answer) << "item " << slot.item << " run " << slot.run;
    EXPECT_EQ(table->nGetRowCount(), 3) << "item " << slot.item;
    EXPECT_EQ(table->nColumnCount(), 2) << "item " << slot.item;
  }
  EXPECT_EQ(TextAt(Call(77)), u"");
  EXPECT_EQ(Call(103, {42}), 42) << "answers its argument";
}

// Options kept as they are set: each setter's value reads back through its
// getter and stands in the table.
TEST_F(TableLanguageObject, EachOptionReadsBackWhatItsSetterStored) {
  struct SOption {
    int32_t set, get;
    int32_t CTable::*member;
    int32_t value;
  };
  // Setter and getter numbers do not follow one order: in the pairs 85/84, 91/90 and 107/106 the
  // getter has the lower number.
  const SOption options[] = {{24, 25, &CTable::addRowPlaceholder, 0}, {30, 31, &CTable::rereadRecord, 1},
                             {32, 33, &CTable::enterKeyOption, 2},    {34, 35, &CTable::tableMenu, 0},
                             {38, 39, &CTable::writeOnLeave, 0},      {42, 43, &CTable::alwaysInput, 1},
                             {44, 45, &CTable::listInputOption, 0},   {46, 47, &CTable::secondInput, 0},
                             {48, 49, &CTable::calculationRows, 1},   {50, 51, &CTable::bandSeparate, 0},
                             {59, 60, &CTable::sortMenu, 0},          {64, 65, &CTable::rowResize, 1},
                             {85, 84, &CTable::saveState, 1},         {91, 90, &CTable::resizeOption, 0},
                             {100, 101, &CTable::extension, 1},       {107, 106, &CTable::textOption, 3}};
  for (const SOption& option : options) {
    // An option that already held the test value would pass even if its setter did nothing, so the
    // starting value must differ.
    ASSERT_NE(table->*option.member, option.value) << "item " << option.set << " starts elsewhere";
    Call(option.set, {option.value});
    EXPECT_EQ(table->*option.member, option.value) << "item " << option.set;
    EXPECT_EQ(Call(option.get), option.value) << "item " << option.get;
  }
  // Both mode fields start at 4, so the first read has a known answer. The setter is no plain
  // store like the options above: 1 goes in and 3 comes back.
  table->selectionMode = table->storedSelectionMode = 4;
  EXPECT_EQ(Call(20), 4);
  Call(19, {1});
  EXPECT_EQ(Call(20), 3) << "legacy mode 1 is stored as 3";
  EXPECT_EQ(Call(37), table->headerHeight);
  Call(108, {Word(u"Choix")});
  EXPECT_EQ(TextAt(Call(109)), u"Choix");
}

// Operations that act on the table's columns and rows.
TEST_F(TableLanguageObject, EachOperationCallsTheTablesOwn) {
  struct SEffect {
    int32_t item;
    std::function<void()> check;
  };
  auto name = [this](int32_t column) { return table->pGetColumn(column)->Name(); };
  platform::ui::Rect rect{};
  // The lambdas read table and object through this when they run, not when the list is built, so
  // each one acts on the table the loop has just opened.
  const SEffect effects[] = {
      {1, [&] {
         // pMake leaves the caller with one reference and adding the column takes a second, which
         // makes 2; the caller still has to release its own.
         CTableColumn* made = CTableColumn::pMake(table, u"PAYS", CTableColumn::kEditCell);
         Call(1, {Word(made)});
         EXPECT_EQ(table->nColumnCount(), 3);
         EXPECT_EQ(made->nReferenceCount(), 2u) << "the table took its own reference";
         made->nReleaseReference();
       }},
      {2, [&] {
         EXPECT_NE(Call(2, {Word(u"PAYS"), CTableColumn::kEditCell}), 0);
         EXPECT_EQ(name(2), u"PAYS");
       }},
      {4, [&] {
         Call(4, {Word(u"PAYS"), CTableColumn::kEditCell, 0});
         EXPECT_EQ(name(0), u"PAYS");
       }},
      {5, [&] {
         Call(5, {0});
         EXPECT_EQ(table->nColumnCount(), 1);
         EXPECT_EQ(name(0), u"VILLE");
       }},
      {6, [&] {
         Call(6, {1, 50});
         // A table of two columns has no column 2: the call is ignored and column 0 keeps its 90
         // pixels.
         Call(6, {2, 70});
         EXPECT_EQ(table->pGetColumn(1)->nWidth(), 50);
         EXPECT_EQ(table->pGetColumn(0)->nWidth(), 90);
       }},
      {7, [&] {
         CTable::RowValues values(2);
         values[0].SetString(u"Petit");
         values[1].SetString(u"Brest");
         // Rows are numbered from 0, so the fourth row answers 3.
         EXPECT_EQ(Call(7, {Word(&values)}), 3);
         EXPECT_EQ(*table->pszGetRowText(3), u"Petit\tBrest");
       }},
      {8, [&] { EXPECT_EQ(Call(8, {Word(u"Petit\tBrest")}), 3); }},
      {9, [&] { EXPECT_EQ(Call(9), 3); }},
      {10, [&] { EXPECT_EQ(Call(10), 170); }},
      {11, [&] { EXPECT_EQ(Call(11, {1}), 90); }},
      {12, [&] {
         int32_t column = -1;
         EXPECT_EQ(Call(12, {100, 5, Word(&column)}), CTable::kHitTitle);
         EXPECT_EQ(column, 1);
       }},
      {13, [&] { EXPECT_EQ(Call(13), 2); }},
      {15, [&] {
         auto* column = reinterpret_cast<ILanguageObject*>(Call(15, {1}));
         EXPECT_EQ(column, table->pGetColumn(1));
         // Item 15 answers the column with a reference added for the caller. Column 2 is out of
         // range and answers 0, which leaves nothing to release.
         if (column) column->nReleaseReference();
         EXPECT_EQ(Call(15, {2}), 0);
       }},
      {16, [&] { EXPECT_EQ(Call(16), 0) << "a table the program fills writes no record"; }},
      {17, [&] {
         EXPECT_EQ(Call(17, {0}), 1);
         EXPECT_EQ(*table->pszGetRowText(0), u"Martin\tLyon");
       }},
      {18, [&] {
         Call(18, {0, 1});
         EXPECT_EQ(name(0), u"VILLE");
       }},
      {21, [&] {
         // Item 21 takes the column and then the rectangle, item 23 the rectangle and then the
         // column; swapped words would pass a column number as an address.
         Call(21, {1, Word(&rect)});
         EXPECT_EQ(rect.left, 90);
         EXPECT_EQ(rect.top, 0) << "with its title";
       }},
      {22, [&] {
         Call(22, {Word(u"Petit\tBrest"), 0, 0});
         EXPECT_EQ(*table->pszGetRowText(0), u"Petit\tBrest");
       }},
      {23, [&] {
         Call(23, {Word(&rect), 1});
         EXPECT_EQ(rect.left, 90);
         EXPECT_EQ(rect.top, 0);
       }},
      {28, [&] {
         Call(28, {Word(&rect)});
         EXPECT_EQ(rect.left, 0);
         EXPECT_EQ(rect.top, table->headerHeight);
       }},
      {29, [&] {
         // Widening the column to 300 makes the fit visible. The base width must follow the fitted
         // width, because later size changes of weighted columns are measured from it.
         table->pGetColumn(0)->SetWidth(300);
         Call(29, {0});
         EXPECT_LE(table->pGetColumn(0)->nWidth(), 200) << "fitted within the table";
         EXPECT_EQ(table->pGetColumn(0)->baseWidth, table->pGetColumn(0)->nWidth());
       }},
      {48, [&] {
         // Turning the calculation rows on gives a row one cell per column, here two; turning them
         // off empties the cells again.
         Call(48, {1});
         EXPECT_EQ(table->calculation[0].cells.size(), 2u);
         Call(48, {0});
         EXPECT_TRUE(table->calculation[2].cells.empty()) << "freed with the flag";
       }},
      {52, [&] {
         Call(52, {1, Word(u"Nombre")});
         EXPECT_EQ(TextAt(Call(53, {1})), u"Nombre");
       }},
      {54, [&] { EXPECT_EQ(Call(54), 0) << "no calculation runs"; }},
      {58, [&] {
         EXPECT_EQ(Call(58, {Word(u"VILLE")}), 1);
         EXPECT_EQ(Call(58, {Word(u"PAYS")}), -1);
       }},
      {61, [&] {
         // Writing the field does not move the header by itself; item 61 takes the new height over
         // into headerHeight.
         table->fixedHeaderHeight = 30;
         Call(61);
         EXPECT_EQ(table->headerHeight, 30);
       }},
      {67, [&] {
         EXPECT_EQ(Call(67, {1}), 1);
         EXPECT_EQ(Call(67, {2}), -1);
       }},
      {86, [&] { EXPECT_GE(Call(86), 4); }},
      {87, [&] { EXPECT_EQ(Call(87), 2); }},
      {88, [&] {
         // Without this check two zero handles would compare equal and the next line would pass
         // for a table without a window.
         EXPECT_NE(table->hWnd(), 0u);
         EXPECT_EQ(Call(88), intptr_t(table->hWnd()));
       }},
      {92, [&] {
         Call(92, {1, Word(&rect)});
         EXPECT_EQ(rect.left, 90);
         EXPECT_EQ(rect.bottom - rect.top, table->headerHeight);
       }},
      {97, [&] {
         // The buffer starts at 5 so that one left untouched can be told from one filled with
         // zeros.
         int32_t widths[2] = {5, 5};
         EXPECT_EQ(Call(97, {0, Word(widths), 2}), 0) << "no source to read";
         EXPECT_EQ(widths[0], 5);
       }},
  };
  for (const SEffect& effect : effects) {
    SCOPED_TRACE("item " + std::to_string(effect.item));
    // Each operation meets a table as it is opened.
    table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    object = ObjectOf(table);
    ASSERT_NE(object, nullptr);
    effect.check();
  }
}

// The list operations come before the table's and work on the rows.
TEST_F(TableLanguageObject, TheListOperationsComeFirstAndWorkOnTheRows) {
  // The list operations are numbered 0 to 11 from kFirstListPlace, and the table's own places
  // begin right after them.
  const auto list = [this](uint32_t n, W words = {}) {
    return object->nCall(CTableLanguageObject::kFirstListPlace + n, words);
  };
  EXPECT_EQ(CTableLanguageObject::nFirstTablePlace(), CTableLanguageObject::kFirstListPlace + 12);
  EXPECT_EQ(list(0), 3) << "the row count";
  EXPECT_EQ(list(3), 0) << "the rows are the program's";
  EXPECT_NE(list(4, {1}), 0);
  EXPECT_TRUE(table->bIsRowSelected(1));
  list(1, {1});
  EXPECT_FALSE(table->bIsRowSelected(1)) << "unselected";
  // Row 1 is already unselected, so row 2 is marked to give the clearing of all marks something to
  // clear.
  list(4, {2});
  list(2);
  EXPECT_FALSE(table->bIsRowSelected(2)) << "the marks cleared";
  EXPECT_EQ(list(5), table->nVisibleRows());
  // The caret starts from a known row: next gives 1, previous 0, page down 2, since only three
  // rows exist, and page up 0 again.
  table->SetCurrentItem(0);
  list(7);
  EXPECT_EQ(table->nCaretRow(), 1) << "the next row";
  list(8);
  EXPECT_EQ(table->nCaretRow(), 0) << "the previous row";
  list(9);
  EXPECT_EQ(table->nCaretRow(), 2) << "a page down stops at the last row";
  list(10);
  EXPECT_EQ(table->nCaretRow(), 0);
  // Deleting every row has to come after the selection and caret steps, which need the three rows.
  list(6);
  EXPECT_EQ(table->nGetRowCount(), 0) << "every row deleted";
  list(11, {CListBox::kFillMemory});
  EXPECT_EQ(table->nFillMode(), CListBox::kFillMemory);
  EXPECT_EQ(object->nCall(CTableLanguageObject::kFirstListPlace - 1, {}), 0) << "a companion place is no list place";
  // Item 111 has the last place of the table's operations, so one more is out of range and answers
  // 0.
  EXPECT_EQ(object->nCall(Place(111) + 1, {}), 0) << "past the last place";
}

TEST_F(TableLanguageObject, TheFillColumnIgnoresANumberPastTheColumnsAndMinusOneClearsIt) {
  Call(26, {1});
  EXPECT_EQ(Call(27), 1);
  // With two columns the valid numbers are 0 and 1, and -1 alone below them has a meaning; 2 and
  // -2 leave the stored 1 as it is.
  Call(26, {2});
  EXPECT_EQ(Call(27), 1) << "past the last column: unchanged";
  Call(26, {-2});
  EXPECT_EQ(Call(27), 1);
  Call(26, {-1});
  EXPECT_EQ(Call(27), -1) << "cleared";
}

TEST_F(TableLanguageObject, CalculationRowThreeHasNoCaption) {
  Call(52, {3, Word(u"Ecart")});
  EXPECT_EQ(TextAt(Call(53, {3})), u"");
  // The stored rows are searched too, so that a caption meant for row 3 cannot have landed in one
  // of its neighbours unnoticed.
  for (const STableCalculationRow& row : table->calculation) EXPECT_NE(row.caption, u"Ecart");
  EXPECT_EQ(TextAt(Call(53, {-1})), u"");
}

TEST_F(TableLanguageObject, DestroyingTheObjectFreesItAndTheTableMakesAnother) {
  // After this call the pointer in object is dead, so the rest of the test goes through the table
  // and the new object only.
  Call(111);
  EXPECT_EQ(table->pInterfaceObject(), nullptr);
  CTableLanguageObject* again = ObjectOf(table);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->nCall(Place(9), {}), 3);
}

// While its window is being built a table of type 9 counts the columns of
// its description, not those made at run time.
TEST_F(TableLanguageObject, ATableBeingBuiltCountsItsStoredColumns) {
  fixture::WindowSpec spec = BasicWindow(7126);
  spec.fieldList = ListOf({TableRecord(STableOptions{}), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
  CWindow* window = Loaded(spec);
  ASSERT_NE(window, nullptr);
  auto* built = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
  ASSERT_NE(built, nullptr);
  CTableColumn* generated = built->pAddColumn(u"CODE", CTableColumn::kEditCell);
  ASSERT_NE(generated, nullptr);
  // The flag marks the column as generated. nColumnCount still includes it and gives 3, while item
  // 13 leaves it out during building and answers 2.
  generated->link.flags |= CTableColumn::kGeneratedLink;
  CTableLanguageObject* building = ObjectOf(built);
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->nCall(Place(13), {}), 2);
  EXPECT_EQ(built->nColumnCount(), 3);
  // The same flag on a column of the open table changes nothing: 2 + 1 = 3. The state of the
  // window decides whether generated columns count, not the flag alone.
  CTableColumn* openGenerated = table->pAddColumn(u"CODE", CTableColumn::kEditCell);
  ASSERT_NE(openGenerated, nullptr);
  openGenerated->link.flags |= CTableColumn::kGeneratedLink;
  EXPECT_EQ(Call(13), 3) << "an open table counts every column";
}

}  // namespace
