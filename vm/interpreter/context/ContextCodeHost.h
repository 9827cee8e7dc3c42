#pragma once
// The execution context as the host of the code instances it runs: the
// project's globals holder, the error object, and the run of an instance's
// byte code in the context. Windows, pages, name scopes, named objects and
// the run-time compiler are not attached to a context yet: their lookups
// answer none.
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"

class CContextCodeHost final : public ICodeInstanceHost {
 public:
  explicit CContextCodeHost(CExecContext& context) noexcept : m_context(context) {}

  CExecContext* pContext() noexcept override { return &m_context; }
  CXError* pError() noexcept override;
  // The context's default instance: the holder OP_REF_DEFAULT_VAR reads.
  CGlobalsOwner* pProjectGlobals() noexcept override;
  CGlobalsOwner* pCollectionInstance(const std::u16string&) noexcept override { return nullptr; }
  CGlobalsOwner* pCurrentWindow() noexcept override { return nullptr; }
  CGlobalsOwner* pCurrentPage() noexcept override { return nullptr; }
  const SNameScope* pCurrentScope() noexcept override { return nullptr; }
  bool bHasWithScope(CCodeInstance&) noexcept override { return false; }
  CVariable* pWithMember(CCodeInstance&, const std::u16string&) noexcept override { return nullptr; }
  CVariable* pClassMember(const std::u16string&, const std::u16string&) noexcept override { return nullptr; }
  INamedObject* pFindObject(const std::u16string&, uint32_t) noexcept override { return nullptr; }
  bool bCompileAndRun(CCodeInstance&, const std::u16string&, CStackEntry*) noexcept override { return false; }
  bool bEvaluate(SEvalRequest&, CStackEntry*) noexcept override { return false; }
  bool bAssignEvaluated(SEvalRequest&, const CStackEntry&) noexcept override { return false; }
  void ReleaseRequestModule(SEvalRequest&) noexcept override {}
  // Runs the instance's byte code from its position with its frame's
  // variables as locals; true when it ran to its end.
  bool bRunInstance(CCodeInstance& instance, uint32_t nWord0, uint32_t nWord1) noexcept override;
  void CurrentWords(uint32_t* pnWord0, uint32_t* pnWord1) noexcept override;
  void SetCurrentErrorInfo(CXError* pError, void* pErrorContext) noexcept override;
  void* pCurrentCode() noexcept override { return m_pCurrentCode; }
  void SetCurrentCode(void* pTracker) noexcept override { m_pCurrentCode = pTracker; }

  // The result of the last run.
  const CStackEntry& LastResult() const noexcept { return m_result; }
  ~CContextCodeHost();

 private:
  CExecContext& m_context;
  CStackEntry m_result{};
  uint32_t m_anWords[2] = {0, 0};
  void* m_pCurrentCode = nullptr;
  CXError* m_pErrorInfo = nullptr;
  void* m_pErrorContext = nullptr;
};
