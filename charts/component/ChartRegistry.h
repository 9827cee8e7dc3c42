#pragma once
// The two registries of the chart component: its charts by name (names
// compared without regard to case or accents; the bucket of a name is the
// sum of its first three characters once mapped) and the fonts programs
// declare by number. Both are reached from language threads and from the
// report engine's calls, so every operation takes the registry's lock.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "charts/params/ChartRecords.h"

namespace charts {

class CChart;

// The bucket of a chart name: its first three characters (all of them
// when shorter) mapped by case and accent folding and summed, 0 when the
// name is empty or the mapping fails.
uint32_t nChartNameHash(const std::u16string& name) noexcept;
// Names equal once case and accents are ignored.
bool bSameChartName(const std::u16string& a, const std::u16string& b) noexcept;

class CChartRegistry {
 public:
  static constexpr uint32_t kBuckets = 17;
  CChartRegistry() = default;
  ~CChartRegistry();
  CChartRegistry(const CChartRegistry&) = delete;
  CChartRegistry& operator=(const CChartRegistry&) = delete;

  // The chart of the name, or null.
  CChart* FindChart(const std::u16string& name) const;
  // The slot for the name, made (holding null) when absent.
  CChart*& ChartSlot(const std::u16string& name);
  // Removes the name (not its chart); false when it was not there.
  bool RemoveChartName(const std::u16string& name);
  // Takes every chart out (the caller destroys them).
  std::vector<CChart*> TakeAll();
  size_t nCount() const noexcept;
  std::recursive_mutex& Lock() const noexcept { return m_lock; }

 private:
  struct Node {
    std::u16string name;
    CChart* chart;
  };
  std::vector<std::list<Node>> m_buckets;  // made on the first insertion
  size_t m_count = 0;
  mutable std::recursive_mutex m_lock;
};

// A font a program declared (108 bytes in its original record).
struct ChartFont {
  int32_t nWord0 = 0;
  char16_t sFace[32] = u"Arial";
  int32_t nStyle = 1;  // 2 underline, 4 italic, 8 bold, 16 strike-out
  int32_t nPointSize = 12;
  int32_t nWord4 = 0;
  int32_t nColour = -3;
  int32_t nSize = 108;
  int32_t nWord7 = 1;
  int32_t anWords[3] = {0, 0, 0};
};

class CFontRegistry {
 public:
  // Replaces the font of the number; false without memory (the old one is
  // gone then too).
  bool DeclareFont(uint32_t number, int32_t size, int32_t style, const char16_t* face, int32_t colour);
  // A copy of the font of the number; false when none is declared.
  bool bFindFont(uint32_t number, ChartFont* out) const;
  void Clear();
  size_t nCount() const;

 private:
  std::unordered_map<uint32_t, std::unique_ptr<ChartFont>> m_fonts;
  mutable std::mutex m_lock;
};

// The vertical resolution of the screen (LOGPIXELSY), 0 when unknown.
int32_t nScreenLogPixelsY() noexcept;
// A registered font as the chart's font entry of the parameters.
void ApplyChartFont(const ChartFont& font, FontEntry& entry) noexcept;

}  // namespace charts
