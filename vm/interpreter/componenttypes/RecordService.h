#pragma once
// The record service of the machine: what it asks of the database engine
// for instances of the engine's record type (Enregistrement). A text given
// to a record variable names a data file whose current record the
// variable takes; a record variable given to a data file becomes its
// current record. The other services of the instance values are not this
// machine's: they decline.
class CExecContext;
class CXError;
class IInstanceValueHost;
struct CStackEntry;

IInstanceValueHost* pRecordServiceHost() noexcept;
// The record object of the record variable the slot holds; null for any
// other value.
void* pRecordVariableObject(const CStackEntry& slot) noexcept;
// The record object into the current record of the file of the name;
// false with the engine's error set.
bool bStoreRecordIntoFile(void* pRecord, const char16_t* pszFile, CExecContext* pContext, CXError* pError) noexcept;
