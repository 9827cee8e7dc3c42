/*
 * Keeps the values of a series in one array where points of either sign share the slots: even
 * slots hold 0, 1, 2 and up, odd slots -1, -2 and down. Appends from numbers, typed values and
 * text all end in bSetValue, which grows the array and updates the point range and extremes
 * through TakeIntoStats. A gap or unreadable input is stored as dNoValue, so later points keep
 * their numbers. The series owns its source and deletes itself when the last reference is
 * released. Allocation failures are caught inside, because the methods are noexcept.
 */
#include "charts/series/ChartSeries.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <climits>
#include <cmath>
#include <new>
#include <string>

#include "charts/params/ChartParams.h"
#include "charts/sources/ChartSource.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace charts {

namespace {

constexpr double kIntegralTolerance = 0.000001;
constexpr int32_t kErrPropertyNumber = 60024;
// A series grows no further than this many slots (two million points of
// either sign).
constexpr uint32_t kMostSlots = 1u << 22;
constexpr uint32_t kGrowthStep = 30;

// Floating-point noise just above a whole number is accepted: 3.0000005 leaves a fraction of
// 0.0000005, below the tolerance.
bool bIsWhole(double value) noexcept {
  const double fraction = value - std::floor(value);
  return fraction > -kIntegralTolerance && fraction < kIntegralTolerance;
}

}  // namespace

CChartSeries* CChartSeries::pCreate(int32_t colour, int32_t lineWidth) noexcept {
  auto* series = new (std::nothrow) CChartSeries;
  if (!series) return nullptr;
  series->nColour = colour;
  series->nLineWidth = lineWidth;
  series->m_source = pNewValuesSource(series);
  if (!series->m_source) {
    // Drops the only reference, which destroys the half-made series; the destructor copes with the
    // null source.
    series->Release();
    return nullptr;
  }
  return series;
}

CChartSeries::~CChartSeries() { delete m_source; }

int32_t CChartSeries::AddRef() noexcept { return ++m_references; }

// The count is kept in a local because no member may be read after the delete.
int32_t CChartSeries::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

void CChartSeries::SetName(const char16_t* name) noexcept {
  try {
    // A null name is stored as an empty one, so pszName can hand out the string at any time. If
    // the assignment runs out of memory the earlier name stays.
    sName = name ? name : u"";
  } catch (...) {
  }
}

void CChartSeries::SetImageName(const char16_t* name) noexcept {
  try {
    sImageName = name ? name : u"";
  } catch (...) {
  }
}

// Takes ownership of the source. Setting the same pointer again must do nothing, or the series
// would keep a source it has just deleted.
void CChartSeries::SetSourceObject(CChartSource* source) noexcept {
  if (source == m_source) return;
  delete m_source;
  m_source = source;
}

// The point range widens even for dNoValue, while the extremes and bIntegral look at real values
// only. That lets an appended empty value still use up a point number. Nothing here ever narrows
// the range or the extremes.
void CChartSeries::TakeIntoStats(int32_t point, double value) noexcept {
  if (point < nFirstPoint) nFirstPoint = point;
  if (point > nLastPoint) nLastPoint = point;
  if (bIsNoValue(value)) return;
  if (value < dMin) dMin = value;
  if (value > dMax) dMax = value;
  if (!bIsWhole(value)) bIntegral = 0;
}

bool CChartSeries::bSetValue(int32_t point, double value) noexcept {
  const uint32_t slot = nPointSlot(point);
  if (slot >= kMostSlots) return false;
  try {
    if (slot >= Values.size()) {
      // Grows by the larger of 30 slots past the new one and a quarter of the size: a full array
      // of 100 goes to 130 for slot 100, one of 200 goes to 250 for slot 200. This keeps
      // point-by-point appending from reallocating each time.
      if (Values.capacity() <= slot) Values.reserve(std::max<size_t>(slot + kGrowthStep, Values.size() + Values.size() / 4));
      // Slots skipped on the way are filled with dNoValue, so bGetValue reports them as missing. A
      // plain zero would look like a value.
      Values.resize(slot + 1, dNoValue);
    }
  } catch (...) {
    return false;
  }
  // Must be read before the slot is overwritten on the next line.
  const bool bHadValue = !bIsNoValue(Values[slot]);
  Values[slot] = value;
  if (bHadValue) {
    // The point was in the range already; only the extremes may move.
    if (!bIsNoValue(value)) TakeIntoStats(point, value);
  } else {
    TakeIntoStats(point, value);
  }
  bValuesSet = 1;
  return true;
}

