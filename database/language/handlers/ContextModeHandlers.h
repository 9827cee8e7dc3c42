#pragma once
// The handlers of the database functions that act on the context as a
// whole: its transactions, the lock-on-read mode, the remote access and
// the write switch.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

void StartTransaction(CElementCallRecord* r, CComponentBase* c, void** a);
void EndTransaction(CElementCallRecord* r, CComponentBase* c, void** a);
void CancelTransaction(CElementCallRecord* r, CComponentBase* c, void** a);
void BeginReadLocking(CElementCallRecord* r, CComponentBase* c, void** a);
void EndReadLocking(CElementCallRecord* r, CComponentBase* c, void** a);
void SetRemoteAccess(CElementCallRecord* r, CComponentBase* c, void** a);
void SwapWriteSwitch(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
