#pragma once
// The member access by name, and the indexed access, of objects held by
// handle (codes 72 and 4168, object references of kind 41), as late-bound
// member-path nodes and member accessors use it. The native layer installs it at library start;
// without one late-bound members cannot be read or written.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

class IAutomationMembers {
 public:
  // pszName null: the object's default member. False with the error set.
  virtual bool bGetMember(void* pHandle, const char16_t* pszName, CStackEntry* pOut, CExecContext* pContext,
                          CXError* pError) noexcept = 0;
  virtual bool bSetMember(void* pHandle, const char16_t* pszName, const CStackEntry& value,
                          CExecContext* pContext, CXError* pError) noexcept = 0;
  // The object's default member at the n indexes, which go to it as the
  // member's arguments. False with the error set.
  virtual bool bGetIndexed(void* pHandle, const CStackEntry* pIndexes, uint32_t nIndexes, CStackEntry* pOut,
                           CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bSetIndexed(void* pHandle, const CStackEntry* pIndexes, uint32_t nIndexes, const CStackEntry& value,
                           CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IAutomationMembers() = default;
};

void SetAutomationMembers(IAutomationMembers* pBridge) noexcept;
IAutomationMembers* pAutomationMembers() noexcept;
