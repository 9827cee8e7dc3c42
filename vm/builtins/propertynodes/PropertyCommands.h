#pragma once
// A property request of an access node, packed into a property command and
// carried out by the end of the interception chain: access mode 2 through
// the target's own property operations, mode 0 through the control
// library's property gate with the target's identity.
#include <cstdint>

#include "vm/builtins/interception/ExecHooks.h"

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
inline constexpr uint32_t kCommandRefused = kHookFailed + 1;

struct SNodeCommand : CPropertyCommand {
  ILanguageTarget* target = nullptr;
  int32_t accessMode = kAccessThroughGate;
  int32_t property = -1;
  const SNodePropertyDescriptor* descriptor = nullptr;
  CTypedValue* value = nullptr;  // the value to fill or to write
  CStackEntry* sink = nullptr;   // the entry a read-into-entry fills
  CXError* error = nullptr;
};

// Carries a property command out: read, read into an entry, or write. Any
// other operation, a mode other than 0 and 2, a read into an entry of a
// mode-2 target, or a mode-0 command while no control library's gate is
// bound answers kCommandRefused. Commands of the three property operations
// are always SNodeCommand.
uint32_t nCarryOutPropertyCommand(EHookOperation operation, CPropertyCommand& command) noexcept;

// Sends a command through the interception chain when one is given, else
// straight to its end; the command is unlinked afterwards. Below
// kHookFailed is done.
uint32_t nSendPropertyCommand(EHookOperation operation, SNodeCommand& command, CExecHook* pChain) noexcept;
