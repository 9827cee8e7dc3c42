#pragma once
// How the component's operations record their failures: an operation
// reached through the function form records it in the component object's
// error object, by number from the component's error definitions; one
// reached through the method form in the error object its handler was
// given.
#include <cstdarg>
#include <cstdint>

class CComponentBase;
class CXError;

namespace com {

class CCallContext {
 public:
  // Resets the component's error object and sets the error by number with
  // its message parameters (one word each, as the message's inserts read
  // them).
  static void SetError(CComponentBase* component, uint32_t error, ...) noexcept;
  static void SetErrorV(CComponentBase* component, uint32_t error, va_list arguments) noexcept;
  // Moves an error object's content into the component's (the source is
  // left without error); with none, resets the component's.
  static void TakeError(CComponentBase* component, CXError* error) noexcept;
  // Copies an error object into the component's (nothing when both are the
  // same object).
  static void CopyError(CComponentBase* component, const CXError* error) noexcept;
};

// Sets an error by number on any error object (null: none).
void SetComError(CXError* error, uint32_t number, ...) noexcept;

}  // namespace com
