#pragma once
// Automation objects created into variables by the declaration
// instructions: the class name on top of the stack names the object the
// automation support makes, whose interface the variable's storage then
// holds.
#include <cstdint>

class CExecContext;
class CVariable;

// Errors of the creation into a variable.
enum : uint32_t {
  kErrAutomationClassNotText = 2201,   // the class name is not a text
  kErrAutomationNotCreatedInto = 2202, // the support made no object (class name)
};

// Creates the automation object of the class named by the top slot and
// stores its handle (taking over the object's reference) into the
// variable, which gives back what it held; the name slot is popped in
// every case. A failure (no variable, or one that keeps no object handles,
// a name that is no text, no support, no object) is raised and leaves the
// variable as it was; answers 1 when done, else the raise's answer.
int CreateAutomationInto(CExecContext* pContext, CVariable* pVariable) noexcept;

// Whether the variable keeps object handles (codes 72 and 4168): storage of
// any other type would take a handle for a value of its own.
bool bKeepsObjectHandles(const CVariable& variable) noexcept;
// The variable prepared anew (what it held given back) takes the handle,
// which it owns from then on; a view takes it in place, into the storage
// it shares. False with the context's error set, the handle left to the
// caller.
bool bStoreObjectHandle(CExecContext* pContext, CVariable& variable, void* pHandle) noexcept;
// The handle written in place into the variable's storage, which may be
// owned by another variable (a view, an instance's member): what it held is
// given back, nothing is set up anew. False with 1001 when there is no
// storage, the handle left to the caller.
bool bReplaceObjectHandle(CExecContext* pContext, CVariable& variable, void* pHandle) noexcept;
