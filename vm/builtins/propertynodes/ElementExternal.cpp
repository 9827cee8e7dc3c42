/*
 * Calls on an element that was passed out by reference are forwarded to the element with the
 * context stored at creation. The interface has its own count, separate from the one reference it
 * may hold on the element. After Detach the element is forgotten and the operations still answer:
 * false for reads and assignments, 0 for kind and type, an empty name.
 */
#include "vm/builtins/propertynodes/ElementExternal.h"

#include <new>

#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/model/IVariable.h"

namespace {

constexpr int32_t kPlainKind = 1;
constexpr uint8_t kArrayType = 34;

}  // namespace

IElementExternal* IElementExternal::pCreate(IVariable* pElement, CExecContext* pContext, bool bOwning) noexcept {
  auto* pInterface = new (std::nothrow) IElementExternal(pElement, pContext, bOwning);
  // The element is counted once the interface exists, so a failed allocation leaves its count
  // unchanged.
  if (pInterface && bOwning && pElement) pElement->AddRef();
  return pInterface;
}

int32_t IElementExternal::AddRef() noexcept { return ++m_nRefs; }

int32_t IElementExternal::Release() noexcept {
  // The element's reference goes back at the first release, even with holders left: from a count
  // of 2 the element is released and the count becomes 1. Clearing the flag first keeps this from
  // happening twice.
  if (m_bOwning) {
    m_bOwning = false;
    if (m_pElement) m_pElement->Release();
  }
  const int32_t nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return nLeft;
}

void IElementExternal::Detach() noexcept {
  m_bOwning = false;
  m_pElement = nullptr;
}

uint16_t IElementExternal::nGetValueType() noexcept {
  return m_pElement ? m_pElement->nGetTypeCode(m_pContext) : 0;
}

bool IElementExternal::bAssignTypedValue(const CTypedValue& value, CXError* pError) noexcept {
  return m_pElement && m_pElement->bSetTypedValue(value, m_pContext, pError);
}

int32_t IElementExternal::nGetKind() noexcept { return m_pElement ? m_pElement->nGetKind() : 0; }

bool IElementExternal::bReadTypedValue(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pElement && m_pElement->bGetTypedValue(pOut, 0, m_pContext, pError);
}

uint32_t IElementExternal::nGetShape() noexcept {
  // The type is compared by its low byte. The answers here are none or unknown, so nCheckIndex and
  // nMemberType answer not applicable unless a derived class supplies a shape.
  if (nGetKind() != kPlainKind || uint8_t(nGetValueType()) != kArrayType) return kShapeNone;
  return kShapeUnknown;
}

int32_t IElementExternal::nCheckIndex(int32_t) noexcept {
  return nGetShape() == kShapeTwoLevelArray ? kCheckDone : kCheckNotApplicable;
}

int32_t IElementExternal::nMemberType(const char16_t*, uint16_t*) noexcept {
  return nGetShape() == kShapeStructure ? kCheckNotFound : kCheckNotApplicable;
}

bool IElementExternal::bReadDouble(double* pOut) noexcept { return m_pElement && m_pElement->bGetReal8(pOut); }

bool IElementExternal::bReadAs(uint16_t nType, CTypedValue* pOut, CXError* pError) noexcept {
  // The conversion works in place on *pOut, which may therefore have changed even when the answer
  // is false.
  return bReadTypedValue(pOut, pError) && pOut->nConvert(nType, 0, nullptr) == 0;
}

bool IElementExternal::bReadString(CRefString* pOut) noexcept { return m_pElement && m_pElement->bGetString(pOut); }

bool IElementExternal::bReadTypedValueBare(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pElement && m_pElement->bGetTypedValueNoContext(pOut, pError);
}

bool IElementExternal::bAssignTypedValueBare(const CTypedValue& value) noexcept {
  return m_pElement && m_pElement->bSetTypedValueNoContext(value);
}

const char16_t* IElementExternal::pszGetName() noexcept { return m_pElement ? m_pElement->pszGetName() : u""; }

const char16_t* IElementExternal::pszGetText() noexcept {
  // The full name is built once and kept, so the returned pointer stays within m_text: "a.b.c"
  // gives "b.c", and "a" gives "a".
  if (!m_bTextMade && m_pElement) {
    m_pElement->AppendFullName(&m_text, nullptr);
    m_bTextMade = true;
  }
  const char16_t* pszText = pszOrEmpty(m_text.pszGet());
  for (const char16_t* p = pszText; *p; ++p)
    if (*p == u'.') return p + 1;
  return pszText;
}
