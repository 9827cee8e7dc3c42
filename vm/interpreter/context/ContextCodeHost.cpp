#include "vm/interpreter/context/ContextCodeHost.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"

CContextCodeHost::~CContextCodeHost() {
  if (m_result.m_nOwns) m_result.Clear(&m_context);
}

CXError* CContextCodeHost::pError() noexcept { return &m_context.m_clError; }

CGlobalsOwner* CContextCodeHost::pProjectGlobals() noexcept { return m_context.m_pDefaultInstance; }

bool CContextCodeHost::bRunInstance(CCodeInstance& instance, uint32_t nWord0, uint32_t nWord1) noexcept {
  CCodeModule* pModule = instance.pModule();
  if (!pModule || !pModule->pByteCode()) return false;
  try {
    SCodeBlock block;
    FillBlockFromModule(block, *pModule);
    if (const char16_t* pszName = instance.pszElementName()) block.elementName = pszName;
    const CVariableFrame& frame = instance.Frame();
    CRunningCode code(&block, frame.nCount());
    for (uint32_t i = 0; i < frame.nCount(); ++i) code.SetLocal(i, frame.pAt(i));
    code.SetPosition(instance.nPosition());
    code.m_pInstance = &instance;
    const uint32_t anSaved[2] = {m_anWords[0], m_anWords[1]};
    m_anWords[0] = nWord0;
    m_anWords[1] = nWord1;
    if (m_result.m_nOwns) m_result.Clear(&m_context);
    m_result.SetEmpty();
    const bool bDone = m_context.bRunInstance(&code, nullptr, &m_result, false);
    instance.SetPosition(code.nPosition());
    m_anWords[0] = anSaved[0];
    m_anWords[1] = anSaved[1];
    return bDone;
  } catch (...) {
    // Out of memory while setting up the run.
    return false;
  }
}

void CContextCodeHost::CurrentWords(uint32_t* pnWord0, uint32_t* pnWord1) noexcept {
  *pnWord0 = m_anWords[0];
  *pnWord1 = m_anWords[1];
}

void CContextCodeHost::SetCurrentErrorInfo(CXError* pError, void* pErrorContext) noexcept {
  m_pErrorInfo = pError;
  m_pErrorContext = pErrorContext;
}
