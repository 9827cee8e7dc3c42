#include "compiler/statements/ForLoops.h"

#include <string_view>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/designators/LoopReadings.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/Conditionals.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/TreeQueries.h"
#include "vm/types/values/ValueExports.h"

namespace {

enum : uint8_t {
  kOpService = 7,
  kServiceCountedStart = 31,
  kServiceCountedPass = 32,
  kServiceCountedPassWithStep = 33,
  kOpJump = 20,
  kOpForStart = 89,
  kOpPushInteger = 163,
  kOpJumpIfLess = 208,     // the limit below the variable: the loop ends
  kOpJumpIfGreater = 206,  // with a negative step: the limit above it
  kOpAddInPlace = 12,
  kOpIncrementInPlace = 38,
  kOpAddIntegerInPlace = 40,
  kOpAddRealInPlace = 41,
};

// The kinds of loop variables of other loops.
bool bOtherLoopVariable(int32_t kind) noexcept { return kind == 119 || (kind >= 137 && kind <= 140); }

// Variables whose step is added by the typed operations.
bool bNumericVariable(int32_t kind) noexcept { return (kind >= 8 && kind <= 11) || kind == 106; }

// A plain name that nothing declares.
bool bMayBeDeclared(const CInstrList& list) noexcept {
  if (list.nCount() != 1 || list.Entry(0).pszName.empty()) return false;
  switch (list.Entry(0).nKind) {
    case IK_IMPLICIT_NAME: case IK_IMPLICIT_NAME_WARNED: case 135: case 146: return true;
    default: return false;
  }
}

// Whether the code declares a global variable of the name: globals are
// read by name, so no local name stands for them.
bool bGlobalName(CCodeGenerator& generator, const std::u16string& name) noexcept {
  CNameKey wanted;
  wanted.source = name.c_str();
  UpdateNameKey(wanted);
  for (const auto& global : generator.GlobalVariables()) {
    CNameKey key;
    key.source = global->name.c_str();
    UpdateNameKey(key);
    if (std::u16string_view(key.key) == std::u16string_view(wanted.key)) return true;
  }
  return false;
}

// The name of a designator that is one name whose local names are all
// out of sight at its line; null otherwise.
const CLeaf* pHiddenPlainName(CCodeGenerator& generator, const CNod* designator) noexcept {
  const CNod* name = pSimpleDesignatorName(designator);
  const CLeaf* leaf = name ? name->leaf : nullptr;
  CNameTable* table = generator.pLocalNames();
  if (!leaf || !leaf->text || !table) return nullptr;
  CNameKey key;
  key.source = leaf->text;
  return table->pFindEntry(key, nullptr) && !generator.pVisibleEntry(*leaf) ? leaf : nullptr;
}

// The name enters the local names at the loop's run-time level, visible
// between the loop's lines.
bool bDeclareLoopVariable(CCodeGenerator& generator, const std::u16string& name,
                          const CLoopVariableDeclaration& declaration) noexcept {
  CNameTable* table = generator.pLocalNames();
  CDeclaredName* declared =
      table ? table->pAddDeclaration({name, declaration.type, declaration.typeName}, declaration.kind) : nullptr;
  if (!declared) return false;
  // A loop without an END line ends on its first line.
  declared->firstLine = declaration.firstLine;
  declared->lastLine = declaration.lastLine < declaration.firstLine ? declaration.firstLine : declaration.lastLine;
  declared->loopLevel = generator.Statements().scopeDepth + 1;
  return true;
}

bool bGiven(const CNod* part) noexcept { return part && part->child[0]; }

CForPart TypePart(CCodeGenerator& generator, const CNod* node, bool marked) noexcept {
  CForPart part;
  part.node = node;
  part.marked = marked;
  if (!node) return part;
  ExpressionType type;
  part.constant = TypeExpression(generator, node, &type);
  part.detail = type.detail;
  part.type = nMaskedType(type);
  const CInstrList* list = part.detail == IK_LOOP_COUNTER ? pCachedDesignatorList(node) : nullptr;
  part.counter = list ? pDeclaredLocal(*list) : nullptr;
  return part;
}

}  // namespace

const CDeclaredName* pDeclaredLocal(const CInstrList& list) noexcept {
  if (!list.nCount()) return nullptr;
  return static_cast<const CDeclaredName*>(list.Entry(list.nCount() - 1).pElement);
}
int32_t nLastKind(const CInstrList& list) noexcept { return list.nCount() ? list.Entry(list.nCount() - 1).nKind : 0; }

