#include "compiler/codegen/CodeGenerator.h"

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/service/CompileService.h"

namespace {

// Feature-mask bits that stand for each host kind.
constexpr int32_t kKindFourFeatures = 0x1C0;
constexpr int32_t kKindThreeFeatures = 0x110402;
constexpr int32_t kTargetTwo = 2;

}  // namespace

CCodeGenerator::CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept
    : m_environment(*setup.environment), m_config(*setup.config), m_buffers(buffers) {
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

bool CCodeGenerator::bKindFourFamily() const noexcept {
  if (m_config.featureMask == 0) return m_config.compileKind >= 4 && m_config.compileKind <= 6;
  return (m_config.featureMask & kKindFourFeatures) != 0;
}

bool CCodeGenerator::bTargetTwo() const noexcept { return m_config.target == kTargetTwo; }

bool CCodeGenerator::bKindThreeFamily() const noexcept {
  if (m_config.featureMask == 0) return m_config.compileKind == 3;
  return (m_config.featureMask & kKindThreeFeatures) != 0;
}

const CGrowBuffer& CCodeGenerator::Code() const noexcept { return m_buffers.code; }
