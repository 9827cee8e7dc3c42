#pragma once
// The item values of a data file's current record, read and written by
// the item's name through the database context's binding of that item, and
// the context the library's code reads data files through.
#include <cstdint>

class CTypedValue;
class CXError;
struct IDatabaseContextFace;

// The context given to the application, else the machine's context of the
// project (which the running program reads too); null without either.
IDatabaseContextFace* pApplicationDatabaseContext() noexcept;
// The machine's context of the project alone; null without a machine.
IDatabaseContextFace* pMachineProjectContext() noexcept;

// Both answer false with the context's error kept as its last error. The
// element is one of an array item's (-1 the item itself).
bool bReadContextItem(IDatabaseContextFace* context, const char16_t* file, const char16_t* item,
                      CTypedValue* value, int32_t element = -1) noexcept;
bool bWriteContextItem(IDatabaseContextFace* context, const char16_t* file, const char16_t* item,
                       const CTypedValue& value) noexcept;
// Marks the item of the record buffer null (its property 92).
bool bMarkContextItemNull(IDatabaseContextFace* context, const char16_t* file, const char16_t* item) noexcept;

// Copies the context's last error into the error (when it holds none yet).
void CopyContextError(IDatabaseContextFace* context, CXError* error) noexcept;
