/*
 * Compiles the endless, counted, UNTIL and WHILE loops, and the CONTINUE and BREAK statements
 * inside them. Each loop keeps a CLoopBlock on the stack, made current by CCurrentLoop, whose
 * lists collect forward jumps until their target is reached. The usual order is to set loopStart,
 * compile the body, call CloseLoop and patch exitList last. CONTINUE and BREAK either jump,
 * through a walk of the open blocks, or open a section of the loop; the section flags they set
 * decide what CloseLoop still has to write.
 */
#include "compiler/statements/Loops.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/statements/Conditionals.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"
#include "vm/types/values/ValueExports.h"

namespace {

enum : uint8_t {
  kOpJump = 20,
  kOpForStart = 89,
  kFormCounted = 1,
};

// Flags of the compiled conditions of the loops.
inline constexpr uint32_t kWhileTest = kExprTestForm;
// Both tests send their jump to the loop's exitList; this extra bit is all that tells the UNTIL
// form from the WHILE form.
inline constexpr uint32_t kUntilTest = kExprTestForm | 0x4000;

const CLeaf* pKindLeaf(const CNod* statement) noexcept { return statement->child[0]->leaf; }

// Whether a part of a record is given: its first child is there.
bool bGiven(const CNod* part) noexcept { return part && part->child[0]; }

bool bAcceptedCount(int32_t code) noexcept {
  return (code >= 2 && code <= 9) || code == 14 || code == 31 || code == 50 || code == 73;
}

// The number of levels of a BREAK (n) or CONTINUE (n); 0 when it is not a
// whole number.
int32_t nLevels(const CNod* constant) noexcept {
  const CNod* node = constant;
  // The constant may sit under a node that has no leaf of its own; one such level is looked
  // through.
  if (node && !node->leaf && node->child[0]) node = node->child[0];
  if (!node || !node->leaf || !node->leaf->value) return 0;
  const CTypedValue& value = node->leaf->value->value;
  int32_t levels = 0;
  // An answer of 100 or more counts as a failed conversion. The 0 given then is below 1, so the
  // callers report it like a BREAK (0).
  if (nConversion(value.pData(), value.nType(), &levels, kTypeInt32) >= 100) return 0;
  return levels;
}

// The exits of several levels: every block up to the (levels - 1)th loop
// drops its state; then the walk goes on with the final exit from the next
// block. Answers whether the target was found.
bool bExitLevels(CCodeGenerator& generator, int32_t levels, BlockExit finalExit) noexcept {
  std::vector<CStatementBlock*>& blocks = generator.Statements().blocks;
  std::size_t i = blocks.size();
  // Goes from the innermost block outwards. For BREAK (3) in three nested loops, the first loop
  // brings levels to 2 and the second to 1; the walk stops there, and the third loop gets the
  // final exit.
  for (; i > 0 && levels > 1; --i) {
    CStatementBlock* block = blocks[i - 1];
    block->MarkCrossed(kLoopCrossedByExit);
    const int32_t answer = block->EmitOuterExitUnwind(generator);
    if (answer == kWalkTarget)
      --levels;
    else if (answer != kWalkCrossed)
      return false;
  }
  if (levels > 1) return false;
  // blocks.size() - i is the number of blocks already unwound, which the final walk skips so that
  // their state is not dropped twice.
  return nWalkBlocks(generator, finalExit, blocks.size() - i) == kWalkTarget;
}

// The loop record directly in the current block, or null.
CLoopBlock* pLoopOfThisBlock(CCodeGenerator& generator) noexcept {
  StatementState& state = generator.Statements();
  CLoopBlock* loop = state.currentLoop;
  // A section belongs to the loop only when written directly in its body: inside a nested block,
  // the current block is no longer the loop and the answer is null.
  return loop && state.pCurrentBlock() == loop ? loop : nullptr;
}

}  // namespace

// Declared after the CLoopBlock it points to, so it is destroyed first and currentLoop is back on
// the enclosing loop before the block goes away.
CCurrentLoop::CCurrentLoop(CCodeGenerator& generator, CLoopBlock& loop) noexcept
    : m_generator(generator), m_previous(generator.Statements().currentLoop) {
  generator.Statements().currentLoop = &loop;
}

CCurrentLoop::~CCurrentLoop() { m_generator.Statements().currentLoop = m_previous; }

