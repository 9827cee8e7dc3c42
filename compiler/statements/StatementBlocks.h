#pragma once
// The blocks of the statement compiler: one record per open control
// structure, kept on the generator's block stack, through which the exits
// find what must run when control leaves a block; and the run-time levels
// (blocks keeping loop state on the run-time stack) that give every level
// of a routine a path of its own.
#include <cstdint>
#include <vector>

// Block kinds.
enum : int32_t {
  BK_PLAIN = 0,  // routine body, labelled statements, included code
};

class CStatementBlock {
 public:
  virtual int32_t GetKind() const noexcept = 0;
  // Whether the block has its own locals, released at its end.
  virtual bool bReleasesLocals() const noexcept = 0;
  // Whether the block keeps loop state on the run-time stack.
  virtual bool bIsRuntimeLevel() const noexcept = 0;

 protected:
  ~CStatementBlock() = default;
};

// The plain block: no locals, no run-time state, no exit code.
class CPlainBlock final : public CStatementBlock {
 public:
  int32_t GetKind() const noexcept override { return BK_PLAIN; }
  bool bReleasesLocals() const noexcept override { return false; }
  bool bIsRuntimeLevel() const noexcept override { return false; }
};

// What the statement compiler keeps in the generator.
struct StatementState {
  std::vector<CStatementBlock*> blocks;  // innermost last; borrowed
  int32_t scopeDepth = -1;
  std::vector<int32_t> scopeCounters;  // per depth: the serial of its open level
  int32_t runtimeLevels = 0;
  int32_t blockEndLine = -1;

  CStatementBlock* pCurrentBlock() const noexcept { return blocks.empty() ? nullptr : blocks.back(); }
};

// Opens the block: a run-time level gets the next serial at its depth.
void PushBlock(StatementState& state, CStatementBlock& block) noexcept;
// Closes the innermost block; answers whether it was a run-time level.
bool PopBlock(StatementState& state) noexcept;