namespace {

// The form a limit or a step takes in the fast header: 1 a value, 3 a
// local of the variable's type, 2 (in an integer loop) a loop's own
// variable, which the machine reads in that loop's state; 0 when it
// refuses the fast form. A step not written is the constant 1.
int32_t nFastForm(const CForPart& part, int32_t variableType) noexcept {
  if (!part.node || part.constant || part.marked) return 1;
  if (part.detail == IK_LOCAL_VARIABLE && part.type == variableType) return 3;
  if (part.counter && part.counter->loopLevel >= 0 && variableType == kTypeInt32) return 2;
  return 0;
}

// The levels between the loop and the enclosing loop whose counter the
// part is (form 2), as the machine counts the loop states saved since.
void EmitCounterDepth(CCodeGenerator& generator, const CForPart& part) noexcept {
  generator.CodeBuffer().AppendInt32(uint32_t(generator.Statements().scopeDepth - part.counter->loopLevel));
}

// A negative step makes the explicit loop end above the limit.
bool bNegativeStep(const CAny* step) noexcept {
  double value = 0;
  return step && nConversion(step->value.pData(), step->value.nType(), &value, kTypeReal64) < 100 && value < 0;
}

// The body of a FOR whose variable cannot count: compiled to check it,
// without loop code.
void CompileBodyWithoutLoop(CCodeGenerator& generator, const CNod* body) noexcept {
  CLoopBlock loop;
  InitLoopBlock(loop, BK_FOR);
  const CCurrentLoop current(generator, loop);
  loop.loopStart = generator.CodeBuffer().nLength();
  CompileStatementList(generator, body ? body->child[0] : nullptr, loop, nFirstLine(body ? body->child[1] : nullptr, -1));
  PatchPlaceholders(generator, loop.exitList);
}

// The loop with its increment written out: the start stored, a jump over
// the first increment, the increment (the operation with the step, or
// +1), the test against the limit, the body.
void CompileForIncrement(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                         const CForPart& step, uint8_t operation) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  TypeAndCompileExpression(generator, forHeader->child[0], 0);
  EmitReferenceForm(generator, variable, 0);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_FOR);
  const CCurrentLoop current(generator, loop);
  JumpList first;
  EmitJump(generator, first);
  loop.loopStart = code.nLength();
  if (step.constant) {
    EmitConstant(generator, &step.constant->value, pPositionLeaf(step.node));
    EmitOperationForm(generator, variable, operation, 0);
  } else {
    EmitOperationForm(generator, variable, kOpIncrementInPlace, 0);
  }
  PatchPlaceholders(generator, first);
  TypeAndCompileExpression(generator, forHeader->child[1], 0);
  EmitValueForm(generator, variable, 0x40000);
  code.AppendByte(bNegativeStep(step.constant) ? kOpJumpIfGreater : kOpJumpIfLess);
  EmitPlaceholder(generator, loop.exitList);
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

}  // namespace

void CompileForNumeric(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                       const CForPart& step, int32_t type) noexcept {
  CompileForIncrement(generator, variable, forHeader, body, step,
                      type == kTypeInt32 ? kOpAddIntegerInPlace : kOpAddRealInPlace);
}

void CompileForGeneric(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                       const CForPart& step) noexcept {
  CompileForIncrement(generator, variable, forHeader, body, step, kOpAddInPlace);
}

CInstrList* pResolveLoopVariable(CCodeGenerator& generator, const CNod* designator, const CNod* position,
                                 const CLoopVariableDeclaration* declaration, std::u16string* declaredName) noexcept {
  // A name nothing declares here (or only an earlier loop, out of sight
  // here) is declared as the loop's own.
  const CLeaf* hidden = declaration ? pHiddenPlainName(generator, designator) : nullptr;
  CInstrList* list = hidden ? nullptr : pCompileExpressionList(generator, designator, position, true);
  if (!hidden && !list) return nullptr;
  if (declaration && (hidden || (bMayBeDeclared(*list) && !bGlobalName(generator, list->Entry(0).pszName)))) {
    const std::u16string name = hidden ? hidden->text : list->Entry(0).pszName;
    if (list) list->Release();
    if (!bDeclareLoopVariable(generator, name, *declaration)) {
      // No local names to declare it in: the loop cannot have it.
      generator.ReportMessage(kErrConstructRefused, pPositionLeaf(position));
      return nullptr;
    }
    if (declaredName) *declaredName = name;
    return pCompileExpressionList(generator, designator, position, true);
  }
  if (bOtherLoopVariable(nLastKind(*list))) {
    generator.ReportMessage(kErrLoopVariableOfOtherLoop, pPositionLeaf(position));
    list->Release();
    return nullptr;
  }
  return list;
}

