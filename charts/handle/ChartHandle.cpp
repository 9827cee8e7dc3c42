/*
 * Carries out the calls made on a chart from outside by checking the arguments and passing them to
 * the chart behind pChart. Setters write to RequestedParams or the series list, and many of them
 * mark the chart modified; Draw then has the component supply the chart to render. Each handle is
 * entered in a locked set when created and leaves it on its last Release, which lets pFromControl
 * test a bare pointer. Objects returned as interfaces carry a reference for the caller, while
 * records and texts are pointers into the chart's own storage.
 */
#include "charts/handle/ChartHandle.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "charts/chart/Chart.h"
#include "charts/chart/ChartFactory.h"
#include "charts/component/ChartComponent.h"
#include "charts/handle/ChartDataValue.h"
#include "charts/language/ChartOperations.h"
#include "common/component/DatabaseContextFace.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {

// The live handles: a chart-control value is trusted only when it is one.
std::mutex gHandlesLock;
// Built on first use; every caller must hold gHandlesLock, since the set has no locking of its
// own.
std::unordered_set<const IChartControl*>& LiveHandles() {
  static std::unordered_set<const IChartControl*> handles;
  return handles;
}

// Tests the number as given: 11 is not listed, although nBaseType turns it into 1, which is.
bool bTypeWithAxes(int32_t type) noexcept {
  switch (type) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: case 24: case 27: case 28: case 32: case 35:
      return true;
    default:
      return false;
  }
}

// A record the caller announces larger than ours is refused.
template <typename Record>
bool bFits(const Record* record) noexcept {
  // Sizes from 0 up to the full record pass, so a caller with a shorter record is accepted; a null
  // record fails.
  return record && record->nSize >= 0 && uint32_t(record->nSize) <= sizeof(Record);
}

void CopyRect(const ChartRect& rect, int32_t* out) noexcept {
  if (!out) return;
  out[0] = rect.left;
  out[1] = rect.top;
  out[2] = rect.right;
  out[3] = rect.bottom;
}

// Null as soon as one link is missing: no chart, no owner, or an owner without a component.
CChartComponent* pComponentOf(CChart* chart) noexcept { return chart && chart->pOwner ? chart->pOwner->pComponent : nullptr; }

}  // namespace

CChartHandle* CChartHandle::pCreate(CChart* chart, bool bRegistered, bool bOwnsChart) noexcept {
  auto* handle = new (std::nothrow) CChartHandle;
  if (!handle) return nullptr;
  try {
    std::lock_guard<std::mutex> lock(gHandlesLock);
    // The set holds the address of the IChartControl part, which differs from that of the IChart
    // part; the insertion, the lookup and the removal must all use the same base.
    LiveHandles().insert(static_cast<IChartControl*>(handle));
  } catch (...) {
    delete handle;
    return nullptr;
  }
  // The chart is linked only after registration succeeded, so a failure above leaves it without a
  // pointer to a deleted handle.
  handle->pChart = chart;
  handle->m_bRegistered = bRegistered ? 1 : 0;
  handle->bOwnsChart = bOwnsChart ? 1 : 0;
  // Replaces whatever handle the chart named before; that one keeps its pChart but is no longer
  // the language object.
  if (chart) chart->pLanguageObject = handle;
  return handle;
}

CChartHandle* CChartHandle::pFromControl(IChartControl* control) noexcept {
  if (!control) return nullptr;
  std::lock_guard<std::mutex> lock(gHandlesLock);
  // The pointer is compared, not followed, until it is found in the set. No reference is added for
  // the caller.
  return LiveHandles().count(control) ? static_cast<CChartHandle*>(control) : nullptr;
}

int32_t CChartHandle::Release() noexcept {
  const int32_t left = --m_references;
  if (left > 0) return left;
  {
    // The entry goes before the memory does, so a lookup cannot find a deleted handle. The inner
    // block gives the lock back before the delete.
    std::lock_guard<std::mutex> lock(gHandlesLock);
    LiveHandles().erase(static_cast<IChartControl*>(this));
  }
  // The chart may name a newer handle by now, and that link must stay.
  if (pChart && pChart->pLanguageObject == this) pChart->pLanguageObject = nullptr;
  delete this;
  return 0;
}

