/*
 * Finds finder and alignment patterns by counting runs along a row and confirming a match across
 * it. For finders, Scan hands five runs that fit the ratio to HandleCentre, which checks the
 * column and then the row again, and either confirms a known candidate or adds a new one;
 * SelectBest afterwards cuts the candidates to three. The alignment search works alike with three
 * runs in a small region and stops once a centre is seen a second time. Candidates belong to the
 * search object, so each call starts without any.
 */
#include "barcodes/qrcode/QrFinderPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using Counts = std::array<int32_t, 5>;

bool IsFinderRatio(const Counts& c) noexcept {
  int32_t total = 0;
  for (int32_t n : c) {
    if (n == 0) return false;
    total += n;
  }
  if (total < 7) return false;
  // Fixed point with 8 fractional bits; the tolerance is half a module. Runs totalling 14 give a
  // module of 512 and a tolerance of 256, so an outer run must be less than 1 pixel from 2 and the
  // middle one less than 3 from 6.
  const int32_t module = total * 256 / 7, tolerance = total * 256 / 14;
  return std::abs(module - c[0] * 256) < tolerance && std::abs(module - c[1] * 256) < tolerance &&
         std::abs(3 * module - c[2] * 256) < 3 * tolerance && std::abs(module - c[3] * 256) < tolerance &&
         std::abs(module - c[4] * 256) < tolerance;
}

int32_t Total(const Counts& c) noexcept { return c[0] + c[1] + c[2] + c[3] + c[4]; }

float CentreFromEnd(const Counts& c, int32_t end) noexcept {
  // The end is the position just after the last run. Runs 1, 1, 3, 1, 1 ending at 17 put the
  // centre at 17 - 1 - 1 - 1.5 = 13.5.
  return float(end - c[4] - c[3]) - float(c[2]) / 2.0f;
}

class CFinderSearch {
 public:
  // Exhaustive: every row is scanned to the end, without skips.
  CFinderSearch(const CBitMatrix& image, bool exhaustive) : m_image(image), m_exhaustive(exhaustive) {}

  void Scan();
  bool SelectBest(std::vector<QrFinderPattern>* patterns);
  const std::vector<QrFinderPattern>& Candidates() const noexcept { return m_candidates; }

 private:
  // Counts the five runs along a line through (a fixed, b from `start`): get
  // reads the image at position b of the line; nan when they do not fit.
  template <typename Get>
  float CrossCheck(Get get, int32_t limit, int32_t start, int32_t maxCount, int32_t originalTotal,
                   int32_t tolerance) const;
  bool HandleCentre(const Counts& counts, int32_t row, int32_t end);
  int32_t RowSkip();
  bool HaveMultiplyConfirmedCentres() const;
  // After a confirmed centre: jump towards the third finder, or end the
  // search once three agree.
  void SkipOrEnd(int32_t middleRun, int32_t* row, int32_t* x, bool* done);

  const CBitMatrix& m_image;
  // Both modes step over rows alike; this one only turns off the jump and the early end.
  bool m_exhaustive;
  std::vector<QrFinderPattern> m_candidates;
  // Set once two confirmed centres have been compared, even if no rows were skipped; from then on
  // SkipOrEnd tests for the end instead.
  bool m_skipped = false;
};

template <typename Get>
float CFinderSearch::CrossCheck(Get get, int32_t limit, int32_t start, int32_t maxCount, int32_t originalTotal,
                                int32_t tolerance) const {
  Counts c{};
  int32_t i = start;
  // Walks from the start back through the middle, light and outer runs, then forwards from the
  // next pixel, so the middle run gathers both halves without counting the start twice.
  while (i >= 0 && get(i)) {
    ++c[2];
    --i;
  }
  // Reaching the border here means that the light and outer dark runs are missing. The outer run
  // itself may touch the border.
  if (i < 0) return NAN;
  while (i >= 0 && !get(i) && c[1] <= maxCount) {
    ++c[1];
    --i;
  }
  // A side run longer than the cap, which is the middle run of the scanned row, cannot belong to a
  // finder, so the walk need not go on.
  if (i < 0 || c[1] > maxCount) return NAN;
  while (i >= 0 && get(i) && c[0] <= maxCount) {
    ++c[0];
    --i;
  }
  if (c[0] > maxCount) return NAN;
  i = start + 1;
  while (i < limit && get(i)) {
    ++c[2];
    ++i;
  }
  if (i == limit) return NAN;
  while (i < limit && !get(i) && c[3] < maxCount) {
    ++c[3];
    ++i;
  }
  if (i == limit || c[3] >= maxCount) return NAN;
  while (i < limit && get(i) && c[4] < maxCount) {
    ++c[4];
    ++i;
  }
  if (c[4] >= maxCount) return NAN;
  // The total may differ from the scanned row's by less than tolerance fifths. With a total of 14,
  // a tolerance of 2 allows 5 pixels and a tolerance of 1 allows 2.
  if (5 * std::abs(Total(c) - originalTotal) >= tolerance * originalTotal) return NAN;
  return IsFinderRatio(c) ? CentreFromEnd(c, i) : NAN;
}