bool CChartSeries::bGetValue(int32_t point, double* out) const noexcept {
  const uint32_t slot = nPointSlot(point);
  if (slot >= Values.size() || bIsNoValue(Values[slot])) return false;
  *out = Values[slot];
  return true;
}

bool CChartSeries::bGetPreviousValue(int32_t point, double* out) const noexcept {
  const uint32_t slot = nPointSlot(point);
  if (slot >= PreviousValues.size() || bIsNoValue(PreviousValues[slot])) return false;
  *out = PreviousValues[slot];
  return true;
}

bool CChartSeries::HasValue(int32_t point) const noexcept {
  double value;
  return bGetValue(point, &value);
}

double CChartSeries::dValueAt(int32_t point) noexcept {
  const uint32_t slot = nPointSlot(point);
  return slot < Values.size() ? Values[slot] : 0.0;
}

bool CChartSeries::AppendValue(double value) noexcept {
  if (nLastPoint == INT32_MAX) return false;
  // An empty series has nLastPoint below nFirstPoint, and its first appended value goes to point
  // 1, not 0. The check above keeps the + 1 from overflowing.
  return bSetValue(nLastPoint < nFirstPoint ? 1 : nLastPoint + 1, value);
}

bool CChartSeries::AppendTypedValue(const CTypedValue* value) noexcept {
  if (!value || value->bIsNull() || value->bIsEmpty()) return AppendValue(dNoValue);
  // Converts a copy, so the caller's value keeps its type.
  CTypedValue number(*value);
  if (number.nLowType() != kTypeReal64 && number.nConvert(kTypeReal64, 0, nullptr) != 0) return AppendValue(dNoValue);
  // The bytes may be read as a double only once the type really is kTypeReal64.
  if (number.nLowType() != kTypeReal64) return AppendValue(dNoValue);
  double read;
  std::memcpy(&read, number.pData(), sizeof read);
  return AppendValue(read);
}

bool CChartSeries::AppendText(const char16_t* text, size_t length) noexcept {
  std::string narrow;
  size_t i = 0;
  while (i < length && (text[i] == u' ' || text[i] == u'\t')) ++i;
  for (; i < length; ++i) {
    // A character beyond ASCII cannot be narrowed without changing it, so the whole text counts as
    // no value.
    if (text[i] > 0x7F) return AppendValue(dNoValue);
    narrow += char(text[i]);
  }
  while (!narrow.empty() && (narrow.back() == ' ' || narrow.back() == '\t')) narrow.pop_back();
  double value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The number must use up the whole trimmed text: " 12.5 " gives 12.5, but "12abc" and "1,5" stop
  // early and are stored as dNoValue.
  if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size()) return AppendValue(dNoValue);
  return AppendValue(value);
}

void CChartSeries::Reserve(uint32_t count) noexcept {
  try {
    // Doubled because points of one sign take every second slot: appended points 1, 2, 3 land in
    // slots 2, 4, 6. It is only a hint, so a failure is ignored.
    if (count < kMostSlots) Values.reserve(Values.size() + size_t(count) * 2);
  } catch (...) {
  }
}

void CChartSeries::ResetStats(bool bValues) noexcept {
  if (bValues) Values.clear();
  nFirstPoint = INT32_MAX;
  nLastPoint = INT32_MIN;
  dMin = DBL_MAX;
  dMax = -DBL_MAX;
  bIntegral = 1;
  // When the values stay, the range and extremes are rebuilt from them at once rather than left
  // blank.
  if (!bValues) RecomputeStats();
}

// Scans every slot afresh, which is the way for extremes to shrink after a value was overwritten.
// Points holding dNoValue are skipped, so the range can become narrower than the one bSetValue
// built up.
void CChartSeries::RecomputeStats() noexcept {
  nFirstPoint = INT32_MAX;
  nLastPoint = INT32_MIN;
  dMin = DBL_MAX;
  dMax = -DBL_MAX;
  bIntegral = 1;
  for (uint32_t slot = 0; slot < Values.size(); ++slot) {
    if (bIsNoValue(Values[slot])) continue;
    // Turns the slot back into its point: slot 4 is point 2, slot 5 is point -3.
    TakeIntoStats((slot & 1) ? -int32_t(slot / 2) - 1 : int32_t(slot / 2), Values[slot]);
  }
}

