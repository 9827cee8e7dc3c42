#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

using TableColumn = StandardTest;

TEST_F(TableColumn, KindFiftySixMakesAStandAloneColumnWithAnEditCell) {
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
  const int32_t cases[][2] = {{65535, 65535}, {65536, 65535}, {14, 14}, {13, 14}, {-5, 14}, {200, 200}};
  for (const auto& c : cases) {
    column->SetWidth(c[0]);
    EXPECT_EQ(column->nWidth(), c[1]) << c[0];
  }
  column->nReleaseReference();
}

}  // namespace
}  // namespace standardtest
