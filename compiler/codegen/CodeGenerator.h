#pragma once
// The central object of one compilation: the compile driver builds it after
// a successful parse, it writes the compiled module into the library's work
// buffers (its construction empties them).
#include <cstdint>

class CCompileEnvironment;
class CGrowBuffer;
struct CNod;
struct CompilerWorkBuffers;

// What the driver hands a generator: the environment through which it
// reports.
struct CodeGeneratorSetup {
  CCompileEnvironment* environment;
};

class CCodeGenerator {
 public:
  CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept;
  CCodeGenerator(const CCodeGenerator&) = delete;
  CCodeGenerator& operator=(const CCodeGenerator&) = delete;

  // Runs the generation of the tree; answers the outcome word. The
  // generation routines are not part of the library yet: every tree gets
  // the message that its code cannot be generated yet.
  int32_t nGenerate(const CNod* root) noexcept;

  // The compiled module written so far.
  const CGrowBuffer& Code() const noexcept;

 private:
  CCompileEnvironment& m_environment;
  CompilerWorkBuffers& m_buffers;
};
