#pragma once
// What a handler reads of its call beyond the declared parameters: the
// arguments on the machine's stack by position (the first is 1), their
// type codes and integer values, and the result it hands back.
#include <cstdint>
#include <string>

class CXError;
class IExecContext;

class CallArguments {
 public:
  // `call` is the machine's call record of the handler (null: none).
  explicit CallArguments(void* call) noexcept;

  bool bHasContext() const noexcept { return m_context != nullptr; }
  uint32_t nCount() const noexcept { return m_count; }
  // The type code of the argument (0 when there is none at that position).
  uint32_t nTypeCode(uint32_t position) const noexcept;
  // The argument converted to an integer; false when it cannot be read
  // (the conversion's error, if any, goes to `error`).
  bool bInteger(uint32_t position, int32_t* value, CXError* error) const noexcept;
  // The argument converted to text; false when it cannot be read.
  bool bText(uint32_t position, std::u16string* text, CXError* error) const noexcept;
  // The argument converted to a byte buffer; false when it cannot be read.
  bool bBytes(uint32_t position, std::string* bytes, CXError* error) const noexcept;
  // Hands an integer, a boolean or a byte buffer back as the call's result.
  void ReturnInteger(int32_t value) const noexcept;
  void ReturnBoolean(bool value) const noexcept;
  void ReturnBytes(const std::string& bytes) const noexcept;

 private:
  IExecContext* m_context = nullptr;
  uint32_t m_count = 0;
};
