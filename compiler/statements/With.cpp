#include "compiler/statements/With.h"

#include <new>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/statements/ForLoops.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

enum : uint8_t {
  kOpWithBegin = 103,
  kOpWithEnd = 110,
};

enum : int32_t {
  kWithPushed = 1,    // the subject is pushed when the code runs
  kWithResolved = 2,  // the subject is resolved by the compiler
};

// The block of a WITH: its mode and the list its members are read through.
class CWithBlock final : public CStatementBlock {
 public:
  CWithBlock(int32_t mode, const CInstrList* subject) noexcept : m_mode(mode), m_subject(subject) {}
  int32_t GetKind() const noexcept override { return BK_WITH; }
  bool bReleasesLocals() const noexcept override { return true; }
  bool bIsRuntimeLevel() const noexcept override { return false; }
  const CInstrList* pSubject() const noexcept { return m_subject; }

 private:
  // An exit that leaves a pushed subject drops it.
  int32_t nLeavingCode(CCodeGenerator& generator) noexcept override {
    if (m_mode == kWithPushed) generator.CodeBuffer().AppendByte(kOpWithEnd);
    return kWalkCrossed;
  }
  int32_t m_mode;
  const CInstrList* m_subject;
};

// The list of a pushed subject: the subject on the WITH stack, then the
// member appended.
CInstrList* pPushedSubjectList() noexcept {
  auto* list = new (std::nothrow) CInstrList(false, false, false);
  if (list) AppendWithSubject(*list);
  return list;
}

void CompileWithBlock(CCodeGenerator& generator, const CNod* statement, int32_t mode,
                      const CInstrList* subject) noexcept {
  CWithBlock block(mode, subject);
  const CNod* end = statement->child[3];
  CompileStatementList(generator, statement->child[2], block, nFirstLine(end ? end->child[0] : nullptr));
}

// A subject the code pushes: its value, 103, the block, 110. GOTO counts
// the subjects it leaves.
void CompilePushedSubject(CCodeGenerator& generator, const CNod* statement, const CInstrList& subject) noexcept {
  CInstrList* members = pPushedSubjectList();
  if (!members) return generator.ReportMessage(kErrConstructRefused, pPositionLeaf(statement->child[1]));
  {
    const CPushedWithSubject pushed(generator.Statements().labels);
    EmitValueForm(generator, &subject, 0);
    generator.CodeBuffer().AppendByte(kOpWithBegin);
    CompileWithBlock(generator, statement, kWithPushed, members);
    generator.CodeBuffer().AppendByte(kOpWithEnd);
  }
  members->Release();
}

}  // namespace

void CompileWith(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* subject = statement->child[1];
  bool weak = false;
  CInstrList* list = pCompileExpressionList(generator, subject, subject, true, &weak);
  const int32_t category = list && !weak ? nValueCategory(*list) : 0;
  if (category == kWithPushed) {
    CompilePushedSubject(generator, statement, *list);
  } else if (category == kWithResolved) {
    CompileWithBlock(generator, statement, kWithResolved, list);
  } else {
    if (list) generator.ReportMessage(weak ? kErrWithSubjectWeak : kErrWithSubjectRefused, pPositionLeaf(subject));
    // A refused WITH still compiles its statements, against no subject.
    if (CInstrList* members = pPushedSubjectList()) {
      CompileWithBlock(generator, statement, kWithPushed, members);
      members->Release();
    }
  }
  if (list) list->Release();
}

int32_t AppendSkipInstruction(CInstrList& list, int32_t kind, int32_t target, const void* /*unused*/) noexcept {
  AppendInstructionNumber(list, kind, target, nullptr).ResultType = CInstrType{kInstrUntyped, 0};
  return list.nCurrent();
}

void AppendWithSubject(CInstrList& list) noexcept {
  AppendSkipInstruction(list, IK_SKIP_TO, 1, nullptr);
  AppendInstruction(list, IK_IMPLICIT_NAME, u"", nullptr);
}

const CInstrList* pWithSubjectList(CCodeGenerator& generator) noexcept {
  const std::vector<CStatementBlock*>& blocks = generator.Statements().blocks;
  for (size_t i = blocks.size(); i-- > 0;)
    if (blocks[i]->GetKind() == BK_WITH) return static_cast<const CWithBlock*>(blocks[i])->pSubject();
  return nullptr;
}
