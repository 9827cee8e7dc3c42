/*
 * Gives the answers shared by the chart kinds, which override the virtual ones where they differ.
 * Axis bounds and the linked name are written to RequestedParams, while type, angle, offset and
 * palette are read from EffectiveParams, so a change shows once a drawing has copied one into the
 * other. Point values come from Series, or from a formula in sample mode, and real ones then pass
 * through AnimateValue. Refused operations leave a code in nLastError, except that GetItemPosition
 * raises through the caller's error object.
 */
#include "charts/chart/Chart.h"

#include <cmath>

#include "charts/component/ChartServices.h"
#include "charts/handle/ChartHandle.h"
#include "charts/render/ChartColours.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/component/DatabaseContextFace.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {

constexpr int32_t kTypeSurface3D = 34;
constexpr int32_t kSamplePoints = 5, kSamplePoints3D = 100;
// Sample data: four series.
constexpr int32_t kSampleSeries = 4;

// Points count from 1. For type 34 the 100 points form a 10 by 10 grid: point 37 gives row 3 and
// column 6, so x = -0.8 and y = 0.4, and series 3 holds the height there.
double dSampleValue(int32_t type, int32_t series, int32_t point) noexcept {
  if (type == kTypeSurface3D) {
    const double x = ((point - 1) / 10 - 5) * 0.4;
    const double y = ((point - 1) % 10 - 5) * 0.4;
    if (series < 2) return x;
    if (series == 2) return y;
    if (series == 3) return std::exp(-x * x - y * y) * x;
    return 0.0;
  }
  // Series 0 is read as 1, which also keeps the divisor below from being zero.
  const int32_t s = series == 0 ? 1 : series;
  // The division is between integers: series 3 at point 5 gives 20 / 9 = 2, so the value is 1.
  // Series 1 at point 3 gives 11, which the next line folds to 10 - 3 = 7.
  double value = std::fabs(double(s) - double(4 * point / (s * s)));
  if (value > 10) value = 10 - point;
  return value;
}

}  // namespace

void HitTestResult::Reset() noexcept {
  // The pixel x and y stay as they were; just the item found there is cleared.
  bValid = 0;
  nSeries = nPoint = -1;
  dValue1 = dValue2 = dValue3 = dValue4 = dNoValue;
  sLabel.clear();
}

CChart::CChart() noexcept = default;

CChart::~CChart() {
  if (EffectiveParams.nDestinationKind == kDestinationHost) DetachDestination();
  SetExecContext(nullptr);
  if (pDataAccess) {
    auto* context = static_cast<IDatabaseContextFace*>(pDataAccess);
    // Gives back the reference that pGetDataAccess or the factory's copy added.
    context->pOperations[kOpReleaseNoCaller](context, 0, 0, 0, 0, 0, 0);
  }
  if (pLanguageObject) {
    CChartHandle* handle = pLanguageObject;
    // The member is cleared before the handle is called, so nothing reached from there finds a
    // handle on a chart being destroyed. The handle is released only when the chart owns it.
    pLanguageObject = nullptr;
    handle->ForgetChart(this);
    if (bOwnsHandle) handle->Release();
  }
  // The surface goes before the gate, through which it may have been made.
  AttachSurface(nullptr);
  if (pPaintGate) pPaintGate->Destroy();
  SetNameResolver(nullptr);
}

void CChart::SetNameResolver(IChartNameResolver* resolver) noexcept {
  // Without this test, setting the same resolver again could release its last reference before the
  // new one is added.
  if (resolver == pNameResolver) return;
  if (pNameResolver) pNameResolver->Release();
  pNameResolver = resolver;
  if (resolver) resolver->AddRef();
}

void* CChart::pSourceHandle() noexcept { return pLanguageObject ? pLanguageObject->pInterface() : nullptr; }

double CChart::GetStartAngle() noexcept { return EffectiveParams.ChartSettings.dStartAngle; }

int32_t CChart::GetPointOffset(int32_t point) noexcept {
  const int32_t own = EffectiveParams.nPointOffset(point);
  // Zero means the point has no offset of its own, so the default applies; a default of -1 stands
  // for none and becomes 0.
  if (own != 0) return own;
  const int32_t fallback = EffectiveParams.ChartSettings.nDefaultOffset;
  return fallback == -1 ? 0 : fallback;
}

void CChart::GetTitleText(CRefString* out) noexcept {
  if (out) *out = RequestedParams.sText;
}

