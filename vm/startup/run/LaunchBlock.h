#pragma once
// The launch block an automated test run leaves in shared memory: two bytes,
// then three lists, each a u32 count followed by that many records {u32
// kind, u32 length, length bytes of data}. The records point into the area;
// an area whose counts or lengths run past its end is refused.
#include <cstddef>
#include <cstdint>
#include <vector>

class CLaunchBlock {
 public:
  struct SRecord {
    uint32_t kind = 0;
    uint32_t length = 0;
    const uint8_t* data = nullptr;  // null when the length is 0
  };

  // Reads the three lists of the area of that size; false (lists empty)
  // when the area ends inside a count, a record header or a record's data.
  bool bParse(const uint8_t* area, size_t size);
  // The first record of the third list of that kind.
  const SRecord* pFind(uint32_t kind) const noexcept;
  void Clear() noexcept;

  const std::vector<SRecord>& ListA() const noexcept { return m_a; }
  const std::vector<SRecord>& ListB() const noexcept { return m_b; }
  const std::vector<SRecord>& ListC() const noexcept { return m_c; }

 private:
  std::vector<SRecord> m_a, m_b, m_c;
};

// The kind of the record that carries the test-run options text.
constexpr uint32_t kLaunchRecordTestOptions = 8;
