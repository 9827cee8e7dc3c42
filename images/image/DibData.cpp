#include "images/image/DibData.h"

#include <cstring>
#include <new>

using platform::gdi::BitmapInfo;
using platform::gdi::BitmapInfoHeader;

CDibData* CDibData::pCreate() noexcept { return new (std::nothrow) CDibData; }

int32_t CDibData::AddRef() noexcept { return ++m_references; }

int32_t CDibData::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

void CDibData::Set(std::vector<uint8_t> info, std::vector<uint8_t> rows) noexcept {
  m_info = std::move(info);
  m_bits = std::move(rows);
  m_maskOffset = m_bits.size();
  BitmapInfoHeader header;
  std::memcpy(&header, m_info.data(), sizeof header);
  m_width = header.width;
  m_height = header.height;
}

int32_t CDibData::nBitsPerPixel() const noexcept { return m_info.empty() ? 0 : pInfo()->header.bitCount; }

const BitmapInfo* CDibData::pInfo() const noexcept {
  return m_info.empty() ? nullptr : reinterpret_cast<const BitmapInfo*>(m_info.data());
}

bool CDibData::bAttachMask(const uint8_t* mask, size_t bytes) noexcept {
  try {
    m_bits.insert(m_bits.end(), mask, mask + bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
