/*
 * Keeps a copy of the icon file and the list of entries found in it, and shows one entry at a
 * time. bReadPixels builds the list and decodes the first entry; SelectImage decodes another into
 * new pixels and swaps them in only on success.
 */
#include "images/image/IconImage.h"

#include <algorithm>
#include <new>

#include "images/image/DibData.h"
#include "images/readers/PixelBuffer.h"

namespace {

// Entries wider than this hold compressed data.
constexpr int32_t kWidestPlainEntry = 1000;

}  // namespace

CIconImage* CIconImage::pCreate() noexcept { return new (std::nothrow) CIconImage; }

int32_t CIconImage::nImageCount() noexcept { return int32_t(m_entries.size()); }

bool CIconImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool* alpha,
                             CXError*) noexcept {
  // The entries point into m_file, so they go before its bytes are replaced.
  m_entries.clear();
  if (!images::bResize(m_file, size)) return false;
  std::copy(data, data + size, m_file.begin());
  if (!images::bReadIconEntries(m_file.data(), m_file.size(), m_entries) || m_entries.empty()) return false;
  m_selected = 0;
  return images::bReadIconEntry(m_entries[nShownEntry(0)], pixels, alpha);
}

int32_t CIconImage::nSelectedImage() noexcept { return m_selected; }

int32_t CIconImage::SelectImage(int32_t index) noexcept {
  if (index < 0 || size_t(index) >= m_entries.size()) return 0;
  CDibData* pixels = CDibData::pCreate();
  if (!pixels) return 0;
  bool alpha = false;
  if (!images::bReadIconEntry(m_entries[nShownEntry(size_t(index))], *pixels, &alpha)) {
    pixels->Release();
    return 0;
  }
  ReplacePixels(pixels, alpha);
  // This is the index asked for, even when nShownEntry decoded its neighbour.
  m_selected = index;
  return 1;
}

size_t CIconImage::nShownEntry(size_t index) const noexcept {
  const images::IconEntry& entry = m_entries[index];
  const bool compressed = entry.png || entry.width > kWidestPlainEntry;
  // Only one step is taken, without testing the neighbour: of three compressed entries, 0 shows 1,
  // and 1 and 2 show 2.
  return compressed && index + 1 < m_entries.size() ? index + 1 : index;
}
