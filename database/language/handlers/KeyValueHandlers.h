#pragma once
// The handler of the database functions that build a key's value from the
// values given for its components.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

// (file, key, component values...): the bytes a search by the key takes.
void BuildKeyValue(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
