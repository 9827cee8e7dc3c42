#include "compiler/codegen/CodeGenerator.h"

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageTexts.h"

CCodeGenerator::CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept
    : m_environment(*setup.environment), m_buffers(buffers) {
  m_buffers.code.Clear();
  m_buffers.literals.Clear();
  m_buffers.work.Clear();
  m_buffers.scratch.Clear();
}

int32_t CCodeGenerator::nGenerate(const CNod* root) noexcept {
  const CSourceSpan* where = root && root->leaf ? &root->leaf->span : nullptr;
  m_environment.nReportMessage(nullptr, kErrNoCodeGenerator, where ? kPositionLineColumn : 0, where, {});
  return 0;
}

const CGrowBuffer& CCodeGenerator::Code() const noexcept { return m_buffers.code; }