bool CFinderSearch::HandleCentre(const Counts& counts, int32_t row, int32_t end) {
  const int32_t total = Total(counts);
  float centreX = CentreFromEnd(counts, end);
  const int32_t column = int32_t(centreX);
  if (column < 0 || column >= m_image.nWidth()) return false;
  // The column is checked first because it gives the row through the centre. The row is then
  // measured again there, under the tighter tolerance, for a better centreX.
  const float centreY = CrossCheck([&](int32_t y) { return m_image.bGet(column, y); }, m_image.nHeight(), row,
                                   counts[2], total, 2);
  if (std::isnan(centreY)) return false;
  const int32_t crossRow = int32_t(centreY);
  centreX = CrossCheck([&](int32_t x) { return m_image.bGet(x, crossRow); }, m_image.nWidth(), column, counts[2],
                       total, 1);
  const float size = float(total) / 7.0f;
  if (std::isnan(centreX)) return false;
  for (QrFinderPattern& candidate : m_candidates) {
    const float difference = std::abs(size - candidate.moduleSize);
    // The same finder is met again on later rows. A centre within one module of a candidate and of
    // similar size confirms it.
    if (std::abs(centreY - candidate.y) <= size && std::abs(centreX - candidate.x) <= size &&
        (difference <= 1.0f || difference / candidate.moduleSize <= 1.0f)) {
      // Only the count changes; the candidate keeps the position and size of its first sighting.
      ++candidate.count;
      return true;
    }
  }
  m_candidates.push_back({centreX, centreY, size, 1});
  return true;
}

int32_t CFinderSearch::RowSkip() {
  const QrFinderPattern* first = nullptr;
  for (const QrFinderPattern& candidate : m_candidates) {
    if (candidate.count < 2) continue;
    if (!first) {
      first = &candidate;
      continue;
    }
    m_skipped = true;
    // Half the difference between the horizontal and vertical distances. Centres at (50,50) and
    // (150,50) give 50 rows; two centres above each other give a negative number, hence no jump.
    return int32_t((std::abs(first->x - candidate.x) - std::abs(first->y - candidate.y)) / 2.0f);
  }
  return 0;
}

bool CFinderSearch::HaveMultiplyConfirmedCentres() const {
  int32_t confirmed = 0;
  float total = 0.0f;
  for (const QrFinderPattern& candidate : m_candidates)
    if (candidate.count >= 2) {
      ++confirmed;
      total += candidate.moduleSize;
    }
  if (confirmed < 3) return false;
  const float average = total / float(m_candidates.size());
  float deviation = 0.0f;
  for (const QrFinderPattern& candidate : m_candidates) deviation += std::abs(candidate.moduleSize - average);
  return deviation <= 0.05f * total;
}

void CFinderSearch::SkipOrEnd(int32_t middleRun, int32_t* row, int32_t* x, bool* done) {
  if (m_skipped) {
    *done = HaveMultiplyConfirmedCentres();
    return;
  }
  const int32_t skip = RowSkip();
  // The caller's loops add their own steps: a skip of 50 with a middle run of 6 adds 42 to the
  // row, and the row step of 2 makes it 44. Placing x on the last column ends the current row.
  if (skip > middleRun) {
    *row += skip - middleRun - 2;
    *x = m_image.nWidth() - 1;
  }
}

void CFinderSearch::Scan() {
  const int32_t height = m_image.nHeight(), width = m_image.nWidth();
  // At least every third row is read at first, or more sparsely in a tall image: 570 rows give a
  // step of 6.
  int32_t step = std::max(3, 3 * height / 285);
  bool done = false;
  for (int32_t row = step - 1; row < height && !done; row += step) {
    Counts counts{};
    // Even states count dark runs, odd ones light runs. A row that begins light leaves the first
    // count at 0, which IsFinderRatio refuses.
    int32_t state = 0;
    for (int32_t x = 0; x < width; ++x) {
      if (m_image.bGet(x, row)) {
        if (state & 1) ++state;
        ++counts[size_t(state)];
        continue;
      }
      if (!(state & 1)) {
        if (state < 4) {
          ++counts[size_t(++state)];
          continue;
        }
        // A light pixel after the fifth run completes the five, with x just past their end.
        if (IsFinderRatio(counts) && HandleCentre(counts, row, x)) {
          // Once a centre is found, rows are read more densely so that it and its neighbours can
          // be confirmed.
          step = 2;
          if (!m_exhaustive) SkipOrEnd(counts[2], &row, &x, &done);
          counts = {};
          state = 0;
          if (done) break;
          continue;
        }
        // Moves on by one dark and one light run: the last three runs become the first three, and
        // the current light pixel opens the fourth. The next pattern may overlap the refused one.
        counts = {counts[2], counts[3], counts[4], 1, 0};
        state = 3;
        continue;
      }
      ++counts[size_t(state)];
    }
    // The row ended in a dark run that no light pixel closed. After a jump or a row ending
    // elsewhere, a count is 0 and the test fails.
    if (!done && IsFinderRatio(counts) && HandleCentre(counts, row, width)) {
      step = m_exhaustive ? 2 : counts[0];
      if (m_skipped && !m_exhaustive) done = HaveMultiplyConfirmedCentres();
    }
  }
}

