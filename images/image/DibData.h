#pragma once
// The decoded pixels of a picture, shared by the images that show it: a
// 40-byte BITMAPINFOHEADER with its colour table (or its three colour
// masks), then the rows, bottom-up and padded to 4 bytes, and for icons a
// mask plane after them: 1 bit a pixel, 1 where the picture is transparent,
// rows bottom-up and padded to 4 bytes. A picture read for its size alone
// has a header and no rows.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gdi/Records.h"

class CDibData {
 public:
  // New pixels, with a new identity stamp.
  static CDibData* pCreate() noexcept;
  // A private copy of the header, rows and mask plane, with a new identity
  // stamp; null when memory runs out.
  CDibData* pClone() const noexcept;
  bool bShared() const noexcept { return m_references.load() > 1; }
  // Both have the same header and, byte for byte, the same rows.
  bool bEquals(const CDibData& other) const noexcept;
  // The seconds since 1970 when the pixels were made, times 2^32, plus a
  // signed word of the tick count's low half and a random high half.
  uint64_t nStamp() const noexcept { return m_stamp; }
  int32_t AddRef() noexcept;
  int32_t Release() noexcept;

  // Installs a picture; `info` holds the header and its table.
  void Set(std::vector<uint8_t> info, std::vector<uint8_t> rows) noexcept;
  // Puts the mask plane after the rows; false when memory runs out.
  bool bAttachMask(const uint8_t* mask, size_t bytes) noexcept;
  int32_t nWidth() const noexcept { return m_width; }
  int32_t nHeight() const noexcept { return m_height; }
  int32_t nBitsPerPixel() const noexcept;
  const platform::gdi::BitmapInfo* pInfo() const noexcept;
  const uint8_t* pBits() const noexcept { return m_bits.data(); }
  // The rows for writing in place (every image sharing the pixels sees it).
  uint8_t* pWritableBits() noexcept { return bHasBits() ? m_bits.data() : nullptr; }
  bool bHasBits() const noexcept { return m_maskOffset != 0; }
  // The bytes of the rows (the mask plane not counted).
  size_t nRowBytesTotal() const noexcept { return m_maskOffset; }
  // The mask plane; null when the picture has none.
  const uint8_t* pMask() const noexcept { return m_maskOffset < m_bits.size() ? &m_bits[m_maskOffset] : nullptr; }

 private:
  CDibData() noexcept;

  std::atomic<int32_t> m_references{1};
  uint64_t m_stamp;
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<uint8_t> m_info;
  std::vector<uint8_t> m_bits;
  size_t m_maskOffset = 0;  // where the rows end
};
