#include "pcl/driver/PclPrintDocument.h"

CPclPrintDocument::CPclPrintDocument() noexcept {
  m_record[0] = kDocumentRecordSize;
  m_record[1] = kDocumentRecordVersion;
}

uint32_t CPclPrintDocument::Release() noexcept {
  const int32_t count = --m_refCount;
  if (count == 0) delete this;
  return uint32_t(count);
}

void CPclPrintDocument::SetName(const char16_t* name) noexcept { m_name.nAssignWideZ(name); }
