/*
 * Reads a handler's arguments from the machine's stack and hands its result back there. The
 * constructor takes the context and the argument count from the call record; without a record or
 * context the readers fail and the Return methods do nothing. The readers have pGetArgAs convert
 * an argument to the wanted type and then copy the value out.
 */
#include "drawing/elements/CallArguments.h"

#include <cstring>

#include "common/strings/CRefString.h"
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

// A position outside 1 to m_count fails before pGetArgAs runs, so *value and the error object keep
// what they held.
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

bool CallArguments::bText(uint32_t position, std::u16string* text, CXError* error) const noexcept {
  if (!m_context || position < 1 || position > m_count) return false;
  const auto* converted = static_cast<const CRefString*>(m_context->pGetArgAs(position, m_count, kTypeString, error));
  if (!converted) return false;
  try {
    const char16_t* chars = converted->pszGet();
    // Assigning from a pointer stops at the first zero character; a null pointer gives an empty
    // text.
    text->assign(chars ? chars : u"");
  } catch (...) {
    return false;
  }
  return true;
}

bool CallArguments::bBytes(uint32_t position, std::string* bytes, CXError* error) const noexcept {
  if (!m_context || position < 1 || position > m_count) return false;
  const auto* converted = static_cast<const CRefString*>(m_context->pGetArgAs(position, m_count, kTypeBuffer, error));
  if (!converted) return false;
  try {
    // The length is passed along, so zero bytes inside the buffer survive; with length 0 the byte
    // pointer is not asked for.
    const uint32_t length = converted->nByteLength();
    if (length) bytes->assign(reinterpret_cast<const char*>(converted->pBytes()), length);
    else bytes->clear();
  } catch (...) {
    return false;
  }
  return true;
}

void CallArguments::ReturnBoolean(bool value) const noexcept {
  const int32_t stored = value ? 1 : 0;
  if (m_context) m_context->SetStackValue(m_count, &stored, kTypeBoolean);
}

void CallArguments::ReturnBytes(const std::string& bytes) const noexcept {
  if (!m_context) return;
  CRefString value;
  // A non-zero answer counts as failure, and the method then leaves without setting a result.
  if (value.nAssignBytes(bytes.data(), int32_t(bytes.size())) != 0) return;
  m_context->SetStackValue(m_count, &value, kTypeBuffer);
}