void CChartHandle::Detach() noexcept {
  if (!pChart) return;
  if (pChart->pLanguageObject == this) pChart->pLanguageObject = nullptr;
  // Only an owned or private chart is deleted here. For other charts pChart stays set, and the
  // handle goes on answering.
  if (bOwnsChart || pChart->bPrivate) {
    CChart* chart = pChart;
    // Cleared before the delete, so the handle already counts as empty while the chart's
    // destructor runs.
    pChart = nullptr;
    delete chart;
  }
}

const char16_t* CChartHandle::pszName() noexcept { return pChart ? pChart->sChartName.c_str() : u""; }

void CChartHandle::Rename(const char16_t* name) noexcept {
  // Only a chart owned by its handle can be renamed; for the others the call does nothing.
  if (!pChart || !name || !bOwnsChart) return;
  try {
    pChart->sChartName = name;
  } catch (...) {
  }
}

void CChartHandle::EndDrawing(int32_t flag, void* context) noexcept {
  if (!pChart) return;
  IChartHost* effective = pChart->EffectiveParams.pHost;
  IChartHost* requested = pChart->RequestedParams.pHost;
  // Both hosts are held through the clearing below and released last. When both parameter sets
  // name the same host, it gets two references and two releases.
  if (effective) effective->AddRef(uintptr_t(flag), context);
  if (requested) requested->AddRef(uintptr_t(flag), context);
  pChart->RequestedParams.nDestinationKind = kDestinationNone;
  pChart->RequestedParams.SetHost(nullptr);
  // The effective destination is given up only when the flag is set and it is a host; the
  // requested one is cleared in either case.
  if (flag && pChart->EffectiveParams.nDestinationKind == kDestinationHost) ReleaseDestination(*pChart);
  if (effective) effective->Release();
  if (requested) requested->Release();
}

int32_t CChartHandle::DrawWithContexts(void* execContext, void* dataAccess) noexcept {
  SetContexts(execContext, dataAccess);
  return Draw();
}

void CChartHandle::SetContexts(void* execContext, void* dataAccess) noexcept {
  if (!pChart) return;
  pChart->SetExecContext(static_cast<IExecContext*>(execContext));
  // Passing the same access object again changes no count. For a different one, the new object is
  // referenced before the old one is released.
  if (dataAccess != pChart->pDataAccess) {
    auto* added = static_cast<IDatabaseContextFace*>(dataAccess);
    if (added) added->pOperations[kOpAddRef](added, 0, 0, 0, 0, 0, 0);
    auto* old = static_cast<IDatabaseContextFace*>(pChart->pDataAccess);
    if (old) old->pOperations[kOpReleaseNoCaller](old, 0, 0, 0, 0, 0, 0);
    pChart->pDataAccess = dataAccess;
  }
}

int32_t CChartHandle::Draw() noexcept {
  if (!pChart) return 0;
  // The component may answer with another chart object, so the handle keeps the result and renders
  // that one.
  if (CChartComponent* component = pComponentOf(pChart)) pChart = component->pEnsureKind(pChart);
  return pChart->Render(true) ? 1 : 0;
}

uintptr_t CChartHandle::nOutsideWord() noexcept { return pChart ? pChart->pUserData : 0; }

void CChartHandle::SetOutsideWord(uintptr_t word) noexcept {
  if (pChart) pChart->pUserData = word;
}

uintptr_t CChartHandle::nOutsideWord2() noexcept { return pChart ? pChart->pUserData2 : 0; }

void CChartHandle::SetOutsideWord2(uintptr_t word) noexcept {
  if (pChart) pChart->pUserData2 = word;
}

int32_t CChartHandle::nAreaAt(int32_t x, int32_t y, int32_t* rect, int32_t area) noexcept {
  // The caller's rectangle is zeroed first, so a miss leaves it at four zeros.
  if (rect) std::memset(rect, 0, 4 * sizeof(int32_t));
  if (!pChart || bOwnsChart) return kAreaCount;
  for (int32_t i = 0; i < kAreaCount; ++i) {
    // An area of -1 tests them all and the lowest matching index wins; another value tests that
    // area alone. kAreaCount means no hit.
    if (area != -1 && area != i) continue;
    const ChartRect& r = pChart->rcAreas[i];
    // Right and bottom are exclusive: with left 10 and right 20, x = 10 is inside and x = 20 is
    // not.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      CopyRect(r, rect);
      return i;
    }
  }
  return kAreaCount;
}

