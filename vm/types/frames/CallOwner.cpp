// Call owner objects: serial numbers and the full name of a call.
#include "vm/types/frames/CallOwner.h"

#include <atomic>

namespace {

// Shared by the owners of all threads. Relaxed order is enough, since just the number has to be
// unique and no other data is published with it.
std::atomic<uint32_t> g_nLastCallOwnerSerial{0};

uint32_t nNextSerial() noexcept {
  // fetch_add answers the old value, so the first serial is 0 + 1 = 1.
  uint32_t n = g_nLastCallOwnerSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  // 0 means "no association": a wrapped counter skips it.
  while (n == 0) n = g_nLastCallOwnerSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  return n;
}

}  // namespace

CCallOwner::CCallOwner(CExecContext* pContext, int32_t nKind, std::u16string_view callName,
                       std::u16string_view objectName) noexcept
    : m_pContext(pContext), m_nKind(nKind), m_nSerial(nNextSerial()) {
  try {
    m_callName = callName;
    // Without a dot, find answers npos and substr keeps the whole name.
    m_objectName = objectName.substr(0, objectName.find(u'.'));
  } catch (...) {
  }
}

const std::u16string& CCallOwner::FullName() noexcept {
  // A built name contains at least the colon, so empty means not built yet. After a failure the
  // next call tries again.
  if (m_fullName.empty()) {
    try {
      m_fullName = m_callName + u":" + m_objectName;
    } catch (...) {
      m_fullName.clear();
    }
  }
  return m_fullName;
}

uint32_t CCallOwner::nOwnerIdentity() const noexcept {
  // On a 64-bit platform this keeps the low 32 bits of the address.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_pOwnerInstance));
}

const std::u16string& CCallOwner::RunningElementName() noexcept {
  if (m_elementName.empty() && m_pRunningElement && !m_pRunningElement->bElementName(2, &m_elementName)) {
    m_elementName.clear();
  }
  return m_elementName;
}

void CCallOwner::WriteRunningElementName(std::u16string* pOut) noexcept {
  pOut->clear();
  // Emptied again because a failed call may have written to it.
  if (m_pRunningElement && !m_pRunningElement->bElementName(0, pOut)) pOut->clear();
}
