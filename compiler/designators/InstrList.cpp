#include "compiler/designators/InstrList.h"

#include "compiler/messages/CompileMessage.h"

namespace {

void ReleaseRecord(CInstrRecord& record) noexcept {
  ReleaseValue(record.pCounted);
  record.pCounted = nullptr;
}

}  // namespace

CInstrList::CInstrList(bool first, bool second, bool third) noexcept
    : m_flags((first ? kListForWrite : 0u) | (second ? kListSecond : 0u) | (third ? kListThird : 0u)) {}

CInstrList::~CInstrList() {
  if (m_error) m_error->Release();
  m_error = nullptr;
  for (CInstrRecord& record : m_entries) ReleaseRecord(record);
}

void CInstrList::Release() noexcept {
  if (--m_refCount == 0) delete this;
}

void CInstrList::AddPair(uint32_t count, const CNod* chain) noexcept {
  if (CInstrRecord* current = pCurrentEntry()) current->pIndexPairs.emplace_back(chain, count);
}

void CInstrList::AppendCopy(const CInstrList& other) noexcept {
  m_entries.reserve(m_entries.size() + other.m_entries.size());
  for (const CInstrRecord& record : other.m_entries) {
    m_entries.push_back(record);
    if (record.pCounted) ++record.pCounted->nRefCount;
    m_current = nCount() - 1;
  }
  m_current = other.m_current;
  if (other.m_error && other.m_error->nNumber() != kErrorNotCopied) {
    other.m_error->AddRef();
    if (m_error) m_error->Release();
    m_error = other.m_error;
  }
}

void CInstrList::SetError(ICompileMessage* error) noexcept {
  if (!error || m_error) return;
  error->AddRef();
  m_error = error;
}

CInstrRecord* CInstrList::pCurrentEntry() noexcept {
  return m_current >= 0 && m_current < nCount() ? &m_entries[size_t(m_current)] : nullptr;
}

const CInstrRecord* CInstrList::pCurrentEntry() const noexcept {
  return m_current >= 0 && m_current < nCount() ? &m_entries[size_t(m_current)] : nullptr;
}

int32_t nCurrentKind(const CInstrList& list) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  return current ? current->nKind : IK_NONE;
}

void MoveOperand(CAny*& destination, CAny*& source) noexcept {
  if (&destination == &source) return;
  ReleaseValue(destination);
  destination = source;
  source = nullptr;
}
