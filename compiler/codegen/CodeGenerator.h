#pragma once
// The central object of one compilation: the compile driver builds it after
// a successful parse, it writes the compiled module into the library's work
// buffers (its construction empties them) and it reads the compile
// service's configuration to learn which constructs the host kind allows.
#include <cstdint>

class CCompileEnvironment;
class CGrowBuffer;
struct CNod;
struct CTargetConfig;
struct CompilerWorkBuffers;

// What the driver hands a generator: the environment through which it
// reports, and the service's configuration.
struct CodeGeneratorSetup {
  CCompileEnvironment* environment;
  const CTargetConfig* config;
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

  // The host kind as the type and declaration compilers ask for it.
  bool bKindFourFamily() const noexcept;   // operation 15
  bool bTargetTwo() const noexcept;        // operation 16
  bool bKindThreeFamily() const noexcept;  // operation 17

  // The compiled module written so far.
  const CGrowBuffer& Code() const noexcept;

 private:
  CCompileEnvironment& m_environment;
  const CTargetConfig& m_config;
  CompilerWorkBuffers& m_buffers;
};
