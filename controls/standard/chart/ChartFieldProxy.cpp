#include "controls/standard/chart/ChartFieldProxy.h"

#include <cstring>

#include "controls/standard/chart/ChartField.h"

namespace {

constexpr uint32_t kLastProxyText = 9;
constexpr uint32_t kFlaggedTexts[2] = {7, 8};

// Where a bound's value and flag lie, and whether its flag says
// "automatic" (bounds 0, 1, 6) or "given" (the others).
struct BoundPlace {
  double ChartAxisRecord::*value;
  int32_t ChartAxisRecord::*flag;
  bool automatic;
};
constexpr BoundPlace kBoundPlaces[CChartFieldProxy::kBounds] = {
    {&ChartAxisRecord::dBound0, &ChartAxisRecord::bAuto0, true},
    {&ChartAxisRecord::dBound1, &ChartAxisRecord::bAuto1, true},
    {&ChartAxisRecord::dBound2, &ChartAxisRecord::bGiven2, false},
    {&ChartAxisRecord::dBound3, &ChartAxisRecord::bGiven3, false},
    {&ChartAxisRecord::dBound4, &ChartAxisRecord::bGiven45, false},
    {&ChartAxisRecord::dBound5, &ChartAxisRecord::bGiven45, false},
    {&ChartAxisRecord::dBound6, &ChartAxisRecord::bAuto6, true},
    {&ChartAxisRecord::dBound7, &ChartAxisRecord::bGiven78, false},
    {&ChartAxisRecord::dBound8, &ChartAxisRecord::bGiven78, false},
};

// A 32-bit word of a record at a byte offset inside it.
template <class Record>
int32_t* pWordAt(Record* record, uint32_t offset) noexcept {
  return offset + 4 <= sizeof(Record) ? reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(record) + offset)
                                      : nullptr;
}

}  // namespace

void CChartFieldProxy::PullAxes() noexcept { if (field_.pChart()) field_.bSyncAxes(true); }
void CChartFieldProxy::PushAxes() noexcept { field_.bSyncAxes(false); }
void CChartFieldProxy::PullParams() noexcept { if (field_.pChart()) field_.SyncParams(true, false); }
void CChartFieldProxy::PushParams() noexcept { field_.SyncParams(false, false); }
void CChartFieldProxy::PullView() noexcept { if (field_.pChart()) field_.bSyncView(true); }
void CChartFieldProxy::PushView() noexcept { field_.bSyncView(false); }

void CChartFieldProxy::SetText(uint32_t index, const char16_t* text) noexcept {
  if (index > kLastProxyText) return;
  field_.SetText(index, text ? text : u"");
  field_.bSyncText(index, false);
  for (uint32_t flag = 0; flag < 2; ++flag) {
    if (index != kFlaggedTexts[flag]) continue;
    field_.nFlags[flag] = field_.Text(index).empty() ? 0 : 1;
    field_.bSyncFlags(false);
  }
}

std::u16string CChartFieldProxy::GetText(uint32_t index) noexcept {
  if (index > kLastProxyText) return {};
  field_.bSyncText(index, true);
  for (uint32_t flag = 0; flag < 2; ++flag) {
    if (index != kFlaggedTexts[flag]) continue;
    field_.nFlags[flag] = field_.Text(index).empty() ? 0 : 1;
    field_.bSyncFlags(false);
  }
  return field_.Text(index);
}

void CChartFieldProxy::SetBound(uint32_t index, double value) noexcept {
  if (index >= kBounds) return;
  const BoundPlace& place = kBoundPlaces[index];
  PullAxes();
  ChartAxisRecord& axes = *field_.pAxisRecord;
  const bool none = value == kNoBound;
  axes.*place.flag = place.automatic ? int32_t(none) : int32_t(!none);
  axes.*place.value = none ? 0.0 : value;
  PushAxes();
}

double CChartFieldProxy::GetBound(uint32_t index) noexcept {
  if (index >= kBounds) return kNoBound;
  const BoundPlace& place = kBoundPlaces[index];
  PullAxes();
  const ChartAxisRecord& axes = *field_.pAxisRecord;
  const bool none = place.automatic ? axes.*place.flag != 0 : axes.*place.flag == 0;
  return none ? kNoBound : axes.*place.value;
}

void CChartFieldProxy::SetAxisWord(uint32_t offset, int32_t value) noexcept {
  PullAxes();
  if (int32_t* word = pWordAt(field_.pAxisRecord, offset)) *word = value;
  PushAxes();
}

int32_t CChartFieldProxy::GetAxisWord(uint32_t offset) noexcept {
  PullAxes();
  const int32_t* word = pWordAt(field_.pAxisRecord, offset);
  return word ? *word : 0;
}

void CChartFieldProxy::SetChartKind(int32_t kind) noexcept {
  PullParams();
  field_.pParamRecord->word[kParamKind] = kind;
  field_.nChartKind = kind;
  PushParams();
}

int32_t CChartFieldProxy::GetChartKind() const noexcept { return field_.nChartKind; }

void CChartFieldProxy::SetWord4(int32_t value) noexcept {
  PullParams();
  field_.pParamRecord->word[kParamWord4] = value;
  field_.nWord4 = value;
  PushParams();
}

int32_t CChartFieldProxy::GetWord4() const noexcept { return field_.nWord4; }

void CChartFieldProxy::SetParamWord(uint32_t index, int32_t value) noexcept {
  if (index >= ChartParamRecord::kWords) return;
  PullParams();
  field_.pParamRecord->word[index] = value;
  PushParams();
}