const char16_t* CChartHandle::pszText(uint32_t index) noexcept {
  if (!pChart || index >= kTextCount) return nullptr;
  // Points into the chart's string, so it holds only until that text is changed or the chart goes.
  return pChart->RequestedParams.aStrings[index].c_str();
}

int32_t CChartHandle::bSetText(uint32_t index, const char16_t* text) noexcept {
  if (!pChart || index >= kTextCount) return 0;
  try {
    pChart->RequestedParams.aStrings[index] = text ? text : u"";
  } catch (...) {
    return 0;
  }
  pChart->bModified = 1;
  return 1;
}

int32_t CChartHandle::bGetFont(uint32_t index, FontEntry** record) noexcept {
  // On entry *record must point to a record of the caller's that states its size. On success the
  // pointer is replaced by one to the chart's own entry, and changes made through it do not set
  // bModified.
  if (!pChart || index >= kFontEntryCount || !record || !bFits(*record)) return 0;
  *record = &pChart->RequestedParams.Fonts[index];
  return 1;
}

int32_t CChartHandle::bSetFont(uint32_t index, const FontEntry* record) noexcept {
  if (!pChart || index >= kFontEntryCount || !bFits(record)) return 0;
  FontEntry& entry = pChart->RequestedParams.Fonts[index];
  entry.font = record->font;
  // Ends the name at the last of 32 places, in case the caller filled them all.
  entry.font.faceName[31] = 0;
  // The caller's character set is not kept; the chart's own replaces it.
  entry.font.charSet = nChartCharset();
  entry.nColour = record->nColour;
  pChart->bModified = 1;
  return 1;
}

int32_t CChartHandle::bGetAxes(AxisSettings** record) noexcept {
  if (!pChart || !record || !bFits(*record)) return 0;
  *record = &pChart->RequestedParams.AxisSettings1;
  return 1;
}

int32_t CChartHandle::bSetAxes(const AxisSettings* record) noexcept {
  if (!pChart || !bFits(record)) return 0;
  // Copies only as many bytes as the caller announces: with nSize 8 the first 8 bytes change and
  // the rest keep their values.
  std::memcpy(&pChart->RequestedParams.AxisSettings1, record, size_t(record->nSize));
  // The copy may have brought in the caller's shorter size, so the full size is put back.
  pChart->RequestedParams.AxisSettings1.nSize = sizeof(AxisSettings);
  pChart->bModified = 1;
  return 1;
}

int32_t CChartHandle::bGetSettings(ChartSettingsRecord** record) noexcept {
  // Unlike the other record getters this one does not look at *record, which may be null on entry.
  if (!pChart || !record) return 0;
  *record = &pChart->RequestedParams.ChartSettings;
  return 1;
}

int32_t CChartHandle::bSetSettings(const ChartSettingsRecord* record) noexcept {
  if (!pChart || !bFits(record)) return 0;
  // A shorter record replaces just its leading bytes, as in bSetAxes.
  std::memcpy(&pChart->RequestedParams.ChartSettings, record, size_t(record->nSize));
  pChart->RequestedParams.ChartSettings.nSize = sizeof(ChartSettingsRecord);
  pChart->bModified = 1;
  return 1;
}

int32_t CChartHandle::bGetView(ViewSettingsRecord** record) noexcept {
  if (!pChart || !record || !bFits(*record)) return 0;
  *record = &pChart->RequestedParams.ViewSettings;
  return 1;
}

int32_t CChartHandle::bSetView(const ViewSettingsRecord* record) noexcept {
  if (!pChart || !bFits(record)) return 0;
  pChart->RequestedParams.ViewSettings = *record;
  pChart->RequestedParams.ViewSettings.nSize = sizeof(ViewSettingsRecord);
  pChart->bModified = 1;
  return 1;
}

IChartSeries* CChartHandle::pSeriesAt(int32_t index) noexcept {
  if (!pChart || index < 0 || index >= pChart->Series.nSeriesCount()) return nullptr;
  CChartSeries* series = pChart->Series.apSeries[size_t(index)];
  if (!series) return nullptr;
  // Refreshed at each lookup, so the series states the slot it was just found in.
  series->nIndex = index;
  series->AddRef();
  return series;
}

