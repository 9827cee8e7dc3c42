// The read-ahead view a forward scan of the records reads through.
#include <memory>

#include "database/localfile/DataFile.h"

namespace {

constexpr uint32_t kReadAheadLimit = 262144;

}  // namespace

uint32_t CDataFile::nReadAheadSize(uint32_t slotSize) noexcept {
  if (slotSize == 0) return 0;
  const uint32_t size = slotSize * (kReadAheadLimit / slotSize);
  return size >= 2 * slotSize ? size : 0;
}

CDataFile::CReadAheadScan::CReadAheadScan(CDataFile& file) : m_file(file) {
  const uint32_t size = nReadAheadSize(file.m_slotSize);
  if (size == 0 || file.m_readAhead) return;
  auto view = std::make_unique<CReadAheadFileStream>(size);
  view->SetForwardOnly(true);
  if (!view->bOpenCopyOf(file.m_stream)) return;
  m_view = std::move(view);
  file.m_readAhead = m_view.get();
}

CDataFile::CReadAheadScan::~CReadAheadScan() {
  if (m_view) m_file.m_readAhead = nullptr;
}
