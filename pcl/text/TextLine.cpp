/*
 * Groups a line's characters into runs of one code page and looks up where the run at a position
 * ends; before SplitRuns every lookup gives -1.
 */
#include "pcl/text/TextLine.h"

#include <utility>

#include "pcl/text/FontLink.h"

CTextLine::CTextLine(std::u16string_view text, platform::gdi::Hdc dc, platform::gdi::Hgdi font,
                     std::vector<TextTabStop> tabStops)
    : m_text(text), m_dc(dc), m_font(font), m_tabStops(std::move(tabStops)) {}

// Code pages A A B B give runs {0, 2, A} and {2, 2, B}, but A A B gives the single run {0, 3, A}.
void CTextLine::SplitRuns() {
  m_runs.clear();
  const int32_t n = int32_t(m_text.size());
  if (n == 0) return;
  uint32_t current = nCharacterCodePage(m_text[0]);
  uint32_t previous = current;
  int32_t start = 0;
  for (int32_t i = 1; i < n; ++i) {
    const char16_t c = m_text[size_t(i)];
    // Spaces and tabs keep the code page of the character before them.
    const uint32_t codePage = c == u' ' || c == u'\t' ? previous : nCharacterCodePage(c);
    previous = codePage;
    // The last character always joins the run it ends.
    if (codePage != current && i < n - 1) {
      m_runs.push_back({start, i - start, current});
      start = i;
      current = codePage;
    }
  }
  m_runs.push_back({start, n - start, current});
}

int32_t CTextLine::nRunEnd(int32_t position, int32_t* runIndex) const noexcept {
  // Stops before the last run, which therefore answers -1; the form i + 1 < size keeps an empty
  // list from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < m_runs.size(); ++i) {
    const TextRun& run = m_runs[i];
    if (position >= run.start && position < run.start + run.length) {
      if (runIndex) *runIndex = int32_t(i);
      return run.start + run.length;
    }
  }
  if (runIndex && !m_runs.empty()) *runIndex = int32_t(m_runs.size() - 1);
  return -1;
}
