#pragma once
// The automation bridge's member access by name, as late-bound member-path
// nodes use it on automation objects (object references of kind 41). The
// bridge installs itself when it is loaded; until then late-bound members
// cannot be read or written.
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

 protected:
  ~IAutomationMembers() = default;
};

void SetAutomationMembers(IAutomationMembers* pBridge) noexcept;
IAutomationMembers* pAutomationMembers() noexcept;