int32_t nCheckFastFor(CFastForHeader& header, const CForPart& limit, const CForPart& step) noexcept {
  header.stepForm = nFastForm(step, header.variableType);
  header.limitForm = nFastForm(limit, header.variableType);
  // The loop's own variable does not count yet: the header refuses it.
  if (header.limitForm == 2 && limit.counter == header.declaration) header.limitForm = 0;
  if (!header.limitForm) return 4;
  return header.stepForm ? 0 : 5;
}

void ReportFastForRefused(CCodeGenerator& generator, const CNod* variableRecord, const CNod* forHeader,
                          const CForPart& limit, const CForPart& step, int32_t reason) noexcept {
  if (!limit.marked && !step.marked) return;
  if (reason >= 1 && reason <= 3) generator.ReportMessage(kErrFastForVariable, pPositionLeaf(variableRecord));
  if (reason == 4) generator.ReportMessage(kErrFastForLimit, pPositionLeaf(limit.node));
  if (reason == 5) generator.ReportMessage(kErrFastForStep, pPositionLeaf(step.node));
}

void CompileFastFor(CCodeGenerator& generator, CFastForHeader& header, const CNod* forHeader, const CNod* body,
                    const CForPart& limit, const CForPart& step) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  const CCurrentLoop current(generator, *header.loop);
  const void* const outerHeader = generator.m_headerLoopVariable;
  generator.m_headerLoopVariable = header.declaration;
  TypeAndCompileExpression(generator, forHeader->child[0], 0);
  for (const CForPart* part : {&limit, &step}) {
    const int32_t form = part == &limit ? header.limitForm : header.stepForm;
    if (!part->node) {
      code.AppendByte(kOpPushInteger);
      code.AppendInt32(1);
    } else if (form == 2) {
      // Read by the machine in the enclosing loop's state.
    } else {
      CompileExpression(generator, part->node, form == 3 ? kExprReference : 0);
    }
  }
  generator.m_headerLoopVariable = outerHeader;
  code.AppendByte(kOpForStart);
  code.AppendByte(uint8_t(header.variableForm));
  code.AppendByte(uint8_t(header.limitForm));
  code.AppendByte(uint8_t(header.stepForm));
  if (header.variableForm == 2)
    EmitStringOperand(generator, header.name.c_str(), false);
  else
    code.AppendInt16(uint16_t(header.slot));
  // The machine reads the step's depth, then the limit's.
  if (header.stepForm == 2) {
    if (step.counter == header.declaration)
      generator.ReportMessage(kErrLoopVariableInHeader, pPositionLeaf(step.node), {header.name.c_str()});
    else
      EmitCounterDepth(generator, step);
  }
  if (header.limitForm == 2) EmitCounterDepth(generator, limit);
  CLoopBlock& loop = *header.loop;
  EmitPlaceholder(generator, loop.exitList);
  loop.loopStart = code.nLength();
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

int32_t nFirstLine(const CNod* node) noexcept {
  const CLeaf* leaf = node ? pPositionLeaf(node) : nullptr;
  return leaf ? leaf->span.firstLine : -1;
}

