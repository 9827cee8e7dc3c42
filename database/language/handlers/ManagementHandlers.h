#pragma once
// The handlers of the database functions that lock files and records, set
// the lock mode and the management settings of files, items and links,
// change a file's browsing key, count records by kind,, read a
// file's version and give the context its own text.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

void LockFile(CElementCallRecord* r, CComponentBase* c, void** a);
void UnlockFile(CElementCallRecord* r, CComponentBase* c, void** a);
void LockRecord(CElementCallRecord* r, CComponentBase* c, void** a);
void UnlockRecord(CElementCallRecord* r, CComponentBase* c, void** a);
void SetMode(CElementCallRecord* r, CComponentBase* c, void** a);
void ManageItem(CElementCallRecord* r, CComponentBase* c, void** a);
void ItemSearch(CElementCallRecord* r, CComponentBase* c, void** a);
void ManageLocks(CElementCallRecord* r, CComponentBase* c, void** a);
void ManageIntegrity(CElementCallRecord* r, CComponentBase* c, void** a);
void ChangeKey(CElementCallRecord* r, CComponentBase* c, void** a);
void InactiveCount(CElementCallRecord* r, CComponentBase* c, void** a);
void ActiveCount(CElementCallRecord* r, CComponentBase* c, void** a);
void ContextText(CElementCallRecord* r, CComponentBase* c, void** a);
void FileVersion(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
