/*
 * Keeps the text, colour and flag of chart points in separately allocated records, reached through
 * the same slot order as series values. Beside them an index maps upper-cased text to a point for
 * FindLabel, so each change of text has to update both. Writers create a record on demand through
 * pLabelFor, while readers such as pLabelAt leave a missing one missing. Appended texts go through
 * SetLabel, which also moves the point range. Dates are parsed from the text on request and cached
 * in the record.
 */
#include "charts/series/LabelSeries.h"

#include <new>

#include "charts/params/ChartParams.h"
#include "charts/sources/ChartSource.h"
#include "common/text/WideText.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace charts {

namespace {

constexpr uint32_t kMostSlots = 1u << 22;

// Slot 4 is point 2 and slot 5 is point -3; point 0 has slot 0.
int32_t nPointOfSlot(uint32_t slot) noexcept { return (slot & 1) ? -int32_t(slot / 2) - 1 : int32_t(slot / 2); }

bool bLeapYear(uint32_t year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; GetLabelDate tests it before calling.
// February 2000 has 29 days and February 1900 has 28.
uint32_t nDaysInMonth(uint32_t month, uint32_t year) noexcept {
  static constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && bLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Storing and searching must both use this key, which makes lookups ignore case. Null gives an
// empty key.
std::u16string LabelKey(const char16_t* text) {
  std::u16string key;
  for (; text && *text; ++text) key += nCharUpper(*text);
  return key;
}

CChartLabelSeries* CChartLabelSeries::pCreate() noexcept {
  auto* series = new (std::nothrow) CChartLabelSeries;
  if (!series) return nullptr;
  series->m_source = pNewValuesSource(nullptr);
  if (!series->m_source) {
    series->Release();
    return nullptr;
  }
  // The source is made without a value series, so it is tied to its labels here instead.
  series->m_source->pLabels = series;
  return series;
}

// The array holds plain pointers that this series owns, so each record is deleted by hand;
// deleting an empty slot's null does nothing.
CChartLabelSeries::~CChartLabelSeries() {
  for (Label* label : m_labels) delete label;
  delete m_source;
}

int32_t CChartLabelSeries::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

// Takes ownership of the source but does not set its pLabels; pDuplicate does that before calling.
void CChartLabelSeries::SetSourceObject(CChartSource* source) noexcept {
  if (source == m_source) return;
  delete m_source;
  m_source = source;
}

// Creates the record when the slot is empty, and answers null for a slot past the limit or when
// memory runs out. If only the record fails, the enlarged array remains with a null in that slot,
// which every reader accepts.
CChartLabelSeries::Label* CChartLabelSeries::pLabelFor(int32_t point) noexcept {
  const uint32_t slot = nPointSlot(point);
  if (slot >= kMostSlots) return nullptr;
  try {
    if (slot >= m_labels.size()) m_labels.resize(slot + 1, nullptr);
    if (!m_labels[slot]) m_labels[slot] = new Label;
  } catch (...) {
    return nullptr;
  }
  return m_labels[slot];
}

const CChartLabelSeries::Label* CChartLabelSeries::pLabelAt(int32_t point) const noexcept {
  const uint32_t slot = nPointSlot(point);
  return slot < m_labels.size() ? m_labels[slot] : nullptr;
}

void CChartLabelSeries::TakePoint(int32_t point) noexcept {
  if (point < nFirstPoint) nFirstPoint = point;
  if (point > nLastPoint) nLastPoint = point;
}

bool CChartLabelSeries::SetLabel(int32_t point, const char16_t* text) noexcept {
  Label* label = pLabelFor(point);
  if (!label) return false;
  // The index entry is found through the old text, so it has to go before the text is replaced. It
  // is erased only if it names this point, because another point may carry the same text.
  const std::u16string old = LabelKey(label->sText.pszGet());
  if (!old.empty()) {
    const auto found = m_index.find(old);
    if (found != m_index.end() && found->second == point) m_index.erase(found);
  }
  if (!text || !*text) {
    // An empty text clears the label but keeps the record, with its colour and flag. The point
    // still joins the range below.
    label->sText.Release();
  } else if (label->sText.nAssignWideZ(text) != 0) {
    return false;
  }
  // The cached date was read from the previous text.
  label->bDateCached = false;
  TakePoint(point);
  try {
    if (text && *text) m_index.emplace(LabelKey(text), point);
  } catch (...) {
  }
  return true;
}

// A colour alone does not widen the point range, so AppendText does not step past a point that has
// only been coloured. SetLabelFlag behaves the same way.
bool CChartLabelSeries::SetLabelColour(int32_t point, int32_t colour) noexcept {
  Label* label = pLabelFor(point);
  if (!label) return false;
  label->nColour = colour;
  return true;
}

int32_t CChartLabelSeries::GetLabelColour(int32_t point) const noexcept {
  const Label* label = pLabelAt(point);
  return label ? label->nColour : int32_t(kNotGiven);
}

bool CChartLabelSeries::SetLabelFlag(int32_t point, int32_t flag) noexcept {
  Label* label = pLabelFor(point);
  if (!label) return false;
  label->nFlag = flag;
  return true;
}

std::u16string CChartLabelSeries::GetLabel(int32_t point) const {
  const Label* label = pLabelAt(point);
  const char16_t* text = label ? label->sText.pszGet() : nullptr;
  return text ? std::u16string(text) : std::u16string();
}

bool CChartLabelSeries::HasLabel(int32_t point) const noexcept {
  const Label* label = pLabelAt(point);
  const char16_t* text = label ? label->sText.pszGet() : nullptr;
  return text && *text;
}

// Null or empty text answers -1, because empty labels never enter the index.
int32_t CChartLabelSeries::FindLabel(const char16_t* text) const {
  const auto found = m_index.find(LabelKey(text));
  return found == m_index.end() ? -1 : found->second;
}

bool CChartLabelSeries::AppendText(const char16_t* text, size_t length) noexcept {
  if (nLastPoint == INT32_MAX) return false;
  try {
    // The copy supplies the closing zero that SetLabel relies on, since the text arrives with a
    // length. Null text becomes an empty label, which still takes up a point.
    const std::u16string copy(text ? text : u"", text ? length : 0);
    return SetLabel(nLastPoint < nFirstPoint ? 1 : nLastPoint + 1, copy.c_str());
  } catch (...) {
    return false;
  }
}

bool CChartLabelSeries::AppendTypedValue(const CTypedValue* value, uint16_t kind) noexcept {
  // The last date or time kind seen applies to the whole series; values of other kinds leave it
  // alone. GetLabelDate reads it to decide whether the texts may be dates.
  if (bIsDateKind(kind) || bIsTimeKind(kind)) nLabelKind = kind;
  CRefString text;
  // A value that cannot be read as text is appended as an empty label, so the labels after it keep
  // their places.
  if (value && !value->bIsNull() && value->nGetRefString(&text) != 0) text.Release();
  const char16_t* chars = text.pszGet();
  return AppendText(chars ? chars : u"", chars ? text.nWideLength() : 0);
}

void CChartLabelSeries::Reserve(uint32_t count) noexcept {
  try {
    // Doubled because points of one sign fill only every second slot.
    if (count < kMostSlots) m_labels.reserve(m_labels.size() + size_t(count) * 2);
  } catch (...) {
  }
}

// With bKeepMarked, records that have a colour or a flag survive with their text, and the range is
// rebuilt from them alone. The slot array keeps its length.
void CChartLabelSeries::Reset(bool bKeepMarked) noexcept {
  nFirstPoint = INT32_MAX;
  nLastPoint = INT32_MIN;
  for (uint32_t slot = 0; slot < m_labels.size(); ++slot) {
    Label* label = m_labels[slot];
    if (!label) continue;
    if (bKeepMarked && (label->nColour != int32_t(kNotGiven) || label->nFlag != 0)) {
      TakePoint(nPointOfSlot(slot));
      continue;
    }
    delete label;
    // Later calls test the slot for null, so it must not keep the deleted pointer.
    m_labels[slot] = nullptr;
  }
  // Comes last, as the old index still names points whose records are gone.
  RebuildIndex();
}

void CChartLabelSeries::RebuildIndex() noexcept {
  m_index.clear();
  try {
    for (uint32_t slot = 0; slot < m_labels.size(); ++slot) {
      const char16_t* text = m_labels[slot] ? m_labels[slot]->sText.pszGet() : nullptr;
      if (text && *text) m_index.emplace(LabelKey(text), nPointOfSlot(slot));
    }
  } catch (...) {
  }
}

// Reads a text of exactly eight digits as year, month and day: "20240229" gives 29 February 2024,
// while "20230229" is refused by the day check. Only a successful reading is cached.
bool CChartLabelSeries::GetLabelDate(int32_t point, LabelDate* out) noexcept {
  const uint32_t slot = nPointSlot(point);
  Label* label = slot < m_labels.size() ? m_labels[slot] : nullptr;
  if (!label) return false;
  if (label->bDateCached) {
    *out = label->date;
    return true;
  }
  const char16_t* text = label->sText.pszGet();
  if (!text || !bIsDateKind(nLabelKind)) return false;
  uint32_t digits[8];
  for (uint32_t i = 0; i < 8; ++i) {
    // The closing zero fails this test too, so a short text ends the loop before anything beyond
    // it is read.
    if (text[i] < u'0' || text[i] > u'9') return false;
    digits[i] = uint32_t(text[i] - u'0');
  }
  if (text[8] != 0) return false;
  const uint32_t year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const uint32_t month = digits[4] * 10 + digits[5];
  const uint32_t day = digits[6] * 10 + digits[7];
  if (month < 1 || month > 12 || day < 1 || day > nDaysInMonth(month, year)) return false;
  label->date = {uint8_t(day), uint8_t(month), uint16_t(year)};
  label->bDateCached = true;
  *out = label->date;
  return true;
}

CChartLabelSeries* CChartLabelSeries::pDuplicate() const noexcept {
  CChartLabelSeries* copy = pCreate();
  if (!copy) return nullptr;
  try {
    // All slots start as null, so if a record cannot be allocated, Release can delete those
    // already copied.
    copy->m_labels.resize(m_labels.size(), nullptr);
    for (uint32_t slot = 0; slot < m_labels.size(); ++slot)
      if (m_labels[slot]) copy->m_labels[slot] = new Label(*m_labels[slot]);
  } catch (...) {
    copy->Release();
    return nullptr;
  }
  copy->nFirstPoint = nFirstPoint;
  copy->nLastPoint = nLastPoint;
  copy->nLabelKind = nLabelKind;
  // Rebuilt from the copied texts, as pCreate starts with an empty index.
  copy->RebuildIndex();
  if (m_source) {
    CChartSource* source = m_source->pClone(nullptr);
    if (source) {
      // The clone must point at the copy's labels before the copy takes it over. Without a clone,
      // the source from pCreate stays.
      source->pLabels = copy;
      copy->SetSourceObject(source);
    }
  }
  return copy;
}

}  // namespace charts