int32_t CChartHandle::nSeriesCount() noexcept { return pChart ? pChart->Series.nSeriesCount() : 0; }

IChartSeries* CChartHandle::pAppendSeries(int32_t index, const SourceRecord* record) noexcept {
  // Only places at or past the end are accepted: with 3 series, index 2 is refused and index 3 is
  // taken.
  if (!pChart || !record || index < pChart->Series.nSeriesCount() || !bFits(record)) return nullptr;
  SourceDescription description;
  try {
    description.nKind = record->nKind;
    description.pChart = pChart;
    description.sText1 = record->pszText1 ? record->pszText1 : u"";
    description.sText2 = record->pszText2 ? record->pszText2 : u"";
    description.sText3 = record->pszText3 ? record->pszText3 : u"";
  } catch (...) {
    return nullptr;
  }
  description.bDescriptionOnly = pChart->pOwner && pChart->pOwner->bSampleData.load() != 0;
  int32_t error = 0;
  // SetSource counts series from 1, so index 3 is passed as 4. The error code stays here; the
  // caller sees only null.
  if (!pChart->Series.SetSource(index + 1, description, &error)) return nullptr;
  pChart->bModified = 1;
  // Looks the new series up again to return it with a reference for the caller.
  return pSeriesAt(index);
}

int32_t CChartHandle::bPutSeries(int32_t index, IChartSeries* series) noexcept {
  if (!pChart) return 0;
  pChart->bModified = 1;
  // A null series is passed on as a null object.
  return pChart->Series.PutSeries(index, series ? series->pObject() : nullptr) ? 1 : 0;
}

int32_t CChartHandle::bRemoveSeries(IChartSeries* series) noexcept {
  if (!pChart || !series) return 0;
  std::vector<CChartSeries*>& slots = pChart->Series.apSeries;
  // The slots hold objects, not interfaces, so the search compares pObject(). A series that
  // belongs to another chart is not found and gives 0.
  const auto found = std::find(slots.begin(), slots.end(), series->pObject());
  if (found == slots.end()) return 0;
  pChart->Series.RemoveSeries(int32_t(found - slots.begin()));
  pChart->bModified = 1;
  return 1;
}

void CChartHandle::RemoveSeriesAt(int32_t index) noexcept {
  if (!pChart || index < 0) return;
  pChart->Series.RemoveSeries(index);
  pChart->bModified = 1;
}

void CChartHandle::RemoveAllSeries() noexcept {
  if (!pChart) return;
  pChart->Series.Clear();
  pChart->bModified = 1;
}

// Maps variant types to the type they build on: 13 gives 1, 12 gives 9 and 17 gives 0. A number
// not listed, such as 23, comes back unchanged.
int32_t CChartHandle::nBaseType(int32_t type) noexcept {
  switch (type) {
    case 11: case 13: case 14: case 15: return 1;
    case 12: case 16: return 9;
    case 17: return 0;
    case 18: case 19: return 24;
    case 20: return 2;
    case 21: return 8;
    case 22: return 5;
    case 29: return 23;
    case 30: return 26;
    default: return type;
  }
}

int32_t CChartHandle::bGetDisplayFlags(int32_t* flags, int32_t count) noexcept {
  // The count must be exactly 4, the length of the fixed order below, which bSetDisplayFlags reads
  // back in the same way.
  if (!pChart || !flags || count != 4) return 0;
  const ChartParams& p = pChart->RequestedParams;
  flags[0] = p.bShowValues;
  flags[1] = p.bShowPercent;
  flags[2] = p.bShowLabels;
  flags[3] = p.bTextsForZero;
  return 1;
}

int32_t CChartHandle::bSetDisplayFlags(const int32_t* flags, int32_t count) noexcept {
  if (!pChart || !flags || count != 4) return 0;
  ChartParams& p = pChart->RequestedParams;
  p.bShowValues = flags[0];
  p.bShowPercent = flags[1];
  p.bShowLabels = flags[2];
  p.bTextsForZero = flags[3];
  return 1;
}

void* CChartHandle::pLabelSeries() noexcept {
  if (!pChart || !pChart->Series.pLabels) return nullptr;
  // This reference belongs to the caller, who must release it.
  pChart->Series.pLabels->AddRef();
  return pChart->Series.pLabels;
}

