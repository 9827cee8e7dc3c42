#include "compiler/designators/NameCalls.h"

#include <string>

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/NestedResolution.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

constexpr int32_t kMaxArguments = 255;
constexpr int32_t kCallReadsResult = 0x2;
constexpr uint16_t kTypeProcedureValue = 61;

// Kinds whose readings hold a value a call may apply to.
bool bHoldsValue(int32_t kind) noexcept {
  switch (kind) {
    case 8: case 9: case 10: case 11: case 48: case 51: case 52: case 95: case 149: case 150: case 151: case 210:
    case 211:
      return true;
    default:
      return false;
  }
}

// The call's flags word: bit 1 when its result is read.
int32_t nReadFlag(const CInstrList& list) noexcept {
  return (list.nFlags() & kListForWrite) ? 0 : kCallReadsResult;
}

// The reading's last instruction turned into the call holding the
// arguments.
void MakeCall(CInstrList& list, int32_t kind, const CNod* arguments) noexcept {
  CInstrRecord& record = *list.pCurrentEntry();
  record.nKind = kind;
  record.pExtra = arguments;
  record.nFlags |= nReadFlag(list);
  list.SetFlags(list.nFlags() | kListModified);
}

}  // namespace

int32_t nCompileArguments(CCodeGenerator& generator, const CNod* arguments) noexcept {
  int32_t count = 0;
  for (const CNod* cell = arguments; cell && cell->child[0] && count < kMaxArguments; cell = cell->child[1], ++count)
    TypeExpression(generator, cell->child[0], nullptr);
  return 0;
}

void AdmitIndirectCalls(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || nCurrentKind(*list) != IK_NAME_AS_TEXT) continue;
    nCompileArguments(generator, arguments);
    CInstrRecord& record = *list->pCurrentEntry();
    record.nKind = IK_AUTOMATION_METHOD;
    record.pExtra = arguments;
    list->SetFlags(list->nFlags() | kListModified);
    set.Admit(i);
  }
}

void AdmitMethodCalls(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    const int32_t kind = pending[i] ? nCurrentKind(*pending[i]) : IK_NONE;
    if (kind != IK_METHOD && kind != IK_MEMBER_BY_NAME) continue;
    nCompileArguments(generator, arguments);
    MakeCall(*pending[i], IK_METHOD_CALL, arguments);
    set.Admit(i);
  }
}

void ResolveCallOnNames(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || !list->pCurrentEntry()) continue;
    switch (nCurrentKind(*list)) {
      case IK_SUB_ELEMENT_BY_NAME:
        nCompileArguments(generator, arguments);
        MakeCall(*list, IK_SUB_ELEMENT_CALL, arguments);
        break;
      case IK_IMPLICIT_NAME: case IK_IMPLICIT_NAME_WARNED: case 111: case 122:
        nCompileArguments(generator, arguments);
        MakeCall(*list, IK_NAME_CALL, arguments);
        break;
      case IK_TABLE_CALL: case 120:
        nCompileArguments(generator, arguments);
        MakeCall(*list, nCurrentKind(*list), arguments);
        break;
      case IK_INTERNAL_PROCEDURE:
        nCompileArguments(generator, arguments);
        MakeCall(*list, IK_INTERNAL_PROCEDURE_CALL, arguments);
        break;
      default:
        continue;
    }
    set.Admit(i);
  }
}

void ResolveCallOnValues(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || !list->pCurrentEntry() || !bHoldsValue(nCurrentKind(*list))) continue;
    const uint16_t type = nResultTypeCode(*list, list->nCurrent(), generator.bEightBitTexts());
    // Class instances that can be called are not known to this compiler:
    // only procedure values are.
    if ((type & 0xFEFF) != kTypeProcedureValue) continue;
    nCompileArguments(generator, arguments);
    CInstrRecord& call = AppendInstruction(*list, IK_PROCEDURE_VALUE_CALL, u"", nullptr);
    call.Span = list->Entry(list->nCurrent() - 1).Span;
    call.pExtra = arguments;
    call.nFlags = nReadFlag(*list);
    set.Admit(i);
  }
}

bool ResolveNameCallStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  const CNod* arguments = element->child[1];
  const CNestedResolution nesting(generator, arguments);
  if (!nesting.bAccepted()) return false;
  const CInstrList* first = set.Candidates().empty() ? nullptr : set.Candidates().front();
  const CInstrRecord* before = first ? first->pCurrentEntry() : nullptr;
  const CSourceSpan span = before ? before->Span : CSourceSpan{};
  const std::u16string name = before ? before->pszName : u"";
  set.BeginPass();
  AdmitIndirectCalls(generator, set, arguments);
  AdmitMethodCalls(generator, set, arguments);
  ResolveCallOnNames(generator, set, arguments);
  ResolveCallOnValues(generator, set, arguments);
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  set.SetDiagnostic(
      generator.Environment().pMakeMessageAt(kErrTakesNoArguments, kPositionLineColumn, &span, {name.c_str()}));
  return false;
}
