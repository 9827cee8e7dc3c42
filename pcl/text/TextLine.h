#pragma once
// A line the text box built, split into runs of characters of one code
// page; when the line is drawn, the end of a run ends a drawing segment.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Records.h"

// A tab taken by the line breaking: its character position and the
// distance the pen moves to its stop.
struct TextTabStop {
  int32_t position;
  int32_t distance;
};

struct TextRun {
  int32_t start;
  int32_t length;
  uint32_t codePage;
  bool operator==(const TextRun&) const = default;
};

class CTextLine {
 public:
  // Copies the text; the run list starts empty. The device context and the
  // font are not owned.
  CTextLine(std::u16string_view text, platform::gdi::Hdc dc, platform::gdi::Hgdi font,
            std::vector<TextTabStop> tabStops);

  // Fills the run list from the text (an empty line has no runs).
  void SplitRuns();
  // The end of the run that holds the position, and its index; -1 when the
  // position lies in the last run or in none.
  int32_t nRunEnd(int32_t position, int32_t* runIndex) const noexcept;

  const std::u16string& Text() const noexcept { return m_text; }
  const std::vector<TextRun>& Runs() const noexcept { return m_runs; }
  const std::vector<TextTabStop>& TabStops() const noexcept { return m_tabStops; }

 private:
  std::u16string m_text;
  platform::gdi::Hdc m_dc;
  platform::gdi::Hgdi m_font;
  std::vector<TextTabStop> m_tabStops;
  std::vector<TextRun> m_runs;
};
