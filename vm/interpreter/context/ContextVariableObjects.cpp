// Language objects of values and variables handed to components: the value
// object pushed for a typed value given by reference or for a variable and
// a source, and the value of the object an object reference holds, read
// through the object's variable interface.
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/TopSlotObjects.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/IVariable.h"

// By reference the value is pushed as a language object: the machine's
// held-value object with a copy of the value. The table hands the value
// over as constant, so what the called code writes through the object
// stays in the object and never reaches the caller's value.
int32_t CExecContext::bPushTypedValueOrReference(const CTypedValue& value, int32_t bByReference,
                                                 uint32_t* pnOut) noexcept {
  if (!m_pStackTop->bFromTypedValue(value, &m_clError)) return 0;
  ++m_pStackTop;
  if (bByReference) {
    const CValueType type = m_pStackTop[-1].m_type;
    if (!SlotToObject(this, type)) {
      Pop();
      return 0;
    }
    if (pnOut) *pnOut = 0;
  }
  return bCheckStackEnd(&m_clError) ? 1 : 0;
}

// The pushed object is the machine's held-value object: the source, pushed
// first, is converted to the variable's type as an assignment to the
// variable converts it, and the object holding the result replaces it. A
// refusal pops the source again; nothing is written into the variable.
int32_t CExecContext::bPushVariableObject(IVariable* pVariable, const CTypedValue* pSource) noexcept {
  if (!pVariable || !pSource) return 0;
  CValueType type;
  pVariable->GetValueType(&type, this);
  if (!m_pStackTop->bFromTypedValue(*pSource, &m_clError)) return 0;
  ++m_pStackTop;
  if (!SlotToObject(this, type)) {
    Pop();
    return 0;
  }
  return bCheckStackEnd(&m_clError) ? 1 : 0;
}

uint32_t CExecContext::nQueryObjectInterface(uintptr_t, const CTypedValue* pReference, CTypedValue* pOut,
                                             uintptr_t) noexcept {
  IElement* pElement = pReference ? pElementInTypedValue(*pReference) : nullptr;
  IVariable* pObject = pElement ? pElement->piGetVariable() : nullptr;
  if (!pObject) return kNoObjectInterface;
  const bool bRead = pOut && pObject->bGetTypedValue(pOut, 0, this, &m_clError);
  pObject->Release();
  return bRead ? 0 : kObjectRefused;
}
