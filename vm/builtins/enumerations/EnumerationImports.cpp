/*
 * Binds an import to a loaded enumeration and turns its stored list of member names into member
 * pointers. The enumeration must be found first, as the names are looked up in it.
 */
#include "vm/builtins/enumerations/EnumerationImports.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/builtins/declarations/StoredForms.h"

namespace {

bool bBindNames(CEnumImport& import, CBinaryStream& stream) {
  int32_t count = 0;
  if (!stream.bSetPosition(import.nMemberListOffset) || !bReadStoredInt32(stream, &count) || count < 0)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    std::u16string name;
    if (!bReadStoredText(stream, kStringAnsiZ, kDefaultStoredCodePage, &name))
      return false;
    // Each name adds one pointer, found or not, so places match the stored list: with A, X, B and
    // X unknown, members[1] is a placeholder owned by unresolved.
    if (const CEnumMember* pMember = pFindMember(*import.pEnumeration, name, true)) {
      import.members.push_back(pMember);
      continue;
    }
    import.unresolved.push_back(
        std::make_unique<CEnumMember>(import.pEnumeration, kUnresolvedPosition, std::move(name), nullptr, nullptr));
    import.members.push_back(import.unresolved.back().get());
  }
  return true;
}

}  // namespace

bool bResolveImport(CEnumImport& import, IEnumerationLoader& loader, CXError* pError) noexcept {
  import.pEnumeration = loader.pFindEnumeration(import.moduleName, import.enumerationName);
  if (!import.pEnumeration) {
    if (pError)
      pError->SetError(VmModuleInfo(), kErrEnumerationNotFound, import.enumerationName.c_str());
    return false;
  }
  CBinaryStream& stream = loader.CodeStream();
  // The stream is the loader's, so its cursor is put back after the jump to the member list, also
  // when binding fails.
  const uint32_t cursor = stream.nPosition();
  import.members.clear();
  import.unresolved.clear();
  const bool bound = bBindNames(import, stream);
  stream.bSetPosition(cursor);
  return bound;
}
