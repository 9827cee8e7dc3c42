#include "database/records/KeySorter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFileStream.h"
#include "database/foundation/EngineFiles.h"
#include "platform/Files.h"

namespace {

constexpr uint64_t kLargeMemory = uint64_t(1) << 28;
constexpr uint32_t kSmallestRun = 4;
constexpr uint32_t kInsertionLimit = 8;
constexpr uint32_t kFirstGrowingRun = 4096;  // entries
constexpr uint64_t kLargestBuffer = (uint64_t(1) << 32) - 16;
constexpr char16_t kRunPrefix[] = u"ND";

[[noreturn]] void RaiseNoBuffer() { throw _CXErrorModule7(u"##MemoryException##", kErrMemory); }

}  // namespace

CKeySorter::CKeySorter(uint32_t keyLength, bool wideRecordNumbers, KeyCompare compare,
                       uint32_t extraLength) noexcept
    : m_keyLength(keyLength),
      m_numberSize(wideRecordNumbers ? 8 : 4),
      m_extraLength(extraLength),
      m_entrySize(keyLength + (wideRecordNumbers ? 8 : 4) + extraLength),
      m_compare(compare) {}

CKeySorter::~CKeySorter() {
  for (SRun& run : m_runs) CloseRun(run);
}

void CKeySorter::SetMemoryFigures(uint64_t available, uint64_t second) noexcept {
  m_available = available;
  m_second = second;
}

void CKeySorter::Start(int64_t expectedCount, const char16_t* folder) {
  if (folder) m_folderGiven = folder;
  if (expectedCount == kUnknownCount) PlanUnknownCount();
  else SizeBuffer(std::max<int64_t>(expectedCount, 0), folder);
  m_scratch.reset(new uint8_t[m_entrySize]);
  StartRun();
}

void CKeySorter::StartRun() {
  SRun run;
  run.entries = m_buffer.get();
  m_runs.push_back(std::move(run));
}

void CKeySorter::ChooseFolder(const char16_t* folder, uint64_t needed) {
  if (m_folderChosen) return;
  m_folderChosen = true;
  uint64_t space = 0;
  if (folder && *folder && bCreateDirectoryTree(folder, nullptr) && bGetDiskFreeSpace(folder, &space, nullptr) &&
      space >= needed) {
    m_folder = folder;
    if (m_folder.back() != u'\\') m_folder += u'\\';
    return;
  }
  CXError error;
  if (!bGetTempFolder(&m_folder, &error)) throw _CXErrorModule7(u"##InternalError##", kErrNoTempFolder);
  if (!bGetDiskFreeSpace(m_folder.c_str(), &space, nullptr) || space < needed)
    throw _CXErrorModule7(kErrNoDiskSpace, m_folder.c_str());
}

SMemoryStatus CKeySorter::MemoryFigures() const noexcept {
  SMemoryStatus memory;
  if (m_available) {
    memory.available = m_available;
    memory.physicalFree = m_second;
  } else {
    GetMemoryStatus(&memory);
  }
  return memory;
}

uint64_t CKeySorter::nUsableMemory(const SMemoryStatus& memory) noexcept {
  return memory.available >= kLargeMemory ? memory.available / 10 * 9
                                          : memory.available + memory.physicalFree / 10 * 8;
}

void CKeySorter::SizeBuffer(int64_t expectedCount, const char16_t* folder) {
  const uint64_t expected = uint64_t(expectedCount);
  const uint64_t needed = expected * m_entrySize;
  const SMemoryStatus memory = MemoryFigures();
  uint64_t entries = expected;
  if (needed > memory.available) {
    ChooseFolder(folder, needed);
    entries = nUsableMemory(memory) / m_entrySize;
  }
  if (entries < kSmallestRun) entries = kSmallestRun;
  if (entries > UINT32_MAX) entries = UINT32_MAX / m_entrySize;
  if (expected >= kSmallestRun && entries > expected) entries = expected;
  for (;;) {
    m_buffer.reset(new (std::nothrow) uint8_t[size_t(std::min<uint64_t>(entries * m_entrySize, SIZE_MAX))]);
    if (m_buffer || entries <= kSmallestRun) break;
    ChooseFolder(folder, needed);
    entries = entries * 8 / 10;
  }
  if (!m_buffer) RaiseNoBuffer();
  if (!(entries < 5 || entries * entries >= 4 * expected)) {
    FreeBuffer();
    RaiseNoBuffer();
  }
  m_entriesPerRun = m_capacity = uint32_t(entries);
  m_bufferSize = entries * m_entrySize;
  if (expected > entries) {
    const uint64_t runs = (expected + entries - 1) / entries;
    if (m_bufferSize / runs < m_entrySize) {
      FreeBuffer();
      RaiseNoBuffer();
    }
  }
}

