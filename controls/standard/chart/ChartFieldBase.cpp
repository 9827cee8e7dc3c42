/*
 * Keeps the field's copy of the chart's state and moves it to and from the chart. Each sync method
 * works one way per call: a pull switches to the field's own record and fills it, a push sends the
 * record currently pointed at. AttachChart obtains the factory, creates the chart, pushes what the
 * field knows and pulls everything back. ResetChart undoes this, releasing the factory last
 * because the chart is destroyed through it.
 */
#include "controls/standard/chart/ChartFieldBase.h"

#include <cstdlib>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"

CChartFieldBase::CChartFieldBase() noexcept {
  // The record pointers have no initial value, so this must run before anything uses them.
  SetDefaults();
  ResetChart(true);
}

CChartFieldBase::~CChartFieldBase() {
  ResetChart(true);
  // ResetChart leaves the pending blocks alone, so their bytes and those of the pending extra data
  // are freed here.
  FreePending();
  std::free(pendingExtra_.bytes);
}

void CChartFieldBase::SetDefaults() noexcept {
  for (ChartFontRecord& font : ownFonts) InitFontRecord(font);
  InitAxisRecord(ownAxes);
  InitParamRecord(ownParams);
  InitViewRecord(ownView);
  PointAtOwnRecords();
}

void CChartFieldBase::PointAtOwnRecords() noexcept {
  for (uint32_t i = 0; i < kFonts; ++i) pFontRecords[i] = &ownFonts[i];
  pAxisRecord = &ownAxes;
  pParamRecord = &ownParams;
  pViewRecord = &ownView;
}

void CChartFieldBase::FreePending() noexcept {
  // A Block does not free its bytes itself, so this has to happen before the list is cleared.
  for (Block& block : pending_) std::free(block.bytes);
  pending_.clear();
}

// With false only the chart goes, while series, texts, records and factory stay ready for another
// one. With true everything is dropped.
void CChartFieldBase::ResetChart(bool reset) noexcept {
  if (reset) ClearSeries();
  if (chart_) {
    if (factory_) factory_->DestroyChart(chart_);
    chart_ = nullptr;
  }
  if (!reset) return;
  for (std::u16string& text : texts_) text.clear();
  PointAtOwnRecords();
  if (factory_) {
    factory_->Release();
    factory_ = nullptr;
  }
}

void CChartFieldBase::ClearSeries() noexcept {
  for (CChartSeries* series : series_)
    if (series) series->Release();
  series_.clear();
  SetExtra(nullptr);
}

// Takes over the caller's reference without adding one, and releases the object held before.
void CChartFieldBase::SetExtra(CChartSeries* extra) noexcept {
  if (extra_) extra_->Release();
  extra_ = extra;
}

bool CChartFieldBase::bSyncText(uint32_t index, bool fromChart) noexcept {
  if (!chart_ || index >= kTexts) return false;
  if (!fromChart) return chart_->bSetText(index, texts_[index].c_str());
  const char16_t* text = chart_->pszText(index);
  // The old text is kept when the chart has none to give.
  if (!text) return false;
  texts_[index] = text;
  return true;
}

bool CChartFieldBase::bSyncFonts(bool fromChart, bool ownRecord) noexcept {
  bool ok = true;
  // SyncFont stands before "&& ok", so one refused font does not stop the others.
  for (uint32_t i = 0; i < kFonts; ++i) ok = SyncFont(i, fromChart, ownRecord) && ok;
  return ok;
}

bool CChartFieldBase::bSyncAxes(bool fromChart) noexcept {
  if (!chart_) return false;
  if (!fromChart) return chart_->bSetAxes(pAxisRecord);
  // Pulls write into the field's own record, so a record supplied from elsewhere is not
  // overwritten.
  pAxisRecord = &ownAxes;
  return chart_->bGetAxes(pAxisRecord);
}

uint64_t CChartFieldBase::SyncParams(bool fromChart, bool updateAppearance) noexcept {
  if (!chart_) return 0;
  if (!fromChart) return chart_->nSetParams(pParamRecord);
  pParamRecord = &ownParams;
  const uint64_t answer = chart_->nGetParams(pParamRecord);
  // Only the low 32 bits tell success; the full answer is passed on to the caller.
  if (uint32_t(answer) != 0 && updateAppearance) PushAppearanceColours();
  return answer;
}

bool CChartFieldBase::bSyncView(bool fromChart) noexcept {
  if (!chart_) return false;
  if (!fromChart) return chart_->bSetView(pViewRecord);
  pViewRecord = &ownView;
  return chart_->bGetView(pViewRecord);
}

bool CChartFieldBase::bSyncFlags(bool fromChart) noexcept {
  if (!chart_) return false;
  return fromChart ? chart_->bGetFlags(nFlags) : chart_->bSetFlags(nFlags);
}

