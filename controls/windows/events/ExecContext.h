#pragma once
// The machine's execution context as the control library reaches it: the
// context is handed over the library boundary and its operations are called
// by their fixed places in the machine's table of context operations.
#include <cstdint>

class CTypedValue;
class CXError;

namespace exec_context {

// Places in the machine's table of context operations.
inline constexpr uint32_t kRelease = 52;
inline constexpr uint32_t kPushTypedValue = 55;
inline constexpr uint32_t kSetResultReceiver = 58;
inline constexpr uint32_t kRunEventCode = 59;
inline constexpr uint32_t kSetCurrentObject = 97;
inline constexpr uint32_t kAddRef = 113;

void AddRef(void* context) noexcept;
void Release(void* context) noexcept;
bool bPushValue(void* context, const CTypedValue& value, CXError* error) noexcept;
// The next run stores its return value there.
void SetResultReceiver(void* context, CTypedValue* value) noexcept;
// The object the next run works on.
void SetCurrentObject(void* context, void* object) noexcept;
// Runs the compiled code of an object's event with the pushed parameters:
// whether it ran without error; the error object receives the run's errors.
bool bRunEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event, CXError* error,
                   uint32_t parameterCount) noexcept;

}  // namespace exec_context
