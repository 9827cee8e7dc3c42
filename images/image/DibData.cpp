/*
 * Keeps a picture's header, rows and optional mask plane in two byte vectors, counted by reference
 * so that several images can share them. Set comes first and marks where the rows end; what
 * bAttachMask appends after that mark is the mask. A new object starts with one reference, which
 * belongs to its creator, and a clone gets its own stamp.
 */
#include "images/image/DibData.h"

#include <cstring>
#include <mutex>
#include <new>
#include <random>

#include "platform/Clock.h"
#include "platform/Files.h"

using platform::gdi::BitmapInfo;
using platform::gdi::BitmapInfoHeader;

namespace {

constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;

uint64_t nNewStamp() noexcept {
  static std::mutex lock;
  static std::minstd_rand random(platform::TickCount());
  const uint64_t fileTime = platform::CurrentUtcFileTime();
  const uint64_t seconds =
      fileTime > platform::kFileTimeUnixEpoch ? (fileTime - platform::kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond : 0;
  uint32_t high;
  {
    // The generator is one static object for all threads and has no locking of its own.
    const std::lock_guard<std::mutex> hold(lock);
    high = uint32_t(random());
  }
  const int32_t low = int32_t((platform::TickCount() & 0xFFFF) | high << 16);
  // The low word is added with its sign, so a negative one borrows from the seconds: 5 seconds and
  // a low word of -1 give 0x4FFFFFFFF.
  return (seconds << 32) + uint64_t(int64_t(low));
}

}  // namespace

CDibData::CDibData() noexcept : m_stamp(nNewStamp()) {}

CDibData* CDibData::pCreate() noexcept { return new (std::nothrow) CDibData; }

CDibData* CDibData::pClone() const noexcept {
  CDibData* clone = pCreate();
  if (!clone) return nullptr;
  try {
    clone->m_info = m_info;
    clone->m_bits = m_bits;
  } catch (const std::bad_alloc&) {
    // The clone's only reference goes here, which deletes it with whatever was copied so far.
    clone->Release();
    return nullptr;
  }
  clone->m_width = m_width;
  clone->m_height = m_height;
  // The copied bytes hold rows and mask together; without the offset the clone would seem to have
  // no rows.
  clone->m_maskOffset = m_maskOffset;
  return clone;
}

int32_t CDibData::AddRef() noexcept { return ++m_references; }

int32_t CDibData::Release() noexcept {
  // The result of the atomic decrement is kept rather than read again, so a single thread sees
  // zero and deletes.
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

void CDibData::Set(std::vector<uint8_t> info, std::vector<uint8_t> rows) noexcept {
  m_info = std::move(info);
  m_bits = std::move(rows);
  m_maskOffset = m_bits.size();
  BitmapInfoHeader header;
  // The info bytes must hold at least a whole header, since this copy reads that many.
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
    // Appending may move the buffer, so pointers from pBits or pMask taken earlier must not be
    // used afterwards. The row mark stays where Set put it.
    m_bits.insert(m_bits.end(), mask, mask + bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Mask planes are not compared, so icons that differ only in their masks are equal. Equal row
// marks let memcmp read the same length from both.
bool CDibData::bEquals(const CDibData& other) const noexcept {
  // The header too: pictures of one byte count but other sizes or depths
  // may hold the same bytes.
  return bHasBits() && other.bHasBits() && !m_info.empty() && m_info == other.m_info &&
         m_maskOffset == other.m_maskOffset && std::memcmp(m_bits.data(), other.m_bits.data(), m_maskOffset) == 0;
}
