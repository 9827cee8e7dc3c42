/*
 * Builds kind 9 records byte by byte, lets a factory-made table read them, and checks the
 * resulting fields, the stream position and the pending error code. Read joins an appearance, a
 * list box part and the table part under test into one record, and keeps the bytes and stream so
 * that a test can compare where reading stopped with where the record ends. The tests vary a table
 * part specification by version, old mode codes, flags, extensions and damage. Others write the
 * table back, directly or through a window's field list, and compare bytes. Each table or window
 * obtained must be released by its test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/appearance/ListElementStyleDesc.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/ListElementRecordWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;

class TableDescription : public KindsTest {
 protected:
  // A whole record of kind 9 read by a table from the factory.
  CTable* Read(const Bytes& tablePart, const Bytes& looks = fixture::DefaultAppearanceRecord(CTable::kControlType)) {
    fixture::FieldRecordSpec record;
    record.kind = CTable::kControlType;
    record.appearance = looks;
    record.base.name = u"TABLE1";
    // The list box part comes before the table's own bytes, in the order in which the table reads
    // them. Swapping the two would put the stream out of step.
    record.kindPart = fixture::ListBoxPart({});
    record.kindPart.insert(record.kindPart.end(), tablePart.begin(), tablePart.end());
    bytes_ = fixture::FieldRecord(record);
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(bytes_.data(), uint32_t(bytes_.size()));
    stream_->bSetPosition(0);
    // The kind is consumed here because ReadDescription starts just behind it. Leaving it in the
    // stream would shift every later item by four bytes.
    EXPECT_EQ(stream_->ReadInt32(), CTable::kControlType);
    CTable* table = Make<CTable>(CTable::kControlType);
    EXPECT_NE(table, nullptr) << "type 9 is made by the factory from library start";
    // EXPECT_NE records a failure but does not stop the function, so null is skipped here and
    // handed on. The ASSERT_NE in the calling test then ends that test.
    if (table) table->ReadDescription(*stream_);
    return table;
  }
  // Each call of Read replaces both members. The size of bytes_ is the end of the whole record, so
  // a stream position equal to it means that nothing was left over.
  Bytes bytes_;
  std::unique_ptr<CBinaryStream> stream_;
};

// Most values differ from what a table holds when the item is absent, so that an item read can be
// told from one passed over. For example lineCount is 3 here, while version 611, which does not
// store it, must give 0.
fixture::TablePartSpec Full(int32_t version) {
  fixture::TablePartSpec s;
  s.version = version;
  s.selectionMode = 3, s.addRow = 0, s.fillColumn = 2, s.kept = 7, s.reread = 1, s.enterKey = 2;
  s.tableMenu = 0, s.writeOnLeave = 0, s.alwaysInput = 1, s.listInput = 0, s.secondInput = 0;
  s.inputState = 2, s.lineCount = 3, s.band = 0;
  s.captions[0] = u"Total", s.captions[1] = u"Nombre", s.captions[2] = u"Moyenne";
  s.sortMenu = 0, s.rowResize = 1, s.horizontal = 1, s.resize = 0, s.saveState = 1, s.scroll = 1;
  s.textOption = 4, s.optionText = u"texte";
  return s;
}

TEST_F(TableDescription, EveryVersionReadsTheItemsItStores) {
  // Every row uses the same Full values, so a change down a column shows that a version began to
  // store that item. rereadRecord turns 1 at 606, alwaysInput and the line count appear at 612,
  // the captions at 618 and horizontal at 620. At 605 writeOnLeave is 1 although the specification
  // says 0, as the item is not stored there.
  struct Case {
    int32_t version, mode, reread, menu, writeOnLeave, always, lineCount, sortMenu, horizontal, scroll, textOption;
    const char16_t* sum;
  };
  // Absent items keep their legacy values; before 612 the stored mode 3
  // is not one of the old codes and stays.
  const Case cases[] = {
      {605, 3, 0, 1, 1, 0, 0, 1, 0, 0, 0, u""},        {606, 3, 1, 1, 1, 0, 0, 1, 0, 0, 0, u""},
      {611, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, u""},        {612, 3, 1, 0, 0, 1, 3, 1, 0, 0, 0, u""},
      {616, 3, 1, 0, 0, 1, 3, 1, 0, 0, 0, u""},        {618, 3, 1, 0, 0, 1, 3, 0, 0, 0, 0, u"Total"},
      {620, 3, 1, 0, 0, 1, 3, 0, 1, 0, 0, u"Total"},   {633, 3, 1, 0, 0, 1, 3, 0, 1, 1, 4, u"Total"},
      {635, 3, 1, 0, 0, 1, 3, 0, 1, 1, 4, u"Total"},   {712, 3, 1, 0, 0, 1, 3, 0, 1, 1, 4, u"Total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CTable* table = Read(fixture::TablePart(Full(c.version)));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(NoPendingError());
    // Catches an item read too many or too few even where the fields checked below happen to look
    // right.
    EXPECT_EQ(stream_->nPosition(), bytes_.size());
    EXPECT_EQ(table->storedSelectionMode, c.mode);
    EXPECT_EQ(table->selectionMode, c.mode);
    EXPECT_EQ(table->rereadRecord, c.reread);
    EXPECT_EQ(table->tableMenu, c.menu);
    EXPECT_EQ(table->writeOnLeave, c.writeOnLeave);
    EXPECT_EQ(table->alwaysInput, c.always);
    EXPECT_EQ(table->rowLineCount, c.lineCount);
    EXPECT_EQ(table->sortMenu, c.sortMenu);
    EXPECT_EQ(table->horizontal, c.horizontal);
    EXPECT_EQ(table->scrollOption, c.scroll);
    EXPECT_EQ(table->textOption, c.textOption);
    EXPECT_EQ(table->calculation[0].caption, c.sum);
    table->nReleaseReference();
  }
}

TEST_F(TableDescription, OldModesReadAsTheModesWithCellInput) {
  // Each row holds the stored code, the mode it becomes and the resulting alwaysInput. Codes 0 and
  // 5 both read as mode 5, but only 5 sets alwaysInput; 1 becomes 3, 2 becomes 4, and 4 stays.
  // Version 605 does not store alwaysInput, so the 1 is derived from the code alone.
  const int32_t cases[][3] = {{0, 5, 0}, {1, 3, 0}, {2, 4, 0}, {5, 5, 1}, {4, 4, 0}};
  for (const auto& c : cases) {
    fixture::TablePartSpec spec;
    spec.version = 605, spec.selectionMode = c[0];
    CTable* table = Read(fixture::TablePart(spec));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->selectionMode, c[1]) << c[0];
    EXPECT_EQ(table->alwaysInput, c[2]) << c[0];
    table->nReleaseReference();
  }
}

TEST_F(TableDescription, CaptionsStandWhereTheCalculationFlagPutsThem) {
  for (int32_t flag : {0, 1}) {
    fixture::TablePartSpec spec = Full(635);
    spec.calculation = flag;
    CTable* table = Read(fixture::TablePart(spec));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->calculationRows, flag);
    // The last caption and the items checked after it would come out shifted if the reader took
    // the captions from the wrong place for this flag.
    EXPECT_EQ(table->calculation[2].caption, u"Moyenne");
    EXPECT_EQ(table->sortMenu, 0);
    EXPECT_EQ(table->rowResize, 1) << flag;
    table->nReleaseReference();
  }
}

TEST_F(TableDescription, NewerItemsAndExtensionsArePassedOver) {
  fixture::TablePartSpec spec = Full(700);
  spec.extension = 1;
  spec.newerItems = {1, 2, 3, 4, 5, 6, 7};
  CTable* table = Read(fixture::TablePart(spec));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(stream_->nPosition(), bytes_.size());
  EXPECT_EQ(table->optionText, u"texte");
  // The extension is stored as 1 but the table stays at 0: it is read past, not kept. The position
  // check above shows that the seven newer items were passed over as well.
  EXPECT_EQ(table->extension, 0);
  table->nReleaseReference();
}

// The looks the table keeps: its captioned list description.
const CCaptionedListStyleDesc* DescriptionOf(CTable& table) {
  // A null appearance also ends as null, since dynamic_cast passes null through. The result still
  // belongs to the table's looks, so callers use it before they release the table.
  auto* looks = dynamic_cast<CTableAppearance*>(table.pAppearance);
  return looks ? dynamic_cast<const CCaptionedListStyleDesc*>(looks->pDescription) : nullptr;
}

TEST_F(TableDescription, ItsLooksCarryTheCaptionedListDescription) {
  fixture::CaptionedListStyleDescSpec spec;
  spec.text = u"titre";
  spec.element.a.background = 0x00F0F0F0, spec.element.h1 = 20, spec.element.s4 = u"quatre";
  const Bytes looks = fixture::WriteCaptionedListStyleDescRecord(spec);
  // The cut counts bytes taken off the end of the appearance record. A null text marks rows whose
  // contents are not checked, because reading had already gone out of step when the error came.
  struct Row {
    const char* what;
    Bytes looks;
    size_t cut;
    uint32_t error;
    const char16_t* text;
    int32_t h1;
  } rows[] = {{"the stored description", looks, 0, 0, u"titre", 20},
              {"an older record without one keeps the defaults", {}, 0, 0, u"", 14},
              // Cut short, the language part is read out of step and refused.
              {"one byte short", looks, 1, kErrDescriptionTooOld, nullptr, 0},
              {"one field short", looks, 4, kErrDescriptionTooOld, nullptr, 0},
              {"a version above 100", fixture::Bytes{101, 0, 0, 0}, 0, kErrDescriptionTooNew, u"", 14}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes cut(row.looks.begin(), row.looks.end() - std::ptrdiff_t(row.cut));
    CTable* table = Read(fixture::TablePart(Full(635)), cut);
    ASSERT_NE(table, nullptr);
    const CCaptionedListStyleDesc* desc = DescriptionOf(*table);
    ASSERT_NE(desc, nullptr) << "the plain table makes its description";
    EXPECT_EQ(TakePendingCode(), row.error);
    if (row.text) {
      EXPECT_EQ(desc->T, row.text);
      EXPECT_EQ(desc->H1, row.h1);
    }
    // Only a description read without error leaves the stream at the start of the table's own
    // part, so the caption is checked just for those rows.
    if (!row.error) {
      EXPECT_EQ(stream_->nPosition(), bytes_.size()) << "the table's own part follows";
      EXPECT_EQ(table->calculation[1].caption, u"Nombre");
    }
    // The rows are walked by reference, so this address test picks the first one, the complete
    // stored description. It alone has to come out again with the bytes that went in.
    if (&row == rows) {
      EXPECT_EQ(desc->TextA.nBackColour, 0x00F0F0F0u);
      CBinaryStream out;
      ASSERT_TRUE(table->pAppearance->bWrite(out));
      EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), looks);
    }
    table->nReleaseReference();
  }
}

TEST_F(TableDescription, AVersion635BlockIsWrittenBackUnchanged) {
  const Bytes part = fixture::TablePart(Full(635));
  CTable* table = Read(part);
  ASSERT_NE(table, nullptr);
  CBinaryStream out;
  // bWriteTablePart gives the table's block alone, without the kind, base or list box parts, so
  // the result compares directly with the part.
  ASSERT_TRUE(table->bWriteTablePart(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), part);
  table->nReleaseReference();
}

TEST_F(TableDescription, AWindowNamingKindNineMakesATableAndWritesItBack) {
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.base.name = u"TABLE1";
  record.kindPart = fixture::ListBoxPart({});
  const Bytes part = fixture::TablePart(Full(635));
  record.kindPart.insert(record.kindPart.end(), part.begin(), part.end());
  fixture::FieldListSpec list;
  list.entries.push_back({fixture::FieldRecord(record), {}, {}});
  const Bytes bytes = fixture::FieldList(list);
  CTestWindow* window = Make<CTestWindow>(kWindowKind);
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  ASSERT_TRUE(window->ReadFieldList(in));
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(window->nCount(), 1u);
  // The record is named TABLE1 and is asked for as table1: the lookup ignores case.
  auto* table = dynamic_cast<CTable*>(window->pFindField(u"table1"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->calculation[1].caption, u"Nombre");
  CBinaryStream out;
  ASSERT_TRUE(window->WriteFieldList(out));
  // The table's block closes the list; the common part is the field base's.
  const Bytes written(out.pData(), out.pData() + out.nSize());
  // Guards the next line: with fewer bytes written, end minus the part's size would point before
  // the start of the vector.
  ASSERT_GE(written.size(), part.size());
  EXPECT_EQ(Bytes(written.end() - std::ptrdiff_t(part.size()), written.end()), part);
  window->nReleaseReference();
}

TEST_F(TableDescription, DamagedBlocksAreRefused) {
  struct Case {
    const char* what;
    int32_t version, calculationVersion, entryVersion;
    size_t cut;  // bytes taken off the table block's end
    uint32_t error;
  };
  // Versions 605 and 712 are read without error in the version test, so 604 and 713 lie just
  // outside the accepted range. The other version cases keep the block at 635 and change only the
  // number of an inner record.
  const Case cases[] = {
      {"version below", 604, 1, 1, 0, kErrDescriptionTooOld},
      {"version above", 713, 1, 1, 0, kErrDescriptionTooNew},
      {"record version above", 635, 102, 1, 0, kErrDescriptionTooNew},
      {"record version below", 635, 0, 1, 0, kErrDescriptionTooOld},
      {"entry version above", 635, 1, 102, 0, kErrDescriptionTooNew},
      {"one byte short", 635, 1, 1, 1, kErrRecordOverrun},
      {"one field short", 635, 1, 1, 4, kErrRecordOverrun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TablePartSpec spec = Full(c.version);
    spec.calculationVersion = c.calculationVersion, spec.entryVersion = c.entryVersion;
    Bytes part = fixture::TablePart(spec);
    part.resize(part.size() - c.cut);
    CTable* table = Read(part);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TakePendingCode(), c.error);
    // A refused block version must stop the read before the stored mode 3 replaces the
    // constructor's 4. The cases at 635 leave the mode unchecked.
    if (c.version != 635) {
      EXPECT_EQ(table->storedSelectionMode, 4) << "the constructor's values stay";
    }
    table->nReleaseReference();
  }
}

// A column whose cell kind the library cannot make is refused with its type.
TEST_F(TableDescription, AColumnOfAKindWithoutAClassIsRefusedWithItsType) {
  fixture::TablePartSpec spec = Full(635);
  spec.columns = {{44, u"GRAPH", fixture::TableColumnRecord({})}};
  CTable* table = Read(fixture::TablePart(spec));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TakePendingCode(), kErrUnknownControlKind);
  // The refused column must not stay behind half made, so the count remains 0.
  EXPECT_EQ(table->nColumnCount(), 0);
  table->nReleaseReference();
}

TEST_F(TableDescription, AFreshTableHasTheConstructorsValues) {
  CTable* table = Make<CTable>(CTable::kControlType);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nGetControlType(), CTable::kControlType);
  EXPECT_EQ(table->selectionMode, 4);
  EXPECT_EQ(table->headerRect.bottom, 17);
  EXPECT_EQ(table->rowLineCount, 0);
  EXPECT_EQ(table->calculationRows, 0);
  // The valid indexes run from kSumRow to kAverageRow, and one step outside either end gives null.
  // Each entry also points back to its table.
  EXPECT_EQ(table->pCalculationRow(CTable::kCountRow)->kind, 1);
  EXPECT_EQ(table->pCalculationRow(CTable::kAverageRow)->owner, table);
  EXPECT_EQ(table->pCalculationRow(CTable::kSumRow - 1), nullptr);
  EXPECT_EQ(table->pCalculationRow(CTable::kAverageRow + 1), nullptr);
  table->nReleaseReference();
}

}  // namespace
