// The changes that a server sends for a result it keeps, applied to the
// memory file that holds the result: record objects stored at their
// numbers, the three counts, and entries removed from or inserted into the
// memory indexes at the positions the server gives. The streams come from
// outside: an entry that names no index, a position outside an index or a
// stream cut short changes nothing.
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/text/TextCompare.h"
#include "database/descriptions/ItemDescription.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr uint32_t kCodePageWestern = 1252;
constexpr uint32_t kIgnoreCase = 3;

bool bSameName(const CMemoryIndex& index, const std::u16string& name) {
  return nCompareText(index.Item().Name().c_str(), name.c_str(), kIgnoreCase) == 0;
}

}  // namespace

void CMemoryFile::StoreRecordObject(CRecordBuffer* object) {
  CFileLock lock(*this);
  const int64_t number = object->llGetRecordNumber();
  if (number < 1) return;  // a record object without a place
  GrowTo(number);
  CRecordBuffer*& entry = m_records[size_t(number - 1)];
  if (entry) entry->Release();
  else ++m_loaded;
  object->AddRef();
  entry = object;
}

bool CMemoryFile::ReadCounts(CBinaryStream& stream) {
  CFileLock lock(*this);
  stream.ReadInt32();
  const uint32_t active = stream.ReadInt32();
  const uint32_t crossedOut = stream.ReadInt32();
  const uint32_t deleted = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  // No file holds more records than its array can: such counts are damaged.
  for (uint32_t count : {active, crossedOut, deleted})
    if (count > uint32_t(kMaxRecords)) return false;
  m_active = int32_t(active);
  m_crossedOut = int32_t(crossedOut);
  m_deleted = int32_t(deleted);
  return true;
}

CMemoryIndex* CMemoryFile::pIndexReference(CBinaryStream& stream, bool* complete) {
  const uint32_t number = stream.ReadInt32();
  const uint8_t named = stream.ReadByte();
  *complete = !stream.bReadPastEnd();
  if (!*complete) return nullptr;
  // Without a name the number alone chooses the index.
  if (!named) return number < m_indexes.size() ? m_indexes[number].get() : nullptr;
  const int32_t length = stream.nReadWide(nullptr, -1, kStringRecordOrAnsi, kCodePageWestern);
  if (length <= 0) {
    *complete = false;
    return nullptr;
  }
  std::u16string name(size_t(length), u'\0');
  stream.nReadWide(name.data(), length, kStringRecordOrAnsi, kCodePageWestern);
  name.resize(size_t(length - 1));
  if (number < m_indexes.size() && bSameName(*m_indexes[number], name)) return m_indexes[number].get();
  for (const auto& index : m_indexes)
    if (bSameName(*index, name)) return index.get();
  return nullptr;
}

bool CMemoryFile::RemoveKeyEntries(CBinaryStream& stream) {
  CFileLock lock(*this);
  stream.ReadByte();
  stream.ReadInt64();
  const uint32_t count = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    bool complete = false;
    CMemoryIndex* index = pIndexReference(stream, &complete);
    const uint32_t position = stream.ReadInt32();
    if (!complete || stream.bReadPastEnd()) return false;
    if (index && position < index->nCount()) index->RemoveAt(position);
  }
  return true;
}

bool CMemoryFile::InsertKeyEntries(CBinaryStream& stream) {
  CFileLock lock(*this);
  stream.ReadByte();
  const int64_t record = int64_t(stream.ReadInt64());
  const uint32_t count = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  // One empty entry stands for a record beyond the array, whatever its
  // number.
  if (record > int64_t(m_records.size())) GrowTo(int64_t(m_records.size()) + 1);
  for (uint32_t i = 0; i < count; ++i) {
    bool complete = false;
    CMemoryIndex* index = pIndexReference(stream, &complete);
    const uint32_t position = stream.ReadInt32();
    if (!complete || stream.bReadPastEnd()) return false;
    if (!index || position > index->nCount()) continue;
    index->InsertAt(position, record);
  }
  return true;
}
