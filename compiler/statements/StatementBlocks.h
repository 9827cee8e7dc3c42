#pragma once
// The blocks of the statement compiler: one record per open control
// structure, kept on the generator's block stack, through which the exits
// find what must run when control leaves a block; and the run-time levels
// (blocks keeping loop state on the run-time stack) that give every level
// of a routine a path of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/codegen/ExpressionCode.h"
#include "compiler/statements/Labels.h"
#include "compiler/statements/RoutineExitState.h"

class CCodeGenerator;

// Block kinds.
enum : int32_t {
  BK_PLAIN = 0,  // routine body, labelled statements, <BLOCK>, included code
  BK_THEN = 2,
  BK_ELSE = 3,
  BK_HANDLER = 4,       // routine-wide handler, handlers compiled only to check them
  BK_PROTECTED = 5,     // protected part of WHEN EXCEPTION IN
  BK_CATCH = 6,         // its handler
  BK_NO_EXCEPTION = 7,  // its part run when nothing was raised
  BK_LOOP = 8,
  BK_WHILE = 9,
  BK_FOR = 10,       // FOR with its increment written out
  BK_FOR_INT = 11,   // fast FOR over an integer
  BK_FOR_REAL = 12,  // fast FOR over a real
  BK_CASE = 15,
  BK_LOOP_UNTIL = 16,  // LOOP with its condition at the end
  BK_LOOP_COUNT = 17,  // LOOP repeated n times
  BK_COMPILE_IF = 18,
  BK_EACH_ROW = 20,
  BK_EACH_SUBSTRING = 21,
  BK_EACH_POSITION = 22,
  BK_EACH_RECORD = 23,  // FOR EACH over the records of a data file
  BK_FOR_NAMED = 24,  // FOR over a variable named at run time
  BK_EACH_ELEMENT = 25,
  BK_WITH = 27,
};

// Answers of the exit operations while the block stack is walked.
enum : int32_t {
  kWalkRefused = 0,  // the walk stops with an error
  kWalkCrossed = 1,  // the block's leaving code is written, the walk goes on
  kWalkTarget = 2,   // the walk stops at this block
};

// Flags of a loop record.
enum : uint32_t {
  kLoopContinueSection = 0x1,
  kLoopBreakSection = 0x2,
  kLoopCrossedByExit = 0x4,
};

class CStatementBlock {
 public:
  virtual int32_t GetKind() const noexcept = 0;
  // Whether the block has its own locals, released at its end.
  virtual bool bReleasesLocals() const noexcept = 0;
  // Whether the block keeps loop state on the run-time stack.
  virtual bool bIsRuntimeLevel() const noexcept = 0;
  // Loop records take the bits into their flags.
  virtual void MarkCrossed(uint32_t /*bits*/) noexcept {}
  // The code of the exits that reach the block (kWalk* answers).
  virtual int32_t EmitContinueJump(CCodeGenerator& generator) noexcept { return nLeavingCode(generator); }
  virtual int32_t EmitIterationEnd(CCodeGenerator& generator) noexcept { return nLeavingCode(generator); }
  virtual int32_t EmitBreakJump(CCodeGenerator& generator) noexcept { return nLeavingCode(generator); }
  virtual int32_t EmitLoopExit(CCodeGenerator& generator) noexcept { return nLeavingCode(generator); }
  virtual int32_t EmitOuterExitUnwind(CCodeGenerator& generator) noexcept { return nLeavingCode(generator); }

 protected:
  ~CStatementBlock() = default;
  // What an exit writes when it passes through a block that is no loop.
  virtual int32_t nLeavingCode(CCodeGenerator& /*generator*/) noexcept { return kWalkCrossed; }
};

// The blocks without fields and without leaving code (plain, THEN, ELSE,
// handlers, CASE branches, #IF branches).
class CPlainBlock final : public CStatementBlock {
 public:
  explicit CPlainBlock(int32_t kind = BK_PLAIN) noexcept : m_kind(kind) {}
  int32_t GetKind() const noexcept override { return m_kind; }
  bool bReleasesLocals() const noexcept override { return m_kind != BK_PLAIN; }
  bool bIsRuntimeLevel() const noexcept override { return false; }