void CompileForNamedVariable(CCodeGenerator& generator, CFastForHeader& header, const CNod* forHeader,
                             const CNod* body) noexcept {
  CLoopBlock& loop = *header.loop;
  InitLoopBlock(loop, BK_FOR_NAMED);
  const CCurrentLoop current(generator, loop);
  CGrowBuffer& code = generator.CodeBuffer();
  TypeAndCompileExpression(generator, forHeader->child[0], 0);
  code.AppendByte(kOpService);
  code.AppendByte(kServiceCountedStart);
  EmitStringOperand(generator, header.name.c_str(), false);
  // The loop's level opens here: the limit and the step read at each pass
  // see its variable.
  ++generator.Statements().scopeDepth;
  loop.loopStart = code.nLength();
  TypeAndCompileExpression(generator, forHeader->child[1], 0);
  const CNod* step = bGiven(forHeader->child[2]) ? forHeader->child[2] : nullptr;
  if (step) TypeAndCompileExpression(generator, step, 0);
  code.AppendByte(kOpService);
  code.AppendByte(step ? kServiceCountedPassWithStep : kServiceCountedPass);
  EmitPlaceholder(generator, loop.exitList);
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

void CompileForLoop(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                    const CForPart& step) noexcept {
  if (step.node && !step.constant) {
    generator.ReportMessage(kErrLoopStepNotConstant, pPositionLeaf(step.node));
    return CompileBodyWithoutLoop(generator, body);
  }
  const CInstrRecord& last = variable->Entry(variable->nCount() - 1);
  const int32_t type = nResultTypeCode(*variable, variable->nCount() - 1, generator.bEightBitTexts()) & 0xFF;
  if (bNumericVariable(last.nKind) && bIntegerType(type)) {
    const int32_t stepType = step.constant ? step.constant->value.nType() & 0xFF : kTypeInt32;
    if (stepType >= kTypeCurrency && stepType <= kTypeReal64) {
      generator.ReportMessage(kErrRealStepOnInteger, pPositionLeaf(step.node), {last.pszName.c_str()});
      return CompileBodyWithoutLoop(generator, body);
    }
    return CompileForNumeric(generator, variable, forHeader, body, step, kTypeInt32);
  }
  if (bNumericVariable(last.nKind) && (type == kTypeReal32 || type == kTypeReal64))
    return CompileForNumeric(generator, variable, forHeader, body, step, kTypeReal64);
  CompileForGeneric(generator, variable, forHeader, body, step);
}

namespace {

// The FOR over the loop's own variable: counted by the machine when it
// can read the limit and the step, else read again at each pass.
void CompileForOwnVariable(CCodeGenerator& generator, const std::u16string& name, const CDeclaredName* declaration,
                           const CNod* variableRecord, const CNod* forHeader, const CNod* body,
                           const CForPart& limit, const CForPart& step) noexcept {
  CLoopBlock loop;
  InitLoopBlock(loop, BK_FOR_INT);
  CFastForHeader header;
  header.variableForm = 2;
  header.variableType = kTypeInt32;
  header.loop = &loop;
  header.name = name;
  header.declaration = declaration;
  const int32_t answer = nCheckFastFor(header, limit, step);
  if (answer == 0) return CompileFastFor(generator, header, forHeader, body, limit, step);
  ReportFastForRefused(generator, variableRecord, forHeader, limit, step, answer);
  CompileForNamedVariable(generator, header, forHeader, body);
}

}  // namespace

void CompileFor(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* variableRecord = statement->child[1];
  const CNod* forHeader = statement->child[2];
  const CNod* body = statement->child[3];
  if (!variableRecord || !forHeader) return;
  const CLoopVariableDeclaration declaration{IK_LOOP_COUNTER, {kTypeInt32, 0}, nFirstLine(statement->child[0]),
                                             nFirstLine(body ? body->child[1] : nullptr)};
  std::u16string declaredName;
  CInstrList* variable =
      pResolveLoopVariable(generator, variableRecord->child[1], variableRecord, &declaration, &declaredName);
  if (!variable || !variable->nCount()) {
    if (variable) variable->Release();
    return CompileBodyWithoutLoop(generator, body);
  }
  const CNod* markers = forHeader->child[3];
  TypePart(generator, forHeader->child[0], false);
  const CForPart limit =
      TypePart(generator, forHeader->child[1], markers && markers->child[0] && markers->child[0]->nKind() == KW_SHORT_TO);
  const CForPart step = TypePart(generator, bGiven(forHeader->child[2]) ? forHeader->child[2] : nullptr,
                                 markers && markers->child[1] && markers->child[1]->nKind() == KW_SHORT_STEP);
  const CDeclaredName* local = pDeclaredLocal(*variable);
  const int32_t kind = nLastKind(*variable);
  const int32_t type = local ? local->type.code & 0xFF : 0;
  if (!declaredName.empty()) {
    CompileForOwnVariable(generator, declaredName, local, variableRecord, forHeader, body, limit, step);
  } else if (kind == IK_LOCAL_VARIABLE && local && (type == kTypeInt32 || type == kTypeReal64)) {
    CLoopBlock loop;
    InitLoopBlock(loop, type == kTypeInt32 ? BK_FOR_INT : BK_FOR_REAL);
    CFastForHeader header;
    header.variableForm = type == kTypeInt32 ? 3 : 4;
    header.variableType = type;
    header.loop = &loop;
    header.slot = local->slot;
    const int32_t answer = nCheckFastFor(header, limit, step);
    if (answer == 0) {
      CompileFastFor(generator, header, forHeader, body, limit, step);
    } else {
      ReportFastForRefused(generator, variableRecord, forHeader, limit, step, answer);
      CompileForLoop(generator, variable, forHeader, body, step);
    }
  } else {
    ReportFastForRefused(generator, variableRecord, forHeader, limit, step, kind == IK_LOCAL_VARIABLE ? 3 : 2);
    CompileForLoop(generator, variable, forHeader, body, step);
  }
  variable->Release();
}
