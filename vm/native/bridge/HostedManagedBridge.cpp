#include "vm/native/bridge/HostedManagedBridge.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/bridge/ManagedFrame.h"

namespace {

const SManagedHostCallbacks* gpHostCallbacks = nullptr;

// Frame words of the operations.
enum : int32_t { kFrameNoArguments = 0, kFrameUnbound = -1 };

// The class description as three host texts of the frame.
struct SHostClass {
  const char16_t* apszTexts[3];
  bool bMake(CManagedFrame& frame, const SManagedClass& cls) noexcept {
    for (int i = 0; i < 3; ++i)
      if (!(apszTexts[i] = frame.pHostText(cls.apszTexts[i]))) return false;
    return true;
  }
};

bool bMakeBlock(CManagedFrame& frame, const SManagedMethod& method, SManagedCallBlock* pBlock) noexcept {
  pBlock->pszName = frame.pHostText(method.pszName);
  pBlock->nArguments = method.nArguments;
  pBlock->pszSignature = frame.pHostText(method.pszSignature);
  pBlock->nCache = method.nCache;
  return pBlock->pszName && pBlock->pszSignature;
}

bool bBindIfContext(CManagedFrame& frame, CExecContext* pContext, int32_t nArguments) noexcept {
  return !pContext || frame.bBind(pContext, nArguments);
}

class CHostedManagedBridge final : public IManagedBridge {
 public:
  explicit CHostedManagedBridge(const SManagedHostCallbacks* pCallbacks) noexcept : m_pCallbacks(pCallbacks) {}

  bool bGetStaticField(const SManagedClass& cls, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                       CXError*) noexcept override {
    return bStatic(m_pCallbacks->pfnGetStaticField, cls, pszMember, pContext);
  }
  bool bSetStaticField(const SManagedClass& cls, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                       CXError*) noexcept override {
    return bStatic(m_pCallbacks->pfnSetStaticField, cls, pszMember, pContext);
  }
  bool bGetStaticProperty(const SManagedClass& cls, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                          CXError*) noexcept override {
    return bStatic(m_pCallbacks->pfnGetStaticProperty, cls, pszMember, pContext);
  }
  bool bSetStaticProperty(const SManagedClass& cls, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                          CXError*) noexcept override {
    return bStatic(m_pCallbacks->pfnSetStaticProperty, cls, pszMember, pContext);
  }

  bool bCallStatic(const SManagedClass& cls, SManagedMethod& method, bool, CExecContext* pContext,
                   SManagedMethod&) noexcept override {
    CManagedFrame frame;
    SHostClass hostClass;
    SManagedCallBlock block;
    if (!bBindIfContext(frame, pContext, method.nArguments) || !hostClass.bMake(frame, cls) ||
        !bMakeBlock(frame, method, &block))
      return false;
    SManagedFrameTriple triple{&frame, method.nArguments, pContext ? 1 : 0};
    const bool bDone = m_pCallbacks->pfnCallStatic(hostClass.apszTexts, &block, &triple, m_pCallbacks) != 0;
    method.nCache = block.nCache;  // the host may have kept a word for the call site
    return bDone;
  }

  ManagedHandle nCreate(const SManagedClass& cls, SManagedMethod& constructor, CExecContext* pContext) noexcept override {
    if (!pContext || pContext->nStackDepth() == 0) return 0;
    --pContext->m_pStackTop;  // the slot under the arguments stays out of the frame
    ManagedHandle hObject = 0;
    {
      CManagedFrame frame;
      SHostClass hostClass;
      SManagedCallBlock block;
      if (frame.bBind(pContext, constructor.nArguments) && hostClass.bMake(frame, cls) &&
          bMakeBlock(frame, constructor, &block)) {
        SManagedFrameTriple triple{&frame, constructor.nArguments, 0};
        hObject = m_pCallbacks->pfnCreate(hostClass.apszTexts, &block, &triple, m_pCallbacks);
      }
    }
    ++pContext->m_pStackTop;
    const uint32_t nDepth = pContext->nStackDepth();
    const uint32_t nPop = uint32_t(constructor.nArguments) + 1;
    pContext->PopN(nPop < nDepth ? nPop : nDepth);
    return hObject;
  }

