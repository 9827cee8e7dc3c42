#pragma once
// A property request of an access node, packed into a property command and
// sent along the action chain of an execution context as an
// element property read or write; the end of the chain carries it out:
// access mode 2 through the target's own property operations, mode 0
// through the control library's property gate with the target's identity
// (a read into an entry through the target itself).
#include <cstdint>

#include "vm/interpreter/events/ActionRequest.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

class CExecContext;
class IProjectObject;
class CTypedValue;
class CXError;
class ILanguageTarget;
struct CStackEntry;
struct SNodePropertyDescriptor;

enum : int32_t {
  kAccessThroughGate = 0,
  kAccessOwnProperties = 2,
};

// The answer of a command that could not be carried out.
inline constexpr uint32_t kCommandRefused = kActionUnsupported;

enum class EPropertyOperation : uint8_t { kRead, kWrite };

struct SNodeCommand : SActionRequest {
  ILanguageTarget* target = nullptr;
  int32_t accessMode = kAccessThroughGate;
  int32_t property = -1;
  const SNodePropertyDescriptor* descriptor = nullptr;
  CTypedValue* value = nullptr;  // the value to fill or to write
  CStackEntry* sink = nullptr;   // the entry a read into an entry fills
  CXError* error = nullptr;
};

// Fills the command's request header: unlinked, stopwatch and working words
// cleared, and the project's analysis flags when a project is given and
// bWithFlags is set (else 0). The request itself is left as it is.
void InitPropertyCommand(SNodeCommand& command, IProjectObject* pProject, bool bWithFlags) noexcept;

// Carries a property command out: a read (into the command's entry when it
// names one) or a write. A mode other than 0 and 2, a read into an entry of
// a mode-2 target, or a mode-0 command while no control library's gate is
// bound answers kCommandRefused. Installed at library start as the end of
// every context's chain for element properties.
uint32_t nCarryOutPropertyCommand(bool bWrite, SActionRequest* pRequest) noexcept;

// Sends a command along the chain of the context, from its first handler or,
// with bPassOverFilters, to its end directly (the timing member is still
// put in place first); without a context the command is carried out at
// once. The command is unlinked afterwards. Below kActionFailed is done.
uint32_t nSendPropertyCommand(EPropertyOperation operation, SNodeCommand& command, CExecContext* pContext,
                              bool bPassOverFilters) noexcept;
