#include "compiler/statements/StatementBlocks.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"

namespace {

// Opcodes of the blocks' exit code.
enum : uint8_t {
  kOpJump = 20,
  kOpExceptionControl = 30,
  kOpLeaveProtected = 3,
  kOpLeaveHandler = 5,
  kOpIntegerIterate = 112,
  kOpDropLoopState = 118,
  kOpRealIterate = 119,
  kOpEachIterate = 130,
  kEachIterateNext = 1,
  kOpLoopNext = 244,
  kLoopNextRecord = 7,
};

}  // namespace

int32_t CExceptionPartBlock::nLeavingCode(CCodeGenerator& generator) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpExceptionControl);
  code.AppendByte(m_kind == BK_PROTECTED ? kOpLeaveProtected : kOpLeaveHandler);
  return kWalkCrossed;
}

uint8_t CLoopBlock::nEndCode() const noexcept {
  switch (kind) {
    case BK_FOR_INT:
    case BK_LOOP_COUNT: return kOpIntegerIterate;
    case BK_FOR_REAL: return kOpRealIterate;
    case BK_EACH_ROW:
    case BK_EACH_SUBSTRING:
    case BK_EACH_POSITION:
    case BK_EACH_ELEMENT: return kOpEachIterate;
    case BK_EACH_RECORD: return kOpLoopNext;
    default: return 0;
  }
}

bool CLoopBlock::bIsRuntimeLevel() const noexcept { return nEndCode() != 0 || kind == BK_FOR_NAMED; }

int32_t CLoopBlock::EmitContinueJump(CCodeGenerator& generator) noexcept {
  EmitJump(generator, continueList);
  return kWalkTarget;
}

int32_t CLoopBlock::EmitIterationEnd(CCodeGenerator& generator) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  if (kind == BK_LOOP_UNTIL) {
    EmitJump(generator, testList);
    return kWalkTarget;
  }
  const uint8_t end = nEndCode();
  if (!end) {
    code.AppendByte(kOpJump);
    EmitBackwardDisplacement(generator, loopStart);
    return kWalkTarget;
  }
  code.AppendByte(end);
  if (end == kOpEachIterate) code.AppendByte(kEachIterateNext);
  if (end == kOpLoopNext) code.AppendByte(kLoopNextRecord);
  EmitBackwardDisplacement(generator, loopStart);
  EmitJump(generator, exitList);
  return kWalkTarget;
}

int32_t CLoopBlock::EmitBreakJump(CCodeGenerator& generator) noexcept {
  EmitJump(generator, breakList);
  return kWalkTarget;
}

int32_t CLoopBlock::EmitLoopExit(CCodeGenerator& generator) noexcept {
  if (!bIsRuntimeLevel()) {
    EmitJump(generator, exitList);
    return kWalkTarget;
  }
  generator.CodeBuffer().AppendByte(kOpDropLoopState);
  EmitPlaceholder(generator, exitList);
  return kWalkTarget;
}

int32_t CLoopBlock::EmitOuterExitUnwind(CCodeGenerator& generator) noexcept {
  if (bIsRuntimeLevel()) {
    generator.CodeBuffer().AppendByte(kOpDropLoopState);
    generator.CodeBuffer().AppendInt32(0);
  }
  return kWalkTarget;
}

void InitLoopBlock(CLoopBlock& record, int32_t kind) noexcept {
  record.kind = kind;
  record.flags = 0;
  record.breakList.clear();
  record.exitList.clear();
  record.continueList.clear();
  record.nextList.clear();
  record.testList.clear();
  record.loopStart = 0;
}

void PushBlock(StatementState& state, CStatementBlock& block) noexcept {
  if (block.bIsRuntimeLevel()) {
    // The FOR over a named variable opens its level itself, after its header.
    if (block.GetKind() != BK_FOR_NAMED) ++state.scopeDepth;
    const auto depth = std::size_t(state.scopeDepth);
    if (state.scopeCounters.size() == depth)
      state.scopeCounters.push_back(0);
    else if (depth < state.scopeCounters.size())
      ++state.scopeCounters[depth];
    ++state.runtimeLevels;
  }
  state.blocks.push_back(&block);
}

bool PopBlock(StatementState& state) noexcept {
  if (state.blocks.empty()) return false;
  CStatementBlock* block = state.blocks.back();
  state.blocks.pop_back();
  if (!block->bIsRuntimeLevel()) return false;
  --state.runtimeLevels;
  if (state.scopeDepth < int32_t(state.scopeCounters.size()) - 1) state.scopeCounters.pop_back();
  --state.scopeDepth;
  return true;
}

bool bEmitPlaceholder(CCodeGenerator& generator, JumpList* list) noexcept {
  if (!list) return false;
  EmitPlaceholder(generator, *list);
  return true;
}

void EmitJump(CCodeGenerator& generator, JumpList& list) noexcept {
  generator.CodeBuffer().AppendByte(kOpJump);
  EmitPlaceholder(generator, list);
}

void EmitBackwardDisplacement(CCodeGenerator& generator, uint32_t target) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendInt32(uint32_t(int64_t(target) - int64_t(code.nLength()) - 4));
}

int32_t nWalkBlocks(CCodeGenerator& generator, BlockExit exit, std::size_t skip) noexcept {
  std::vector<CStatementBlock*>& blocks = generator.Statements().blocks;
  for (std::size_t i = blocks.size() > skip ? blocks.size() - skip : 0; i > 0; --i) {
    const int32_t answer = (blocks[i - 1]->*exit)(generator);
    if (answer == kWalkTarget) return kWalkTarget;
    if (answer != kWalkCrossed) return kWalkRefused;
  }
  return kWalkRefused;
}
