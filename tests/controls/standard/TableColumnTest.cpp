/*
 * Exercises table columns that stand alone, without a table: how the cell kind decides width,
 * value type and shown text, and how numbered properties are shared out between a column and its
 * cell field. Most tests make a column with pMake, write to it through properties or its methods
 * and read the result back. A column keeps some settings itself, passes others to its cell and
 * answers defaults where it has no cell. Tables of cases often run on one column, so a row can
 * depend on what the rows before it left.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

using TableColumn = StandardTest;

TEST_F(TableColumn, KindFiftySixMakesAStandAloneColumnWithAnEditCell) {
  // The kind is installed before the factory is asked for type 56.
  InstallTableColumnKind();
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CTableColumn::kControlType, &made), 0);
  auto* column = dynamic_cast<CTableColumn*>(made);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->nGetControlType(), 56u);
  EXPECT_EQ(column->nCellKind(), CTableColumn::kEditCell);
  EXPECT_NE(dynamic_cast<CEdit*>(column->pCell()), nullptr);
  EXPECT_EQ(column->pTable(), nullptr);
  EXPECT_EQ(column->nWidth(), 100);
  EXPECT_EQ(column->nInitialWidth(), 100);
  EXPECT_EQ(column->nValueType(), CEdit::kTextValueType);
  // The factory handed out one reference, through the interface; column is the same object seen by
  // another type and is not released again.
  made->Release();
}

TEST_F(TableColumn, ACheckBoxColumnShowsACrossOrABlankAndIsNarrow) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"COCHE", CTableColumn::kCheckCell);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->nWidth(), 20);
  EXPECT_EQ(column->nValueType(), CTableColumn::kBooleanValue);
  CTypedValue on, off;
  on.SetBoolean(1);
  off.SetBoolean(0);
  EXPECT_EQ(column->DisplayText(on), u"X");
  EXPECT_EQ(column->DisplayText(off), u" ");
  column->nReleaseReference();
}

TEST_F(TableColumn, CellsShowTheirValueByKind) {
  CTypedValue text;
  text.SetString(u"Dupont");
  // The gauge row shows that text and value type are separate matters: the column's values are
  // reals, yet a text given to it is shown unchanged. An image cell shows no text whatever the
  // value.
  const struct {
    uint32_t kind;
    const char16_t* shown;
    uint16_t valueType;
  } cases[] = {{CTableColumn::kStaticCell, u"Dupont", CTableColumn::kTextValue},
               {CTableColumn::kImageCell, u"", CTableColumn::kTextValue},
               {CTableColumn::kGaugeCell, u"Dupont", CTableColumn::kRealValue},
               {CTableColumn::kDrawnCell, u"Dupont", CTableColumn::kDrawnValue}};
  for (const auto& c : cases) {
    CTableColumn* column = CTableColumn::pMake(nullptr, u"C", c.kind);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->DisplayText(text), c.shown) << c.kind;
    EXPECT_EQ(column->nValueType(), c.valueType) << c.kind;
    column->nReleaseReference();
  }
}

TEST_F(TableColumn, TheWidthStaysBetweenTheMinimumAndTheLargestWidth) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  // Both ends, 14 and 65535, are allowed and their neighbours are pulled back to them: 13 gives 14
  // and 65536 gives 65535. A width out of range is corrected, not refused.
  const int32_t cases[][2] = {{65535, 65535}, {65536, 65535}, {14, 14}, {13, 14}, {-5, 14}, {200, 200}};
  for (const auto& c : cases) {
    column->SetWidth(c[0]);
    EXPECT_EQ(column->nWidth(), c[1]) << c[0];
  }
  column->nReleaseReference();
}

int32_t Number(ILanguageObject* object, uint32_t id) {
  CTypedValue out;
  EXPECT_TRUE(bGetProperty(object, id, &out, nullptr)) << id;
  // Starts at a number the cases do not expect, so a value that cannot be read as an integer fails
  // the comparison instead of passing as 0.
  int32_t number = -99;
  out.nGetInt32(&number);
  return number;
}

// The result of the write is dropped on purpose of the callers' checks: some writes are refused or
// ignored, and the read that follows tells what was kept.
void SetNumber(ILanguageObject* object, uint32_t id, int32_t number) {
  CTypedValue value;
  value.SetInt32(number);
  bSetProperty(object, id, &value, nullptr);
}

TEST_F(TableColumn, TheLanguageReadsAndWritesTheColumnsOwnSettings) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  const struct {
    uint32_t id;
    int32_t written, read;
  } cases[] = {
      {11, 70000, 65535}, {11, 5, 14},  {32, 120, 120}, {40, 4, 4}, {40, 0, 0},  {69, 30, 30},
      {74, 0, 0},         {83, 0, 0},   {84, 1, 1},     {93, 7, 7}, {93, -1, 7}, {154, -3, -3},
      {170, 0, 0},        {170, 1, 1},  {73, 0, 0},
  };
  // The order of the rows counts. Property 11 leaves the width at 14, the 120 written to 32 does
  // not change it, and the minimum 30 written to 69 then raises it to 30. Likewise -1 written to
  // 93 is ignored and the 7 of the row before remains, while 154 does take a negative number.
  for (const auto& c : cases) {
    SetNumber(column, c.id, c.written);
    EXPECT_EQ(Number(column, c.id), c.read) << c.id << " <- " << c.written;
  }
  EXPECT_EQ(column->nWidth(), 30) << "a minimum above the width raises the width";
  // The table's last write to 170 was 1, which left the stored flag at 0, so this write has to
  // turn it over.
  SetNumber(column, 170, 0);
  EXPECT_EQ(column->inverted, 1) << "170 is the negation of the stored flag";
  // One stored title lies behind several numbers: what is written to 35 is read from 5, and 143
  // both reads and writes it.
  CTypedValue title;
  title.SetString(u"Ville");
  ASSERT_TRUE(bSetProperty(column, 35, &title, nullptr));
  CTypedValue out;
  ASSERT_TRUE(bGetProperty(column, 5, &out, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(out), u"Ville");
  title.SetString(u"Pays");
  ASSERT_TRUE(bSetProperty(column, 143, &title, nullptr)) << "143 is the title too";
  ASSERT_TRUE(bGetProperty(column, 143, &out, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(out), u"Pays");
  EXPECT_EQ(column->title, u"Pays");
  column->nReleaseReference();
}

TEST_F(TableColumn, CellPropertiesPassToTheCellOrAnswerTheirDefault) {
  CTableColumn* image = CTableColumn::pMake(nullptr, u"I", CTableColumn::kImageCell);
  ASSERT_NE(image, nullptr);
  EXPECT_NE(dynamic_cast<CImageField*>(image->pCell()), nullptr) << "image cells are image fields";
  image->nReleaseReference();

  CTableColumn* bare = CTableColumn::pMake(nullptr, u"C", CTableColumn::kDrawnCell);
  ASSERT_NE(bare, nullptr);
  ASSERT_EQ(bare->pCell(), nullptr) << "a drawn column has no cell field";
  CTypedValue text;
  ASSERT_TRUE(bGetProperty(bare, 3, &text, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(text), u"");
  EXPECT_EQ(Number(bare, 16), 0);
  EXPECT_EQ(Number(bare, 43), 0);
  // The write is silently lost, since there is no cell to take it; the read still answers the
  // default 0 and not 3.
  SetNumber(bare, 17, 3);
  EXPECT_EQ(Number(bare, 17), 0) << "a write without a cell does nothing";
  bare->nReleaseReference();

  CTableColumn* column = CTableColumn::pMake(nullptr, u"E", CTableColumn::kEditCell);
  ASSERT_NE(column, nullptr);
  auto* edit = dynamic_cast<CEdit*>(column->pCell());
  ASSERT_NE(edit, nullptr);
  CTypedValue mask;
  mask.SetString(u"99/99");
  ASSERT_TRUE(bSetProperty(column, 16, &mask, nullptr));
  // Read from both sides: the cell shows that the write arrived there, the column that its own
  // answer agrees with the cell's.
  CTypedValue fromCell, fromColumn;
  ASSERT_TRUE(bGetProperty(edit, 16, &fromCell, nullptr));
  ASSERT_TRUE(bGetProperty(column, 16, &fromColumn, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(fromCell), u"99/99");
  EXPECT_EQ(CTableColumn::TextOf(fromColumn), u"99/99");
  column->nReleaseReference();
}

TEST_F(TableColumn, TheTabWordCarriesTheColumnsThreeFlags) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"E", CTableColumn::kEditCell);
  ASSERT_NE(column, nullptr);
  // The flags sit in bits 16 to 18, above the 16 bits that belong to the cell. 0x20001 sets only
  // the middle flag, kept in options[4], and hands the cell a low word of 1.
  SetNumber(column, 65, 0x20001);
  EXPECT_EQ(column->options[3], 0);
  EXPECT_EQ(column->options[4], 1);
  EXPECT_EQ(column->flagC, 0);
  CTypedValue cell;
  ASSERT_TRUE(bGetProperty(column->pCell(), 65, &cell, nullptr));
  int32_t cellWord = 0;
  cell.nGetInt32(&cellWord);
  // The cell's word is masked to its low 16 bits before the column's flags are laid over it, so
  // upper bits of the cell's answer cannot pass for column flags.
  EXPECT_EQ(Number(column, 65), (cellWord & 0xFFFF) | 0x20000) << "flag B over the cell's answer";
  // 0x50000 is 0x40000 with 0x10000: the two outer flags go on and the middle one, set before,
  // must go off.
  SetNumber(column, 65, 0x50000);
  EXPECT_EQ(Number(column, 65) & 0x70000, 0x50000);
  column->nReleaseReference();
}

TEST_F(TableColumn, AVerticalAlignmentOutsideZeroToFourIsRefused) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  // A known valid value comes first, so that a refused write can be seen to leave it alone.
  SetNumber(column, 40, 3);
  for (int32_t refused : {5, -1}) {
    CTypedValue value;
    value.SetInt32(refused);
    EXPECT_FALSE(bSetProperty(column, 40, &value, nullptr)) << refused;
    EXPECT_EQ(TakePendingCode(), 0u) << "the write took the pending error";
    EXPECT_EQ(Number(column, 40), 3) << refused;
  }
  column->nReleaseReference();
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

TEST_F(TableColumn, TheMarkTakesTwoOrZeroAndRefusesAnyOtherValue) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  const struct {
    int32_t written, read;
    uint32_t code;
  } cases[] = {{2, 2, 0}, {1, 2, 10620}, {3, 2, 10620}, {-1, 2, 10620}, {0, 0, 0}, {1, 0, 10620}};
  // The refused 1 is tried from both states, after 2 and after 0, and each time the mark stays as
  // it was.
  for (const auto& c : cases) {
    column->SetMarkFlag(c.written);
    // SetMarkFlag is called directly, so its error stays pending until it is taken here; a write
    // through bSetProperty would have taken it already. Taking it also clears the way for the next
    // row.
    EXPECT_EQ(TakePendingCode(), c.code) << c.written;
    EXPECT_EQ(Number(column, 157), c.read) << c.written;
  }
  SetNumber(column, 157, 2);
  EXPECT_TRUE(column->bMarked()) << "property 157 sets the mark";
  column->nReleaseReference();
}

TEST_F(TableColumn, WithoutACurrentRowTheCurrentValueIsEmpty) {
  for (uint32_t kind : {CTableColumn::kStaticCell, CTableColumn::kCheckCell}) {
    CTableColumn* column = CTableColumn::pMake(nullptr, u"C", kind);
    ASSERT_NE(column, nullptr);
    CTypedValue value;
    column->GetCurrentValue(&value);
    EXPECT_EQ(CTableColumn::TextOf(value), u"") << kind;
    CTypedValue property;
    // Filled beforehand, so a getter that succeeds without writing its result would leave "x" and
    // fail.
    property.SetString(u"x");
    EXPECT_TRUE(bGetProperty(column, 46, &property, nullptr)) << kind;
    EXPECT_EQ(CTableColumn::TextOf(property), u"") << kind;
    column->nReleaseReference();
  }
}

TEST_F(TableColumn, NumericTextsAreTold) {
  // Blanks around the number, a leading sign and a point or a comma as decimal separator are
  // accepted, even with no digit after it as in "7.". At least one digit is needed and a second
  // separator is refused.
  const struct {
    const char16_t* text;
    bool numeric;
  } cases[] = {{u"12", true}, {u" -3.5 ", true}, {u"+0,25", true}, {u"7.", true}, {u"", false}, {u"   ", false},
               {u"-", false}, {u"1.2.3", false}, {u"12a", false}, {u"a12", false}, {u".", false}};
  for (const auto& c : cases) EXPECT_EQ(bIsNumericText(c.text), c.numeric) << int(c.numeric);
}

// A value made fit for a column of the kind: its text and its type.
struct SFitted {
  std::u16string text;
  uint8_t type;
};

// Gives back the type along with the text, because a conversion can change the type of a value
// whose text still reads the same.
SFitted Fitted(CTableColumn* column, const CTypedValue& value) {
  const CTypedValue fitted = column->ConvertForAssign(value);
  return {CTableColumn::TextOf(fitted), fitted.nLowType()};
}

CTypedValue Real(double number) {
  // The double lies at the start of a zeroed buffer as large as a whole typed value and aligned
  // for it, which is the raw form AttachRaw is given.
  alignas(8) uint8_t raw[sizeof(CTypedValue)] = {};
  std::memcpy(raw, &number, sizeof number);
  CTypedValue value;
  value.AttachRaw(CTableColumn::kRealValue, raw);
  return value;
}

// Holds only for a value whose data is a double, so callers check the type as well. Copying the
// bytes asks nothing of the data's alignment.
double RealOf(const CTypedValue& value) {
  double number = 0;
  std::memcpy(&number, value.pData(), sizeof number);
  return number;
}

// The machine's conversions are not bound here: values of another type
// than the column's are kept as given.
TEST_F(TableColumn, AValueIsMadeFitForTheCellKindBeforeItIsStored) {
  CTypedValue decimal, word;
  decimal.SetString(u"12.6");
  word.SetString(u"abc");
  CTableColumn* numeric = CTableColumn::pMake(nullptr, u"N", CTableColumn::kEditCell);
  ASSERT_NE(numeric, nullptr);
  // The input kind is set on the cell, not on the column: the column's conversion follows what its
  // edit accepts, here whole numbers, so 12.6 becomes 13.
  static_cast<CEdit*>(numeric->pCell())->SetInputKind(CEdit::kNumeric);
  const CTypedValue rounded = numeric->ConvertForAssign(decimal);
  int64_t whole = 0;
  // The type is asserted first because the copy below takes eight bytes, which only a 64-bit
  // integer is known to hold here.
  ASSERT_EQ(rounded.nLowType(), kTypeInt64);
  std::memcpy(&whole, rounded.pData(), sizeof whole);
  EXPECT_EQ(whole, 13) << "the edit rounds for its integer type";
  CTableColumn* drawn = CTableColumn::pMake(nullptr, u"D", CTableColumn::kDrawnCell);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(Fitted(drawn, word).text, u"abc") << "drawn cells keep what they are given";
  EXPECT_EQ(Fitted(drawn, word).type, word.nLowType());
  CTableColumn* stat = CTableColumn::pMake(nullptr, u"S", CTableColumn::kStaticCell);
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(Fitted(stat, word).text, u"abc");
  for (CTableColumn* column : {numeric, drawn, stat}) column->nReleaseReference();
}

TEST_F(TableColumn, AGaugeColumnKeepsItsValuesWithinTheGaugesRange) {
  CTableColumn* gauge = CTableColumn::pMake(nullptr, u"G", CTableColumn::kGaugeCell);
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(gauge->pCell(), nullptr);
  // The range is 0 to 100 with both ends included: 150 comes down to 100 and -3 up to 0, while
  // 42.5 keeps its fraction.
  const double cases[][2] = {{150, 100}, {100, 100}, {42.5, 42.5}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    const CTypedValue fitted = gauge->ConvertForAssign(Real(c[0]));
    EXPECT_EQ(fitted.nLowType(), CTableColumn::kRealValue) << c[0];
    EXPECT_DOUBLE_EQ(RealOf(fitted), c[1]) << c[0];
  }
  gauge->nReleaseReference();
}


TEST_F(TableColumn, AnImageColumnRefusesAHorizontalAlignmentOthersPassItToTheirCell) {
  CTableColumn* image = CTableColumn::pMake(nullptr, u"I", CTableColumn::kImageCell);
  CTableColumn* text = CTableColumn::pMake(nullptr, u"T", CTableColumn::kStaticCell);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(text, nullptr);
  // The starting alignment is read, not assumed; the refused write must leave just that.
  const int32_t before = Number(image, 41);
  CTypedValue two;
  two.SetInt32(2);
  EXPECT_FALSE(bSetProperty(image, 41, &two, nullptr)) << "error 10069";
  EXPECT_EQ(Number(image, 41), before);
  SetNumber(text, 41, 2);
  EXPECT_EQ(Number(text, 41), 2);
  EXPECT_EQ(Number(text->pCell(), 41), 2) << "the cell aligns its text too";
  image->nReleaseReference();
  text->nReleaseReference();
}

TEST_F(TableColumn, TheStateShowsOrHidesTheColumnFirstAndGoesToTheCell) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kEditCell);
  ASSERT_NE(column, nullptr);
  const struct {
    int32_t written, read, cellState, visible;
  } cases[] = {{4, 4, 4, 1}, {2, 2, 4, 0}, {0x4001, 1, 1, 1}, {2, 2, 1, 0}, {0x4000, 0, 0, 1}, {1, 1, 1, 1}};
  // State 2 only hides the column: after 4 the cell still holds 4 while the column reads 2. Any
  // other state here shows the column again and reaches the cell without bit 0x4000, so 0x4001
  // arrives as 1 and 0x4000 as 0.
  for (const auto& c : cases) {
    SetNumber(column, 22, c.written);
    EXPECT_EQ(Number(column, 22), c.read) << c.written;
    EXPECT_EQ(column->pCell()->nState, c.cellState) << c.written;
    EXPECT_EQ(column->visible, c.visible) << c.written;
  }
  column->nReleaseReference();
}

TEST_F(TableColumn, TheFlagOfOptionWordEightIsABoolean) {
  CTableColumn* column = CTableColumn::pMake(nullptr, u"C", CTableColumn::kStaticCell);
  ASSERT_NE(column, nullptr);
  // Any non-zero number is stored as 1, a negative one too: 5 and -1 both read back as 1. The word
  // is the eighth counted from one, hence index 7 in options.
  for (const auto& c : {std::array{5, 1}, std::array{0, 0}, std::array{-1, 1}}) {
    CTypedValue value, out;
    value.SetInt32(c[0]);
    column->SetProperty39(&value);
    column->GetProperty39(&out);
    int32_t flag = -9;
    out.nGetInt32(&flag);
    EXPECT_EQ(flag, c[1]) << c[0];
    EXPECT_EQ(column->options[7], c[1]) << c[0];
  }
  column->nReleaseReference();
}
}  // namespace
}  // namespace standardtest
