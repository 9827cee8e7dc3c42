#pragma once
// The record of one attribute as written on a declaration: its identifier
// and its value in one of four kinds (present, an integer, a text, any
// constant). It travels with the declaration into the compiled code.
#include <cstdint>
#include <memory>
#include <string>

#include "common/values/CTypedValue.h"

enum : int32_t {
  kAttributeKindFlag = 1,
  kAttributeKindInteger = 2,
  kAttributeKindText = 3,
  kAttributeKindAny = 4,
};

// The text of a constant: its own, or what it converts to; false when it
// has none.
bool bValueText(const CTypedValue& value, std::u16string* text);

class CAttributeValue {
 public:
  CAttributeValue(uint32_t id, int32_t kind) noexcept : m_id(id), m_kind(kind) {}

  uint32_t nGetId() const noexcept { return m_id; }
  int32_t nGetKind() const noexcept { return m_kind; }
  // Present: 1; an integer: the integer; a text: 0; any: the constant as
  // an integer, 0 when it has none.
  int32_t nGetInt() const noexcept;
  // Present and integer: the empty text; a text: the text; any: the
  // constant's text, empty when it has none.
  std::u16string Text() const;
  // The type code of the value: 1, 8, 16 or the constant's own.
  uint16_t nGetTypeCode() const noexcept;
  std::unique_ptr<CAttributeValue> pClone() const;

  void SetInt(int32_t value) noexcept { m_integer = value; }
  void SetText(std::u16string text) noexcept { m_text = std::move(text); }
  void SetAny(const CTypedValue& value) noexcept { m_any.Assign(value); }

 private:
  uint32_t m_id;
  int32_t m_kind;
  int32_t m_integer = 0;
  std::u16string m_text;
  CTypedValue m_any;
};
