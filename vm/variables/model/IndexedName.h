#pragma once
// The name of an element reached through a member designator, as errors
// show it: "T" or "T[2,5]".
#include <cstdint>

// A name with the indices that follow it in the code.
struct SNameDesignator {
  const char16_t* pszName;
  uint32_t nIndexCount;
  const int32_t* pnIndices;
};

// Sets the heap string to the designator's name, then, when it has indices,
// "[" and the indices in decimal separated by "," and "]".
void FormatIndexedName(const SNameDesignator& designator, char16_t** pszOut) noexcept;
