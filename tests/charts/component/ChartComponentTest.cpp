// The chart component as the machine and the report engine reach it: its
// answers to the component description, its element tables, the gate and
// its manager, the chart handles and the kinds the factory makes.
#include <gtest/gtest.h>

#include <string>

#include "tests/charts/component/ChartComponentFixture.h"

namespace {

using charts::IChart;
using charts::IChartNameResolver;

TEST_F(ChartComponentTest, DescribesItselfAndItsElementTables) {
  EXPECT_EQ(Info(0), 13u);
  EXPECT_EQ(Info(1), 6u);
  EXPECT_EQ(Info(2), 197u);
  EXPECT_EQ(Info(24), 125u);
  EXPECT_EQ(Info(34), 90u);
  EXPECT_EQ(Info(36), 9u);
  EXPECT_EQ(Info(99), 0u) << "any other query";
  uint32_t syntaxes = 0, handled = 0;
  for (uint32_t element = 0; element < 90; ++element) {
    const charts::ChartElementRecord& record = Function(element);
    // The low 24 bits hold the component above the element, so element 5 reads 0x060005. The top
    // byte is the number of syntaxes and bounds the loop below.
    EXPECT_EQ(record.id & 0xFFFFFF, (6u << 16) | element);
    const auto* list = reinterpret_cast<const charts::ChartSyntax*>(record.word28);
    for (uint32_t s = 0; s < record.id >> 24; ++s) {
      ++syntaxes;
      // A syntax may have no handler: 255 are listed and 221 have one, which leaves 34 with zero.
      // A caller has to test the handler before calling it.
      handled += list[s].handler != 0;
    }
  }
  EXPECT_EQ(syntaxes, 255u);
  EXPECT_EQ(handled, 221u);
  // The variable lists of the source functions: three and two fixed
  // arguments, more allowed.
  EXPECT_EQ(reinterpret_cast<const charts::ChartSyntax*>(Function(57).word28)[0].parameterCount, 0x83u);
  // The low bits count the fixed arguments and 0x80 marks the list as open, so 0x82 is two or
  // more.
  EXPECT_EQ(reinterpret_cast<const charts::ChartSyntax*>(Function(60).word28)[0].parameterCount, 0x82u);
}

TEST_F(ChartComponentTest, ConstantsCarryTheirValuesAndTypes) {
  const auto* constants = reinterpret_cast<const charts::ChartElementRecord*>(Info(23));
  ASSERT_NE(constants, nullptr);
  struct Row {
    uint32_t number;
    int32_t value;
    uint32_t type;
  };
  const Row rows[] = {{91, 0, 8},        {96, 5, 8},         {107, 6, 8},   {116, 0, 0}, {146, 0, 0},
                      {147, -1, 8},      {174, 23, 8},       {181, -10001, 8}, {184, -20002, 8},
                      {188, 0, 0},       {195, -10003, 8},   {201, 4, 8},   {214, 0, 0}, {215, 23, 8}};
  for (const Row& row : rows) {
    // The table starts at constant 91, so constant 96 sits in slot 5.
    const charts::ChartElementRecord& record = constants[row.number - 91];
    EXPECT_EQ(record.number, row.number);
    // The type sits above a low byte of 6: type 8 gives 0x806 and type 0 gives 0x006.
    EXPECT_EQ(record.word28, row.type << 8 | 6) << row.number;
    // For type 0 the value column is only a filler; just the number and the type are checked.
    if (row.type) {
      EXPECT_EQ(int32_t(record.id), row.value) << row.number;
    }
  }
  const charts::ChartElementRecord& real = constants[148 - 91];
  EXPECT_EQ(real.word28, 12u << 8 | 6);
  // For this type 12 constant, id holds the address of a double, where the type 8 constants above
  // hold the value itself.
  EXPECT_EQ(*reinterpret_cast<const double*>(uintptr_t(real.id)), -2000000.0);
}

TEST_F(ChartComponentTest, GatesAreIndependentAndGiveTheManager) {
  CXError error;
  auto* second = static_cast<charts::CChartGate*>(m_manager->pclCreateObject(42, kChartComponent, u"GrfGate", &error));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, m_gate);
  EXPECT_EQ(second->nComponent(), 6);
  second->Release();
  charts::IChartManager* manager = m_gate->pManagerOf(m_library);
  EXPECT_EQ(manager, m_charts) << "the one manager of the library object";
  // pManagerOf added a reference to the one manager, making three. Release answers the count that
  // is left, and dropping this one keeps the fixture's own reference for TearDown.
  EXPECT_EQ(manager->Release(), 2) << "the library's reference and the fixture's";
  EXPECT_EQ(m_gate->pManagerOf(nullptr), nullptr);
  EXPECT_EQ(m_gate->pManagerThrough(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(m_charts->nComponent(), 6);
  EXPECT_EQ(m_charts->bHasOwner(), 1);
}

TEST_F(ChartComponentTest, ChartsGetUniqueNamesFoundWithoutCaseOrAccents) {
  IChart* first = Make(u"Ventes", 0);
  IChart* second = Make(u"Ventes", 0);
  IChart* third = Make(u"ventes", 0);
  EXPECT_EQ(std::u16string(first->pszName()), u"Ventes");
  EXPECT_EQ(std::u16string(second->pszName()), u"Ventes_1");
  // The clash is found without case, but the new chart keeps its own spelling. Suffix 1 is already
  // taken by the second chart, so this one gets 2.
  EXPECT_EQ(std::u16string(third->pszName()), u"ventes_2");
  EXPECT_EQ(first->bRegistered(), 1);
  IChart* found = m_charts->FindChart(u"VENTES");
  EXPECT_EQ(found, first) << "a chart's handle is reused";
  // FindChart added a reference to the handle that Make returned. Giving it back leaves one, which
  // ReleaseChart drops below.
  EXPECT_EQ(found->Release(), 1);
  // A registered chart whose last handle goes leaves the registry.
  EXPECT_EQ(m_charts->ReleaseChart(second, 0), 0);
  EXPECT_EQ(m_charts->FindChart(u"Ventes_1"), nullptr);
  m_charts->ReleaseChart(first, 0);
  m_charts->ReleaseChart(third, 0);
  EXPECT_EQ(m_charts->FindChart(u"Ventes"), nullptr);
}

TEST_F(ChartComponentTest, TheFactoryMakesEachTypeCodesKind) {
  struct Row {
    int32_t type;
    int32_t stored;   // the code both parameter blocks keep
    int32_t base;     // IChart's base type of the code
  };
  // Several codes fold into one stored code: 17 is kept as 0 and 11 as 1. The base type is asked
  // for the requested code, not the stored one, so 37 is stored as 2 but has base 37, while 29
  // keeps its own code and has base 23.
  const Row rows[] = {
      {0, 0, 0},   {17, 0, 0},  {3, 3, 3},   {10, 10, 10}, {31, 31, 31}, {23, 23, 23}, {29, 29, 23}, {26, 26, 26},
      {30, 30, 26}, {11, 1, 1},  {12, 9, 9},  {18, 24, 24}, {22, 5, 5},   {21, 8, 8},   {34, 34, 34}, {36, 36, 36},
      {37, 2, 37},
  };
  for (const Row& row : rows) {
    IChart* chart = Make(u"kind", row.type);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Settings(chart).Type, row.stored) << "type " << row.type;
    EXPECT_EQ(chart->nBaseType(row.type), row.base) << "type " << row.type;
    // The whole chain of comparisons is the condition of the ?:, so stored codes 1, 2, 5, 8, 9 and
    // 24 expect 1 and the others 0. Type 18, stored as 24, has axes; type 3 has none.
    EXPECT_EQ(chart->bTypeHasAxes(row.stored), row.stored == 2 || row.stored == 24 || row.stored == 5 ||
                                                       row.stored == 8 || row.stored == 9 || row.stored == 1 ? 1 : 0)
        << "type " << row.type;
    m_charts->ReleaseChart(chart, 0);
  }
}

TEST_F(ChartComponentTest, RecordsAreRefusedWhenAnnouncedLargerThanTheChartsOwn) {
  IChart* chart = Make(u"records", 0);
  charts::AxisSettings axes{};
  // nSize tells the chart how many bytes to take. 100 is less than the 168 of its own record, so
  // only the leading part is replaced; 200 further down exceeds it and the call is refused.
  axes.nSize = 100;
  axes.bXStepAuto = 0;
  EXPECT_EQ(chart->bSetAxes(&axes), 1) << "a shorter record copies its own size";
  charts::AxisSettings* kept = &axes;
  ASSERT_EQ(chart->bGetAxes(&kept), 1);
  EXPECT_EQ(kept->bXStepAuto, 0);
  EXPECT_EQ(kept->bShowYAxis, 1) << "the bytes past the given record keep theirs";
  axes.nSize = 200;
  EXPECT_EQ(chart->bSetAxes(&axes), 0);
  EXPECT_EQ(chart->bSetText(14, u"past the strings"), 0);
  EXPECT_EQ(chart->bSetText(0, u"Title"), 1);
  EXPECT_EQ(std::u16string(chart->pszText(0)), u"Title");
  m_charts->ReleaseChart(chart, 0);
}

TEST_F(ChartComponentTest, AClonedChartIsPrivateAndGoesWithItsHandle) {
  IChart* chart = Make(u"original", 0);
  Values(chart, u"1;2;3");
  IChart* clone = chart->pClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->bRegistered(), 0);
  EXPECT_EQ(clone->nSeriesCount(), 1) << "its own copy of the series";
  // This is the name the clone would have been given had it been registered beside its source.
  EXPECT_EQ(m_charts->FindChart(u"original_1"), nullptr) << "not in the registry";
  // Detach ends the chart but not the handle, so bHasChart can still be asked. The handle itself
  // goes with the Release that follows, and must not be used after it.
  clone->Detach();
  EXPECT_EQ(clone->bHasChart(), 0) << "detaching a private copy destroys it";
  clone->Release();
  m_charts->ReleaseChart(chart, 0);
}

}  // namespace