void CChartSeries::Snapshot() noexcept {
  try {
    PreviousValues = Values;
  } catch (...) {
  }
}

// The copy starts with one reference of its own and without the PreviousValues snapshot. If the
// source cannot be cloned, the copy keeps the values source pCreate gave it.
CChartSeries* CChartSeries::pDuplicate() const noexcept {
  CChartSeries* copy = pCreate(nColour, nLineWidth);
  if (!copy) return nullptr;
  try {
    copy->Values = Values;
    copy->sName = sName;
    copy->sImageName = sImageName;
  } catch (...) {
    copy->Release();
    return nullptr;
  }
  copy->nFirstPoint = nFirstPoint;
  copy->nLastPoint = nLastPoint;
  copy->dMin = dMin;
  copy->dMax = dMax;
  copy->bIntegral = bIntegral;
  copy->nStyle = nStyle;
  copy->bSecondaryAxis = bSecondaryAxis;
  std::memcpy(copy->anImageSettings, anImageSettings, sizeof anImageSettings);
  copy->bValuesSet = bValuesSet;
  copy->nIndex = nIndex;
  if (m_source) {
    CChartSource* source = m_source->pClone(copy);
    if (source) copy->SetSourceObject(source);
  }
  return copy;
}

bool CChartSeries::bGetProperty(int32_t number, CTypedValue* out, int32_t* error) noexcept {
  switch (number) {
    case kPropertyColour:
      out->SetInt32(nColour);
      return true;
    case kPropertyName:
      out->SetString(sName.c_str());
      return true;
    case kPropertyLineWidth:
      out->SetInt32(nGetLineWidth());
      return true;
    case kPropertyAutoRead:
      out->SetBoolean(m_source && m_source->bAutoRead);
      return true;
    case kPropertyMinimum:
    case kPropertyMaximum: {
      // An empty series answers 0.0, since dMin and dMax still hold their starting values of
      // DBL_MAX and -DBL_MAX.
      const double extreme = nLastPoint < nFirstPoint ? 0.0 : number == kPropertyMinimum ? dMin : dMax;
      out->SetType(kTypeReal64);
      std::memcpy(out->pData(), &extreme, sizeof extreme);
      return true;
    }
    case kPropertySourceKind:
      out->SetInt32(m_source ? m_source->nKind() : 0);
      return true;
    case kPropertySourceText: {
      const std::u16string text = m_source ? m_source->DescriptionText() : std::u16string();
      out->SetString(text.c_str());
      return true;
    }
    case kPropertySecondaryAxis:
      out->SetBoolean(bSecondaryAxis);
      return true;
    default:
      if (error) *error = kErrPropertyNumber;
      return false;
  }
}

bool CChartSeries::bSetProperty(int32_t number, const CTypedValue& value, int32_t* error) noexcept {
  int32_t word = 0;
  switch (number) {
    case kPropertyColour:
    case kPropertyLineWidth:
    case kPropertyAutoRead:
    case kPropertySecondaryAxis:
      // A result of 100 or more from nGetInt32 stores 0 instead; as a line width, that 0 reads
      // back as 1.
      if (value.nGetInt32(&word) >= 100) word = 0;
      if (number == kPropertyColour) nColour = word;
      if (number == kPropertyLineWidth) nLineWidth = word;
      if (number == kPropertyAutoRead && m_source) m_source->bAutoRead = word ? 1 : 0;
      if (number == kPropertySecondaryAxis) bSecondaryAxis = word ? 1 : 0;
      return true;
    case kPropertyName: {
      CRefString text;
      // A value that gives no text leaves an empty name, and the call still succeeds.
      if (value.nGetRefString(&text) != 0) text.Release();
      SetName(text.pszGet());
      return true;
    }
    default:
      // The extremes, source kind and source text end here too: they can be read by number but not
      // set.
      if (error) *error = kErrPropertyNumber;
      return false;
  }
}

}  // namespace charts
