#pragma once
// The initial value written with a declaration: "= value" (or a list of
// values), "<- value" or "<= value".
#include <cstdint>

struct CCompiledType;
struct CLeaf;
struct CNod;

struct InitialValue {
  const CNod* value = nullptr;  // null when none was written
  int32_t form = 0;             // kInitialPlain, kInitialShare, kInitialCopy
  uint32_t count = 0;           // the values of a list, else 0 or 1
  const CLeaf* position = nullptr;  // the operator's
};

// The initial value of a declaration's type part (type, "=" value, the
// "<-" or "<=" operator with its value, attributes).
InitialValue nInitialValueForm(const CNod* typePart) noexcept;

// The form the initial value is stored with into a variable of the type: a
// plain value takes "<-" and "<=" as "=" (bPlainValueCode).
int32_t nStoreFormFor(const CCompiledType& type, int32_t form) noexcept;
