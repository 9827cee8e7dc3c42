#include "vm/builtins/propertynodes/SeriesNodes.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "tests/vm/builtins/propertynodes/KeptExternalCheck.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/builtins/propertynodes/AccessNodes.h"

namespace {

class FakeSeries final : public ISeriesTarget {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  bool bReadProperty(int32_t nId, CStackEntry* pSink, CXError*) noexcept override {
    pSink->SetInt32(properties[nId]);
    return true;
  }
  bool bWriteProperty(int32_t nId, const CStackEntry& source, CXError* pError) noexcept override {
    return bConvertToInt32(source, &properties[nId], 0, pError);
  }
  bool bReadPoint(int32_t nPoint, double* pOut, CXError*) noexcept override {
    *pOut = points[nPoint];
    return true;
  }
  bool bWritePoint(int32_t nPoint, double value, CXError*) noexcept override {
    points[nPoint] = value;
    return true;
  }
  int refs = 1;
  std::map<int32_t, int32_t> properties;
  std::map<int32_t, double> points;
};

IVariable* Point(CSeriesNode* pNode, int32_t n) {
  CStackEntry subscript;
  subscript.SetInt32(n);
  return pNode->pGetSubElement(subscript, nullptr, nullptr);
}

TEST(SeriesNodes, PropertiesAndPointsOfASeries) {
  FakeSeries series;
  series.properties[1] = 3;
  series.points[4] = 2.5;
  series.AddRef();
  CSeriesNode* pNode = CSeriesNode::pCreate(&series);
  EXPECT_EQ(pNode->nGetTargetType(), 1u);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, 0));  // no id: property 1
  int32_t n = 0;
  ASSERT_TRUE(bConvertToInt32(out, &n, 0, nullptr));
  EXPECT_EQ(n, 3);
  out.Clear(nullptr);

  IVariable* pPoint = Point(pNode, 4);
  ASSERT_NE(pPoint, nullptr);
  EXPECT_EQ(static_cast<CSeriesNode*>(pPoint)->nGetTargetType(), 2u);
  ASSERT_TRUE(pPoint->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.nCode(), 12);
  EXPECT_EQ(out.Get<double>(), 2.5);
  out.Clear(nullptr);
  CStackEntry value;
  value.SetInt32(7);
  ASSERT_TRUE(pPoint->bSetPropriete(value, nullptr, nullptr, 0));
  EXPECT_EQ(series.points[4], 7.0);
  EXPECT_EQ(Point(static_cast<CSeriesNode*>(pPoint), 1), nullptr);  // a point has no points

  CStackEntry two[2];
  two[0].SetInt32(1);
  two[1].SetInt32(2);
  EXPECT_EQ(pNode->pIndex(two, 2, nullptr, nullptr), nullptr);

  const struct {
    bool up;
    int32_t error;
    const char16_t* line;
  } steps[] = {{true, 1014, u"Incrementation d'une serie de graphe"},
               {false, 1013, u"Decrementation d'une serie de graphe"}};
  for (const auto& step : steps) {
    CXError error;
    EXPECT_FALSE(step.up ? pPoint->bIncrement(nullptr, &error) : pNode->bDecrement(nullptr, &error));
    EXPECT_EQ(error.nCode, step.error);
    EXPECT_NE(std::u16string(error.pszDebug).find(step.line), std::u16string::npos);
  }
  CXError member;
  EXPECT_EQ(pNode->pFindMember(u"X", nullptr, &member), nullptr);
  EXPECT_EQ(member.nCode, int32_t(kErrSeriesMember));
  pPoint->Release();
  pNode->Release();
  EXPECT_EQ(series.refs, 1);
}

TEST(SeriesNodes, AChartChildIsWrappedAsItsSeriesAndTakesTheLastSubscript) {
  FakeSeries series;
  series.points[4] = 1.5;
  FakeTarget chart{u"GR", kTargetFamilyChartSeries, 1};
  chart.series = &series;
  FakeTarget parent{u"FEN", kTargetFamilyControl, 1};
  parent.children = {&chart};
  parent.AddRef();
  CAccessNode* pNode = pNewControlNode(&parent, 0);
  CStackEntry subscripts[2];
  subscripts[0].SetInt32(1);
  subscripts[1].SetInt32(4);
  IVariable* pPoint = pNode->pIndex(subscripts, 2, nullptr, nullptr);
  ASSERT_NE(pPoint, nullptr);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(pPoint->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<double>(), 1.5);
  pPoint->Release();
  pNode->Release();
  EXPECT_EQ(series.refs, 1);
  EXPECT_EQ(chart.refs, 1);
  EXPECT_EQ(parent.refs, 1);
}

TEST(SeriesNodes, ASeriesNodeKeepsOneExternalInterface) {
  FakeSeries series;
  series.AddRef();
  ExpectOneKeptExternalInterface(CSeriesNode::pCreate(&series));
  EXPECT_EQ(series.refs, 1);
}

}  // namespace
