#pragma once
// The central object of one compilation: the compile driver builds it after
// a successful parse, it writes the compiled module into the library's work
// buffers (its construction empties them).
#include <cstdint>

#include "compiler/messages/CompileEnvironment.h"

class CGrowBuffer;
struct CompilerWorkBuffers;

// What the driver hands a generator: the environment through which it
// reports.
struct CodeGeneratorSetup {
  CCompileEnvironment* environment;
};

// Opcodes of a deferred raise: the compiled code raises the message's text
// when it runs at that point.
enum : uint8_t {
  kOpDeferredRaise = 7,
  kRaiseReported = 34,
  kRaiseAtRunTime = 35,
};
// The category word of a message made to be raised at run time.
inline constexpr int32_t kCategoryWordRaisedAtRunTime = 0x20000040;

class CCodeGenerator {
 public:
  CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept;
  CCodeGenerator(const CCodeGenerator&) = delete;
  CCodeGenerator& operator=(const CCodeGenerator&) = delete;

  // Runs the generation of the tree; answers the outcome word. The
  // generation routines are not part of the library yet: every tree gets
  // the message that its code cannot be generated yet.
  int32_t nGenerate(const CNod* root) noexcept;

  // Reports a message at the leaf (or nowhere) in the position kind (the
  // severity of the compile routines) and hands it to the message list; an
  // error is also written into the code as a deferred raise. A message the
  // list does not keep is gone when this returns.
  void ReportError(int32_t number, int32_t severity, const CLeaf* position, MessageArguments arguments) noexcept;
  // Hands a made message to the message list; an error is also written
  // into the code as a deferred raise (35 for a message made to be raised
  // at run time, else 34).
  void EmitDeferredRaise(ICompileMessage* message) noexcept;
  // A type name that names no type: message 103 about the name, at its
  // leaf, raised where it was written.
  void ReportDeclarationMessage(const char16_t* name, const CLeaf* position) noexcept;
  // An inline class, which this compiler refuses: message 1045 at the
  // leaf; answers 1.
  int32_t ReportMessageAt(const CLeaf* position) noexcept;

  // The compiled module written so far.
  const CGrowBuffer& Code() const noexcept;
  CompilerWorkBuffers& Buffers() noexcept { return m_buffers; }

 private:
  // Hands the message to the list and, for an error, writes the raise with
  // the opcode that follows 7.
  void KeepAndRaise(ICompileMessage* message, uint8_t raiseKind) noexcept;

  CCompileEnvironment& m_environment;
  CompilerWorkBuffers& m_buffers;
};