int32_t CChartFieldProxy::GetParamWord(uint32_t index) noexcept {
  if (index >= ChartParamRecord::kWords) return 0;
  PullParams();
  return field_.pParamRecord->word[index];
}

void CChartFieldProxy::SetParam64(uint32_t first, uint64_t value) noexcept {
  if (first + 1 >= ChartParamRecord::kWords) return;
  PullParams();
  std::memcpy(&field_.pParamRecord->word[first], &value, sizeof value);
  PushParams();
}

uint64_t CChartFieldProxy::GetParam64(uint32_t first) noexcept {
  if (first + 1 >= ChartParamRecord::kWords) return 0;
  PullParams();
  uint64_t value = 0;
  std::memcpy(&value, &field_.pParamRecord->word[first], sizeof value);
  return value;
}

void CChartFieldProxy::SetParamByte112(int32_t value) noexcept {
  PullParams();
  field_.pParamRecord->SetByte112(uint8_t(value & 0xFF));
  PushParams();
}

int32_t CChartFieldProxy::GetParamByte112() noexcept {
  PullParams();
  return field_.pParamRecord->Byte112();
}

void CChartFieldProxy::SetViewDouble(uint32_t offset, double value) noexcept {
  if (offset != 8 && offset != 16 && offset != 24) return;
  PullView();
  std::memcpy(reinterpret_cast<uint8_t*>(field_.pViewRecord) + offset, &value, sizeof value);
  PushView();
}

double CChartFieldProxy::GetViewDouble(uint32_t offset) noexcept {
  if (offset != 8 && offset != 16 && offset != 24) return 0.0;
  PullView();
  double value = 0.0;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(field_.pViewRecord) + offset, sizeof value);
  return value;
}

void CChartFieldProxy::SetViewWord(uint32_t offset, int32_t value) noexcept {
  PullView();
  if (int32_t* word = pWordAt(field_.pViewRecord, offset)) *word = value;
  PushView();
}

int32_t CChartFieldProxy::GetViewWord(uint32_t offset) noexcept {
  PullView();
  const int32_t* word = pWordAt(field_.pViewRecord, offset);
  return word ? *word : 0;
}

void CChartFieldProxy::SetSeriesText(const char16_t* text) noexcept {
  field_.PushPendingData();
  std::u16string_view rest = text ? text : u"";
  for (uint32_t i = 0; i < field_.nLiveSeries(); ++i) {
    const size_t end = rest.find(u"\r\n");
    const std::u16string line(rest.substr(0, end));
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 2);
    if (CChartSeries* series = field_.pSeriesAt(i)) series->SetFromText(line.c_str());
  }
}

std::u16string CChartFieldProxy::GetSeriesText() noexcept {
  field_.PushPendingData();
  std::u16string text;
  for (uint32_t i = 0; i < field_.nLiveSeries(); ++i) {
    CChartSeries* series = field_.pSeriesAt(i);
    const char16_t* line = series ? series->pszText() : nullptr;
    if (line) text += line;
    text += u"\r\n";
  }
  return text;
}

void CChartFieldProxy::PushFontsAndColours() noexcept {
  if (!field_.pChart()) return;
  field_.bSyncFonts(false, true);
  field_.PullAppearanceColours();
}

void CChartFieldProxy::PullFontsAndParameters() noexcept {
  if (!field_.pChart()) return;
  field_.bSyncFonts(true, true);
  field_.SyncParams(true, true);
}

bool CChartFieldProxy::bImportState(const uint8_t* block, uint32_t length) noexcept {
  return field_.bImportState(block, length);
}

std::vector<uint8_t> CChartFieldProxy::ExportState() noexcept { return field_.ExportState(); }

void CChartFieldProxy::SetFlag(uint32_t index, int32_t value) noexcept {
  if (index >= CChartFieldBase::kFlags) return;
  field_.nFlags[index] = value;
  field_.bSyncFlags(false);
}

int32_t CChartFieldProxy::GetFlag(uint32_t index) noexcept {
  if (index >= CChartFieldBase::kFlags) return 0;
  field_.bSyncFlags(true);
  return field_.nFlags[index];
}

void CChartFieldProxy::MarkDescriptionLoaded() noexcept { field_.bDescriptionLoaded = 1; }

void CChartFieldProxy::SetColourWord(uint32_t index, int32_t value) noexcept {
  field_.SetParamWordAt(index, value, true);
}

int32_t CChartFieldProxy::GetColourWord(uint32_t index) noexcept {
  if (kParamColours + index >= ChartParamRecord::kWords) return 0;
  PullParams();
  return field_.pParamRecord->word[kParamColours + index];
}

int32_t CChartFieldProxy::GetRectangleWord(uint32_t index) noexcept {
  constexpr uint32_t kFirstWord = 32, kLastWord = 39, kStoredFlag = 31;
  // The words of a rectangle's sides in the order of the parameter words.
  constexpr uint32_t kSides[4] = {1, 0, 3, 2};
  if (index < kFirstWord || index > kLastWord) return 0;
  PullParams();
  if (field_.pParamRecord->word[kStoredFlag] != 0) return field_.pParamRecord->word[index];
  if (!field_.pChart()) return 0;
  int32_t ltrb[4] = {0, 0, 0, 0};
  field_.pChart()->GetRectangle(index >= 36 ? ChartRectangle::kA : ChartRectangle::kB, ltrb);
  return ltrb[kSides[(index - kFirstWord) % 4]];
}

void CChartFieldProxy::GetRectangle(ChartRectangle which, int32_t* ltrb) noexcept {
  if (ltrb && field_.pChart()) field_.pChart()->GetRectangle(which, ltrb);
}
