#pragma once
// The hint a call gives the compilation of its next argument: what the
// parameter in that column takes (a file, an item, a control ...), chosen
// from the first overload still in the running whose parameter says so.
// The name resolution keys its stored readings by the hint.
#include <cstdint>
#include <string>
#include <vector>

class CCallResolver;
class CInstrList;
struct COverloadScore;

struct CArgumentHint {
  int32_t kind = 0;
  int32_t detail = 0;
  std::u16string name;               // the name the previous argument gave
  const CInstrList* list = nullptr;  // the previous argument's readings, not held

  void Clear() noexcept {
    kind = 0;
    detail = 0;
    name.clear();
    list = nullptr;
  }
};

// Sets the hint for the argument in the column, given the final
// instruction kind and the cached readings of the previous argument (none
// for the first); clears it when no live overload gives one.
void SetArgumentHint(CArgumentHint& hint, const CCallResolver& resolver, uint32_t column,
                     const std::vector<COverloadScore>& scores, int32_t previousKind,
                     const CInstrList* previousList) noexcept;
