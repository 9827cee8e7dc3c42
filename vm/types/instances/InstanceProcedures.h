#pragma once
// The interpreter's side of instance creation, reset and destruction:
// running a class's constructor and destructor on an instance. The interpreter
// registers its runner once; without one, instances are created and
// destroyed without running either.
#include <cstdint>

class CExecContext;
class CInstance;
class CXError;

class IInstanceProcedures {
 public:
  // Runs the constructor of the instance's class; false on failure (error set).
  virtual bool bConstruct(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Runs the destructor when the context still allows it (not being
  // terminated, run state at most 13) and answers its result; 1 when skipped.
  virtual int32_t nDestruct(CInstance* pInstance, CExecContext* pContext) noexcept = 0;
  // Re-initialises the instance (the language's reset of an object).
  virtual bool bReset(CInstance* pInstance, uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IInstanceProcedures() = default;
};

void SetInstanceProcedures(IInstanceProcedures* pRunner) noexcept;
IInstanceProcedures* pInstanceProcedures() noexcept;