void CKeySorter::PlanUnknownCount() {
  uint64_t entries = std::min(nUsableMemory(MemoryFigures()), kLargestBuffer) / m_entrySize;
  entries = std::clamp<uint64_t>(entries, kSmallestRun, UINT32_MAX);
  m_entriesPerRun = uint32_t(entries);
  for (uint64_t first = std::min<uint64_t>(entries, kFirstGrowingRun);; first = first * 8 / 10) {
    m_buffer.reset(new (std::nothrow) uint8_t[size_t(first * m_entrySize)]);
    m_capacity = uint32_t(first);
    if (m_buffer) break;
    if (first <= kSmallestRun) RaiseNoBuffer();
  }
  m_bufferSize = uint64_t(m_capacity) * m_entrySize;
}

bool CKeySorter::bGrowRun(SRun& run) {
  if (m_capacity >= m_entriesPerRun) return false;
  const uint64_t grown = std::min<uint64_t>(uint64_t(m_capacity) * 2, m_entriesPerRun);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(grown * m_entrySize)]);
  if (!buffer) {
    m_entriesPerRun = m_capacity;  // the runs stay at the size memory gave
    return false;
  }
  std::memcpy(buffer.get(), m_buffer.get(), size_t(run.held) * m_entrySize);
  m_buffer = std::move(buffer);
  m_capacity = uint32_t(grown);
  m_bufferSize = grown * m_entrySize;
  run.entries = m_buffer.get();
  return true;
}

void CKeySorter::ReserveMergeRoom() {
  if (m_runs.size() <= m_capacity) return;
  m_buffer.reset(new (std::nothrow) uint8_t[m_runs.size() * m_entrySize]);
  if (!m_buffer) RaiseNoBuffer();
  m_capacity = uint32_t(m_runs.size());
  m_bufferSize = uint64_t(m_capacity) * m_entrySize;
}

void CKeySorter::FreeBuffer() noexcept {
  m_buffer.reset();
  m_bufferSize = 0;
}

uint8_t* CKeySorter::pNextSlot() {
  SRun* run = &m_runs.back();
  if (run->held == m_capacity && !bGrowRun(*run)) {
    SortRun(*run);
    WriteRun(*run);
    StartRun();
    run = &m_runs.back();
  }
  return run->entries + size_t(run->held++) * m_entrySize;
}

int CKeySorter::Compare(const uint8_t* a, const uint8_t* b) const noexcept {
  if (m_compare) return m_compare(a, b, m_keyLength);
  return std::memcmp(a, b, m_keyLength + m_numberSize);
}