  bool bGetField(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                 CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnGetField, h, pszMember, pContext, false);
  }
  bool bSetField(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                 CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnSetField, h, pszMember, pContext, true);
  }
  bool bGetProperty(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                    CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnGetProperty, h, pszMember, pContext, false);
  }
  bool bSetProperty(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                    CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnSetProperty, h, pszMember, pContext, true);
  }
  bool bGetMember(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                  CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnGetMember, h, pszMember, pContext, false);
  }
  bool bSetMember(ManagedHandle h, const char16_t* pszMember, CStackEntry*, CExecContext* pContext,
                  CXError*) noexcept override {
    return bMember(m_pCallbacks->pfnSetMember, h, pszMember, pContext, true);
  }

  bool bCall(ManagedHandle h, SManagedMethod& method, bool, CExecContext* pContext) noexcept override {
    CManagedFrame frame;
    SManagedCallBlock block;
    if (!bBindIfContext(frame, pContext, method.nArguments) || !bMakeBlock(frame, method, &block)) return false;
    SManagedFrameTriple triple{&frame, method.nArguments, pContext ? 1 : 0};
    return m_pCallbacks->pfnCall(h, &block, &triple, m_pCallbacks) != 0;
  }

  ManagedHandle nAddRef(ManagedHandle h) noexcept override { return h ? m_pCallbacks->pfnAddRef(h) : 0; }
  bool bEqual(ManagedHandle a, ManagedHandle b) noexcept override { return m_pCallbacks->pfnEqual(a, b) != 0; }
  void Release(ManagedHandle h) noexcept override {
    CManagedFrame frame;
    SManagedFrameTriple triple{&frame, 0, 0};
    m_pCallbacks->pfnRelease(h, &triple);
  }

  ManagedHandle nOr(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError*) noexcept override {
    return nBinary(m_pCallbacks->pfnOr, h, nOther, pContext);
  }
  ManagedHandle nXor(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError*) noexcept override {
    return nBinary(m_pCallbacks->pfnXor, h, nOther, pContext);
  }
  ManagedHandle nAnd(ManagedHandle h, uint32_t nOther, CExecContext* pContext, CXError*) noexcept override {
    return nBinary(m_pCallbacks->pfnAnd, h, nOther, pContext);
  }
  ManagedHandle nNot(ManagedHandle h, CExecContext* pContext, CXError*) noexcept override {
    CManagedFrame frame;
    if (!bBindIfContext(frame, pContext, kFrameUnbound)) return 0;
    SManagedFrameTriple triple{&frame, kFrameUnbound, 0};
    return m_pCallbacks->pfnNot(h, &triple, &frame, m_pCallbacks);
  }
  bool bToInt32(ManagedHandle h, int32_t* pnOut, CExecContext* pContext, CXError*) noexcept override {
    CManagedFrame frame;
    if (!bBindIfContext(frame, pContext, kFrameUnbound)) return false;
    SManagedFrameTriple triple{&frame, kFrameUnbound, 0};
    return m_pCallbacks->pfnToInt32(h, pnOut, &triple, m_pCallbacks) != 0;
  }
  uint32_t nReserved21() noexcept override { return 0; }
  uint32_t nReserved22() noexcept override { return 0; }
  void Destroy(bool bDelete) noexcept override {
    if (bDelete) delete this;
  }

 private:
  ~CHostedManagedBridge() = default;

  bool bStatic(ManagedStaticMemberFn pfn, const SManagedClass& cls, const char16_t* pszMember,
               CExecContext* pContext) noexcept {
    CManagedFrame frame;
    SHostClass hostClass;
    const char16_t* pszName = nullptr;
    if (!bBindIfContext(frame, pContext, kFrameNoArguments) || !hostClass.bMake(frame, cls) ||
        !(pszName = frame.pHostText(pszMember)))
      return false;
    SManagedFrameTriple triple{&frame, 0, 1};
    return pfn(hostClass.apszTexts, pszName, &triple, m_pCallbacks) != 0;
  }

  // Gets bind no argument (a = 0, b = 1), sets the value (a = 1, b = 0).
  bool bMember(ManagedMemberFn pfn, ManagedHandle h, const char16_t* pszMember, CExecContext* pContext,
               bool bSet) noexcept {
    CManagedFrame frame;
    const char16_t* pszName = nullptr;
    if (!bBindIfContext(frame, pContext, bSet ? 1 : 0) || !(pszName = frame.pHostText(pszMember))) return false;
    SManagedFrameTriple triple{&frame, bSet ? 1 : 0, bSet ? 0 : 1};
    return pfn(h, pszName, &triple, m_pCallbacks) != 0;
  }

  ManagedHandle nBinary(ManagedBinaryFn pfn, ManagedHandle h, uint32_t nOther, CExecContext* pContext) noexcept {
    CManagedFrame frame;
    if (!bBindIfContext(frame, pContext, kFrameUnbound)) return 0;
    SManagedFrameTriple triple{&frame, kFrameUnbound, 0};
    return pfn(h, nOther, &triple, m_pCallbacks);
  }

  const SManagedHostCallbacks* m_pCallbacks;
};

}  // namespace

const SManagedHostCallbacks* pManagedHostCallbacks() noexcept { return gpHostCallbacks; }
void SetManagedHostCallbacks(const SManagedHostCallbacks* pCallbacks) noexcept { gpHostCallbacks = pCallbacks; }

IManagedBridge* pNewHostedManagedBridge(const SManagedHostCallbacks* pCallbacks) noexcept {
  return pCallbacks ? new (std::nothrow) CHostedManagedBridge(pCallbacks) : nullptr;
}
