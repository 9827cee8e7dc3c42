#include "compiler/statements/StatementBlocks.h"

#include <cstddef>

namespace {

// The FOR EACH block opens its level itself, after its header.
inline constexpr int32_t kBlockOpeningItsLevel = 24;

}  // namespace

void PushBlock(StatementState& state, CStatementBlock& block) noexcept {
  if (block.bIsRuntimeLevel()) {
    if (block.GetKind() != kBlockOpeningItsLevel) ++state.scopeDepth;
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
