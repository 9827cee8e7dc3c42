#pragma once
// Managed delegates that call language procedures: the delegate target the
// managed helper object is attached to, and the ways a delegate is made (for
// a procedure found by name, for the procedure value on top of the stack).
//
// The managed helper class (named by the operand "Class|Method") offers a
// constructor without arguments, AttachKS(IntPtr target, IntPtr unused)
// and GetDelegate(String method), which answers the delegate; when managed
// code invokes it, the host runs the delegate call exports with the
// target's address.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors/CXError.h"
#include "vm/native/bridge/ManagedBridge.h"

class CExecContext;
struct SProcedureReference;

// Errors and call-site numbers of the delegate makers.
inline constexpr uint32_t kProcedureRefParameter = 1024;
inline constexpr int32_t kUelDelegateConversion = 141;
inline constexpr uint16_t kProcedureValueCode = 61;

// What a delegate calls: the helper object and the delegate the helper answered (the delegate's reference belongs to
// whoever was given it), and the procedure with the context it runs in.
struct SDelegateTarget {
  SDelegateTarget() noexcept;
  ~SDelegateTarget();
  SDelegateTarget(const SDelegateTarget&) = delete;
  SDelegateTarget& operator=(const SDelegateTarget&) = delete;

  ManagedHandle hHelper = 0;
  ManagedHandle hDelegate = 0;
  SProcedureReference* pProcedure = nullptr;  // owned
};

// The class and method names of an operand "Class|Method" (the method
// empty without "|").
struct SDelegateOperand {
  std::u16string_view className;
  std::u16string_view methodName;
};
SDelegateOperand SplitDelegateOperand(std::u16string_view operand) noexcept;

// Makes the helper object of the operand's class, attaches a new delegate
// target for the procedure (taken over) to it and answers the delegate the
// helper gives for the method; 0 on failure (the context's error copied into
// pError when the helper could not be made).
ManagedHandle MakeDelegateForProcedure(CExecContext* pContext, SProcedureReference* pProcedure,
                                       const char16_t* pszOperand, CXError* pError) noexcept;
// The top slot as a managed value: a managed object stays as it is; a
// procedure value (61, holding the address of a procedure reference) is
// replaced by a delegate of it (type 72, owned). 1 on success; 0 with error
// 1177 for a procedure value without a reference, a conversion failure
// (call site 141) for any other value, or the delegate's failure.
int32_t CreateManagedDelegate(CExecContext* pContext, const char16_t* pszOperand) noexcept;
// The delegate for the application's procedure of that name (names
// qualified with "." accepted), the bridge made first when needed; 0 when
// the bridge cannot be made (pError set), the procedure is not found or the
// delegate cannot be made.
ManagedHandle CreateProcedureDelegate(CExecContext* pContext, CXError* pError, const char16_t* pszName,
                                      const char16_t* pszOperand) noexcept;

// The targets made so far live until the machine ends; this frees them
// (their helpers released) at once.
void FreeDelegateTargets() noexcept;
size_t nDelegateTargetCount() noexcept;
