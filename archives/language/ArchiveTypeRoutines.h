#pragma once
// The routines the archive type records name: the creators, the property
// getters and setters of zipArchive (elements 69 to 75) and of
// zipFichierArchivé (78 to 86), the file collection of zipArchive (76),
// and the assign and release routines. Errors go to the error object when
// there is one; a getter always hands back a value of its type.
#include <cstdint>
#include <span>

#include "archives/language/ArchiveTypeRecords.h"

namespace archives {

struct ArchivePropertyRow {
  uint32_t number;
  uint32_t typeCode;
  PropertyGetter getter;
  PropertySetter setter;  // null: read-only
};

std::span<const ArchivePropertyRow> ArchiveVariableProperties() noexcept;
std::span<const ArchivePropertyRow> ArchivedFileProperties() noexcept;

// A new object with one count; null when memory runs out.
void* pCreateArchiveVariable();
void* pCreateArchivedFile();
// zipArchive refuses (message 420157); zipFichierArchivé copies (a bound
// target refuses with 420158).
bool bAssignArchiveVariable(void* target, const void* source, SAccessRecord* access, CXError* error);
bool bAssignArchivedFile(void* target, const void* source, SAccessRecord* access, CXError* error);
// Frees what the object holds: the archive and the pending password, or
// the value's binding and its own data.
void ReleaseArchiveVariable(void* object);
void ReleaseArchivedFile(void* object);
// The file collection of the variable: its keyed collection face, with
// one more count on the variable.
void* pArchiveFileCollection(void* object);

}  // namespace archives
