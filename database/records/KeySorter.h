#pragma once
// CKeySorter: sorts a known number of fixed-size entries (a key, then a 4-
// or 8-byte little-endian record number) in memory when they fit, and
// otherwise in sorted runs written to temporary files and merged on
// reading. Index builds feed it slot by slot, then read the entries back
// in order. Failures are raised as engine errors (_CXErrorModule7).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEngineFileStream;

class CKeySorter {
 public:
  // A comparison of two key images (length bytes each), for collated keys.
  using KeyCompare = int (*)(const uint8_t* a, const uint8_t* b, uint32_t length);

  CKeySorter(uint32_t keyLength, bool wideRecordNumbers, KeyCompare compare = nullptr) noexcept;
  ~CKeySorter();
  CKeySorter(const CKeySorter&) = delete;
  CKeySorter& operator=(const CKeySorter&) = delete;

  // The memory figures the plan uses in place of the system's (0: the
  // system's), so that a plan can be tried at any size.
  void SetMemoryFigures(uint64_t available, uint64_t second) noexcept;
  // Plans the buffer for the count; runs go to the folder (none: the
  // temporary folder) when the count does not fit in memory.
  void Start(int64_t expectedCount, const char16_t* folder);
  // The next entry to fill; a full run is sorted and written out first.
  uint8_t* pNextSlot();
  void Finish();
  // The next entry in order; false when every entry was given.
  bool bNextSorted(const uint8_t** key, int64_t* recordNumber);

  uint32_t nEntrySize() const noexcept { return m_entrySize; }
  uint32_t nEntriesPerRun() const noexcept { return m_entriesPerRun; }
  uint32_t nRunCount() const noexcept { return uint32_t(m_runs.size()); }
  const std::u16string& Folder() const noexcept { return m_folder; }

 private:
  struct SRun {
    uint8_t* entries = nullptr;  // its part of the buffer
    uint32_t consumed = 0;
    uint32_t held = 0;
    CEngineFileStream* file = nullptr;
    int64_t filePosition = 0;
    std::u16string path;
  };

  void SizeBuffer(int64_t expectedCount, const char16_t* folder);
  // A new run at the start of the buffer.
  void StartRun();
  void ChooseFolder(const char16_t* folder, uint64_t needed);
  void SortRun(SRun& run);
  void WriteRun(SRun& run);
  bool bRefill(SRun& run);
  void CloseRun(SRun& run) noexcept;
  int Compare(const uint8_t* a, const uint8_t* b) const noexcept;
  void FreeBuffer() noexcept;

  uint32_t m_keyLength;
  uint32_t m_numberSize;
  uint32_t m_entrySize;
  KeyCompare m_compare;
  std::vector<SRun> m_runs;
  uint64_t m_bufferSize = 0;
  uint64_t m_chunkSize = 0;
  std::unique_ptr<uint8_t[]> m_buffer;
  std::unique_ptr<uint8_t[]> m_scratch;
  uint32_t m_entriesPerRun = 0;
  int64_t m_expected = -1;
  std::u16string m_folder;
  bool m_folderChosen = false;
  uint64_t m_available = 0;
  uint64_t m_second = 0;
  uint32_t m_randomState = 1;
};
