/*
 * Turns a type code into a chart object through one table, and builds replacement and cloned
 * charts on top of that. pCreateChart picks the row, makes the object and sets its type in both
 * parameter blocks. pRecreateChart and pCloneChart start from it, then let CopyInto take over
 * settings and counted references. They differ in the rest: re-creation shares the series and
 * moves the language handle, while a clone gets its own series and no handle. The source chart is
 * not deleted by either, so that stays with the caller.
 */
#include "charts/chart/ChartFactory.h"

#include <iterator>
#include <new>

#include "charts/chart/Chart.h"
#include "charts/handle/ChartHandle.h"
#include "charts/kinds/ChartKinds.h"
#include "charts/pie/PieChart.h"
#include "common/component/DatabaseContextFace.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {

// Returns null when the allocation fails, which pCreateChart passes on. The small makers below fix
// the constructor arguments, so that one class can serve several rows through the same function
// pointer type.
template <typename Kind, typename... Arguments>
CChart* pMake(Arguments... arguments) noexcept {
  return new (std::nothrow) Kind(arguments...);
}

CChart* pMakePie() noexcept { return pMake<CPieChart>(0, false); }
CChart* pMakeDoughnut() noexcept { return pMake<CPieChart>(30, false); }
CChart* pMakeHalfPie() noexcept { return pMake<CPieChart>(0, true); }
CChart* pMakeBars() noexcept { return pMake<CBarChart>(); }
CChart* pMakeLines() noexcept { return pMake<CLineChart>(false); }
CChart* pMakeAreas() noexcept { return pMake<CLineChart>(true); }
CChart* pMakeScatter() noexcept { return pMake<CScatterChart>(); }
CChart* pMakeCandlesticks() noexcept { return pMake<CCandlestickChart>(); }
CChart* pMakeStockBars() noexcept { return pMake<CStockBarChart>(); }
CChart* pMakeRangeBars() noexcept { return pMake<CRangeBarChart>(); }
CChart* pMakeStackedBars() noexcept { return pMake<CStackedBarChart>(); }
CChart* pMakeRadar() noexcept { return pMake<CRadarChart>(); }
CChart* pMakeBubbles() noexcept { return pMake<CBubbleChart>(); }
CChart* pMakeFunnel() noexcept { return pMake<CFunnelChart>(); }
CChart* pMakeWaterfall() noexcept { return pMake<CWaterfallChart>(); }
CChart* pMakeRingTree() noexcept { return pMake<CRingTreeChart>(); }

// By type code: the code kept, the class and the series per item.
constexpr ChartKindRow kKinds[] = {
    {0, 0, pMakePie, 1},        {1, 1, pMakeBars, 1},          {2, 2, pMakeLines, 1},
    {3, 3, pMakePie, 1},        {4, 4, pMakeBars, 1},          {5, 5, pMakeScatter, 2},
    {6, 6, pMakeCandlesticks, 4}, {7, 7, pMakeStockBars, 4},   {8, 8, pMakeRangeBars, 2},
    {9, 9, pMakeStackedBars, 1}, {10, 10, pMakePie, 1},        {11, 1, pMakeBars, 1},
    {12, 9, pMakeStackedBars, 1}, {13, 1, pMakeBars, 1},       {14, 1, pMakeBars, 1},
    {15, 1, pMakeBars, 1},      {16, 9, pMakeStackedBars, 1},  {17, 0, pMakePie, 1},
    {18, 24, pMakeAreas, 1},    {19, 24, pMakeAreas, 1},       {20, 2, pMakeLines, 1},
    {21, 8, pMakeRangeBars, 2}, {22, 5, pMakeScatter, 2},      {23, 23, pMakeDoughnut, 1},
    {24, 24, pMakeAreas, 1},    {25, 25, pMakeRadar, 1},       {26, 26, pMakeHalfPie, 1},
    {27, 27, pMakeBars, 1},     {28, 28, pMakeStackedBars, 1}, {29, 29, pMakeDoughnut, 1},
    {30, 30, pMakeHalfPie, 1},  {31, 31, pMakePie, 1},         {32, 32, pMakeBubbles, 3},
    {33, 33, pMakeFunnel, 1},   {34, 34, pMakeLines, 1},       {35, 35, pMakeWaterfall, 1},
    {36, 36, pMakeRingTree, 1},
};
// ChartKindOf indexes by type code, so rows must stay in code order. This checks the number of
// rows but not their order.
static_assert(std::size(kKinds) == kLastChartType + 1);
// Negative codes land here as well as those past the end.
constexpr ChartKindRow kBeyondTheTable = {-1, 2, pMakeLines, 1};