void CKeySorter::SortRun(SRun& run) {
  const uint32_t n = run.held;
  uint8_t* base = run.entries;
  const uint32_t size = m_entrySize;
  uint8_t* scratch = m_scratch.get();
  const auto at = [&](uint32_t i) { return base + size_t(i) * size; };
  const auto exchange = [&](uint32_t i, uint32_t j) {
    if (i == j) return;
    std::memcpy(scratch, at(i), size);
    std::memcpy(at(i), at(j), size);
    std::memcpy(at(j), scratch, size);
  };
  // A few random exchanges keep presorted keys from the quicksort's worst case.
  for (uint32_t k = 0; n > 1 && k < n / 100; ++k) {
    m_randomState = m_randomState * 1103515245u + 12345u;
    const uint32_t i = uint32_t(uint64_t((m_randomState >> 16) & 0x7FFF) * (n - 1) / 32767);
    m_randomState = m_randomState * 1103515245u + 12345u;
    const uint32_t j = uint32_t(uint64_t((m_randomState >> 16) & 0x7FFF) * (n - 1) / 32767);
    exchange(i, j);
  }
  std::vector<std::pair<uint32_t, uint32_t>> stack;  // [first, last)
  if (n > 1) stack.emplace_back(0, n);
  while (!stack.empty()) {
    const auto [first, last] = stack.back();
    stack.pop_back();
    if (last - first <= kInsertionLimit) {
      for (uint32_t i = first + 1; i < last; ++i)
        for (uint32_t j = i; j > first && Compare(at(j - 1), at(j)) > 0; --j) exchange(j - 1, j);
      continue;
    }
    exchange(first, first + (last - first) / 2);  // the middle entry as pivot, at the front
    uint32_t store = first;
    for (uint32_t i = first + 1; i < last; ++i)
      if (Compare(at(i), at(first)) < 0) exchange(++store, i);
    exchange(first, store);
    stack.emplace_back(first, store);
    stack.emplace_back(store + 1, last);
  }
}

void CKeySorter::WriteRun(SRun& run) {
  // An entry count beyond the plan spills too.
  ChooseFolder(m_folderGiven.c_str(), uint64_t(run.held) * m_entrySize);
  CXError error;
  if (!bCreateTempFileName(&run.path, m_folder.c_str(), kRunPrefix, &error))
    throw _CXErrorModule7(u"##InternalError##", kErrRunFile);
  run.file = new CEngineFileStream;
  const uint32_t bytes = run.held * m_entrySize;
  uint32_t written = 0;
  const bool ok = run.file->bOpen(run.path.c_str(), platform::kFileAccessRead | platform::kFileAccessWrite, 0,
                                  platform::kCreateAlways, 0, nullptr) &&
                  run.file->bWriteAt(0, run.entries, bytes, &written) && written == bytes;
  if (!ok) throw _CXErrorModule7(u"##InternalError##", kErrRunFile);
  run.filePosition = 0;
  run.consumed = run.held = 0;
}

void CKeySorter::Finish() {
  if (m_runs.empty()) return;
  SRun& last = m_runs.back();
  SortRun(last);
  if (m_runs.size() == 1) return;
  WriteRun(last);
  ReserveMergeRoom();
  const uint64_t perRun = m_capacity / m_runs.size();
  m_chunkSize = m_entrySize * std::max<uint64_t>(perRun, 1);
  for (size_t i = 0; i < m_runs.size(); ++i) m_runs[i].entries = m_buffer.get() + i * m_chunkSize;
}

bool CKeySorter::bRefill(SRun& run) {
  if (!run.file) return false;
  uint32_t read = 0;
  if (!run.file->bReadAt(run.filePosition, run.entries, uint32_t(m_chunkSize), &read) || read < m_entrySize) {
    CloseRun(run);
    return false;
  }
  run.filePosition += read - read % m_entrySize;
  run.held = read / m_entrySize;
  run.consumed = 0;
  return true;
}

void CKeySorter::CloseRun(SRun& run) noexcept {
  if (!run.file) return;
  run.file->Close();
  delete run.file;
  run.file = nullptr;
  platform::DeleteFile(run.path);
}

bool CKeySorter::bNextSorted(const uint8_t** key, int64_t* recordNumber, const uint8_t** extra) {
  SRun* best = nullptr;
  for (SRun& run : m_runs) {
    if (run.consumed == run.held && !bRefill(run)) continue;
    if (!best || Compare(run.entries + size_t(run.consumed) * m_entrySize,
                         best->entries + size_t(best->consumed) * m_entrySize) < 0)
      best = &run;
  }
  if (!best) return false;
  const uint8_t* entry = best->entries + size_t(best->consumed++) * m_entrySize;
  *key = entry;
  uint64_t number = 0;
  for (uint32_t i = m_numberSize; i-- > 0;) number = number << 8 | entry[m_keyLength + i];
  *recordNumber = int64_t(number);
  if (extra) *extra = entry + m_keyLength + m_numberSize;
  return true;
}
