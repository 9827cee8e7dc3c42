// The partners of element links are found by their element path, resolved
// in the own element's context like any dotted path of the language.
#include <string>

#include "vm/builtins/propertynodes/ElementLinks.h"
#include "vm/native/elementpaths/DottedPaths.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

IVariable* pFindLinkPartner(CExecContext* pContext, const CLinkDescription& description) noexcept {
  std::u16string path;
  if (!pContext || !bLinkPartnerPath(description, &path) || path.empty()) return nullptr;
  IVariable* pPartner = nullptr;
  ResolveDottedPath(pContext, path.c_str(), &pPartner, 0);
  return pPartner;
}

__attribute__((constructor)) void InstallLinkPartnerFinder() { SetLinkPartnerFinder(pFindLinkPartner); }

}  // namespace