// Both blocks are set because lookups made before the first drawing already read the type from the
// effective one.
void SetType(CChart& chart, int32_t type) noexcept {
  chart.RequestedParams.ChartSettings.Type = type;
  chart.EffectiveParams.ChartSettings.Type = type;
  if (type == 29 || type == 30 || type == 31) chart.RequestedParams.ChartSettings.nTypeWord54 = 0;
}

// The fields a re-created or cloned chart takes over.
void CopyInto(CChart& copy, CChart& source) noexcept {
  // The target must be freshly created: its data access is overwritten without a release. Series,
  // handle, surface and last error are not taken over here.
  copy.pOwner = source.pOwner;
  copy.bPrivate = source.bPrivate;
  try {
    copy.sChartName = source.sChartName;
  } catch (...) {
  }
  copy.EffectiveParams.Assign(source.EffectiveParams);
  copy.RequestedParams.Assign(source.RequestedParams);
  copy.pRangeListener = source.pRangeListener;
  copy.bBoundsSetByProgram = source.bBoundsSetByProgram;
  copy.SetExecContext(source.pExecContext);
  if (source.pDataAccess) {
    auto* context = static_cast<IDatabaseContextFace*>(source.pDataAccess);
    // Both charts release this context in their destructors, so the copy needs a reference of its
    // own.
    context->pOperations[kOpAddRef](context, 0, 0, 0, 0, 0, 0);
    copy.pDataAccess = source.pDataAccess;
  }
  copy.nFirstXOrientation = source.nFirstXOrientation;
  copy.nAnimSteps = source.nAnimSteps;
  copy.nAnimStep = source.nAnimStep;
  copy.SetNameResolver(source.pNameResolver);
  copy.pUserData = source.pUserData;
  copy.pUserData2 = source.pUserData2;
}

}  // namespace

const ChartKindRow& ChartKindOf(int32_t type) noexcept {
  return type >= 0 && type <= kLastChartType ? kKinds[type] : kBeyondTheTable;
}

CChart* pCreateChart(int32_t type, ChartOwner* owner) noexcept {
  const ChartKindRow& row = ChartKindOf(type);
  CChart* chart = row.make();
  if (!chart) return nullptr;
  // A chart whose series list could not be set up is treated like a failed allocation.
  if (!chart->Series.bReady()) {
    delete chart;
    return nullptr;
  }
  chart->pOwner = owner;
  chart->nValuesPerItem = row.nValuesPerItem;
  SetType(*chart, row.nMappedType);
  // The chart is still returned, as a line chart, and the code in nLastError is the sign that the
  // type was refused.
  if (type < 0 || type > kLastChartType) chart->nLastError = kErrOutOfRange;
  return chart;
}

CChart* pRecreateChart(CChart& old) noexcept {
  const int32_t type = old.RequestedParams.ChartSettings.Type;
  CChart* chart = pCreateChart(type, old.pOwner);
  if (!chart) return nullptr;
  CopyInto(*chart, old);
  // CopyInto has just brought back the old type word, so the mapping is applied again: a requested
  // 11 becomes 1. The effective type then returns to what the old chart had.
  SetType(*chart, ChartKindOf(type).nMappedType);
  chart->EffectiveParams.ChartSettings.Type = old.EffectiveParams.ChartSettings.Type;
  chart->Series.CopyFrom(old.Series, false);
  chart->pLanguageObject = old.pLanguageObject;
  chart->bOwnsHandle = old.bOwnsHandle;
  // Clearing the old chart's handle fields keeps its destructor from detaching or releasing the
  // handle that now belongs to the new chart. If creation failed above, the old chart still has
  // its handle.
  old.pLanguageObject = nullptr;
  old.bOwnsHandle = 0;
  if (chart->pLanguageObject) chart->pLanguageObject->pChart = chart;
  return chart;
}

CChart* pCloneChart(CChart& source) noexcept {
  CChart* chart = pCreateChart(source.RequestedParams.ChartSettings.Type, source.pOwner);
  if (!chart) return nullptr;
  CopyInto(*chart, source);
  // Set after CopyInto, which would otherwise replace it with the source's flag.
  chart->bPrivate = 1;
  if (!chart->Series.CopyFrom(source.Series, true)) {
    // Deleting the half-made clone also gives back the references CopyInto took.
    delete chart;
    return nullptr;
  }
  return chart;
}

}  // namespace charts
