// The identity operations of a code instance: names, identifiers and the
// type context of the running code.
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

IValueTypeContext* CCodeInstance::pTypeContext() noexcept {
  return m_pTypeContext ? m_pTypeContext : pDefaultTypeContext();
}

void CCodeInstance::LoadNames() noexcept { m_pModule->LoadNames(); }

const char16_t* CCodeInstance::pszElementName() noexcept { return m_pModule->ElementName().c_str(); }

const char16_t* CCodeInstance::pszFullName() noexcept { return m_pModule->FullName().c_str(); }

uint32_t CCodeInstance::nElementKind() noexcept { return m_pModule->nElementKind(); }

uint32_t CCodeInstance::nCodeId() noexcept { return m_pModule->nCodeId(); }

// The remembered objects fill the list from its front.
void CCodeInstance::ReleaseRecent() noexcept {
  // Setting each released slot back to an empty record drops the pointer to the object, so a
  // second call stops at the first slot and releases nothing twice.
  for (SRecentObject& recent : m_recent) {
    if (!recent.pObject) break;
    recent.pObject->Release();
    recent = SRecentObject();
  }
}

// Puts the object at the front of a list of fixed length: with A and B remembered, adding C gives
// C, A, B. Earlier entries are not compared, so an object remembered twice holds two places and
// two references. A null object or one of kind 2 or 7 leaves the list unchanged.
void CCodeInstance::RememberRecent(std::u16string text, uint32_t nNumber, IRecentObject* pObject) noexcept {
  if (!pObject) return;
  const uint32_t nKind = pObject->nKind();
  if (nKind == 2 || nKind == 7) return;
  SRecentObject& oldest = m_recent.back();
  if (oldest.pObject) oldest.pObject->Release();
  // Runs from the back so that each entry is moved on before its own slot is overwritten.
  for (size_t i = m_recent.size() - 1; i > 0; --i) m_recent[i] = std::move(m_recent[i - 1]);
  pObject->AddRef();
  m_recent.front() = SRecentObject{std::move(text), nNumber, pObject};
}
