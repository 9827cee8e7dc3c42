// The copies of record buffers a data file's data source makes: between
// two buffers of its layout, a clone, and the working record of another
// source of the same alias taken over.
#include <string_view>

#include "database/datasource/FileDataSource.h"
#include "database/records/RecordBuffer.h"

void CFileDataSource::CopyRecordBuffer(CRecordBuffer* destination, const CRecordBuffer* source, uint32_t flags) {
  CRecordBuffer* to = destination ? destination : m_pRecordBuffer;
  const CRecordBuffer* from = source ? source : m_pRecordBuffer;
  if (to && from && to != from) to->CopyFrom(*from, flags);
}

CRecordBuffer* CFileDataSource::pCloneRecordBuffer(const CRecordBuffer* record, uint32_t flags) const {
  const CRecordBuffer* from = record ? record : m_pRecordBuffer;
  return from ? from->pClone(flags) : nullptr;
}

CRecordBuffer* CFileDataSource::pCopyCurrentRecordFrom(const CFileDataSource& other) {
  CRecordBuffer* from = other.m_pRecordBuffer;
  if (!from || !m_pRecordBuffer) return nullptr;
  if (std::u16string_view(other.pszGetAliasFolded()) != pszGetAliasFolded()) return nullptr;
  if (&other != this) m_pRecordBuffer->CopyFrom(*from, kCloneData | kCloneMemos | kCloneNumbers);
  return from;
}
