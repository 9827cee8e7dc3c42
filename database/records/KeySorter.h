#pragma once
// CKeySorter: sorts fixed-size entries (a key, a 4- or 8-byte little-endian
// record number, then as many extra bytes as asked for, which take no part
// in the order) in memory when they fit, and otherwise in sorted runs
// written to temporary files and merged on reading. The number of entries
// may be known in advance or not. Index builds feed it slot by slot, then
// read the entries back in order. Failures are raised as engine errors
// (_CXErrorModule7); the temporary files are removed on every path.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEngineFileStream;
struct SMemoryStatus;

class CKeySorter {
 public:
  // A comparison of two key images (length bytes each), for collated keys.
  using KeyCompare = int (*)(const uint8_t* a, const uint8_t* b, uint32_t length);

  // Start's count when the number of entries is not known in advance.
  static constexpr int64_t kUnknownCount = -1;

  CKeySorter(uint32_t keyLength, bool wideRecordNumbers, KeyCompare compare = nullptr,
             uint32_t extraLength = 0) noexcept;
  ~CKeySorter();
  CKeySorter(const CKeySorter&) = delete;
  CKeySorter& operator=(const CKeySorter&) = delete;

  // The memory figures the plan uses in place of the system's (0: the
  // system's), so that a plan can be tried at any size.
  void SetMemoryFigures(uint64_t available, uint64_t second) noexcept;
  // Plans the buffer for the count; runs go to the folder (none: the
  // temporary folder) when the entries do not fit in memory. An unknown
  // count takes the memory plan as the size of a run, and the buffer grows
  // up to it as entries come.
  void Start(int64_t expectedCount, const char16_t* folder);
  // The next entry to fill; a full run is sorted and written out first.
  uint8_t* pNextSlot();
  void Finish();
  // The next entry in order (extra: its extra bytes); false when every
  // entry was given.
  bool bNextSorted(const uint8_t** key, int64_t* recordNumber, const uint8_t** extra = nullptr);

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

  // The figures SetMemoryFigures gave, else the system's.
  SMemoryStatus MemoryFigures() const noexcept;
  // What a plan may take of the memory figures.
  static uint64_t nUsableMemory(const SMemoryStatus& memory) noexcept;
  void SizeBuffer(int64_t expectedCount, const char16_t* folder);
  // The entries of a run when their number is unknown; the buffer starts
  // small.
  void PlanUnknownCount();
  // The run in memory grown towards the planned size; false when it is
  // there or memory refuses (the run then stays at its size).
  bool bGrowRun(SRun& run);
  // Room for one entry per run at least, for the merge.
  void ReserveMergeRoom();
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
  uint32_t m_extraLength;
  uint32_t m_entrySize;
  KeyCompare m_compare;
  std::vector<SRun> m_runs;
  uint64_t m_bufferSize = 0;
  uint64_t m_chunkSize = 0;
  std::unique_ptr<uint8_t[]> m_buffer;
  std::unique_ptr<uint8_t[]> m_scratch;
  uint32_t m_entriesPerRun = 0;
  uint32_t m_capacity = 0;  // entries the buffer holds now
  std::u16string m_folderGiven;
  std::u16string m_folder;
  bool m_folderChosen = false;
  uint64_t m_available = 0;
  uint64_t m_second = 0;
  uint32_t m_randomState = 1;
};
