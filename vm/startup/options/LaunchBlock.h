#pragma once
// The launch block an automated test run leaves in shared memory: after two
// bytes the parser does not read, three lists of records {u32 kind, u32
// length, length bytes}, each list led by its u32 count (little-endian,
// unaligned). Records point into the area; nothing is copied. The parser
// is given the area's size and rejects an area whose counts or lengths run
// past it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Kind of the record that carries the test scenario (a wide text).
inline constexpr uint32_t kLaunchScenarioRecord = 8;

struct SLaunchRecord {
  uint32_t kind = 0;
  uint32_t length = 0;
  const uint8_t* data = nullptr;  // null when the length is 0
};

class CLaunchBlock {
 public:
  CLaunchBlock() = default;
  CLaunchBlock(const CLaunchBlock&) = delete;
  CLaunchBlock& operator=(const CLaunchBlock&) = delete;
  ~CLaunchBlock();

  // Keeps the area for the block's life; release is called once when the
  // area is given back (it unmaps the view or frees a heap copy).
  void AttachArea(std::u16string name, const uint8_t* view, size_t size, std::function<void()> release);
  // Parses the attached area.
  bool bParse() { return bParse(m_view, m_size); }
  // Appends the records of the three lists; false, with every list
  // emptied, when the area is too short for its counts or records.
  bool bParse(const uint8_t* area, size_t size);
  // The first record of that kind in the third list.
  bool bFind(uint32_t kind, const uint8_t** data, uint32_t* length) const;
  // Gives the attached area back; the records that point into it go too.
  void ReleaseArea();
  void Clear();

  const std::u16string& AreaName() const noexcept { return m_areaName; }
  const std::vector<SLaunchRecord>& ListA() const noexcept { return m_listA; }
  const std::vector<SLaunchRecord>& ListB() const noexcept { return m_listB; }
  const std::vector<SLaunchRecord>& ListC() const noexcept { return m_listC; }

 private:
  std::u16string m_areaName;
  const uint8_t* m_view = nullptr;
  size_t m_size = 0;
  std::function<void()> m_release;
  std::vector<SLaunchRecord> m_listB;
  std::vector<SLaunchRecord> m_listA;
  std::vector<SLaunchRecord> m_listC;
};

// Longest name of a shared area.
inline constexpr size_t kLaunchAreaNameLimit = 260;
