#pragma once
// The decoded pixels of a picture, shared by the images that show it: a
// 40-byte BITMAPINFOHEADER with its colour table (or its three colour
// masks), then the rows, bottom-up and padded to 4 bytes.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gdi/Records.h"

class CDibData {
 public:
  static CDibData* pCreate() noexcept;
  int32_t AddRef() noexcept;
  int32_t Release() noexcept;

  // Installs a picture; `info` holds the header and its table.
  void Set(std::vector<uint8_t> info, std::vector<uint8_t> rows) noexcept;
  int32_t nWidth() const noexcept { return m_width; }
  int32_t nHeight() const noexcept { return m_height; }
  int32_t nBitsPerPixel() const noexcept;
  const platform::gdi::BitmapInfo* pInfo() const noexcept;
  const uint8_t* pBits() const noexcept { return m_bits.data(); }

 private:
  CDibData() noexcept = default;

  std::atomic<int32_t> m_references{1};
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<uint8_t> m_info;
  std::vector<uint8_t> m_bits;
};