bool CFinderSearch::SelectBest(std::vector<QrFinderPattern>* patterns) {
  std::vector<QrFinderPattern>& c = m_candidates;
  if (c.size() < 3) return false;
  if (c.size() > 3) {
    float total = 0.0f, square = 0.0f;
    for (const QrFinderPattern& p : c) {
      total += p.moduleSize;
      square += p.moduleSize * p.moduleSize;
    }
    const float average = total / float(c.size());
    // Rounding can make the variance slightly negative when the sizes are almost equal, and the
    // root would then be nan.
    const float deviation = std::sqrt(std::max(0.0f, square / float(c.size()) - average * average));
    std::stable_sort(c.begin(), c.end(), [average](const QrFinderPattern& a, const QrFinderPattern& b) {
      return std::abs(a.moduleSize - average) > std::abs(b.moduleSize - average);
    });
    // Sizes 4, 4, 4 and 8 average 5 and deviate by about 1.73, so the limit is 1.73 and the 8,
    // which is 3 away, is dropped.
    const float limit = std::max(0.2f * average, deviation);
    // The furthest sizes come first, and the loop stops at three candidates. After an erase the
    // next candidate has moved to i, so i stays.
    for (size_t i = 0; i < c.size() && c.size() > 3;) {
      if (std::abs(c[i].moduleSize - average) > limit) c.erase(c.begin() + std::ptrdiff_t(i));
      else ++i;
    }
  }
  if (c.size() > 3) {
    // An axis-aligned triple: one candidate, another in its column and a
    // third in its row.
    for (size_t i = 0; i < c.size(); ++i) {
      // Zero stands for none found yet in j and k, so n begins at 1.
      size_t j = 0, k = 0;
      for (size_t n = 1; n < c.size(); ++n) {
        if (n != i && !j && c[n].x == c[i].x) j = n;
        if (n != i && n != j && !k && c[n].y == c[i].y) k = n;
      }
      if (j && k && j != k) {
        // The initializer list holds copies of the three before c is overwritten.
        c = {c[i], c[j], c[k]};
        break;
      }
    }
  }
  if (c.size() > 3) {
    float total = 0.0f;
    for (const QrFinderPattern& p : c) total += p.moduleSize;
    const float average = total / float(c.size());
    // Still too many: the most confirmed win, and among equals those nearest to the average size.
    std::stable_sort(c.begin(), c.end(), [average](const QrFinderPattern& a, const QrFinderPattern& b) {
      if (a.count != b.count) return a.count > b.count;
      return std::abs(a.moduleSize - average) < std::abs(b.moduleSize - average);
    });
    c.resize(3);
  }
  *patterns = c;
  return true;
}

// The alignment search: light-dark-light runs of about one module.
class CAlignmentSearch {
 public:
  CAlignmentSearch(const CBitMatrix& image, float moduleSize) : m_image(image), m_moduleSize(moduleSize) {}
  bool Run(int32_t left, int32_t top, int32_t width, int32_t height, QrAlignmentPattern* pattern);

 private:
  bool Fits(const std::array<int32_t, 3>& c) const noexcept {
    // Each run must be within half a module: for a module of 4, runs of 3 to 5 pixels pass. An
    // empty run always fails.
    const float tolerance = m_moduleSize / 2.0f;
    for (int32_t n : c)
      if (std::abs(m_moduleSize - float(n)) >= tolerance) return false;
    return true;
  }
  float CrossCheckVertical(int32_t row, int32_t column, int32_t maxCount, int32_t originalTotal) const;
  bool HandleCentre(const std::array<int32_t, 3>& counts, int32_t row, int32_t end, QrAlignmentPattern* found);

  const CBitMatrix& m_image;
  float m_moduleSize;
  std::vector<QrAlignmentPattern> m_candidates;
};

