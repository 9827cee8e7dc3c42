#pragma once
// How a family of the component's language functions makes its handlers
// known: a static CHandlerFamily lists, for each syntax it serves, the
// element, the syntax's position and the handler; the function table puts
// each handler in its overload entry when it is built. A family is added
// with its own files, without touching the table.
#include <cstdint>
#include <span>

class CComponentBase;
class CXError;
struct CElementCallRecord;
struct SAccessRecord;

namespace com {

// The function form: (call record, component object, argument block).
using FunctionHandler = void (*)(CElementCallRecord* call, CComponentBase* component, void** arguments);
// The method form: (object, argument block after the object, access record
// of the result, error object of the call).
using MethodHandler = void (*)(void* object, void** arguments, SAccessRecord* access, CXError* error);

struct SHandlerRow {
  uint16_t element;
  uint8_t syntax;
  uintptr_t handler;
};

inline SHandlerRow FunctionRow(uint16_t element, uint8_t syntax, FunctionHandler handler) noexcept {
  return {element, syntax, reinterpret_cast<uintptr_t>(handler)};
}
inline SHandlerRow MethodRow(uint16_t element, uint8_t syntax, MethodHandler handler) noexcept {
  return {element, syntax, reinterpret_cast<uintptr_t>(handler)};
}

class CHandlerFamily {
 public:
  CHandlerFamily(const char* name, std::span<const SHandlerRow> rows) noexcept;
  const char* const name;
  const std::span<const SHandlerRow> rows;
  const CHandlerFamily* next = nullptr;
};

// The first registered family (the others follow through next).
const CHandlerFamily* pFirstHandlerFamily() noexcept;
// The handler registered for a syntax; 0 when none is.
uintptr_t nRegisteredHandler(uint32_t element, uint32_t syntax) noexcept;

}  // namespace com
