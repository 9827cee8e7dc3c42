#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/PropertyAccessors.h"

int32_t CField::nGetPropertyThroughTable(uint32_t id, CTypedValue* value, bool write, CXError* error) noexcept {
  if (!value) return 0;
  const bool done = write ? bSetProperty(this, id, value, error) : bGetProperty(this, id, value, error);
  return done ? 1 : 0;
}