int32_t CChart::HasSecondaryAxis() noexcept {
  const int32_t type = EffectiveParams.ChartSettings.Type;
  return (type == 1 || type == 2 || type == 24 || type == 27) ? Series.bHasY2Series : 0;
}

void CChart::SnapshotSeriesPoints() noexcept { Series.Snapshot(); }

int32_t CChart::GetSeriesColour(int32_t series) noexcept {
  // Series numbers start at 1 and the array at 0. A number out of range, like a series marked with
  // the palette or automatic colour, falls through to the palette row.
  const CChartSeries* found = series >= 1 && series <= Series.nSeriesCount() ? Series.apSeries[size_t(series) - 1] : nullptr;
  if (found && found->nColour != kPaletteColour && found->nColour != kAutomaticColour) return found->nColour;
  return int32_t(nPaletteColour(EffectiveParams.ChartSettings.nPaletteRow, series));
}

void CChart::Draw() noexcept { nLastError = kErrNotForThisKind; }

int32_t CChart::HitTest(int32_t, int32_t) noexcept {
  HitResult.Reset();
  return 0;
}

bool CChart::PointPixelX(int32_t, int32_t, int32_t*) noexcept {
  nLastError = kErrNotForThisKind;
  return false;
}

bool CChart::PointPixelY(int32_t, int32_t, int32_t*) noexcept {
  nLastError = kErrNotForThisKind;
  return false;
}

// Moves from the previous value to the new one by nAnimStep / nAnimSteps: from 10 to 30 at step 1
// of 4 gives 15. A point without a previous value starts from 0. The sum runs in double, so the
// step ratio is not truncated.
void CChart::AnimateValue(int32_t series, int32_t point, double* value) noexcept {
  if (nAnimSteps <= 0 || nAnimStep == -1) return;
  double previous = 0.0;
  if (!Series.GetPreviousValue(series, point, &previous)) previous = 0.0;
  *value = previous + (*value - previous) * nAnimStep / nAnimSteps;
}

int32_t CChart::GetSeriesCount() noexcept {
  if (bSampleMode()) return kSampleSeries;
  return Series.nSeriesCount();
}

int32_t CChart::GetLogicalSeriesCount(int32_t n) noexcept {
  // Counts whole items: 10 series at 4 per item make 2, so n = 3 returns 6. The guard keeps a zero
  // item size from dividing.
  return n * (GetSeriesCount() / (nValuesPerItem > 0 ? nValuesPerItem : 1));
}

std::u16string CChart::GetSeriesLabel(int32_t series) noexcept {
  const CChartSeries* found = series >= 1 && series <= Series.nSeriesCount() ? Series.apSeries[size_t(series) - 1] : nullptr;
  return found ? found->sName : std::u16string();
}

// With 8 series at 4 per item the walk gives 1, 5, then -1. With no series the first call already
// returns -1, as 1 is above 0.
int32_t CChart::NextSeries(int32_t series) noexcept {
  const int32_t step = nValuesPerItem > 0 ? nValuesPerItem : 1;
  const int32_t next = series <= 0 ? 1 : series + step;
  return next > GetSeriesCount() ? -1 : next;
}

void CChart::SetLinkedChartName(const std::u16string& name) noexcept {
  // An exception leaving a noexcept method would end the program, so a failed copy keeps the old
  // name instead.
  try {
    RequestedParams.sLinkedChartName = name;
  } catch (...) {
  }
}

void CChart::SetExecContext(IExecContext* context) noexcept {
  if (context == pExecContext) return;
  // The new context is referenced before the old one is released, in case the old one holds the
  // last other reference to it.
  if (context) context->AddRef();
  if (pExecContext) pExecContext->Release();
  pExecContext = context;
}

void* CChart::pGetDataAccess() noexcept {
  // Fetched on first use and then kept with a reference of its own. A null result is not
  // remembered, so the next call asks again; the local error is dropped.
  if (pDataAccess || !pExecContext) return pDataAccess;
  CXError error;
  auto* context = static_cast<IDatabaseContextFace*>(pExecContext->GetDatabaseContext(&error));
  if (context) context->pOperations[kOpAddRef](context, 0, 0, 0, 0, 0, 0);
  pDataAccess = context;
  return pDataAccess;
}

bool CChart::bSampleMode() const noexcept {
  // The owner's flag is not enough: the point range must be empty too, so real points take
  // precedence over samples.
  return pOwner && pOwner->bSampleData.load() != 0 && Series.nLastPoint < Series.nFirstPoint;
}

int32_t CChart::nFirstPointNumber() noexcept { return bSampleMode() ? 1 : Series.nFirstPoint; }

