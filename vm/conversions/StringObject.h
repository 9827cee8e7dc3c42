#pragma once
// The string object of parameters declared as one (slot code 30): a counted
// object holding its own copy of a text, wide or bytes.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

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
