/*
 * Answers object queries with compilers or proxies and runs the start and end of the library. Kind
 * 11 gives its callers one common compiler on which the library itself holds no reference, while
 * kind 15 makes a fresh one and keeps a reference until the next such request or the library end.
 * A compiler under destruction clears its pointers here through ForgetCompiler, so that a later
 * query does not return a dead object.
 */
#include "compiler/frontend/component/CompilerLibrary.h"

#include <new>

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/component/SlotCall.h"
#include "compiler/textpool/SmallTextPool.h"

namespace {

// The compiler of kind 11, shared by every such request; its holders own it.
CCompiler* gSharedCompiler = nullptr;
// The latest compiler of kind 15, on which the library holds one reference.
CCompiler* gSecondCompiler = nullptr;
void* gEnvironmentObject = nullptr;

CCompiler* pNewCompiler() noexcept { return new (std::nothrow) CCompiler; }

}  // namespace

void* pQueryCompilerObject(uint32_t kind) noexcept {
  switch (kind) {
    case kQuerySharedCompiler:
      if (gSharedCompiler) {
        gSharedCompiler->AddRef();
        return static_cast<ICompilerInterface*>(gSharedCompiler);
      }
      // The count of a new compiler starts at 1 and belongs to this first caller, so no AddRef
      // follows here.
      gSharedCompiler = pNewCompiler();
      return static_cast<ICompilerInterface*>(gSharedCompiler);
    case kQueryNewCompiler: {
      CCompiler* compiler = pNewCompiler();
      if (!compiler) return nullptr;
      // The count is now 2: one reference for the caller, one for gSecondCompiler.
      compiler->AddRef();
      CCompiler* previous = gSecondCompiler;
      gSecondCompiler = compiler;
      // Released only after the pointer is replaced, because this may run the destructor, which
      // comes back through ForgetCompiler.
      if (previous) previous->Release();
      return static_cast<ICompilerInterface*>(compiler);
    }
    case kQueryCompilerProxy:
      return gSecondCompiler ? static_cast<ICompilerProxy*>(new (std::nothrow) CCompilerProxy(gSecondCompiler)) : nullptr;
    default:
      return nullptr;
  }
}

void ForgetCompiler(const CCompiler* compiler) noexcept {
  if (gSharedCompiler == compiler) gSharedCompiler = nullptr;
  if (gSecondCompiler == compiler) gSecondCompiler = nullptr;
}

void KeepEnvironmentObject(void* object) noexcept {
  ReleaseEnvironmentObject();
  gEnvironmentObject = object;
}

void ReleaseEnvironmentObject() noexcept {
  if (gEnvironmentObject) CallSlot<intptr_t>(gEnvironmentObject, kSlotReleaseObject);
  gEnvironmentObject = nullptr;
}

bool bStartCompilerLibrary() noexcept {
  const bool buffers = CreateSharedBuffers();
  auto* pool = new (std::nothrow) CSmallTextPool;
  if (pool && !pool->bPrepare()) {
    delete pool;
    pool = nullptr;
  }
  SetLibraryTextPool(pool);
  return buffers && pool;
}

void EndCompilerLibrary() noexcept {
  if (CCompiler* second = gSecondCompiler) {
    gSecondCompiler = nullptr;
    second->Release();
  }
  ReleaseEnvironmentObject();
  delete pLibraryTextPool();
  SetLibraryTextPool(nullptr);
  FreeGeneratorBuffers();
}
