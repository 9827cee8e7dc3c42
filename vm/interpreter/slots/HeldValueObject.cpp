#include "vm/interpreter/slots/HeldValueObject.h"

#include <new>

CHeldValueObject* CHeldValueObject::pNew(const CStackEntry& value) noexcept {
  auto* pObject = new (std::nothrow) CHeldValueObject();
  if (pObject) pObject->m_value.Duplicate(value);
  return pObject;
}

bool CHeldValueObject::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept {
  pOut->Duplicate(m_value);
  return true;
}

bool CHeldValueObject::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError*,
                                     uint32_t) noexcept {
  m_value.Clear(pContext);
  m_value.Duplicate(source);
  return true;
}
