#pragma once
// Where the global variables that OP_GLOBAL_ACCESS names (a byte a and a
// word d) are found: the variable store of the thread's project.
#include <cstdint>

class CExecContext;
class CVariable;
class CXError;

class IGlobalStore {
 public:
  // The variable (no reference added) for code running in the context, or
  // null with the error set.
  virtual CVariable* pFindGlobal(CExecContext* pContext, uint8_t a, uint16_t d, CXError* pError) noexcept = 0;

 protected:
  ~IGlobalStore() = default;
};
