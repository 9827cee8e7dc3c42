/*
 * Matches handlers by folded name; the kind test keeps error-code handlers out.
 */
#include "vm/code/codeinstances/CodeHandler.h"

#include "vm/types/dictionary/FoldedName.h"

bool CCodeHandler::bMatchesName(const std::u16string& other) const noexcept {
  return nKind == kHandlerByName && bSameFoldedName(name.c_str(), other.c_str());
}
