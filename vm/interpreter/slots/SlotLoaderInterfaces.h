#pragma once
// Loaders of the codes whose slots hold an interface or an object of
// another part of the machine with a reference of their own: interfaces of
// components (32, 70), value-type descriptions (53, 54, 55), automation
// objects (72) and texts made on demand (58). Clearing and duplicating such
// a slot releases and takes its reference.
#include <cstdint>

#include "common/strings/CRefString.h"

struct CStackEntry;

// The object a code-58 load designates: a text that it fills on demand,
// the text's length and a use state.
class CDeferredText {
 public:
  // Fills m_text and m_nLength.
  virtual void FillText() noexcept = 0;

  CRefString m_text;
  int32_t m_nLength = 0;
  int32_t m_nUseState = 0;

 protected:
  ~CDeferredText() = default;
};

// Fills the slot from the storage at p for those codes; false for other
// codes (the slot is left alone).
bool bLoadInterfaceValue(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode) noexcept;
