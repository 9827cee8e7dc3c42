#pragma once
// The library-wide state of the compiler component: the compilers handed
// out by the object query, the environment object, and the start and end of
// the library (work buffers and the small text pool).
#include <cstdint>

class CCompiler;

// Kinds of the object query.
enum CompilerQueryKind : uint32_t {
  kQuerySharedCompiler = 11,
  kQueryNewCompiler = 15,
  kQueryCompilerProxy = 100,
};

// The answer of pQueryProxy for a kind: a compiler object, a proxy, or null.
void* pQueryCompilerObject(uint32_t kind) noexcept;

// Library start and end besides the component glue's.
bool bStartCompilerLibrary() noexcept;
void EndCompilerLibrary() noexcept;

// Forgets a compiler that is being destroyed.
void ForgetCompiler(const CCompiler* compiler) noexcept;
// Keeps the object the environment gave (released when replaced, by the
// compiler's destruction or at the library end).
void KeepEnvironmentObject(void* object) noexcept;
void ReleaseEnvironmentObject() noexcept;
