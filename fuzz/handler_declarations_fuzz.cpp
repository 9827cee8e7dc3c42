// Handler declarations at the head of byte code from outside: the first byte
// is where reading starts, the rest is the byte code of a module. Reading
// must stay inside the code and never follow a name that loading did not
// patch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/errors/CXError.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

// Wraps the input's code bytes in a module, makes an instance of it, reads handler declarations
// from the chosen position and runs each one popped. QuietHost supplies what the instance asks of
// its surroundings: look-ups find nothing, evaluation fails, and project, window and page share
// one globals owner. The handlers set aside in outer are put back before the instance is deleted,
// and the module is released last.
class QuietHost final : public ICodeInstanceHost {
 public:
  CExecContext* pContext() noexcept override { return nullptr; }
  CXError* pError() noexcept override { return &error; }
  CGlobalsOwner* pProjectGlobals() noexcept override { return &owner; }
  CGlobalsOwner* pCollectionInstance(const std::u16string&) noexcept override { return nullptr; }
  CGlobalsOwner* pCurrentWindow() noexcept override { return &owner; }
  CGlobalsOwner* pCurrentPage() noexcept override { return &owner; }
  const SNameScope* pCurrentScope() noexcept override { return nullptr; }
  bool bHasWithScope(CCodeInstance&) noexcept override { return false; }
  CVariable* pWithMember(CCodeInstance&, const std::u16string&) noexcept override { return nullptr; }
  CVariable* pClassMember(const std::u16string&, const std::u16string&) noexcept override { return nullptr; }
  INamedObject* pFindObject(const std::u16string&, uint32_t) noexcept override { return nullptr; }
  bool bCompileAndRun(CCodeInstance&, const std::u16string&, CStackEntry*) noexcept override { return false; }
  bool bEvaluate(SEvalRequest&, CStackEntry*) noexcept override { return false; }
  bool bAssignEvaluated(SEvalRequest&, const CStackEntry&) noexcept override { return false; }
  // bEvaluate makes no module here, so clearing the pointer is enough.
  void ReleaseRequestModule(SEvalRequest& request) noexcept override { request.pModule = nullptr; }
  // No code is executed: the answer only tells whether the position lies within the code. A
  // position equal to the length, just past the last byte, still passes.
  bool bRunInstance(CCodeInstance& instance, uint32_t, uint32_t) noexcept override {
    return instance.nPosition() <= instance.pModule()->nCodeLength();
  }
  void CurrentWords(uint32_t* pnWord0, uint32_t* pnWord1) noexcept override { *pnWord0 = *pnWord1 = 0; }
  void SetCurrentErrorInfo(CXError*, void*) noexcept override {}
  // Gives back whatever was last set, so a caller can save the current code and restore it.
  void* pCurrentCode() noexcept override { return pCode; }
  void SetCurrentCode(void* p) noexcept override { pCode = p; }

  CXError error;
  CGlobalsOwner owner;
  void* pCode = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One byte for the start and at least one of code are needed.
  if (size < 2 || size > 4096) return 0;
  fixture::CodeModuleSpec spec;
  spec.byteCode.assign(data + 1, data + size);
  const fixture::CodeBytes block = fixture::WriteCodeModule(spec);
  CXError loadError;
  // The 64-bit object id is passed as its low and high halves: 0x0000000200000001 would go in as 1
  // and 2.
  CCodeModule* pModule = pLoadCodeModule(uint32_t(spec.objectId), uint32_t(spec.objectId >> 32), spec.codeId,
                                         block.data(), uint32_t(block.size()), SStringMode{3, 0}, &loadError);
  if (!pModule) return 0;
  QuietHost host;
  if (CCodeInstance* pInstance = CCodeInstance::pNew(pModule, &host)) {
    // The start can be 0 to 255 whatever the code's length, so it may lie past the end: a two-byte
    // input has a single byte of code.
    pInstance->SetPosition(data[0]);
    std::vector<CCodeHandler*> outer;
    if (pInstance->nReadHandlers(&outer) == 2) {
      // Each declared handler runs from where it says its code lies.
      while (CCodeHandler* pHandler = pInstance->pPopHandler()) {
        if (!pInstance->bRunHandler(*pHandler)) __builtin_trap();
        // A popped handler is the caller's to release, once it has run.
        pHandler->Release();
      }
    }
    pInstance->RestoreHandlers(outer);
    pInstance->Delete();
  }
  pModule->Release();
  return 0;
}
