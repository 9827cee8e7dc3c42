#pragma once
// The handlers of the database functions on numbered views and on merging
// two views into a new one.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

// A view under the next view number, made from a file or merged from two
// numbered views; the result is the new number, 0 on failure.
void NumberedView(CElementCallRecord* r, CComponentBase* c, void** a);
void MergeViews(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
