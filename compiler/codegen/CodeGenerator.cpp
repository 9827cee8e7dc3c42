#include "compiler/codegen/CodeGenerator.h"

#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/messages/CompileMessageTexts.h"

CCodeGenerator::CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept
    : m_environment(*setup.environment), m_buffers(buffers) {
  m_buffers.code.Clear();
  m_buffers.literals.Clear();
  m_buffers.work.Clear();
  m_buffers.scratch.Clear();
}

int32_t CCodeGenerator::nGenerate(const CNod* root) noexcept {
  const CLeaf* where = root ? root->leaf : nullptr;
  ReportError(kErrNoCodeGenerator, where ? kPositionLineColumn : 0, where, {});
  return 0;
}

void CCodeGenerator::ReportError(int32_t number, int32_t severity, const CLeaf* position,
                                 MessageArguments arguments) noexcept {
  KeepAndRaise(m_environment.pMakeMessageAt(number, severity, position ? &position->span : nullptr, arguments),
               kRaiseReported);
}

void CCodeGenerator::EmitDeferredRaise(ICompileMessage* message) noexcept {
  if (!message) return;
  KeepAndRaise(message,
               message->nCategoryWord() == kCategoryWordRaisedAtRunTime ? kRaiseAtRunTime : kRaiseReported);
}

void CCodeGenerator::KeepAndRaise(ICompileMessage* message, uint8_t raiseKind) noexcept {
  if (!message) return;
  message->AddRef();  // the list may not keep it: hold it until its text is written
  m_environment.KeepMessage(message);
  if (message->bIsError()) {
    m_buffers.code.AppendByte(kOpDeferredRaise);
    m_buffers.code.AppendByte(raiseKind);
    EmitStringOperand(*this, message->pszText(), false);
  }
  message->Release();
}

void CCodeGenerator::ReportDeclarationMessage(const char16_t* name, const CLeaf* position) noexcept {
  EmitDeferredRaise(m_environment.pMakeSubjectMessageAt(kErrUnknownType, name, kPositionLineColumn,
                                                        position ? &position->span : nullptr, {name}));
}

int32_t CCodeGenerator::ReportMessageAt(const CLeaf* position) noexcept {
  ReportError(kErrInlineClassRefused, kPositionLineColumn, position, {});
  return 1;
}

const CGrowBuffer& CCodeGenerator::Code() const noexcept { return m_buffers.code; }
