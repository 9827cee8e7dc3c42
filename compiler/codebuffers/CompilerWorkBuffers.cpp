#include "compiler/codebuffers/CompilerWorkBuffers.h"

namespace {
CompilerWorkBuffers* gWorkBuffers = nullptr;
}  // namespace

CompilerWorkBuffers* pLibraryWorkBuffers() noexcept { return gWorkBuffers; }
void SetLibraryWorkBuffers(CompilerWorkBuffers* buffers) noexcept { gWorkBuffers = buffers; }
