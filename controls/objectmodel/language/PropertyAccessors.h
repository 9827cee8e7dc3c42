#pragma once
// The property accessor table: per property id the get and the set
// operation of ILanguageObject that reads or writes it (the shared
// not-available body for ids no object implements), and the reads and
// writes by id built on it.
#include <cstdint>

#include "controls/objectmodel/language/ILanguageObject.h"

class CXError;

using PropertyOperation = ILanguageObject* (ILanguageObject::*)(CTypedValue*) noexcept;

struct CPropertyAccessor {
  PropertyOperation get;
  PropertyOperation set;
  uint32_t id;
};

// The 295 entries in id order.
const CPropertyAccessor* PropertyAccessorTable() noexcept;

// The Windows character set of a code page, -1 when it has none.
int32_t nCharsetOfCodePage(uint32_t codePage) noexcept;

// Read without error reporting: false when the object's class does not
// implement the property. A value read for id 1 loses its marker bit 0x400.
bool bGetPropertyThroughTable(ILanguageObject* object, uint32_t id, CTypedValue* out) noexcept;
// Write; the not-available errors are raised only when an error object is
// given, and a pending error is always taken out of its slot (and handed to
// the error object when one is given).
bool bSetPropertyThroughTable(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept;
// Read handed to a receiver: the direct getters for ids 1, 8-11, 22, 24,
// 26 and 73, the table for every other id.
bool bGetPropertyBySwitch(ILanguageObject* object, uint32_t id, IValueReceiver* receiver, CXError* error) noexcept;
// Read and write with full reporting (read-only test, not-available
// errors 10017, 10020, 10021 and 10072, the pending error on writes).
bool bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept;
bool bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept;
