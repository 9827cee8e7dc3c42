#pragma once
// The machine's execution context as the control library reaches it: the
// context is handed over the library boundary and its operations are called
// by their fixed places in the machine's table of context operations.
#include <cstdint>

class CBinaryStream;
struct SRegionalInputMasks;
class CTypedValue;
class CXError;

namespace exec_context {

// Places in the machine's table of context operations.
inline constexpr uint32_t kMachineRequest = 9;
inline constexpr uint32_t kAttachComponentLibrary = 25;
inline constexpr uint32_t kRegionalInputMasks = 26;
inline constexpr uint32_t kRelease = 52;
inline constexpr uint32_t kNewChildContext = 53;
inline constexpr uint32_t kRestartWithWindow = 63;
inline constexpr uint32_t kPushTypedValue = 55;
inline constexpr uint32_t kSetResultReceiver = 58;
inline constexpr uint32_t kRunEventCode = 59;
inline constexpr uint32_t kSetCurrentObject = 97;
inline constexpr uint32_t kAddRef = 113;
inline constexpr uint32_t kAttachWindow = 208;
inline constexpr uint32_t kSetStackValue = 149;
inline constexpr uint32_t kProcedureNumbers = 62;
inline constexpr uint32_t kRunWithPendingState = 165;
inline constexpr uint32_t kCodeExists = 84;
inline constexpr uint32_t kArgumentValue = 231;
inline constexpr uint32_t kClearNamedObjects = 94;

void AddRef(void* context) noexcept;
// Registers a container's bytes (which stay the caller's) as the module's
// library resource of that number and attaches it to the context's project
// after the project's own elements; false with the error set.
bool bAttachComponentLibrary(void* context, const void* module, uint32_t resource, const uint8_t* data, uint32_t size,
                             CXError* error) noexcept;
void Release(void* context) noexcept;
// The regional settings of the run's nation in the context's project:
// false when the project gives none.
bool bRegionalInputMasks(void* context, SRegionalInputMasks* masks) noexcept;
bool bPushValue(void* context, const CTypedValue& value, CXError* error) noexcept;
// The next run stores its return value there.
void SetResultReceiver(void* context, CTypedValue* value) noexcept;
// The object the next run works on.
void SetCurrentObject(void* context, void* object) noexcept;
// The window whose fields the context's code names by their names (the
// window's companion; the context holds a reference until the window is
// detached with null).
void AttachWindow(void* context, void* window) noexcept;
// The context forgets the objects it found by name, so that its code finds
// the window's fields again.
void ClearNamedObjects(void* context) noexcept;
// Runs the compiled code of an object's event with the pushed parameters:
// whether it ran without error; the error object receives the run's errors.
bool bRunEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event, CXError* error,
                   uint32_t parameterCount) noexcept;
// Whether the context's code holds code for that event of the object (the
// same object word and code number as bRunEventCode).
bool bHasEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event) noexcept;

// The running project's element of that name and kind, found in the
// application's library containers (its code loaded into the project's code
// store): its execution part is written to `destination`. Null when found,
// else the machine's error object.
CXError* pRequestElement(void* context, const char16_t* name, uint32_t kind, CBinaryStream* destination) noexcept;
// The element kind of a window.
constexpr uint32_t kWindowElementKind = 2;
// The running code ends and the machine opens the window of the open
// text in place of the application's windows.
void RestartWithWindow(void* context, const char16_t* openText) noexcept;
// A new context below the given one, of the mode (1: a child or popup
// window's, 2: another window's), with one reference for the caller; null
// when none could be made.
void* pNewChildContext(void* context, int32_t mode) noexcept;
// The result of the element call running with `argumentCount` stack slots:
// a value of the type code.
bool bSetCallResult(void* context, uint32_t argumentCount, const void* value, uint32_t typeCode) noexcept;

// The value of argument `position` (from 1) of the `count` a running
// element call gives: false with the error set when it cannot be read.
bool bArgumentValue(void* context, uint32_t position, uint32_t count, CTypedValue* value, CXError* error) noexcept;

// The three numbers the machine runs a procedure of the name by (the
// window's own, then the project's): false with the error set when the
// context's code has none.
bool bFindProcedure(void* context, const char16_t* name, uint32_t numbers[3], CXError* error) noexcept;
// Runs the procedure of those numbers with the object and the values set
// up on the context: whether it ran without error.
bool bRunProcedure(void* context, const uint32_t numbers[3], uint32_t argumentCount, CXError* error) noexcept;

}  // namespace exec_context
