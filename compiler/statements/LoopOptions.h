#pragma once
// The row-state options of an element walk, written between its variables
// and OF: "lu" (read), "non lu", "sélectionnée", "non sélectionnée".
#include <cstdint>

class CCodeGenerator;
struct CNod;

// Bits of the walk's options word.
enum : uint32_t {
  kOptionSelected = 0x1,
  kOptionNotSelected = 0x2,
  kOptionRead = 0x4,
  kOptionNotRead = 0x8,
};

// Whether a walk goes forward by the options of its header (child 0 the
// order designator, child 3 the ideographic "from the end" word): true
// unless the designator names the walk from the end ("DepuisFin",
// "FromEnd", case and accents ignored) or that word is written.
bool bNameNotOfKind145(const CNod* options) noexcept;

// Adds the bit of one option (its first word in child 0, an optional
// second word in child 1) to *flags. An unexpected word is reported (1108)
// and refuses the option, except a negation written alone, which is
// reported and accepted.
bool bLoopRowStateOptions(CCodeGenerator& generator, const CNod* option, uint32_t* flags) noexcept;
