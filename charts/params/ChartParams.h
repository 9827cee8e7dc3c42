#pragma once
// ChartParams: everything a program, a report or a chart control sets on a
// chart apart from its data. A chart holds two: RequestedParams, written by
// the language functions and the chart handle, and EffectiveParams, copied
// from it at the start of each drawing and read by the drawing code.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "charts/params/ChartHost.h"
#include "charts/params/ChartRecords.h"
#include "common/strings/CRefString.h"

namespace charts {

// Value marks: (value, word) pairs kept in ascending order of value.
class CValueMarks {
 public:
  struct Item {
    double dValue;
    int32_t nWord;
    int32_t nWord2;
  };
  void Add(double value, int32_t word);
  // Removes the first mark of that value; false when there is none.
  bool RemoveValue(double value);
  void Clear() noexcept { m_items.clear(); }
  void Sort();
  const std::vector<Item>& Items() const noexcept { return m_items; }
  void CopyFrom(const CValueMarks& source);

 private:
  std::vector<Item> m_items;
};

// Custom labels placed at values: one list for axis kind 0, one for kind
// 3, one for every other kind.
class CLabelLists {
 public:
  struct Item {
    CRefString sText;
    double dValue;
  };
  std::vector<Item>& ListOfKind(int32_t kind) noexcept;
  const std::vector<Item>& ListOfKind(int32_t kind) const noexcept;
  void Add(int32_t kind, const CRefString& text, double value);
  // Removes the first label within 1e-05 of the value; false when none.
  bool Remove(int32_t kind, double value);
  void ClearKind(int32_t kind) noexcept { ListOfKind(kind).clear(); }
  void ClearAll() noexcept;
  void CopyFrom(const CLabelLists& source);

 private:
  std::vector<Item> m_others, m_kind0, m_kind3;
};

// Indexes of aStrings.
enum ChartText : uint32_t {
  kTextTitle = 0,
  kTextAxisOther = 1,
  kTextAxisKind0 = 2,
  kTextValueMask = 7,
  kTextPercentMask = 8,
  kTextGraduationMask = 9,
  kTextAxisKind2 = 10,
  kTextAxisKind3 = 12,
  kTextCount = 14,
};

// Where a chart is drawn.
enum DestinationKind : int32_t {
  kDestinationHost = 0,
  kDestinationImageFile = 1,
  kDestinationNone = 2,
};

class ChartParams {
 public:
  ChartParams();
  ~ChartParams();
  ChartParams(const ChartParams&) = delete;
  ChartParams& operator=(const ChartParams&) = delete;

  // The requested block into the effective one, or a chart into its copy.
  void Assign(const ChartParams& source);

  // The explosion of a point (the point-slot mapping); 0 without an entry.
  int32_t nPointOffset(int32_t point) const noexcept;
  void SetPointOffset(int32_t point, int32_t offset);
  // The host, the old one released and the new one referenced.
  void SetHost(IChartHost* host) noexcept;

  // nWord0..nWord3: the chart rectangle (left, top, right, bottom) used
  // when the chart has no host to give one.
  int32_t nWord0 = 0, nWord1 = 0, nWord2 = 0, nWord3 = 0;
  std::vector<int32_t> anPointOffsets;
  int32_t bShowValues = 0;
  int32_t bShowPercent = 0;
  int32_t bShowLabels = 0;
  int32_t bTextsForZero = 1;
  CValueMarks ValueMarks;
  CLabelLists LabelLists;
  CRefString sText;
  int32_t bDrillDown = 1;
  int32_t bRadialLabels = 0;
  int32_t nMaxShownLevels = 0;
  std::unordered_map<std::u16string, std::u16string> TextCache;
  std::u16string aStrings[kTextCount];
  FontEntry Fonts[kFontEntryCount];
  AxisSettings AxisSettings1;
  ChartSettingsRecord ChartSettings;
  ViewSettingsRecord ViewSettings;
  double adOptions[7] = {16.0, 1.2, 0.2, 90.0, -100.0, -50.0, 0.0};
  AxisSettings AxisSettings2;
  std::u16string sLinkedChartName;
  int32_t nDestinationKind = kDestinationNone;
  std::u16string sImageFileName;
  int32_t nWord1548 = 0;
  double dResolutionX = 1.0;
  double dResolutionY = 1.0;
  IChartHost* pHost = nullptr;
};

// The slot of point number p in every per-point array: 2p for p >= 0,
// -2p - 1 below.
inline uint32_t nPointSlot(int32_t point) noexcept {
  return point >= 0 ? uint32_t(point) * 2u : uint32_t(-(int64_t(point) + 1)) * 2u + 1u;
}

}  // namespace charts
