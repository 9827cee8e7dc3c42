/*
 * Builds table description blocks in memory, has a CTable read them, and checks the columns that
 * come out, the bytes written back and the errors raised for damaged input. Column and WithColumns
 * make a block's specification, fixture::TablePart turns it into bytes, and Read feeds these to a
 * new table through stream_, which stays available so that a test can see where reading stopped.
 * Written gives the bytes of the way back. A failed read shows as a pending error code, not as a
 * null table, so the tests look at that code before or instead of the columns. The last test reads
 * no block and asks a table directly which column suits a data item.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/tables/TableFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;
using tabletest::Put;
using tabletest::StaticCell;

// Gives a column whose stored values can mostly be told from the defaults a reader falls back on:
// option10 is 4, property154 is 11, inverted is 1, where an absent item reads as 0. A test that
// expects a default therefore notices an item read by mistake. The version only goes into the
// specification here; the record is made later.
fixture::TableColumnSpec Column(const std::u16string& name, int32_t version = 614) {
  fixture::TableColumnSpec column;
  column.version = version;
  column.name = name;
  column.title = name + u" title";
  column.cellRecord = StaticCell(name + u"_CELL");
  column.boundItem = u"CLIENT.NOM";
  column.flagC = 1, column.visibleAtStart = 1, column.option12 = 3, column.property39 = 1, column.option10 = 4;
  column.property93 = 6, column.option19 = 8, column.optionFlag = 0, column.property154 = 11;
  column.inverted = 1, column.option24 = 12, column.property181 = u"texte";
  return column;
}

// Each entry takes its type from the specification's cellKind and its record from the
// specification as it stands at the call. Later changes to a specification do not reach the block,
// but a test may still alter the type or the record of an entry before the bytes are made.
fixture::TablePartSpec WithColumns(const std::vector<fixture::TableColumnSpec>& specs) {
  fixture::TablePartSpec table;
  for (const fixture::TableColumnSpec& spec : specs)
    table.columns.push_back({int32_t(spec.cellKind), spec.name, fixture::TableColumnRecord(spec)});
  return table;
}

class TableColumns : public KindsTest {
 protected:
  // Makes a table and reads the block into it. The table is returned even when reading fails, with
  // the error left pending, so the caller must check that error and release the table in either
  // case. Each call replaces stream_, so a position read from it belongs to the latest block.
  CTable* Read(const Bytes& tablePart) {
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(tablePart.data(), uint32_t(tablePart.size()));
    // Writing leaves the position at the end of the bytes, so it goes back to the start before the
    // table reads.
    stream_->bSetPosition(0);
    CTable* table = Make<CTable>(CTable::kControlType);
    EXPECT_NE(table, nullptr);
    if (table) table->ReadTablePart(*stream_);
    return table;
  }
  static Bytes Written(CTable* table) {
    CBinaryStream out;
    EXPECT_TRUE(table->bWriteTablePart(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }
  static std::vector<std::u16string> Order(CTable* table) {
    std::vector<std::u16string> names;
    for (int32_t number : table->displayOrder) names.push_back(table->pGetColumn(number)->Name());
    return names;
  }
  std::unique_ptr<CBinaryStream> stream_;
};

TEST_F(TableColumns, ABlockWithColumnsLoadsThemAndIsWrittenBackByteForByte) {
  const Bytes part = fixture::TablePart(WithColumns({Column(u"NOM"), Column(u"VILLE")}));
  CTable* table = Read(part);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(NoPendingError());
  // The reader must use up the block exactly; stopping early or late would misplace whatever
  // follows it in a larger stream.
  EXPECT_EQ(stream_->nPosition(), part.size());
  ASSERT_EQ(table->nColumnCount(), 2);
  EXPECT_EQ(table->nCountStoredColumns(), 2);
  EXPECT_EQ(table->displayOrder, (std::vector<int32_t>{0, 1}));
  CTableColumn* ville = table->pGetColumn(1);
  ASSERT_NE(ville, nullptr);
  EXPECT_EQ(ville->Name(), u"VILLE");
  EXPECT_EQ(ville->title, u"VILLE title");
  EXPECT_EQ(ville->nWidth(), 80);
  EXPECT_EQ(ville->nUniqueId(), 7u);
  EXPECT_EQ(ville->boundItem, u"CLIENT.NOM");
  EXPECT_EQ(ville->options[0], 1);
  EXPECT_EQ(ville->options[5], 0) << "option word 6 always reads as 0";
  EXPECT_EQ(ville->options[7], 1) << "the property 39 flag replaces the eighth stored word";
  EXPECT_EQ(ville->property181, u"texte");
  auto* cell = dynamic_cast<CStatic*>(ville->pCell());
  ASSERT_NE(cell, nullptr) << "the cell is the static text its record names";
  EXPECT_EQ(cell->nGetDisplayMode(), CStatic::kDate);
  // A column number past the end or below zero gives null.
  EXPECT_EQ(table->pGetColumn(2), nullptr);
  EXPECT_EQ(table->pGetColumn(-1), nullptr);
  // The byte comparison also covers the stored items that have no check of their own above.
  EXPECT_EQ(Written(table), part);
  table->nReleaseReference();
}

// A column of the dialog kind: its record read through a passing field
// group, the dialog kind's word and sized record after it passed over.
fixture::TableColumnSpec DialogColumn() {
  // The cell is a complete field record of kind 40 whose group has no children. The word and the
  // sized record that follow it in a block are not included: the test appends them, so that it can
  // vary or shorten them.
  fixture::FieldGroupPartSpec group;
  group.children = fixture::FieldList({});
  fixture::FieldRecordSpec record;
  record.kind = 40;
  record.base.name = u"DLG_CELL";
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart = fixture::FieldGroupPart(group);
  fixture::TableColumnSpec column = Column(u"DLG");
  column.cellKind = 40;
  column.cellRecord = fixture::FieldRecord(record);
  return column;
}

TEST_F(TableColumns, ADialogColumnIsKeptAsAnEditColumnAndTheStreamGoesOnAfterIt) {
  struct Case {
    const char* what;
    // The first word stands alone and the second is the size of the record after it, counting its
    // own four bytes: 12 is the size word plus the two words 0xAAAA and 0xBBBB. A size of 0 means
    // that nothing follows.
    std::initializer_list<uint32_t> after;  // the words after the dialog column's record
    size_t cut;                             // bytes taken off the block's end
    bool read;
  };
  const Case cases[] = {
      {"sized record passed over", {5, 12, 0xAAAA, 0xBBBB}, 0, true},
      {"empty record", {5, 0}, 0, true},
      {"one byte short", {5, 12, 0xAAAA, 0xBBBB}, 1, false},
      {"one field short", {5}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Version 614 ends its block with the columns: the last one is cut.
    fixture::TablePartSpec spec = WithColumns({Column(u"NOM"), DialogColumn()});
    spec.version = 614;
    Put(spec.columns[1].record, c.after);
    // The third column is added only where reading should succeed, to show that it resumes at the
    // right byte. In the failing cases the dialog column must stay last, or the missing bytes
    // would be taken from the column after it.
    if (c.read) spec.columns.push_back(WithColumns({Column(u"VILLE")}).columns[0]);
    Bytes part = fixture::TablePart(spec);
    part.resize(part.size() - c.cut);
    CTable* table = Read(part);
    ASSERT_NE(table, nullptr);
    if (c.read) {
      EXPECT_TRUE(NoPendingError());
      EXPECT_EQ(stream_->nPosition(), part.size());
      ASSERT_EQ(table->nColumnCount(), 3);
      CTableColumn* dialog = table->pGetColumn(1);
      EXPECT_EQ(dialog->Name(), u"DLG");
      EXPECT_EQ(dialog->nCellKind(), uint32_t(CTableColumn::kEditCell));
      EXPECT_NE(dynamic_cast<CEdit*>(dialog->pCell()), nullptr) << "the column keeps its own edit cell";
      EXPECT_EQ(dialog->title, u"DLG title");
      EXPECT_EQ(table->pGetColumn(2)->Name(), u"VILLE") << "the next column is read after the passed record";
      // Written back as an edit column, it reads and writes the same.
      const Bytes once = Written(table);
      // The first output cannot be compared with the block read, since the dialog column has
      // become an edit column. Reading that output and writing it again must therefore give the
      // same bytes.
      CTable* again = Read(once);
      ASSERT_NE(again, nullptr);
      EXPECT_TRUE(NoPendingError());
      EXPECT_EQ(Written(again), once);
      again->nReleaseReference();
    } else {
      EXPECT_EQ(TakePendingCode(), kErrRecordOverrun);
    }
    table->nReleaseReference();
  }
}

TEST_F(TableColumns, AnEditColumnLoadsItsEditCellWithoutHistoryAndWritesItBack) {
  // The edit cell's record as an edit field of the library writes it.
  CEdit* edit = Make<CEdit>(CEdit::kControlType);
  ASSERT_NE(edit, nullptr);
  edit->SetInputKind(CEdit::kNumeric);
  // The same edit field is written twice, with its history flag set and then cleared, so the two
  // records differ only by that flag. The first is what the table reads, the second what it is
  // expected to write.
  edit->bRememberHistory = 1;
  CBinaryStream cell, plain;
  ASSERT_TRUE(edit->bWriteDescription(cell));
  edit->bRememberHistory = 0;
  ASSERT_TRUE(edit->bWriteDescription(plain));
  edit->nReleaseReference();
  fixture::TableColumnSpec spec = Column(u"PRIX");
  spec.cellKind = CEdit::kControlType;
  spec.cellRecord.assign(cell.pData(), cell.pData() + cell.nSize());
  const Bytes part = fixture::TablePart(WithColumns({spec, Column(u"NOM")}));
  CTable* table = Read(part);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(table->nColumnCount(), 2);
  auto* read = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->nReportedInputKind(), CEdit::kNumeric);
  EXPECT_EQ(read->bRememberHistory, 0u) << "a cell keeps no input history";
  // The default numeric mask holds ten digits: an 8-byte integer.
  EXPECT_EQ(table->pGetColumn(0)->nValueType(), kTypeInt64);
  // The cell as the column set it up: without its history.
  spec.cellRecord.assign(plain.pData(), plain.pData() + plain.nSize());
  // The expected block is built anew from the record without history; comparing with the block
  // that was read would fail, because loading clears the flag.
  EXPECT_EQ(Written(table), fixture::TablePart(WithColumns({spec, Column(u"NOM")})));
  table->nReleaseReference();
}

TEST_F(TableColumns, EveryColumnVersionReadsTheItemsItStores) {
  struct Case {
    int32_t version;
    bool cell;
    // The values expected after reading, not those stored. Version 609 gives property154 as 0
    // although the specification holds 11, since its record has no such item; 611 is the first
    // version tried that reads 11.
    int32_t visibleAtStart, option10, optionFlag, property154, inverted;
    const char16_t* property181;
  };
  // Absent items keep their defaults; the option flag of older records is
  // set below 606 and clear from 606 to 608.
  const Case cases[] = {
      {601, false, 1, 0, 1, 0, 0, u""},  {602, true, 1, 0, 1, 0, 0, u""},   {603, true, 0, 0, 1, 0, 0, u""},
      {605, true, 0, 4, 1, 0, 0, u""},   {606, true, 0, 4, 0, 0, 0, u""},   {608, true, 0, 4, 0, 0, 0, u""},
      {609, true, 0, 4, 0, 0, 0, u""},   {611, true, 0, 4, 0, 11, 0, u""},  {612, true, 0, 4, 0, 11, 1, u""},
      {614, true, 0, 4, 0, 11, 1, u"texte"}, {705, true, 0, 4, 0, 11, 1, u"texte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    fixture::TableColumnSpec spec = Column(u"NOM", c.version);
    // Stored as 0 because the default is 1: versions 601 and 602 still read 1, which shows that
    // their records lack the item, while 603 reads the 0.
    spec.visibleAtStart = 0;
    // Version 705 carries five more words at its end. They must be passed over, or the column
    // after it would be read from the wrong place.
    if (c.version == 705) spec.newerTail = {1, 2, 3, 4, 5};
    const Bytes part = fixture::TablePart(WithColumns({spec, Column(u"SUIVANTE")}));
    CTable* table = Read(part);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(NoPendingError());
    EXPECT_EQ(stream_->nPosition(), part.size()) << "the next column is read where this one ends";
    ASSERT_EQ(table->nColumnCount(), 2);
    CTableColumn* column = table->pGetColumn(0);
    EXPECT_EQ(table->pGetColumn(1)->Name(), u"SUIVANTE");
    // A static text cell exists even for version 601, which stores no cell record; its display
    // mode then stays at kNone.
    EXPECT_EQ(static_cast<CStatic*>(column->pCell())->nGetDisplayMode(), c.cell ? CStatic::kDate : CStatic::kNone);
    EXPECT_EQ(column->visibleAtStart, c.visibleAtStart);
    // The current visibility starts from the stored one.
    EXPECT_EQ(column->visible, c.visibleAtStart);
    EXPECT_EQ(column->options[9], c.option10);
    EXPECT_EQ(column->optionFlag, c.optionFlag);
    EXPECT_EQ(column->property154, c.property154);
    EXPECT_EQ(column->inverted, c.inverted);
    EXPECT_EQ(column->property181, c.property181);
    table->nReleaseReference();
  }
}

TEST_F(TableColumns, AVerticalAlignmentOutsideItsRangeReadsAsZero) {
  // A value out of range is replaced by 0, not clamped to the nearest limit: 7 reads as 0, while 4
  // is kept.
  for (auto [stored, read] : {std::pair{7, 0}, {-1, 0}, {4, 4}, {0, 0}}) {
    fixture::TableColumnSpec spec = Column(u"NOM");
    spec.options[0] = stored;
    CTable* table = Read(fixture::TablePart(WithColumns({spec})));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->nColumnCount(), 1);
    EXPECT_EQ(table->pGetColumn(0)->options[0], read) << stored;
    table->nReleaseReference();
  }
}

TEST_F(TableColumns, DamagedColumnsAreRefused) {
  // The entry's type is overwritten after its record has been made, so that the type can disagree
  // with the cell the record holds.
  auto part = [](fixture::TableColumnSpec spec, int32_t type) {
    fixture::TablePartSpec table = WithColumns({spec});
    table.columns[0].type = type;
    return fixture::TablePart(table);
  };
  // 600 and 706 lie just outside 601 and 705, the lowest and highest versions that the version
  // test reads.
  auto versioned = [&](int32_t version) {
    fixture::TableColumnSpec spec = Column(u"NOM");
    spec.version = version;
    return part(spec, 3);
  };
  // Cuts at the end of a version-605 block, whose column list ends it.
  const Bytes columnOnly = fixture::TableColumnRecord(Column(u"NOM"));
  // Shortens the block from its end, so the bytes lost are those of the only column. Half the
  // length of the column's record is used below to land inside its cell.
  auto cut = [&](size_t bytes) {
    fixture::TablePartSpec table = WithColumns({Column(u"NOM")});
    table.version = 605;
    Bytes out = fixture::TablePart(table);
    out.resize(out.size() - bytes);
    return out;
  };
  struct Case {
    const char* what;
    Bytes part;
    uint32_t error;
  } cases[] = {
      {"column version below", versioned(600), kErrDescriptionTooOld},
      {"column version above", versioned(706), kErrDescriptionTooNew},
      {"a kind without a class", part(Column(u"NOM"), 44), kErrUnknownControlKind},
      // The group's reader misreads the static text's record, whose
      // appearance starts with 701, and stops at a version it refuses.
      {"a dialog-kind entry over another kind's cell", part(Column(u"NOM"), 40), kErrDescriptionTooNew},
      {"one byte short", cut(1), kErrRecordOverrun},
      {"one field short", cut(4), kErrRecordOverrun},
      {"cut inside the cell", cut(columnOnly.size() / 2), kErrRecordOverrun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = Read(c.part);
    ASSERT_NE(table, nullptr);
    // Each kind of damage has its own code, so a case fails if the reader stops for another reason
    // than the one meant.
    EXPECT_EQ(TakePendingCode(), c.error);
    table->nReleaseReference();
  }
}

TEST_F(TableColumns, ACountLargerThanTheBytesPresentMakesNoColumn) {
  fixture::TablePartSpec spec;
  spec.version = 605;
  Bytes part = fixture::TablePart(spec);
  // A version 605 block without columns ends with its four-byte column count. That count is
  // replaced by 0x7FFFFFFF with nothing after it, so the reader must report the overrun without
  // having made any column.
  part.resize(part.size() - 4);
  Put(part, {0x7FFFFFFF});
  CTable* table = Read(part);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TakePendingCode(), kErrRecordOverrun);
  EXPECT_EQ(table->nColumnCount(), 0);
  table->nReleaseReference();
}

// The column an item of a data file makes, by the item's type: its
// editor and its width, capped at the table's width; some types make a
// column only under a flag, and type 0 never.
TEST_F(TableColumns, AnItemMakesTheColumnOfItsTypeNoWiderThanTheTable) {
  CTable* table = Make<CTable>(CTable::kControlType);
  ASSERT_NE(table, nullptr);
  // Here kNone marks a case in which no column is made; the check below takes any other cell value
  // to mean that one is.
  constexpr uint32_t kNone = 0, kEdit = CTableColumn::kEditCell, kImage = CTableColumn::kImageCell,
                     kCheck = CTableColumn::kCheckCell;
  // Each case gives an item, the binding flags, the table's width and the result. Type 2 of size
  // 12 wants 120: a table of 500 or 120 grants it, one of 119 cuts it to 119. The flags work by
  // type: kBindNoImages drops type 18 but leaves type 21 its edit column, and type 1 needs
  // kBindBooleans, to which kBindBooleansAsEdits adds the change from a check cell to an edit.
  const struct {
    uint32_t type, size, flags;
    int32_t tableWidth;
    uint32_t cell;
    int32_t width;
  } cases[] = {
      {0, 4, 0, 500, kNone, 0},
      {2, 12, 0, 500, kEdit, 120},
      {2, 12, 0, 119, kEdit, 119},
      {2, 12, 0, 120, kEdit, 120},
      {3, 4, 0, 500, kEdit, 50},
      {4, 2, 0, 10, kEdit, 10},
      {14, 8, 0, 500, kEdit, 100},
      {24, 8, 0, 500, kEdit, 180},
      {15, 8, 0, 500, kEdit, 200},
      {15, 8, CTable::kBindNoMemos, 500, kNone, 0},
      {18, 8, 0, 500, kImage, 20},
      {18, 8, CTable::kBindNoImages, 500, kNone, 0},
      {21, 8, CTable::kBindNoImages, 500, kEdit, 200},
      {1, 1, 0, 500, kNone, 0},
      {1, 1, CTable::kBindBooleans, 500, kCheck, 80},
      {1, 1, CTable::kBindBooleans | CTable::kBindBooleansAsEdits, 60, kEdit, 60},
      {23, 1, 0, 500, kNone, 0},
      {23, 1, CTable::kBindStatusItems, 500, kCheck, 80},
      {23, 1, CTable::kBindStatusItems, 79, kCheck, 79},
      {8, 8, 0, 500, kEdit, 80},
      {32, 1, 0, 500, kCheck, 100},
      {27, 1, 0, 500, kCheck, 20},
      {99, 4, 0, 50, kEdit, CTableColumn::kDefaultWidth},
  };
  for (const auto& row : cases) {
    uint32_t cell = kNone;
    int32_t width = 0;
    const bool made = table->bColumnForItem(row.type, row.size, row.flags, row.tableWidth, &cell, &width);
    EXPECT_EQ(made, row.cell != kNone) << row.type << " flags " << row.flags;
    // Without a column the cell and width are not compared, so the 0 widths in those cases are
    // only fillers.
    if (!made) continue;
    EXPECT_EQ(cell, row.cell) << row.type;
    EXPECT_EQ(width, row.width) << row.type << " in " << row.tableWidth;
  }
  table->nReleaseReference();
}

}  // namespace