int32_t CChart::nLastPointNumber() noexcept {
  if (bSampleMode()) return EffectiveParams.ChartSettings.Type == kTypeSurface3D ? kSamplePoints3D : kSamplePoints;
  return Series.nLastPoint;
}

int32_t CChart::nPointCount() noexcept {
  if (bSampleMode()) return EffectiveParams.ChartSettings.Type == kTypeSurface3D ? kSamplePoints3D : kSamplePoints;
  if (Series.nLastPoint < Series.nFirstPoint) return 0;
  // Both ends count, so points 3 to 7 make 5. The subtraction is done in 64 bits because ends far
  // apart could overflow 32.
  return int32_t(int64_t(Series.nLastPoint) - Series.nFirstPoint + 1);
}

bool CChart::bGetValue(int32_t series, int32_t point, double* out) noexcept {
  if (bSampleMode()) {
    *out = dSampleValue(EffectiveParams.ChartSettings.Type, series, point);
    // Sample values skip the animation.
    return true;
  }
  if (!Series.GetValue(series, point, out)) return false;
  AnimateValue(series, point, out);
  return true;
}

std::u16string CChart::GetPointLabel(int32_t point) noexcept {
  try {
    return Series.pLabels && Series.pLabels->HasLabel(point) ? Series.pLabels->GetLabel(point) : std::u16string();
  } catch (...) {
    return {};
  }
}

int32_t CChart::nPointOfLabel(const char16_t* text) noexcept {
  try {
    return Series.pLabels ? Series.pLabels->FindLabel(text) : -1;
  } catch (...) {
    return -1;
  }
}

void CChart::SetAxisBounds(double low, double high, int32_t axis) noexcept {
  // Equal bounds are accepted. A refused call, here or for an unknown axis, changes no stored
  // bound.
  if (low > high) {
    nLastError = kErrOutOfRange;
    return;
  }
  AxisSettings& first = RequestedParams.AxisSettings1;
  switch (axis) {
    case 1:
      first.bXMinFixed = first.bXMaxFixed = 1;
      first.dXMin = low;
      first.dXMax = high;
      break;
    case 0:
      first.bYBoundsFixed = 1;
      first.dYMin = low;
      first.dYMax = high;
      break;
    case 2:
      RequestedParams.AxisSettings2.bYBoundsFixed = 1;
      RequestedParams.AxisSettings2.dYMin = low;
      RequestedParams.AxisSettings2.dYMax = high;
      break;
    case 3:
      first.bBounds4Fixed = 1;
      first.dMin4 = low;
      first.dMax4 = high;
      break;
    default:
      nLastError = kErrOutOfRange;
  }
}

bool CChart::GetItemPosition(int32_t axis, int32_t series, int32_t point, int32_t* out, CXError* error) noexcept {
  int32_t pixel = 0;
  // These two series numbers ask for an axis end: point then says which end, and the axis argument
  // is not looked at.
  if (series == -10001 || series == -10002) {
    pixel = series == -10001 ? AxisPixelX(point) : AxisPixelY(point);
  } else if (point == -20001 || point == -20002) {
    if (axis == 1) {
      RaiseChartError(error, kErrNotForThisKind);
      return false;
    }
    pixel = point == -20001 ? SeriesMinPixel(series) : SeriesMaxPixel(series);
  } else if (axis == 0 || axis == 1) {
    const bool bDone = axis == 0 ? PointPixelY(series, point, &pixel) : PointPixelX(series, point, &pixel);
    if (!bDone) {
      // The refusal is raised through the error object, so the same code is not left behind in
      // nLastError; a different code stays.
      if (nLastError == kErrNotForThisKind) nLastError = kChartNoError;
      RaiseChartError(error, kErrNotForThisKind);
      return false;
    }
    *out = pixel;
    return true;
  } else {
    RaiseChartError(error, kErrBadArgument, axis);
    return false;
  }
  // The root's axis and series pixel methods return 0 when a kind does not override them, so 0
  // counts as a refusal here. Point pixels returned above may be 0, since they report success
  // separately.
  if (pixel == 0) {
    RaiseChartError(error, kErrNotForThisKind);
    return false;
  }
  *out = pixel;
  return true;
}

void CChart::ReportWarning(int32_t code) noexcept {
  // Once bDrawnOnce is set the chart stays silent, so redrawing does not repeat its warnings.
  if (bDrawnOnce || !pExecContext) return;
  RaiseChartWarning(pExecContext, code, sChartName);
}

}  // namespace charts