 private:
  int32_t m_kind;
};

// The two parts of WHEN EXCEPTION IN that an exit leaves with code of its
// own: the protected part (30 3) and the handler (30 5).
class CExceptionPartBlock final : public CStatementBlock {
 public:
  explicit CExceptionPartBlock(int32_t kind) noexcept : m_kind(kind) {}
  int32_t GetKind() const noexcept override { return m_kind; }
  bool bReleasesLocals() const noexcept override { return m_kind == BK_CATCH; }
  bool bIsRuntimeLevel() const noexcept override { return false; }

 private:
  int32_t nLeavingCode(CCodeGenerator& generator) noexcept override;
  int32_t m_kind;
};

// The record of a loop, on the frame of the routine that compiles it.
class CLoopBlock final : public CStatementBlock {
 public:
  int32_t GetKind() const noexcept override { return kind; }
  bool bReleasesLocals() const noexcept override { return true; }
  bool bIsRuntimeLevel() const noexcept override;
  void MarkCrossed(uint32_t bits) noexcept override { flags |= bits; }
  int32_t EmitContinueJump(CCodeGenerator& generator) noexcept override;
  int32_t EmitIterationEnd(CCodeGenerator& generator) noexcept override;
  int32_t EmitBreakJump(CCodeGenerator& generator) noexcept override;
  int32_t EmitLoopExit(CCodeGenerator& generator) noexcept override;
  int32_t EmitOuterExitUnwind(CCodeGenerator& generator) noexcept override;

  int32_t kind = BK_LOOP;
  uint32_t flags = 0;
  JumpList breakList;
  JumpList exitList;
  JumpList continueList;
  JumpList nextList;  // to the next iteration, past the rest of the body
  uint32_t loopStart = 0;
  JumpList testList;  // BK_LOOP_UNTIL: to the condition at the end

 private:
  // Whether the loop keeps state on the run-time stack; its end code.
  uint8_t nEndCode() const noexcept;
};

// Gives the loop record its kind, clear flags and empty lists.
void InitLoopBlock(CLoopBlock& record, int32_t kind) noexcept;

// What the statement compiler keeps in the generator.
struct StatementState {
  std::vector<CStatementBlock*> blocks;  // innermost last; borrowed
  int32_t scopeDepth = -1;
  std::vector<int32_t> scopeCounters;  // per depth: the serial of its open level
  int32_t runtimeLevels = 0;
  int32_t blockEndLine = -1;
  CLoopBlock* currentLoop = nullptr;
  // One list per open SWITCH: the jumps that leave its CASE branch.
  std::vector<JumpList*> caseExits;
  // One list per open IF, SWITCH or WHEN EXCEPTION: the jumps to its end.
  std::vector<JumpList*> constructEnds;
  RoutineExitState exits;
  LabelState labels;

  CStatementBlock* pCurrentBlock() const noexcept { return blocks.empty() ? nullptr : blocks.back(); }
};

// Opens the block: a run-time level gets the next serial at its depth.
void PushBlock(StatementState& state, CStatementBlock& block) noexcept;
// Closes the innermost block; answers whether it was a run-time level.
bool PopBlock(StatementState& state) noexcept;

// A placeholder into the list; nothing when there is no list. Answers
// whether it wrote.
bool bEmitPlaceholder(CCodeGenerator& generator, JumpList* list) noexcept;
// A jump (20) whose placeholder joins the list.
void EmitJump(CCodeGenerator& generator, JumpList& list) noexcept;
// A displacement from here back to the offset.
void EmitBackwardDisplacement(CCodeGenerator& generator, uint32_t target) noexcept;

// One exit operation of a block.
using BlockExit = int32_t (CStatementBlock::*)(CCodeGenerator&) noexcept;
// Calls the operation on every open block from the innermost outward, from
// the given depth below the innermost on, until one answers kWalkTarget;
// answers kWalkTarget, or kWalkRefused when a block refuses or none is the
// target.
int32_t nWalkBlocks(CCodeGenerator& generator, BlockExit exit, std::size_t skip = 0) noexcept;
