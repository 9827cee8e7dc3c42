// The fill of a memory file by another thread: a reader of a record not
// yet added waits for it, giving the file's lock up while it sleeps so
// that the filler can add records meanwhile.
#include <algorithm>
#include <chrono>
#include <thread>

#include "common/errors/CXError.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"

namespace {

// 10 ms for the first 101 turns, then 9 ms longer at each turn up to 208.
uint32_t nFillDelay(uint32_t turn) noexcept {
  constexpr uint32_t kFirst = 10, kSteadyTurns = 101, kStep = 9, kLongest = 208;
  return turn <= kSteadyTurns ? kFirst : std::min(kFirst + kStep * (turn - kSteadyTurns), kLongest);
}

}  // namespace

void CMemoryFile::BeginFill() {
  CFileLock lock(*this);
  m_filling = true;
  m_fillFailure.reset();
}

void CMemoryFile::EndFill(const CXError* failure) {
  CFileLock lock(*this);
  if (failure) {
    m_fillFailure = std::make_unique<CXError>();
    m_fillFailure->CopyFrom(*failure);
  }
  m_filling = false;
}

bool CMemoryFile::bFillComplete() const {
  CFileLock lock(const_cast<CMemoryFile&>(*this));
  return !m_filling;
}

void CMemoryFile::RaiseFillFailure() const {
  if (!m_fillFailure) return;
  _CXErrorModule7 raised;
  raised.Error().CopyFrom(*m_fillFailure);
  throw raised;
}

void CMemoryFile::SetFillWatch(std::function<void()> watch) {
  CFileLock lock(*this);
  m_fillWatch = std::move(watch);
}

void CMemoryFile::WaitForFill(uint32_t turn) {
  const int32_t depth = nReleaseLockFully();
  std::this_thread::sleep_for(std::chrono::milliseconds(nFillDelay(turn)));
  RetakeLock(depth);
  RaiseFillFailure();
  if (m_fillWatch) m_fillWatch();
}

void CMemoryFile::RaiseEndOfFill() const {
  RaiseFillFailure();
  throw CXException_EOF();
}

CRecordBuffer& CMemoryFile::RequireRecord(int64_t recordNumber) {
  CFileLock lock(*this);
  for (uint32_t turn = 1;; ++turn) {
    if (const CRecordBuffer* record = pRecord(recordNumber)) return *const_cast<CRecordBuffer*>(record);
    // Records come in order: one below the count is not loaded and never will be.
    if (recordNumber < 1 || recordNumber <= int64_t(m_records.size())) throw CXException_EOF();
    if (!m_filling) RaiseEndOfFill();
    WaitForFill(turn);
  }
}

void CMemoryFile::CompleteFill() {
  CFileLock lock(*this);
  for (uint32_t turn = 1; m_filling; ++turn) WaitForFill(turn);
}
