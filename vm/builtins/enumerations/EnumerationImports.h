#pragma once
// Enumerations that another module declares, resolved by name when code is
// loaded: the member names this module uses are read from its code stream
// and bound to the members of the enumeration found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/builtins/enumerations/EnumerationTypes.h"

class CBinaryStream;
class CXError;

// What the code reader offers the resolution.
class IEnumerationLoader {
 public:
  // The enumeration of that name declared by the module, or null.
  virtual CEnumeration* pFindEnumeration(const std::u16string& module, const std::u16string& name) noexcept = 0;
  // The code stream of the module that imports.
  virtual CBinaryStream& CodeStream() noexcept = 0;

 protected:
  ~IEnumerationLoader() = default;
};

struct CEnumImport {
  std::u16string enumerationName;
  std::u16string moduleName;
  uint32_t nMemberListOffset = 0;
  CEnumeration* pEnumeration = nullptr;
  // One per name of the list: a member of the enumeration, or an
  // unresolved member (owned here) that reports error 1187 when used.
  std::vector<const CEnumMember*> members;
  std::vector<std::unique_ptr<CEnumMember>> unresolved;
};

// Finds the enumeration and binds the listed names; false (error 1186) when
// it is not found, or when the member list cannot be read. The stream's
// cursor is restored.
bool bResolveImport(CEnumImport& import, IEnumerationLoader& loader, CXError* pError) noexcept;
