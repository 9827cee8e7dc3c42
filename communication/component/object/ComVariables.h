#pragma once
// The component's built-in variables by id: the value type of each and
// where the component object keeps it. Ids are the indexes of the variable
// table; the machine reads and writes a variable through the address the
// object gives for its id.
#include <cstdint>

namespace com {

class CComComponent;

constexpr uint32_t kVariableCount = 179;

// Value types of the variables.
enum : uint8_t {
  kVarBoolean = 0x01,
  kVarInteger = 0x08,
  kVarAnyValue = 0x1F,
  kVarDateTime = 0x1A,
  kVarTextList = 0x3A,
  kVarCodeList = 0x40,
  kVarValueList = 0x52,
  kVarText = 0x79,
  kVarNone = 0x08,  // a variable this platform does not have
};

// The variable that copies the HTTP client's request options to the SOAP
// clients when it is written.
constexpr uint32_t kVariableRequestOptions = 38;

struct SVariableSlot {
  uint8_t type;
  bool onThisPlatform;
  // The storage in the component object; null for a variable kept
  // elsewhere (a part's) or not on this platform.
  void* (*address)(CComComponent& component) noexcept;
};

// The slot of an id (ids 0 to kVariableCount); null beyond.
const SVariableSlot* pVariableSlot(uint32_t id) noexcept;

}  // namespace com
