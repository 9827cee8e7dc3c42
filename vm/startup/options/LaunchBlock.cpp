#include "vm/startup/options/LaunchBlock.h"

namespace {

// Bytes before the first count.
constexpr size_t kLaunchHeadBytes = 2;

class CAreaReader {
 public:
  CAreaReader(const uint8_t* area, size_t size) : m_area(area), m_size(size) {}

  bool bSkip(size_t bytes) {
    if (m_size - m_at < bytes) return false;
    m_at += bytes;
    return true;
  }
  bool bU32(uint32_t& value) {
    if (m_size - m_at < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | m_area[m_at + static_cast<size_t>(i)];
    m_at += 4;
    return true;
  }
  bool bList(std::vector<SLaunchRecord>& list) {
    uint32_t count;
    if (!bU32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      SLaunchRecord record;
      if (!bU32(record.kind) || !bU32(record.length) || m_size - m_at < record.length) return false;
      if (record.length != 0) record.data = m_area + m_at;
      m_at += record.length;
      list.push_back(record);
    }
    return true;
  }

 private:
  const uint8_t* m_area;
  size_t m_size;
  size_t m_at = 0;
};

}  // namespace

CLaunchBlock::~CLaunchBlock() {
  ReleaseArea();
  Clear();
}

void CLaunchBlock::AttachArea(std::u16string name, const uint8_t* view, size_t size, std::function<void()> release) {
  ReleaseArea();
  if (name.size() > kLaunchAreaNameLimit) name.resize(kLaunchAreaNameLimit);
  m_areaName = std::move(name);
  m_view = view;
  m_size = size;
  m_release = std::move(release);
}

bool CLaunchBlock::bParse(const uint8_t* area, size_t size) {
  if (area == nullptr && size != 0) return false;
  CAreaReader reader(area, size);
  if (reader.bSkip(kLaunchHeadBytes) && reader.bList(m_listA) && reader.bList(m_listB) && reader.bList(m_listC)) {
    return true;
  }
  Clear();
  return false;
}

bool CLaunchBlock::bFind(uint32_t kind, const uint8_t** data, uint32_t* length) const {
  for (const SLaunchRecord& record : m_listC) {
    if (record.kind != kind) continue;
    *data = record.data;
    *length = record.length;
    return true;
  }
  return false;
}

void CLaunchBlock::ReleaseArea() {
  if (m_view != nullptr) Clear();  // the records point into the area
  if (m_release) m_release();
  m_release = nullptr;
  m_view = nullptr;
  m_size = 0;
}

void CLaunchBlock::Clear() {
  m_listA.clear();
  m_listB.clear();
  m_listC.clear();
}
