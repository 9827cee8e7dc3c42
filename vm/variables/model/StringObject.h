#pragma once
// The string object of parameters declared as one (slot code 30): a counted
// object holding its own copy of a text, wide or bytes; and the variable
// object that value-object parameters (0xfe00) get for an 8-bit text or
// bytes.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/VariableObject.h"

class CStringObject final : public ICountedObject {
 public:
  // A new object (one reference) with a copy of the text of a slot code
  // (16 kept wide, 19 converted from code page 1252 to wide, 28 bytes);
  // null when no memory is left.
  static CStringObject* pCopyOf(const CRefString& text, uint16_t nCode) noexcept;
  void DeleteThis() noexcept override { delete this; }
  const CRefString& Text() const noexcept { return m_text; }
  uint16_t nCode() const noexcept { return m_nCode; }

 private:
  CStringObject() noexcept = default;
  ~CStringObject() = default;
  CRefString m_text;
  uint16_t m_nCode = kTypeString;
};

// A read-only variable object (kind 1) holding its own copy of a text of
// code 19 or 28, which it reads as.
class CTextValueObject final : public CVariableObject {
 public:
  // A new object (one reference); null when no memory is left.
  static CTextValueObject* pCopyOf(const CRefString& text, uint16_t nCode) noexcept;
  int32_t nGetKind() noexcept override { return kVariableKindPlain; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return m_nCode; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  void DeleteThis(bool) noexcept override { delete this; }

 private:
  explicit CTextValueObject(uint16_t nCode) noexcept : m_nCode(nCode) {}
  ~CTextValueObject() = default;
  CRefString m_text;
  uint16_t m_nCode;
};
