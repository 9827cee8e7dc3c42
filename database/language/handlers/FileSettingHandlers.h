#pragma once
// The handlers of the database functions on a file's settings and its
// transaction locks, its copy into a new data file and the access
// providers, and the description line of an item.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

void FreeTransactionLocks(CElementCallRecord* r, CComponentBase* c, void** a);
void SetFileOption9(CElementCallRecord* r, CComponentBase* c, void** a);
void SetFileOption16(CElementCallRecord* r, CComponentBase* c, void** a);
void SetFileOption17(CElementCallRecord* r, CComponentBase* c, void** a);
void CopySourceToFile(CElementCallRecord* r, CComponentBase* c, void** a);
void ListAccessProviders(CElementCallRecord* r, CComponentBase* c, void** a);
// The management of the file's locks turned on or off.
void TurnFileLocksOn(CElementCallRecord* r, CComponentBase* c, void** a);
void TurnFileLocksOff(CElementCallRecord* r, CComponentBase* c, void** a);
// The record counts and figures of a file taken into the context's
// state (a procedure).
void RefreshFileCounts(CElementCallRecord* r, CComponentBase* c, void** a);
// The description line of an item of a file, by name or by number.
void ItemDescription(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
