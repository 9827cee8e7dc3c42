/*
 * Keeps the component's charts in a small hash table by name and its declared fonts in a map by
 * number, each under its own lock. Chart names are hashed and compared with the same folding
 * flags, so names that count as equal meet in the same bucket. Fonts are stored in points and
 * turned back into pixels when ApplyChartFont writes them into a chart's parameters, both times
 * with the screen's resolution.
 */
#include "charts/component/ChartRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/text/TextCompare.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Paint.h"

namespace charts {

namespace {

constexpr uint32_t kFoldCaseAndAccents = 3;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kStyleUnderline = 2, kStyleItalic = 4, kStyleBold = 8, kStyleStrikeOut = 16;

// a x b / c with a 64-bit intermediate, rounded to the nearest; -1 when c
// is 0 or the result does not fit in 32 bits.
int32_t nMulDiv(int64_t a, int64_t b, int64_t c) noexcept {
  if (c == 0) return -1;
  const double exact = double(a) * double(b) / double(c);
  // Adding 0.5 before floor sends halves upwards: 2.5 gives 3 and -2.5 gives -2.
  const double rounded = std::floor(exact + 0.5);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return -1;
  return int32_t(rounded);
}

}  // namespace

// A name folded to "abc" gives 97 + 98 + 99 = 294, which is bucket 294 % 17 = 5. Names that share
// their first three characters, such as "Sales1" and "Sales2", land in one bucket and are told
// apart by bSameChartName.
uint32_t nChartNameHash(const std::u16string& name) noexcept {
  if (name.empty()) return 0;
  const size_t count = std::min<size_t>(name.size(), 3);
  char16_t folded[8] = {};
  const int32_t written = nMapText(kFoldCaseAndAccents, folded, 8, name.c_str(), int32_t(count));
  if (written <= 0) return 0;
  uint32_t sum = 0;
  for (int32_t i = 0; i < written && i < 8 && folded[i]; ++i) sum += folded[i];
  return sum;
}

bool bSameChartName(const std::u16string& a, const std::u16string& b) noexcept {
  return nCompareText(a.c_str(), b.c_str(), kFoldCaseAndAccents) == 0;
}

CChartRegistry::~CChartRegistry() = default;

CChart* CChartRegistry::FindChart(const std::u16string& name) const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Before the first insertion and after the last removal there are no buckets, so indexing must
  // not be reached.
  if (m_buckets.empty()) return nullptr;
  for (const Node& node : m_buckets[nChartNameHash(name) % kBuckets])
    if (bSameChartName(node.name, name)) return node.chart;
  return nullptr;
}

// The reference outlives the lock but stays valid, because list nodes do not move; it ends when
// the name is removed or TakeAll runs. A new slot counts in m_count even while it holds null.
CChart*& CChartRegistry::ChartSlot(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_buckets.empty()) m_buckets.resize(kBuckets);
  std::list<Node>& bucket = m_buckets[nChartNameHash(name) % kBuckets];
  for (Node& node : bucket)
    if (bSameChartName(node.name, name)) return node.chart;
  bucket.push_back({name, nullptr});
  ++m_count;
  return bucket.back().chart;
}

bool CChartRegistry::RemoveChartName(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_buckets.empty()) return false;
  std::list<Node>& bucket = m_buckets[nChartNameHash(name) % kBuckets];
  for (auto node = bucket.begin(); node != bucket.end(); ++node) {
    if (!bSameChartName(node->name, name)) continue;
    bucket.erase(node);
    // The last name gone frees the whole map.
    if (--m_count == 0) m_buckets.clear();
    // The search must end here: the erased node's iterator is invalid, and the bucket itself may
    // be gone after the clear.
    return true;
  }
  return false;
}

std::vector<CChart*> CChartRegistry::TakeAll() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  std::vector<CChart*> charts;
  // Slots that were made but never given a chart are left out, so the caller gets no null
  // pointers.
  for (const std::list<Node>& bucket : m_buckets)
    for (const Node& node : bucket)
      if (node.chart) charts.push_back(node.chart);
  m_buckets.clear();
  m_count = 0;
  return charts;
}

size_t CChartRegistry::nCount() const noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_count;
}

int32_t nScreenLogPixelsY() noexcept {
  const platform::gdi::Hdc screen = platform::ui::ClientDc(0);
  if (!screen) return 0;
  const int32_t dpi = platform::gdi::DeviceCaps(screen, platform::gdi::LOGPIXELSY);
  platform::ui::ReleaseDc(0, screen);
  return dpi;
}

bool CFontRegistry::DeclareFont(uint32_t number, int32_t size, int32_t style, const char16_t* face, int32_t colour) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fonts.erase(number);
  auto font = std::make_unique<ChartFont>();
  std::memset(font->sFace, 0, sizeof font->sFace);
  // At most 31 characters are copied, so the last of the 32 stays zero and ends the name.
  for (size_t i = 0; face && face[i] && i < 31; ++i) font->sFace[i] = face[i];
  font->nColour = colour;
  font->nStyle = style;
  const int32_t dpi = nScreenLogPixelsY();
  // The size is taken in pixels and its sign is dropped: 16 or -16 at 96 dpi gives 16 x 72 / 96 =
  // 12 points.
  font->nPointSize = nMulDiv(std::llabs(int64_t(size)), kPointsPerInch, dpi);
  m_fonts.emplace(number, std::move(font));
  return true;
}

// The font is copied out under the lock, so the caller's copy survives a later redeclaration of
// the number.
bool CFontRegistry::bFindFont(uint32_t number, ChartFont* out) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const auto found = m_fonts.find(number);
  if (found == m_fonts.end()) return false;
  *out = *found->second;
  return true;
}

void CFontRegistry::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fonts.clear();
}

size_t CFontRegistry::nCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_fonts.size();
}

void ApplyChartFont(const ChartFont& font, FontEntry& entry) noexcept {
  std::memset(&entry.font, 0, sizeof entry.font);
  std::memcpy(entry.font.faceName, font.sFace, sizeof entry.font.faceName);
  entry.font.faceName[31] = 0;
  const int32_t height = nMulDiv(std::llabs(int64_t(font.nPointSize)), nScreenLogPixelsY(), kPointsPerInch);
  // A negative height asks GDI for a character height instead of a cell height: 12 points at 96
  // dpi give 16, stored as -16. The fallback -12 serves a result too large for 32 bits.
  entry.font.height = height < 0 ? -12 : -height;
  entry.font.weight = (font.nStyle & kStyleBold) ? 700 : 400;
  entry.font.italic = (font.nStyle & kStyleItalic) ? 1 : 0;
  entry.font.underline = (font.nStyle & kStyleUnderline) ? 1 : 0;
  entry.font.strikeOut = (font.nStyle & kStyleStrikeOut) ? 1 : 0;
  entry.font.charSet = nChartCharset();
  // -3 is the colour a ChartFont starts with, and it becomes 0, which is black.
  entry.nColour = font.nColour == -3 ? 0 : font.nColour;
}

}  // namespace charts
