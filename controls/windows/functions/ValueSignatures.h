#pragma once
// Syntaxes of the functions that take a run of any-value arguments after
// their fixed ones: one syntax per count of values, from none up to a most.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "controls/objectmodel/component/FunctionRows.h"

namespace value_signatures {

inline constexpr size_t kMostValues = 16;
using Signature = std::array<uint32_t, kMostValues + 4>;

// The result, the fixed parameters (at most three), then `values` any-values.
constexpr Signature Make(uint32_t result, std::array<uint32_t, 3> fixed, size_t values) {
  Signature signature{};
  size_t at = 0;
  signature[at++] = result;
  for (uint32_t code : fixed)
    if (code) signature[at++] = code;
  for (size_t v = 0; v < values && at + 1 < signature.size(); ++v) signature[at++] = kSigAnyValue;
  return signature;
}

// The signatures for `First` to `First + sizeof...(Values) - 1` values.
template <uint32_t Result, uint32_t Fixed1, uint32_t Fixed2, size_t First, size_t... Values>
constexpr std::array<Signature, sizeof...(Values)> MakeAll(std::index_sequence<Values...>) {
  return {Make(Result, {Fixed1, Fixed2, 0}, First + Values)...};
}

template <ControlsHandler Handler, const auto& Signatures, size_t... I>
constexpr std::array<ControlsSyntaxRow, sizeof...(I)> MakeSyntaxes(std::index_sequence<I...>) {
  return {ControlsSyntaxRow{Handler, Signatures[I].data()}...};
}

}  // namespace value_signatures
