#pragma once
// Loaders of the codes whose values hold a language object (108 and
// 141-143). A variant's tree (143) loads as itself: a slot of code 143
// holding the value's interface with a reference. For the others the
// interface must be an element's CElementValueRef (any other holder is
// refused), and the element says what it is by its kind (IElement slot 6). An element that
// holds a list of slots loads as that list, an array as the array; every
// other element is a value, which its variable writes into the slot. An
// element of kind 16 or 17 is the object itself. A null object loads as
// the null integer.
#include <cstdint>

#include "vm/types/variablemodel/VariableObject.h"

class CXError;
struct CStackEntry;

// Kinds of the elements that stand for themselves (held without a
// reference, code 135, or counted, code 136) and that hold a list of slots.
constexpr int32_t kElementKindPlainObject = 16;
constexpr int32_t kElementKindCountedObject = 17;
constexpr int32_t kElementKindSlotList = 20;

// An element of kind kElementKindSlotList: its slots, which a load
// duplicates.
class ISlotListElement : public CElementDefaults {
 public:
  virtual const CStackEntry* pSlots(uint32_t* pnCount) noexcept = 0;

 protected:
  ~ISlotListElement() = default;
};

// Fills the slot from the storage at p for those codes; false for other
// codes and when the element's value cannot be read (pError says why).
bool bLoadLanguageObject(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode, CXError* pError) noexcept;