float CAlignmentSearch::CrossCheckVertical(int32_t start, int32_t column, int32_t maxCount,
                                           int32_t originalTotal) const {
  const int32_t limit = m_image.nHeight();
  std::array<int32_t, 3> c{};
  int32_t i = start;
  while (i >= 0 && m_image.bGet(column, i) && c[1] <= maxCount) {
    ++c[1];
    --i;
  }
  if (i < 0 || c[1] > maxCount) return NAN;
  while (i >= 0 && !m_image.bGet(column, i) && c[0] <= maxCount) {
    ++c[0];
    --i;
  }
  if (c[0] > maxCount) return NAN;
  i = start + 1;
  while (i < limit && m_image.bGet(column, i) && c[1] <= maxCount) {
    ++c[1];
    ++i;
  }
  if (i == limit || c[1] > maxCount) return NAN;
  while (i < limit && !m_image.bGet(column, i) && c[2] <= maxCount) {
    ++c[2];
    ++i;
  }
  if (c[2] > maxCount) return NAN;
  const int32_t total = c[0] + c[1] + c[2];
  // The three runs together may differ from the scanned row's total by less than two fifths: for
  // 12, by up to 4 pixels.
  if (5 * std::abs(total - originalTotal) >= 2 * originalTotal) return NAN;
  return Fits(c) ? float(i - c[2]) - float(c[1]) / 2.0f : NAN;
}

bool CAlignmentSearch::HandleCentre(const std::array<int32_t, 3>& counts, int32_t row, int32_t end,
                                    QrAlignmentPattern* found) {
  const int32_t total = counts[0] + counts[1] + counts[2];
  const float centreX = float(end - counts[2]) - float(counts[1]) / 2.0f;
  const int32_t column = int32_t(centreX);
  if (column < 0 || column >= m_image.nWidth()) return false;
  const float centreY = CrossCheckVertical(row, column, 2 * counts[1], total);
  if (std::isnan(centreY)) return false;
  const float size = float(total) / 3.0f;
  // A second sighting ends the search with the newer measurement. A first one is only stored, and
  // false tells Run to go on.
  for (const QrAlignmentPattern& candidate : m_candidates) {
    const float difference = std::abs(size - candidate.moduleSize);
    if (std::abs(centreY - candidate.y) <= size && std::abs(centreX - candidate.x) <= size &&
        (difference <= 1.0f || difference <= candidate.moduleSize)) {
      *found = {centreX, centreY, size};
      return true;
    }
  }
  m_candidates.push_back({centreX, centreY, size});
  return false;
}

bool CAlignmentSearch::Run(int32_t left, int32_t top, int32_t width, int32_t height, QrAlignmentPattern* pattern) {
  const int32_t end = left + width, middle = top + height / 2;
  for (int32_t n = 0; n < height; ++n) {
    // Rows are taken from the middle outwards, where the pattern is expected: middle, -1, +1, -2,
    // +2 and so on.
    const int32_t row = middle + ((n & 1) == 0 ? (n + 1) / 2 : -((n + 1) / 2));
    if (row < 0 || row >= m_image.nHeight()) continue;
    std::array<int32_t, 3> counts{};
    // Light pixels at the left edge are passed over, since the region may have cut their run short
    // and its true length is unknown.
    int32_t x = left;
    while (x < end && !m_image.bGet(x, row)) ++x;
    int32_t state = 0;
    for (; x < end; ++x) {
      if (m_image.bGet(x, row)) {
        if (state == 1) {
          ++counts[1];
        } else if (state == 2) {
          if (Fits(counts) && HandleCentre(counts, row, x, pattern)) return true;
          // The light run that closes this group opens the next one, and the current dark pixel
          // begins its middle.
          counts = {counts[2], 1, 0};
          state = 1;
        } else {
          ++counts[size_t(++state)];
        }
      } else {
        if (state == 1) ++state;
        ++counts[size_t(state)];
      }
    }
    if (Fits(counts) && HandleCentre(counts, row, end, pattern)) return true;
  }
  // No centre was seen twice, so the first one seen once has to do.
  if (m_candidates.empty()) return false;
  *pattern = m_candidates.front();
  return true;
}

}  // namespace

bool FindFinderPatterns(const CBitMatrix& image, std::vector<QrFinderPattern>* patterns) {
  CFinderSearch search(image, false);
  search.Scan();
  return search.SelectBest(patterns);
}

std::vector<QrFinderPattern> FindAllFinderPatterns(const CBitMatrix& image) {
  CFinderSearch search(image, true);
  search.Scan();
  std::vector<QrFinderPattern> candidates = search.Candidates();
  // A stable sort keeps candidates with equal counts in the order of the scan. There may be fewer
  // than three of them.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const QrFinderPattern& a, const QrFinderPattern& b) { return a.count > b.count; });
  return candidates;
}

bool FindAlignmentPattern(const CBitMatrix& image, int32_t left, int32_t top, int32_t width, int32_t height,
                          float moduleSize, QrAlignmentPattern* pattern) {
  return CAlignmentSearch(image, moduleSize).Run(left, top, width, height, pattern);
}
