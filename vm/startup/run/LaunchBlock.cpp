#include "vm/startup/run/LaunchBlock.h"

namespace {

constexpr size_t kLeadingBytes = 2;

// Reads a little-endian u32 at the cursor; false past the end.
bool bReadWord(const uint8_t* area, size_t size, size_t& at, uint32_t& out) {
  if (size - at < 4) return false;
  out = uint32_t(area[at]) | uint32_t(area[at + 1]) << 8 | uint32_t(area[at + 2]) << 16 |
        uint32_t(area[at + 3]) << 24;
  at += 4;
  return true;
}

bool bReadList(const uint8_t* area, size_t size, size_t& at, std::vector<CLaunchBlock::SRecord>& list) {
  uint32_t count = 0;
  if (!bReadWord(area, size, at, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    CLaunchBlock::SRecord record;
    if (!bReadWord(area, size, at, record.kind) || !bReadWord(area, size, at, record.length)) return false;
    if (size - at < record.length) return false;
    if (record.length) record.data = area + at;
    at += record.length;
    list.push_back(record);
  }
  return true;
}

}  // namespace

bool CLaunchBlock::bParse(const uint8_t* area, size_t size) {
  Clear();
  size_t at = kLeadingBytes;
  if (!area || size < kLeadingBytes || !bReadList(area, size, at, m_a) || !bReadList(area, size, at, m_b) ||
      !bReadList(area, size, at, m_c)) {
    Clear();
    return false;
  }
  return true;
}

const CLaunchBlock::SRecord* CLaunchBlock::pFind(uint32_t kind) const noexcept {
  for (const SRecord& record : m_c)
    if (record.kind == kind) return &record;
  return nullptr;
}

void CLaunchBlock::Clear() noexcept {
  m_a.clear();
  m_b.clear();
  m_c.clear();
}
