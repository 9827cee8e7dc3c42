#pragma once
// The argument block of a language call as the machine builds it: one
// pointer per declared argument, at a text's address (codes 122, 127, 67),
// at a 32-bit word, at two words low first (code 9), or at the typed value
// itself (code 31), at an object's interface; an array (code 112) is the
// machine's face of it. A missing argument reads as empty or 0.
#include <cstdint>
#include <cstring>
#include <string>

class CTypedValue;
class IArrayArgument;

namespace archives {

class ArgumentBlock {
 public:
  explicit ArgumentBlock(void** arguments) noexcept : m_arguments(arguments) {}

  const char16_t* TextPointer(uint32_t i) const noexcept {
    const char16_t* text = nullptr;
    if (bPresent(i)) std::memcpy(&text, m_arguments[i], sizeof text);
    return text ? text : u"";
  }
  std::u16string Text(uint32_t i) const { return TextPointer(i); }
  int32_t Int(uint32_t i) const noexcept { return Load<int32_t>(i); }
  // An object argument: the interface it points at; null when missing.
  void* Pointer(uint32_t i) const noexcept { return Load<void*>(i); }
  uint64_t Int64(uint32_t i) const noexcept { return Load<uint64_t>(i); }
  CTypedValue* Typed(uint32_t i) const noexcept {
    return bPresent(i) ? static_cast<CTypedValue*>(m_arguments[i]) : nullptr;
  }
  // An array argument: its face; null when missing.
  IArrayArgument* Array(uint32_t i) const noexcept {
    return bPresent(i) ? static_cast<IArrayArgument*>(m_arguments[i]) : nullptr;
  }

 private:
  bool bPresent(uint32_t i) const noexcept { return m_arguments && m_arguments[i]; }
  template <class T>
  T Load(uint32_t i) const noexcept {
    T value = 0;
    if (bPresent(i)) std::memcpy(&value, m_arguments[i], sizeof value);
    return value;
  }

  void** m_arguments;
};

}  // namespace archives
