#pragma once
// The handlers of the database functions on a file's physical name and
// alias, on connections, and of the functions kept for their callers.
#include "vm/interpreter/elements/ElementCallRecords.h"

class CComponentBase;

namespace database_handlers {

void SetPhysicalName(CElementCallRecord* r, CComponentBase* c, void** a);
void CancelAlias(CElementCallRecord* r, CComponentBase* c, void** a);
void ChangeConnection(CElementCallRecord* r, CComponentBase* c, void** a);
void CloseConnection(CElementCallRecord* r, CComponentBase* c, void** a);
void OpenConnection(CElementCallRecord* r, CComponentBase* c, void** a);
void DescribeConnection(CElementCallRecord* r, CComponentBase* c, void** a);
void ConnectionInfoText(CElementCallRecord* r, CComponentBase* c, void** a);
void ListAnalysisFiles(CElementCallRecord* r, CComponentBase* c, void** a);
void ServerTransactionState(CElementCallRecord* r, CComponentBase* c, void** a);
// Functions kept for their callers: one that always fails, one that
// accepts everything.
void AlwaysFalse(CElementCallRecord* r, CComponentBase* c, void** a);
void AlwaysTrue(CElementCallRecord* r, CComponentBase* c, void** a);

}  // namespace database_handlers
