#include "drawing/elements/CallArguments.h"

#include <cstring>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

CallArguments::CallArguments(void* call) noexcept {
  const auto* record = static_cast<const CElementCallRecord*>(call);
  if (!record || !record->pContext) return;
  m_context = record->pContext;
  m_count = record->nArgCount;
}

uint32_t CallArguments::nTypeCode(uint32_t position) const noexcept {
  return m_context ? uint32_t(m_context->nArgType(position, m_count)) : 0;
}

bool CallArguments::bInteger(uint32_t position, int32_t* value, CXError* error) const noexcept {
  if (!m_context || position < 1 || position > m_count) return false;
  const void* converted = m_context->pGetArgAs(position, m_count, kTypeInt32, error);
  if (!converted) return false;
  std::memcpy(value, converted, sizeof *value);
  return true;
}

void CallArguments::ReturnInteger(int32_t value) const noexcept {
  if (m_context) m_context->SetStackValue(m_count, &value, kTypeInt32);
}
