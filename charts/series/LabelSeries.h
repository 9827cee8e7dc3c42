#pragma once
// CChartLabelSeries: the category labels of a chart, one per point number,
// with an index from label text to point (case ignored). Labels may carry a
// colour and a flag of their own; date and time labels cache the date they
// stand for.
#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "charts/series/ChartValues.h"
#include "common/strings/CRefString.h"

class CTypedValue;

namespace charts {

class CChartSource;

// Kinds of label: text, and the date and time kinds.
enum LabelKind : uint16_t {
  kLabelText = 110,
  kLabelDate = 24,
  kLabelTime = 25,
  kLabelDate2 = 128,
  kLabelTime2 = 129,
};

inline bool bIsDateKind(uint16_t kind) noexcept { return kind == kLabelDate || kind == kLabelDate2; }
inline bool bIsTimeKind(uint16_t kind) noexcept { return kind == kLabelTime || kind == kLabelTime2; }

struct LabelDate {
  uint8_t nDay = 0;
  uint8_t nMonth = 0;
  uint16_t nYear = 0;
};

class CChartLabelSeries {
 public:
  // A new empty label series with one reference; null when memory runs out.
  static CChartLabelSeries* pCreate() noexcept;
  int32_t AddRef() noexcept { return ++m_references; }
  int32_t Release() noexcept;

  bool AppendTypedValue(const CTypedValue* value, uint16_t kind) noexcept;
  bool AppendText(const char16_t* text, size_t length) noexcept;
  bool AppendFromSource(const CTypedValue* value, uint16_t kind) noexcept { return AppendTypedValue(value, kind); }
  // True when a non-empty text is stored at the point.
  bool HasLabel(int32_t point) const noexcept;
  void Reserve(uint32_t count) noexcept;
  // Frees every label; with bKeepMarked the labels with a colour or a flag
  // keep them (their texts go).
  void Reset(bool bKeepMarked) noexcept;

  // Stores the text (an empty text clears the label); false when the point
  // cannot be stored.
  bool SetLabel(int32_t point, const char16_t* text) noexcept;
  bool SetLabelColour(int32_t point, int32_t colour) noexcept;
  // kNotGiven when the label has none.
  int32_t GetLabelColour(int32_t point) const noexcept;
  bool SetLabelFlag(int32_t point, int32_t flag) noexcept;
  // The text of the label; empty when none.
  std::u16string GetLabel(int32_t point) const;
  // The point of a label text (case ignored); -1 when none.
  int32_t FindLabel(const char16_t* text) const;
  // The date a date label stands for (YYYYMMDD digits); false when it
  // names none.
  bool GetLabelDate(int32_t point, LabelDate* out) noexcept;

  CChartSource* pSource() const noexcept { return m_source; }
  void SetSourceObject(CChartSource* source) noexcept;
  // A copy of every label and the source; null when memory runs out.
  CChartLabelSeries* pDuplicate() const noexcept;

  int32_t nFirstPoint = INT32_MAX;
  int32_t nLastPoint = INT32_MIN;
  uint16_t nLabelKind = kLabelText;

 private:
  struct Label {
    CRefString sText;
    LabelDate date;
    bool bDateCached = false;
    int32_t nColour = int32_t(kNotGiven);
    int32_t nFlag = 0;
  };
  CChartLabelSeries() noexcept = default;
  ~CChartLabelSeries();
  Label* pLabelFor(int32_t point) noexcept;
  const Label* pLabelAt(int32_t point) const noexcept;
  void RebuildIndex() noexcept;
  void TakePoint(int32_t point) noexcept;

  std::atomic<int32_t> m_references{1};
  std::vector<Label*> m_labels;  // by point slot
  std::unordered_map<std::u16string, int32_t> m_index;  // upper-cased text to point
  CChartSource* m_source = nullptr;
};

// The key under which a label text is indexed: its characters upper-cased.
std::u16string LabelKey(const char16_t* text);

}  // namespace charts