void CChartHandle::SetLabelSeries(void* labels) noexcept {
  // Null is ignored, so labels can be replaced through this call but not removed.
  if (!pChart || !labels) return;
  auto* given = static_cast<CChartLabelSeries*>(labels);
  // Referenced before the old one is released, so setting the same labels again cannot destroy
  // them.
  given->AddRef();
  if (pChart->Series.pLabels) pChart->Series.pLabels->Release();
  pChart->Series.pLabels = given;
}

void CChartHandle::Close() noexcept {
  if (!pChart) return;
  ReleaseDestination(*pChart);
  pChart->EffectiveParams.nDestinationKind = kDestinationNone;
  pChart->EffectiveParams.SetHost(nullptr);
  // Gives up the reference kept on the chart's behalf. The flag and both pointers are cleared
  // first, so another Close cannot release it twice.
  if (pChart->bOwnsHandle && pChart->pLanguageObject == this) {
    pChart->bOwnsHandle = 0;
    pChart->pLanguageObject = nullptr;
    pChart = nullptr;
    // This may delete the handle, so nothing may touch its members afterwards.
    Release();
  }
}

int32_t CChartHandle::nFirstPoint() noexcept {
  if (!pChart) return 0;
  // Sample mode answers with fixed figures in place of the series' own: first point 1 here, and a
  // range of 0.0 to 10.0 from dMinAll and dMaxAll.
  return pChart->bSampleMode() ? 1 : pChart->Series.nFirstPoint;
}

int32_t CChartHandle::nLastPoint() noexcept { return pChart ? pChart->nLastPointNumber() : 1; }

double CChartHandle::dMinAll() noexcept {
  if (!pChart) return 0.0;
  return pChart->bSampleMode() ? 0.0 : pChart->Series.dMinAll;
}

double CChartHandle::dMaxAll() noexcept {
  if (!pChart) return 0.0;
  return pChart->bSampleMode() ? 10.0 : pChart->Series.dMaxAll;
}

void CChartHandle::SetFixedBounds(double low, double high, int32_t axis) noexcept {
  if (pChart) SetAxisBoundsOfKind(*pChart, low, high, axis, true);
}

int32_t CChartHandle::bXByValue() noexcept { return pChart ? pChart->bXByValue() : 0; }
double CChartHandle::dXValueMin() noexcept { return pChart ? pChart->dXValueMin() : 0; }
double CChartHandle::dXValueMax() noexcept { return pChart ? pChart->dXValueMax() : 0; }
double CChartHandle::dYValueMin() noexcept { return pChart ? pChart->dYValueMin() : 0; }
double CChartHandle::dYValueMax() noexcept { return pChart ? pChart->dYValueMax() : 0; }
double CChartHandle::dPixelToValueX(int32_t x) noexcept { return pChart ? pChart->dPixelToValueX(x) : 0; }
double CChartHandle::dPixelToValueY(int32_t y) noexcept { return pChart ? pChart->dPixelToValueY(y) : 0; }
// Without a chart the three rectangle getters copy out a default ChartRect.
void CChartHandle::GetBoundRect1(int32_t* rect) noexcept { CopyRect(pChart ? pChart->rcTitle : ChartRect{}, rect); }
void CChartHandle::GetBoundRect2(int32_t* rect) noexcept { CopyRect(pChart ? pChart->rcLegend : ChartRect{}, rect); }
void CChartHandle::GetPlotRect(int32_t* rect) noexcept { CopyRect(pChart ? pChart->rcPlot : ChartRect{}, rect); }

// Without a chart the four range getters leave low and high untouched, so the caller should set
// them beforehand.
void CChartHandle::GetXRange(double* low, double* high) noexcept {
  if (pChart) pChart->GetXRange(low, high);
}

void CChartHandle::GetYRange(double* low, double* high) noexcept {
  if (pChart) pChart->GetYRange(low, high);
}

void CChartHandle::GetXDataRange(double* low, double* high) noexcept {
  if (pChart) pChart->GetXDataRange(low, high);
}

void CChartHandle::GetYDataRange(double* low, double* high) noexcept {
  if (pChart) pChart->GetYDataRange(low, high);
}

