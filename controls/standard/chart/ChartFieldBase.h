#pragma once
// CChartFieldBase: everything a chart field knows about its chart: texts,
// fonts, axis bounds, parameters, view options, series and extra data, and
// the link to the chart component that computes and draws the chart. While
// no chart is attached the field's own copies are the truth; once one is,
// every operation pulls the part it needs from the chart and pushes it back
// after a change. The chart is drawn over the image field's picture.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/standard/chart/ChartComponent.h"
#include "controls/standard/chart/ChartRecords.h"
#include "controls/standard/image/ImageField.h"

class CBinaryStream;
class CTypedValue;
class CXError;

class CChartFieldBase : public CImageField {
 public:
  static constexpr uint32_t kTexts = 14, kFonts = 5, kFlags = 4;
  static constexpr int32_t kDefaultKind = 2;

  CChartFieldBase() noexcept;
  ~CChartFieldBase() override;

  // Whole state, one text, fonts, records, series (1 when every step
  // succeeded; 0 without a chart).
  bool bSyncAll(bool fromChart) noexcept;
  bool bSyncText(uint32_t index, bool fromChart) noexcept;
  bool bSyncFonts(bool fromChart, bool ownRecord) noexcept;
  bool bSyncAxes(bool fromChart) noexcept;
  // The chart's answer; its low word 0 without a chart or when refused.
  uint64_t SyncParams(bool fromChart, bool updateAppearance) noexcept;
  bool bParamsRefreshed() noexcept { return uint32_t(SyncParams(true, false)) != 0; }
  bool bSyncView(bool fromChart) noexcept;
  bool bSyncFlags(bool fromChart) noexcept;
  bool bSyncSeries(bool fromChart) noexcept;

  void ResetChart(bool reset) noexcept;
  void ClearSeries() noexcept;
  void AcquireFactory() noexcept;
  void PushPendingData() noexcept;
  void AttachChart() noexcept;
  // A new chart (or none) takes the current one's place: a null chart
  // forgets the current one; another one detaches it and destroys it
  // through the factory.
  void ReplaceChart(CChart* chart) noexcept;
  bool bFirstAxisHorizontal() noexcept;
  void SetParamWordAt(uint32_t index, int32_t value, bool push) noexcept;
  bool bIsOptionKind() noexcept;
  // Chart kinds that have the option behaviour.
  static bool bKindWithOptions(int32_t kind) noexcept;
  int32_t nOptionB() noexcept;
  // The series and extra data as the description stores them; empty when
  // the bytes cannot be held.
  std::vector<uint8_t> ExportState() noexcept;
  // Replaces the series and extra data by the stored form; false when the
  // block is damaged (nothing is kept of it then).
  bool bImportState(const uint8_t* block, uint32_t length) noexcept;
  // The series at a 1-based index (or, for chart kind 36, by name); null
  // with error 10015 when there is none.
  ILanguageObject* GetElement(CTypedValue& value, CXError* error) noexcept;
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;

  // The chart section of the description.
  static constexpr int32_t kSectionVersion = 1019, kOldestSection = 1001, kNewestSection = 1099;
  bool bWriteChartSection(CBinaryStream& stream) noexcept;
  void ReadChartSection(CBinaryStream& stream) noexcept;

  CChart* pChart() const noexcept { return chart_; }
  CChartFactory* pFactory() const noexcept { return factory_; }
  const std::u16string& Text(uint32_t index) const noexcept { return texts_[index]; }
  void SetText(uint32_t index, const std::u16string& text) noexcept { texts_[index] = text; }
  uint32_t nLiveSeries() const noexcept { return uint32_t(series_.size()); }
  uint32_t nPendingSeries() const noexcept { return uint32_t(pending_.size()); }
  CChartSeries* pSeriesAt(uint32_t index) const noexcept { return index < series_.size() ? series_[index] : nullptr; }
  CChartSeries* pExtraObject() const noexcept { return extra_; }

  ChartFontRecord* pFontRecords[kFonts];
  ChartAxisRecord* pAxisRecord;
  ChartParamRecord* pParamRecord;
  ChartViewRecord* pViewRecord;
  int32_t bDescriptionLoaded = 0;
  int32_t bCreated = 0;
  int32_t nChartKind = kDefaultKind;
  int32_t nWord4 = 0;
  int32_t nFlags[kFlags] = {0, 0, 0, 0};
  ChartFontRecord ownFonts[kFonts];
  ChartAxisRecord ownAxes;
  ChartParamRecord ownParams;
  ChartViewRecord ownView;
  int32_t bZoomHorizontal = 0, bZoomVertical = 0;
  int32_t bZoomValid = 0;
  struct ReportedRange {
    double low = 0.0, high = 0.0;
    int32_t bValid = 0;
  } reported[2];
  int32_t nSavedBarSize[2] = {0, 0};
  double dZoomLimit[4] = {0.0, 0.0, 0.0, 0.0};
  int32_t bZoomed[2] = {0, 0};
  int32_t nOptionWord = 1, nChartOptionA = 1, nChartOptionB = 1;
  int32_t nStoredWord = 0;

 protected:
  // What the chart field gives the base.
  virtual bool bContainerCheck() noexcept = 0;
  virtual void* pFirstContext() noexcept = 0;
  virtual void* pSecondContext() noexcept = 0;
  virtual bool bDesignMode() noexcept = 0;
  virtual void* pVmService() noexcept = 0;
  virtual void PrepareSeriesContext() noexcept {}
  virtual bool SyncFont(uint32_t index, bool fromChart, bool ownRecord) noexcept = 0;
  virtual void PullAppearanceColours() noexcept = 0;
  virtual void PushAppearanceColours() noexcept = 0;

 private:
  struct Block {
    uint8_t* bytes;
    uint32_t size;
  };
  void SetDefaults() noexcept;
  void PointAtOwnRecords() noexcept;
  void FreePending() noexcept;
  void SetExtra(CChartSeries* extra) noexcept;
  bool bWriteSeries(CBinaryStream& stream) noexcept;
  bool bWriteExtra(CBinaryStream& stream) noexcept;
  bool bReadExtraBlock(CBinaryStream& stream) noexcept;
  bool bReadSeriesBlocks(CBinaryStream& stream) noexcept;
  bool bReadBlock(CBinaryStream& stream, Block* block) noexcept;
  void ReadRecords(CBinaryStream& stream, int32_t version) noexcept;
  void UpgradeParams(int32_t version, uint32_t taken, bool* convertByte112) noexcept;
  void UpgradeForVersion(int32_t version) noexcept;
  void ReadPresentPart(CBinaryStream& stream, int32_t version) noexcept;
  ILanguageObject* pSeriesByName(CTypedValue& value) noexcept;

  CChart* chart_ = nullptr;
  CChartFactory* factory_ = nullptr;
  std::u16string texts_[kTexts];
  std::vector<CChartSeries*> series_;
  CChartSeries* extra_ = nullptr;
  std::vector<Block> pending_;
  Block pendingExtra_{nullptr, 0};
};
