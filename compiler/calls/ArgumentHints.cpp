#include "compiler/calls/ArgumentHints.h"

#include "compiler/calls/CallResolution.h"
#include "compiler/designators/InstrList.h"

namespace {

// A parameter code whose index (high 16 bits) names an extended code.
constexpr uint32_t kExtendedCode = 132;
constexpr uint32_t Extended(uint32_t index) noexcept { return index << 16 | kExtendedCode; }
// Components whose parameters give hints of their own.
constexpr uint32_t kComponentControls = 31;
constexpr uint32_t kComponentDatabase = 54;
constexpr int32_t kUnchanged = -1;

struct HintRow {
  int32_t kind;
  int32_t detail;  // kUnchanged: the detail stays
};

// The hint takes the previous argument's readings and the name of its
// current instruction; false when it has none.
bool bTakePrevious(CArgumentHint& hint, const CInstrList* previous) noexcept {
  const CInstrRecord* entry = previous ? previous->pCurrentEntry() : nullptr;
  if (!entry) return false;
  try {
    hint.name = entry->pszName;
  } catch (...) {
    return false;
  }
  hint.list = previous;
  return true;
}

// The detail after a parameter of code 49 that follows a hint of kind 1,
// by the previous argument's kind; 0 when it stays.
int32_t nFollowingDetail(int32_t previousKind, const CInstrList* previous) noexcept {
  switch (previousKind) {
    case 8: case 9: case 10: {
      const CInstrRecord* entry = previous ? previous->pCurrentEntry() : nullptr;
      const uint16_t type = entry ? uint16_t(entry->ResultType.code & 0xFEFF) : 0;
      return type == 134 || type == 20 ? 8 : 0;
    }
    case 24: case 45: case 217: case 218: return 1;
    case 77: case 110: case 111: return 5;
    default: return 0;
  }
}

// The row of the parameter code; kind 0 when the code gives no hint.
HintRow HintOf(uint32_t code, uint32_t component) noexcept {
  const bool controls = component == kComponentControls;
  switch (code) {
    case 39: return {component == kComponentDatabase ? 7 : 2, 2};
    case 40: case 63: return {3, 3};
    case 41: case 42: case 91: return controls ? HintRow{4, 4} : HintRow{2, 2};
    case 102: return {4, 4};
    case 43: case 44: case 45: case 46: case 57: case 123: case Extended(6):
      return {controls ? 4 : 2, kUnchanged};
    case 48: case Extended(9): return {1, 6};
    case 49: return {1, kUnchanged};
    case 47: case 56: case 69: case 84: case 105: case 106: case 116:
    case Extended(7): case Extended(8): case Extended(10): case Extended(11):
      return {1, kUnchanged};
    case 59: return {1, 10};
    case 85: return {5, 7};
    case 98: return {6, kUnchanged};
    case 101: return {7, kUnchanged};
    case 114: case 120: return {8, 0};
    case 115: return {3, 11};
    case 117: return {1, 12};
    case 118: return {1, 13};
    default: return {0, 0};
  }
}

}  // namespace

void SetArgumentHint(CArgumentHint& hint, const CCallResolver& resolver, uint32_t column,
                     const std::vector<COverloadScore>& scores, int32_t previousKind,
                     const CInstrList* previousList) noexcept {
  for (uint32_t k = 0; k < scores.size(); ++k) {
    if (!scores[k].alive) continue;
    const COverloadShape shape = resolver.Overload(k);
    if (column >= shape.parameterCount) continue;
    const uint32_t code = shape.parameters[column];
    const HintRow row = HintOf(code, resolver.nComponent());
    if (!row.kind) continue;
    const int32_t before = hint.kind;
    const int32_t detailBefore = hint.detail;
    hint.kind = row.kind;
    if (row.detail != kUnchanged) hint.detail = row.detail;
    if (code == 49 && before == 1) {
      const int32_t detail = nFollowingDetail(previousKind, previousList);
      if (detail && bTakePrevious(hint, previousList)) hint.detail = detail;
    }
    if (code == 101) hint.detail = before == 7 && detailBefore == 2 && bTakePrevious(hint, previousList) ? 9 : 0;
    return;
  }
  hint.Clear();
}