bool CChartFieldBase::bSyncAll(bool fromChart) noexcept {
  if (!chart_) return false;
  bool ok = true;
  for (uint32_t i = 0; i < kTexts; ++i) ok = bSyncText(i, fromChart) && ok;
  ok = bSyncFonts(fromChart, false) && ok;
  ok = bSyncAxes(fromChart) && ok;
  // The direction serves as the second argument too: a pull updates the appearance's colours, a
  // push does not.
  ok = uint32_t(SyncParams(fromChart, fromChart)) != 0 && ok;
  ok = bSyncView(fromChart) && ok;
  ok = bSyncSeries(fromChart) && ok;
  return bSyncFlags(fromChart) && ok;
}

void CChartFieldBase::AcquireFactory() noexcept {
  if (factory_) return;
  auto* service = static_cast<IComponentManager*>(pVmService());
  // Nothing is remembered about the failure, so the next attach tries again.
  if (!service) return;
  CXError* error = pNewControlsError();
  auto* gate =
      static_cast<IChartGate*>(service->pclCreateObject(kChartGateClass, kChartComponent, kChartGateName, error));
  if (gate) {
    factory_ = bContainerCheck() ? gate->pFactoryFromService(service)
                                 : gate->pFactoryFromContext(pFirstContext(), error, 1);
    // The gate is needed only to get the factory, which is kept until ResetChart(true).
    gate->Release();
  }
  if (error) error->Release();  // a missing component is not reported
}

void CChartFieldBase::AttachChart() noexcept {
  // Only the first attach after AfterCreate keeps an existing chart; later ones destroy it and
  // build a new one below.
  if (!bCreated && chart_) {
    if (factory_) factory_->DestroyChart(chart_);
    chart_ = nullptr;
  }
  AcquireFactory();
  if (!factory_) return;
  if (!chart_) {
    const char16_t* name = pszGetName();
    chart_ = factory_->pCreateChart(name ? name : u"", nChartKind);
    if (!chart_) return;
    // Without a loaded description only text 0 is given, and the chart keeps its own defaults for
    // the rest.
    if (bDescriptionLoaded)
      bSyncAll(false);
    else
      bSyncText(0, false);
  }
  // Reads back what the chart really holds, so the field's copies agree with it even where it
  // changed or refused a value.
  bSyncAll(true);
  // Texts 8 and 7 count only while flags 1 and 0 are set. The test follows the pull, which
  // refreshes both texts and flags.
  if (!nFlags[1]) texts_[8].clear();
  if (!nFlags[0]) texts_[7].clear();
  if (bDescriptionLoaded) {
    nChartKind = pParamRecord->word[kParamKind];
    nWord4 = pParamRecord->word[kParamWord4];
  }
  bCreated = 0;
  PullAppearanceColours();
}

void CChartFieldBase::ReplaceChart(CChart* chart) noexcept {
  // A null chart drops the pointer without destroying the object.
  if (!chart) chart_ = nullptr;
  if (chart == chart_ || !chart) return;
  if (chart_) {
    chart_->Detach(1);
    if (factory_) factory_->DestroyChart(chart_);
  }
  chart_ = chart;
}

bool CChartFieldBase::bFirstAxisHorizontal() noexcept {
  // Horizontal is the answer when there is no chart or it refuses. Otherwise kinds 27 and 28 give
  // false whatever the word says.
  if (!bParamsRefreshed()) return true;
  const int32_t kind = pParamRecord->word[kParamKind];
  return pParamRecord->word[kParamHorizontal] != 0 && kind != 27 && kind != 28;
}

void CChartFieldBase::SetParamWordAt(uint32_t index, int32_t value, bool push) noexcept {
  // The index counts from kParamColours, not from the record's start; one past the end is ignored.
  if (kParamColours + index >= ChartParamRecord::kWords) return;
  // Without this pull, the push would overwrite the chart's other words with the field's older
  // copies.
  if (push && chart_) SyncParams(true, false);
  pParamRecord->word[kParamColours + index] = value;
  if (push && chart_) SyncParams(false, false);
}

bool CChartFieldBase::bKindWithOptions(int32_t kind) noexcept {
  switch (kind) {
    case 0: case 3: case 23: case 25: case 26: case 27: case 28: case 33: case 34: case 36:
      return false;
    // Kinds not listed, unknown ones included, have the options: 2 gives true, 3 gives false.
    default:
      return true;
  }
}

bool CChartFieldBase::bIsOptionKind() noexcept {
  // Uses the record as last synced and does not ask the chart.
  return nChartOptionA != 0 && bKindWithOptions(pParamRecord->word[kParamKind]);
}

int32_t CChartFieldBase::nOptionB() noexcept {
  const int32_t kind = pParamRecord->word[kParamKind];
  // With option A set and B at 5, kind 9 gives 5 and kind 10 gives 0; with A at 0 the answer is 0
  // for each kind.
  return bIsOptionKind() && (kind == 2 || kind == 9 || kind == 24) ? nChartOptionB : 0;
}
