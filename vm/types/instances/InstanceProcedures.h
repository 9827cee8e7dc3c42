#pragma once
// The interpreter's side of instance creation, reset and destruction:
// running a class's constructor and destructor on an instance, and the
// class's own code of its statics. The interpreter registers its runner
// once; without one, instances are created and destroyed without running
// either.
#include <cstdint>

class CClassDescription;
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
  // Runs the class's code of that kind (its statics' initialisation or
  // termination) in the context; 1 when the class has none, 0 when it
  // failed (the error in the context).
  virtual int32_t nRunClassCode(CClassDescription*, uint32_t, CExecContext*) noexcept { return 1; }

 protected:
  ~IInstanceProcedures() = default;
};

void SetInstanceProcedures(IInstanceProcedures* pRunner) noexcept;
IInstanceProcedures* pInstanceProcedures() noexcept;