namespace {

// Counts from zero and never deletes itself, so references equals what the chart holds at that
// moment. The objects live on the test's stack, so the chart has to be released before the test
// returns.
class CountedResolver final : public IChartNameResolver {
 public:
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  int32_t references = 0;
};

TEST_F(ChartComponentTest, TheNameResolverIsHeldWithOneReferenceThroughReCreation) {
  IChart* chart = Make(u"resolved", 0);
  CountedResolver first, second;
  chart->SetNameResolver(&first);
  chart->SetNameResolver(&first);
  EXPECT_EQ(first.references, 1) << "the same resolver again changes nothing";
  chart->SetNameResolver(&second);
  EXPECT_EQ(first.references, 0);
  EXPECT_EQ(second.references, 1);
  // A new type re-creates the chart at its drawing: the copy takes its own
  // reference and the old object lets go of its one.
  Settings(chart).Type = 1;
  // Editing the settings changes only the requested type; the drawing applies it. No host is set,
  // and the result is not checked, because only the re-creation matters here.
  chart->Draw();
  // A copy that took no reference would leave 0 here, and an old object that kept its own would
  // leave 2.
  EXPECT_EQ(second.references, 1);
  EXPECT_EQ(chart->bHasChart(), 1);
  m_charts->ReleaseChart(chart, 0);
  EXPECT_EQ(second.references, 0) << "the chart's end releases it";
}

}  // namespace