// -1 stands for no chart here, where the conversions from pixel to value answer 0.
int32_t CChartHandle::nValueToPixelX(double v) noexcept { return pChart ? pChart->nValueToPixelX(v) : -1; }
int32_t CChartHandle::nValueToPixelY(double v) noexcept { return pChart ? pChart->nValueToPixelY(v) : -1; }
int32_t CChartHandle::bTypeHasAxes(int32_t type) noexcept { return pChart && bTypeWithAxes(type) ? 1 : 0; }

void CChartHandle::SetRangeListener(IRangeListener* listener) noexcept {
  if (pChart) pChart->pRangeListener = listener;
}

int32_t CChartHandle::bHasSetValues() noexcept { return pChart ? pChart->Series.bHasSetValues : 0; }

void CChartHandle::SetAutomaticBounds(int32_t axis) noexcept {
  // The charts:: prefix is needed: inside the class the plain name finds this method, which hides
  // the free function.
  if (pChart) charts::SetAutomaticBounds(*pChart, axis);
}

void CChartHandle::SetAttachment(void* object) noexcept { m_attachment = object; }

IChart* CChartHandle::pClone() noexcept {
  if (!pChart) return nullptr;
  CChart* copy = pCloneChart(*pChart);
  if (!copy) return nullptr;
  // The clone's handle is unregistered but takes over the ownership flag.
  CChartHandle* handle = pCreate(copy, false, bOwnsChart != 0);
  if (!handle) {
    // No handle took the copy, so it has to be deleted here.
    delete copy;
    return nullptr;
  }
  // pCreate starts at 0; this is the caller's reference.
  handle->AddRef();
  return handle;
}

void CChartHandle::SetNameResolver(void* resolver) noexcept {
  if (pChart) pChart->SetNameResolver(static_cast<IChartNameResolver*>(resolver));
}

IChart* CChartHandle::pLinkedChart() noexcept {
  CChart* linked = pChart ? pChart->GetLinkedChart() : nullptr;
  // A linked chart that has no handle at the moment gives null; none is created for it.
  CChartHandle* handle = linked ? linked->pLanguageObject : nullptr;
  if (handle) handle->AddRef();
  return handle;
}

void CChartHandle::SetHost(IChartHost* host) noexcept {
  if (pChart) pChart->SetHost(host);
}

IChartHost* CChartHandle::pHost() noexcept {
  // Reads the host of the effective parameters, not of the requested ones.
  IChartHost* host = pChart ? pChart->EffectiveParams.pHost : nullptr;
  if (host) host->AddRef();
  return host;
}

void CChartHandle::SetAnimationSteps(int32_t steps) noexcept {
  if (pChart) pChart->nAnimSteps = steps;
}

void CChartHandle::SetAnimationStep(int32_t step) noexcept {
  if (!pChart) return;
  pChart->nAnimStep = step;
  // The last step ends the animation: with 10 steps, step 9 is stored as 9, while step 10 becomes
  // -1 and takes the snapshot.
  if (step == pChart->nAnimSteps) {
    pChart->nAnimStep = -1;
    pChart->SnapshotSeriesPoints();
  }
}

int32_t CChartHandle::nPointOffset(int32_t point) noexcept { return pChart ? pChart->GetPointOffset(point) : 0; }

void* CChartHandle::pNewDataValue(const char16_t* path) noexcept {
  if (!pChart) return nullptr;
  // Converted to IValueInterface before it becomes void*, so the receiver must cast back to that
  // type. The value starts with one reference and holds one on this handle.
  return static_cast<IValueInterface*>(CChartDataValue::pCreateFor(this, path));
}

int32_t CChartHandle::bGetAxes2(AxisSettings** record) noexcept {
  if (!pChart || !record || !bFits(*record)) return 0;
  *record = &pChart->RequestedParams.AxisSettings2;
  // The record is handed out even when the result is 0 for a chart without a secondary axis.
  return pChart->HasSecondaryAxis();
}

int32_t CChartHandle::bPixelPosition(int32_t kind, int32_t series, int32_t point, CTypedValue* out,
                                     CXError* error) noexcept {
  if (!pChart || !out) return 0;
  int32_t pixel = 0;
  // The output value is written only when the position was found.
  if (!pChart->GetItemPosition(kind, series, point, &pixel, error)) return 0;
  out->SetInt32(pixel);
  return 1;
}

}  // namespace charts
