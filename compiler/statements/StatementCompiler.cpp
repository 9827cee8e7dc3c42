#include "compiler/statements/StatementCompiler.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/declarations/InferredDeclarations.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/Assignments.h"
#include "compiler/statements/Conditionals.h"
#include "compiler/statements/Exits.h"
#include "compiler/statements/ForEach.h"
#include "compiler/statements/ForLoops.h"
#include "compiler/statements/Labels.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/Inclusions.h"
#include "compiler/statements/InternalProcedures.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/With.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

// Statement kinds the frame handles itself.
enum : int32_t {
  kStatementRefusedLess = 289,
  kStatementRefusedOn = 349,
  kStatementExpression = 400,
};

// The value on the stack becomes the routine's result; the code goes on.
inline constexpr uint8_t kOpSetResult = 85;

const CLeaf* pChildLeaf(const CNod* statement, int child) noexcept {
  const CNod* node = statement->child[child];
  const CLeaf* leaf = node ? pPositionLeaf(node) : nullptr;
  return leaf ? leaf : statement->child[0]->leaf;
}

// An expression statement: its designator written for writing, a
// reference wanted.
void CompileExpressionStatement(CCodeGenerator& generator, const CNod* statement) noexcept {
  CInstrList* list = pResolveDesignator(generator, statement, true);
  if (!list) return;
  EmitValueForm(generator, list, kFormReferenceWanted | kFormSecondValue);
  list->Release();
}

}  // namespace

const CNod* CompileStatement(CCodeGenerator& generator, const CNod* cell) noexcept {
  const CNod* statement = cell->child[0];
  if (!statement || !statement->child[0] || !statement->child[0]->leaf) return cell->child[1];
  const CLeaf* position = statement->child[0]->leaf;
  generator.RecordLine(position);
  // A call word stays open to a later mark for two statements at most.
  if (generator.PendingCall().state > 0) --generator.PendingCall().state;
  const int32_t kind = position->kind;
  switch (kind) {
    case kStatementRefusedLess:
      generator.ReportMessage(kErrStatementRefused, pChildLeaf(statement, 1), {});
      break;
    case KW_ELSE:
    case KIND_ELSE_IF:
      generator.ReportMessage(kErrElseWithoutIf, position, {});
      break;
    case kStatementRefusedOn:
      generator.ReportMessage(kErrOnRefused, pChildLeaf(statement, 1), {});
      break;
    case KW_CONSTANT:
      // Constant sections are refused by this compiler.
      generator.ReportMessage(kErrConstructRefused, position, {});
      break;
    case kStatementExpression:
      CompileExpressionStatement(generator, statement);
      break;
    case KW_IS:
      DeclareVariables(generator, statement->child[1], statement->child[2]);
      break;
    case KW_EXTERNAL_DEFINITION:
      for (const CNod* cell = statement->child[1]; cell && cell->child[0]; cell = cell->child[1])
        DeclareExternalName(generator, cell->child[0]);
      break;
    case KW_GLOBAL:
    case KW_LOCAL:
      SetDeclarationSection(generator, kind == KW_LOCAL, position);
      break;
    case KW_PUBLIC:
    case KW_PRIVATE:
      // No routine of this compiler is a class's: PUBLIC is GLOBAL there,
      // PRIVATE is LOCAL.
      SetDeclarationSection(generator, kind == KW_PRIVATE, position);
      break;
    case KW_DBG_CPL:
    case KW_PP_EXPECTED_ERROR:
      // The compiler's own directives write no code.
      break;
    case KIND_LET_ASSIGN:
    case KIND_LET_SHARE:
      CompileInferredDeclaration(generator, kind == KIND_LET_SHARE ? 1 : 0, statement->child[1], statement->child[2],
                                 position);
      break;
    case KIND_LET_LIST_ASSIGN:
    case KIND_LET_LIST_SHARE:
      CompileMultipleInferredDeclaration(generator, kind == KIND_LET_LIST_SHARE ? 1 : 0, statement->child[1],
                                         statement->child[2], position);
      break;
    case KIND_ASSIGNMENT: case TK_ARROW: case TK_LESS_EQUAL: case TK_PLUS_ASSIGN: case TK_MINUS_ASSIGN:
    case TK_INCREMENT: case TK_DECREMENT: case TK_LBRACKET: case TK_SPACESHIP: case KW_DELETE:
    case KIND_MULTIPLE_ASSIGN: case KIND_MULTIPLE_COPY: case KIND_MULTIPLE_SHARE:
      CompileAssignmentStatement(generator, statement, kind);
      break;
    case KW_IF:
      CompileIf(generator, statement, &cell, -1);
      break;
    case KW_SWITCH:
      CompileSwitch(generator, statement);
      break;
    case KIND_BREAK_SWITCH:
      CompileLeaveCase(generator, statement);
      break;
    case KW_PP_IF:
      CompileConditionalCompilation(generator, statement);
      break;
    case TK_BLOCK_START:
      CompilePlainBlock(generator, statement);
      break;
    case KW_LOOP:
      CompileLoop(generator, statement);
      break;
    case KW_WHILE:
      CompileWhile(generator, statement);
      break;
    case KW_FOR:
      CompileFor(generator, statement);
      break;
    case KW_ALL:
      CompileForEach(generator, statement);
      break;
    case KW_AVEC:
      CompileWith(generator, statement);
      break;
    case KW_EXTERNAL_CODE:
      CompileExternalInclusion(generator, statement);
      break;
    case KW_BREAK:
      CompileBreak(generator, statement);
      break;
    case KW_CONTINUE:
      CompileContinue(generator, statement);
      break;
    case KIND_RESULT_STATEMENT:
      CompileReturnValues(generator, statement, kValuesReturned);
      EmitRoutineExit(generator, 1);
      break;
    case KW_RESULT:
      CompileReturnValues(generator, statement, kValuesAsResult);
      generator.CodeBuffer().AppendByte(kOpSetResult);
      break;
    case KIND_RETURN_STATEMENT:
      CompileReturn(generator, statement);
      break;
    case KW_END:
      if (!generator.Statements().exits.endLabelPassed) CompileEndLabel(generator);
      break;
    case KW_ERROR:
      CompileCaseError(generator, statement);
      break;
    case KIND_EXCEPTION_HANDLER:
      CompileCaseException(generator, statement);
      break;
    case KW_WHEN:
      CompileWhenException(generator, statement);
      break;
    case KW_EXCEPTION:
      CompileRaiseAgain(generator);
      break;
    case KW_STOP:
      CompileStop(generator);
      break;
    case KW_GOTO:
      CompileGoto(generator, statement->child[1]);
      break;
    case KIND_LABEL:
      CompileLabel(generator, statement->child[1], statement->child[2]);
      break;
    case KIND_STOP_IF:
      CompileConditionalStop(generator, statement->child[1]);
      break;
    case TK_522:
      CompileInternalProcedure(generator, statement);
      break;
    default:
      break;
  }
  return cell->child[1];
}

void CompileStatementList(CCodeGenerator& generator, const CNod* first, CStatementBlock& block,
                          int32_t endLine) noexcept {
  StatementState& state = generator.Statements();
  const int32_t savedEndLine = state.blockEndLine;
  if (block.bReleasesLocals()) state.blockEndLine = endLine;
  PushBlock(state, block);
  for (const CNod* cell = first; cell && cell->child[0];) cell = CompileStatement(generator, cell);
  PopBlock(state);
  state.blockEndLine = savedEndLine;
}
