#pragma once
// The handlers of the database functions that tell when the statistics of
// a file's key were last computed.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

// ([file [, key]]): the UTC date or time as a text, empty without one.
void StatisticsDate(CElementCallRecord* r, CComponentBase* c, void** a);
void StatisticsTime(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
