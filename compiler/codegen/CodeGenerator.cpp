#include "compiler/codegen/CodeGenerator.h"

#include <new>

#include "common/bytebuffer/LittleEndian.h"
#include "compiler/classes/ClassInstanceCode.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ModuleWriter.h"
#include "compiler/codegen/StackRoom.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/designators/UnknownNames.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/service/TargetConfig.h"
#include "compiler/syntax/SyntaxRecords.h"

CCodeGenerator::CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept
    : m_environment(*setup.environment),
      m_buffers(buffers),
      m_tables(setup.tables),
      m_origin(setup.origin),
      m_scope(setup.scope),
      m_names(setup.names),
      m_declaringNames(setup.declaringNames),
      m_mode(setup.mode),
      m_flags(setup.flags),
      m_declaringGlobals(setup.declaringGlobals) {
  m_buffers.code.Clear();
  m_buffers.literals.Clear();
  m_buffers.work.Clear();
  m_buffers.scratch.Clear();
}

CCodeGenerator::~CCodeGenerator() {
  for (CAny* constant : m_constants) ReleaseValue(constant);
}

int32_t CCodeGenerator::nGenerate(const CNod* root) noexcept {
  switch (m_mode) {
    case kGenerateElement: return CompileElementModule(*this, root);
    case kGenerateStatements: return CompileStatementModule(*this, root);
    default: return CompileExpressionModule(*this, root);
  }
}

void CCodeGenerator::ReportError(int32_t number, int32_t severity, const CLeaf* position,
                                 MessageArguments arguments) noexcept {
  KeepAndRaise(m_environment.pMakeMessageAt(number, severity, position ? &position->span : nullptr, arguments),
               kRaiseReported);
}

void CCodeGenerator::ReportErrorText(int32_t number, const char16_t* text, int32_t severity, const CLeaf* position,
                                     MessageArguments arguments) noexcept {
  KeepAndRaise(m_environment.pMakeSubjectMessageAt(number, text, severity, position ? &position->span : nullptr,
                                                   arguments),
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

ICompileMessage* CCodeGenerator::pUnknownNameDiagnostic(const char16_t* name, const CSourceSpan& span) noexcept {
  return MakeUnknownNameDiagnostic(m_environment, bNameReserved(name), name, span);
}

ICompileMessage* CCodeGenerator::pFunctionDiagnostic(int32_t number, const CInstrList& call) noexcept {
  const CInstrRecord* reading = call.pCurrentEntry();
  if (!reading) return nullptr;
  const std::u16string name = pszElementSpelling(m_environment.dictionary, call, 0);
  return m_environment.pMakeMessageAt(number, kPositionLineColumn, &reading->Span, {name.c_str()});
}

void CCodeGenerator::ReportDeclarationMessage(const char16_t* name, const CLeaf* position) noexcept {
  EmitDeferredRaise(m_environment.pMakeSubjectMessageAt(kErrUnknownType, name, kPositionLineColumn,
                                                        position ? &position->span : nullptr, {name}));
}

void CCodeGenerator::RecordLine(const CLeaf* leaf) noexcept {
  if (!leaf || m_environment.procedure.name) return;
  const uint32_t line = uint32_t(leaf->span.firstLine) + 1;
  if (line == m_currentLine) return;
  m_argumentHint.Clear();
  m_currentLine = line;
  m_lines.push_back({line, m_buffers.code.nLength() - m_bodyStart});
}

void CCodeGenerator::RecordNoLine() noexcept {
  if (m_environment.procedure.name) return;
  m_lines.push_back({0, m_buffers.code.nLength() - m_bodyStart});
}

void CCodeGenerator::CompileNamedAllocation(const CNod* name, const CNod* arguments,
                                            const CLeaf* position) noexcept {
  const CLeaf* leaf = name && name->child[1] ? name->child[1]->leaf : nullptr;
  const char16_t* text = leaf && leaf->text ? leaf->text : u"";
  if (!EmitClassAllocation(*this, text, arguments, leaf ? leaf : position))
    ReportMessage(kErrUnknownType, leaf ? leaf : position, {text});
}

int32_t CCodeGenerator::ReportMessageAt(const CLeaf* position) noexcept {
  ReportMessage(kErrInlineClassRefused, position, {});
  return 1;
}

namespace {

// The target platforms of the group whose texts are 8-bit, and the site
// platforms; a configuration without a set of platforms compiles for its
// single target kind.
constexpr uint32_t kEightBitTargets = 0x110402;
constexpr uint32_t kSiteTargets = 0x1C0;

}  // namespace

bool CCodeGenerator::bTargetsSites() const noexcept {
  const CTargetConfig* config = m_environment.targetConfig;
  if (!config) return false;
  const auto mask = uint32_t(config->featureMask);
  if (mask) return (mask & kSiteTargets) != 0;
  return config->compileKind == kTargetTessaline || config->compileKind == kTargetPhp ||
         config->compileKind == kTargetSecondTessaline;
}

bool CCodeGenerator::bTargetsEightBitDevices() const noexcept {
  const CTargetConfig* config = m_environment.targetConfig;
  if (!config) return false;
  const auto mask = uint32_t(config->featureMask);
  if (mask) return (mask & kEightBitTargets) != 0;
  return config->compileKind == kTargetWindowsMobile;
}

int32_t CCodeGenerator::nTargetSupportLevel() const noexcept {
  if (!bTargetsEightBitDevices()) return 0;
  return (uint32_t(m_environment.targetConfig->featureMask) & ~kEightBitTargets) ? 2 : 1;
}

const CGrowBuffer& CCodeGenerator::Code() const noexcept { return m_buffers.code; }
CGrowBuffer& CCodeGenerator::CodeBuffer() noexcept { return m_buffers.code; }

void CCodeGenerator::PatchWord(uint32_t offset, uint32_t value) noexcept {
  CGrowBuffer& code = m_buffers.code;
  // A placeholder the buffer could not take is not there to patch.
  if (!offset || offset + 4 > code.nLength()) return;
  StoreU32(const_cast<uint8_t*>(code.pData()) + offset, value);
}

void CCodeGenerator::SetSlotHere(uint32_t slot) noexcept { PatchWord(nSlotAt(slot), m_buffers.code.nLength()); }

CAny* CCodeGenerator::pNewConstant(uint16_t type) noexcept {
  CAny* constant = pNewValue(type);
  if (!constant) return nullptr;
  ++constant->nRefCount;
  try {
    m_constants.push_back(constant);
  } catch (const std::bad_alloc&) {
    ReleaseValue(constant);
    return nullptr;
  }
  return constant;
}

bool CCodeGenerator::bNestingAccepted(const CNod* node) noexcept {
  if (bStackRoomLeft()) return true;
  RefuseNesting(node);
  return false;
}

void CCodeGenerator::RefuseNesting(const CNod* node) noexcept {
  if (!m_nestingRefused) ReportMessage(kErrParserStackOverflow, pPositionLeaf(node));
  m_nestingRefused = true;
}

const CAny* CCodeGenerator::pFoldedConstant(const CNod* node) const noexcept {
  const auto found = m_folded.find(node);
  return found == m_folded.end() ? nullptr : found->second;
}

void CCodeGenerator::SetFoldedConstant(const CNod* node, CAny* constant) noexcept {
  try {
    m_folded[node] = constant;
  } catch (const std::bad_alloc&) {
    // Not folded: the operation is computed when the code runs.
  }
}
