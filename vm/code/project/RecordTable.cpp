#include "vm/code/project/RecordTable.h"

#include "common/security/Secrets.h"
#include "vm/code/codestore/CodeEntry.h"

namespace {

constexpr uint32_t kSmallestRecord = 4 + 1 + 1 + 4;

}  // namespace

void PrepareElementRecords(CRecordTable& owner, CBinaryStream* source) {
  if (owner.m_prepared || !source) return;
  CBinaryStream& stream = owner.m_stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ElementCodePassword().c_str());
  source->nRewind();
  if (source->nSize() != 0 && !stream.WriteEncodedBytes(source->pData(), source->nSize())) return;
  owner.m_prepared = true;
}

bool CRecordTable::Bind(CClassTable* classTable) {
  if (m_classTable || !classTable) return true;
  m_classTable = classTable;
  if (!m_prepared || m_stream.nSize() == 0) return true;  // nothing stored: no records
  if (m_stream.nRewind() < 8) return false;
  m_version = m_stream.ReadInt32();
  const uint32_t count = m_stream.ReadInt32();
  if (count > m_stream.nRemaining() / kSmallestRecord) return false;
  std::vector<SStoredTypeRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    SStoredTypeRecord record;
    record.kind = m_stream.ReadInt32();
    if (!bReadStoredText(m_stream, record.first) || !bReadStoredText(m_stream, record.second)) return false;
    record.position = m_stream.ReadInt32();
    if (m_stream.bReadPastEnd()) return false;
    if (record.kind == 1 || record.kind == 2) records.push_back(std::move(record));
  }
  m_records = std::move(records);
  return true;
}

void CRecordTable::CopyStoredForm(const CRecordTable& other) {
  if (m_classTable || m_prepared || !other.m_prepared) return;
  const CBinaryStream& source = other.m_stream;
  if (source.bIsEncoded()) {
    m_stream.Init(1, 1, 0, 0, nullptr);
    m_stream.SetPassword(secrets::ElementCodePassword().c_str());
    if (source.nSize() != 0 && !m_stream.WriteEncodedBytes(source.pData(), source.nSize())) return;
  } else if (source.nSize() != 0 && !m_stream.WriteBytes(source.pData(), source.nSize())) {
    return;
  }
  m_prepared = true;
}
