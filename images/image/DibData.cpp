#include "images/image/DibData.h"

#include <cstring>
#include <new>

using platform::gdi::BitmapInfo;
using platform::gdi::BitmapInfoHeader;

CDibData* CDibData::pCreate() noexcept { return new (std::nothrow) CDibData; }

CDibData* CDibData::pClone() const noexcept {
  CDibData* clone = pCreate();
  if (!clone) return nullptr;
  try {
    clone->m_info = m_info;
    clone->m_bits = m_bits;
  } catch (const std::bad_alloc&) {
    clone->Release();
    return nullptr;
  }
  clone->m_width = m_width;
  clone->m_height = m_height;
  clone->m_maskOffset = m_maskOffset;
  return clone;
}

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

bool CDibData::bEquals(const CDibData& other) const noexcept {
  return bHasBits() && other.bHasBits() && !m_info.empty() && !other.m_info.empty() &&
         m_maskOffset == other.m_maskOffset && std::memcmp(m_bits.data(), other.m_bits.data(), m_maskOffset) == 0;
}
