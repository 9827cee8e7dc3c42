#pragma once
// A database context seen through a face that hands every operation on to
// the real context and counts the ones that read or move to a record.
#include <array>
#include <cstdint>
#include <utility>

#include "common/component/DatabaseContextFace.h"

namespace countingcontext {

// The positions that read or move to a record.
constexpr bool bIsMove(uint32_t position) {
  switch (position) {
    case kOpReadRecord: case kOpReadFirst: case kOpReadLast: case kOpReadNext: case kOpReadPrevious:
    case kOpFirst: case kOpLast: case kOpNext: case kOpPrevious: case kOpReadNextBy: case kOpReadPreviousBy:
    case kOpReadSearchForward: case kOpReadSearchBackward: case kOpSearchForward: case kOpSearchBackward:
    case kOpReadSearchBytesForward: case kOpReadSearchBytesBackward:
      return true;
    default:
      return false;
  }
}

struct CountingFace : IDatabaseContextFace {
  // Shows the context through the counting table.
  void Attach(IDatabaseContextFace* context);
  IDatabaseContextFace* real = nullptr;
  int64_t moves = 0;
};

template <uint32_t N>
uintptr_t Forward(IDatabaseContextFace* self, uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5,
                  uintptr_t a6) {
  auto* face = static_cast<CountingFace*>(self);
  if constexpr (bIsMove(N)) ++face->moves;
  return nCallContext(face->real, N, a1, a2, a3, a4, a5, a6);
}

template <size_t... N>
constexpr std::array<ContextOperation, sizeof...(N)> ForwardTable(std::index_sequence<N...>) {
  return {&Forward<uint32_t(N)>...};
}
inline constexpr auto kForwards = ForwardTable(std::make_index_sequence<kContextOperationCount>());

inline void CountingFace::Attach(IDatabaseContextFace* context) {
  pOperations = kForwards.data();
  real = context;
}

}  // namespace countingcontext
