#include "compiler/codebuffers/CompilerWorkBuffers.h"

#include <new>

namespace {
CompilerWorkBuffers* gWorkBuffers = nullptr;
}  // namespace

CompilerWorkBuffers* pLibraryWorkBuffers() noexcept { return gWorkBuffers; }
void SetLibraryWorkBuffers(CompilerWorkBuffers* buffers) noexcept { gWorkBuffers = buffers; }

bool CreateSharedBuffers() noexcept {
  auto* buffers = new (std::nothrow) CompilerWorkBuffers;
  if (buffers && !buffers->bAllocated()) {
    delete buffers;
    buffers = nullptr;
  }
  SetLibraryWorkBuffers(buffers);
  return buffers != nullptr;
}

void FreeGeneratorBuffers() noexcept {
  delete gWorkBuffers;
  gWorkBuffers = nullptr;
}
