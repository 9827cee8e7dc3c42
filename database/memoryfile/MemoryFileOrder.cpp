// The order of the records of a memory file changed in place: sorted by an
// item's key images (the rows of a sorted result), or cut to a range (the
// rows a limit keeps). The records take their new numbers.
#include <algorithm>
#include <numeric>

#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

void CMemoryFile::SortRecords(const CItemDescription& item, bool descending, bool distinct) {
  CFileLock lock(*this);
  CompleteFill();
  // The index keeps equal keys in record order: the sort is stable.
  CMemoryIndex order([this](int64_t number) { return pRecord(number); }, KeyMemos(), item, 0);
  std::vector<int64_t> active;
  active.reserve(m_records.size());
  for (size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i] && m_records[i]->bIsActive()) active.push_back(int64_t(i) + 1);
  order.Fill(std::move(active));
  order.SetDirection(descending);
  std::vector<CRecordBuffer*> sorted;
  sorted.reserve(order.nCount());
  std::vector<uint8_t> previous;
  for (size_t position = 0; position < order.nCount(); ++position) {
    const int64_t number = order.llEntry(position);
    if (distinct) {
      std::vector<uint8_t> key = order.KeyOf(number);
      if (position > 0 && key == previous) continue;
      previous = std::move(key);
    }
    CRecordBuffer*& record = m_records[size_t(number - 1)];
    sorted.push_back(record);
    record = nullptr;
  }
  // What was not kept (inactive, or a repeated key) goes.
  for (CRecordBuffer* record : m_records) {
    if (!record) continue;
    record->Release();
    ReturnRecords(1);
  }
  m_records = std::move(sorted);
  for (size_t i = 0; i < m_records.size(); ++i) m_records[i]->SetRecordNumber(int64_t(i) + 1);
  m_active = int32_t(m_records.size());
  m_crossedOut = m_deleted = 0;
  for (const auto& index : m_indexes) {
    std::vector<int64_t> numbers(m_records.size());
    std::iota(numbers.begin(), numbers.end(), int64_t(1));
    index->Fill(std::move(numbers));
  }
}

void CMemoryFile::KeepRecords(int64_t first, int64_t count) {
  CFileLock lock(*this);
  CompleteFill();
  const int64_t size = int64_t(m_records.size());
  const int64_t begin = std::clamp<int64_t>(first - 1, 0, size);
  const int64_t end = std::clamp<int64_t>(begin + std::max<int64_t>(count, 0), begin, size);
  std::vector<CRecordBuffer*> kept;
  kept.reserve(size_t(end - begin));
  for (int64_t i = 0; i < size; ++i) {
    CRecordBuffer* record = m_records[size_t(i)];
    if (i >= begin && i < end && record) {
      kept.push_back(record);
    } else if (record) {
      record->Release();
      ReturnRecords(1);
    }
  }
  m_records = std::move(kept);
  m_active = m_crossedOut = m_deleted = 0;
  for (size_t i = 0; i < m_records.size(); ++i) {
    m_records[i]->SetRecordNumber(int64_t(i) + 1);
    if (m_records[i]->bIsActive())
      ++m_active;
    else if (m_records[i]->bIsFlag80())
      ++m_deleted;
    else
      ++m_crossedOut;
  }
  for (const auto& index : m_indexes) {
    std::vector<int64_t> numbers;
    for (size_t i = 0; i < m_records.size(); ++i)
      if (m_records[i]->bIsActive()) numbers.push_back(int64_t(i) + 1);
    index->Fill(std::move(numbers));
  }
}
