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
// stores its interface (one reference) in the variable's first 4 bytes;
// the name slot is popped in every case. A failure (no variable, a name
// that is no text, no support, no object) is raised; answers 1 when done,
// else the raise's answer.
int CreateAutomationInto(CExecContext* pContext, CVariable* pVariable) noexcept;
