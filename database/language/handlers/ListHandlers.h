#pragma once
// The handlers of the database functions that answer a list as text, one
// entry a line, or the values of a record as one text.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

void ListFiles(CElementCallRecord* r, CComponentBase* c, void** a);
void RecordValue(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