void CompileLoopBody(CCodeGenerator& generator, const CNod* list, const CNod* end, CLoopBlock& loop) noexcept {
  CompileStatementList(generator, list, loop, nFirstLine(end, -1));
  // Code written after the body, such as the iteration end, is thus recorded on the line of the
  // loop's end.
  generator.RecordLine(end ? end->leaf : nullptr);
}

// Ends the body: pending CONTINUE jumps land before the iteration end, BREAK jumps after it, then
// the loop exit is written. With a break section, CompileBreak has already written the iteration
// end, so only the exit remains. exitList is left to the caller, which may have more code to write
// first.
int32_t CloseLoop(CCodeGenerator& generator, CLoopBlock& loop) noexcept {
  if (!(loop.flags & kLoopBreakSection)) {
    if (!(loop.flags & kLoopContinueSection)) PatchPlaceholders(generator, loop.continueList);
    PatchPlaceholders(generator, loop.nextList);
    loop.EmitIterationEnd(generator);
    PatchPlaceholders(generator, loop.breakList);
  }
  return loop.EmitLoopExit(generator);
}

void CompileLoop(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* record = statement->child[1];
  if (!record) return;
  const bool counted = bGiven(record->child[2]);
  const bool conditioned = bGiven(record->child[3]);
  if (counted && conditioned) generator.ReportMessage(kErrCountAndCondition, pPositionLeaf(record->child[2]));
  // When both are given, the condition wins after the message and the count is not compiled.
  if (conditioned) return CompileLoopUntil(generator, statement);
  if (counted) return CompileCountedLoop(generator, statement);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_LOOP);
  const CCurrentLoop current(generator, loop);
  loop.loopStart = generator.CodeBuffer().nLength();
  CompileLoopBody(generator, record->child[0], record->child[1], loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

void CompileCountedLoop(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* record = statement->child[1];
  const CNod* count = record->child[2]->child[2];
  ExpressionType type;
  TypeExpression(generator, count, &type);
  // A refused type is reported but the loop is still compiled, so messages about its body come out
  // too.
  if (!bAcceptedCount(nMaskedType(type))) generator.ReportMessage(kErrLoopCountType, pPositionLeaf(count));
  CLoopBlock loop;
  InitLoopBlock(loop, BK_LOOP_COUNT);
  const CCurrentLoop current(generator, loop);
  CGrowBuffer& code = generator.CodeBuffer();
  // The count is pushed before the start instruction, whose three forms are all 1.
  CompileExpression(generator, count, 0);
  code.AppendByte(kOpForStart);
  code.AppendByte(kFormCounted);
  code.AppendByte(kFormCounted);
  code.AppendByte(kFormCounted);
  EmitPlaceholder(generator, loop.exitList);
  // Taken after the header, so a new pass does not evaluate the count again; the placeholder just
  // written leads past the loop.
  loop.loopStart = code.nLength();
  CompileLoopBody(generator, record->child[0], record->child[1], loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

void CompileLoopUntil(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* record = statement->child[1];
  const CNod* condition = record->child[3];
  CGrowBuffer& code = generator.CodeBuffer();
  CLoopBlock loop;
  InitLoopBlock(loop, BK_LOOP_UNTIL);
  const CCurrentLoop current(generator, loop);
  loop.loopStart = code.nLength();
  CompileLoopBody(generator, record->child[0], record->child[1], loop);
  CloseLoop(generator, loop);
  // Jumps waiting for the test land here, behind the body, so the body runs once before the
  // condition is first read. The conditional jump goes to the exit; falling through it reaches the
  // jump back to loopStart.
  PatchPlaceholders(generator, loop.testList);
  ExpressionType type;
  TypeCondition(generator, condition, &type);
  EmitConditionalJump(generator, condition, type, kUntilTest, loop.exitList);
  code.AppendByte(kOpJump);
  EmitBackwardDisplacement(generator, loop.loopStart);
  PatchPlaceholders(generator, loop.exitList);
}

void CompileWhile(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* condition = statement->child[1];
  const CNod* body = statement->child[2];
  CLoopBlock loop;
  InitLoopBlock(loop, BK_WHILE);
  const CCurrentLoop current(generator, loop);
  // Taken before the condition, so that going back to the start tests it again on each pass.
  loop.loopStart = generator.CodeBuffer().nLength();
  ExpressionType type;
  TypeCondition(generator, condition, &type);
  EmitConditionalJump(generator, condition, type, kWhileTest, loop.exitList);
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

void CompileContinue(CCodeGenerator& generator, const CNod* statement) noexcept {
  StatementState& state = generator.Statements();
  const CLeaf* position = pKindLeaf(statement);
  if (statement->child[1]) {
    CLoopBlock* loop = pLoopOfThisBlock(generator);
    if (!loop)
      generator.ReportMessage(kErrContinueSectionPlace, pPositionLeaf(statement->child[1]));
    else if (loop->flags & kLoopContinueSection)
      generator.ReportMessage(kErrSecondContinueSection, pPositionLeaf(statement->child[1]));
    else if (loop->flags & kLoopBreakSection)
      generator.ReportMessage(kErrContinueSectionAfterBreak, pPositionLeaf(statement->child[1]));
    else {
      loop->flags |= kLoopContinueSection;
      // The CONTINUE jumps written so far land here, at the start of the section. The flag keeps
      // CloseLoop from patching the list again, and a later single-level CONTINUE ends the
      // iteration directly instead of jumping to a point already passed.
      PatchPlaceholders(generator, loop->continueList);
    }
    return;
  }
  int32_t levels = 1;
  if (statement->child[2]) {
    levels = nLevels(statement->child[2]);
    // A level count that is zero, negative or not convertible gets the same message as a CONTINUE
    // outside a loop.
    if (levels < 1) return generator.ReportMessage(kErrContinueOutsideLoop, position);
  }
  if (levels > 1) {
    if (!bExitLevels(generator, levels, &CStatementBlock::EmitContinueJump))
      generator.ReportMessage(kErrContinueOutsideLoop, position);
    return;
  }
  CLoopBlock* loop = state.currentLoop;
  // Inside a break section the iteration is already over, so there is nothing left to continue.
  if (!loop || (loop->flags & kLoopBreakSection)) return generator.ReportMessage(kErrContinueOutsideLoop, position);
  const BlockExit exit = (loop->flags & kLoopContinueSection) ? &CStatementBlock::EmitIterationEnd
                                                              : &CStatementBlock::EmitContinueJump;
  if (nWalkBlocks(generator, exit) != kWalkTarget) generator.ReportMessage(kErrContinueOutsideLoop, position);
}

void CompileBreak(CCodeGenerator& generator, const CNod* statement) noexcept {
  StatementState& state = generator.Statements();
  const CLeaf* position = pKindLeaf(statement);
  if (statement->child[1]) {
    // bExitLevels marks the blocks it crosses, and a loop so marked can no longer open a break
    // section: the section has to come before any exit of several levels through this loop.
    CLoopBlock* loop = pLoopOfThisBlock(generator);
    if (!loop)
      generator.ReportMessage(kErrBreakSectionPlace, pPositionLeaf(statement->child[1]));
    else if (loop->flags & kLoopCrossedByExit)
      generator.ReportMessage(kErrBreakSectionCrossed, pPositionLeaf(statement->child[1]));
    else if (loop->flags & kLoopBreakSection)
      generator.ReportMessage(kErrSecondBreakSection, pPositionLeaf(statement->child[1]));
    else {
      if (!(loop->flags & kLoopContinueSection)) PatchPlaceholders(generator, loop->continueList);
      generator.RecordNoLine();
      // Closes the pass in front of the section, so that a body reaching its end goes on with the
      // next iteration and does not run into the section.
      nWalkBlocks(generator, &CStatementBlock::EmitIterationEnd);
      loop->flags |= kLoopBreakSection;
      // BREAK jumps written so far land here and run the section, which CloseLoop follows with the
      // loop exit.
      PatchPlaceholders(generator, loop->breakList);
    }
    return;
  }
  int32_t levels = 1;
  if (statement->child[2]) {
    levels = nLevels(statement->child[2]);
    if (levels < 1) return generator.ReportMessage(kErrBreakOutsideLoop, position);
  }
  if (levels > 1) {
    if (!bExitLevels(generator, levels, &CStatementBlock::EmitBreakJump))
      generator.ReportMessage(kErrBreakOutsideLoop, position);
    return;
  }
  CLoopBlock* loop = state.currentLoop;
  if (!loop) return generator.ReportMessage(kErrBreakOutsideLoop, position);
  // Within the break section a BREAK writes the loop exit itself, since breakList has already been
  // patched to the section's start.
  const BlockExit exit =
      (loop->flags & kLoopBreakSection) ? &CStatementBlock::EmitLoopExit : &CStatementBlock::EmitBreakJump;
  if (nWalkBlocks(generator, exit) != kWalkTarget) generator.ReportMessage(kErrBreakOutsideLoop, position);
}
