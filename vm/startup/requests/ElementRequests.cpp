#include "vm/startup/requests/ElementRequests.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
#include "vm/startup/requests/QualifiedElementSearch.h"

namespace {

void SetNotFound(CXError& error, const char16_t* logicalName, const char16_t* physicalName, uint32_t kind) {
  const bool physical = physicalName && *physicalName;
  const char16_t* shown = physical ? physicalName : pszOrEmpty(logicalName);
  error.SetError(VmModuleInfo(), kErrExecutionPartNotFound, shown);
  error.AddText(u"Chargement de la partie execution d'un objet");
  error.AddFormattedText(physical ? u"Nom physique : %s" : u"Nom logique : %s", shown);
  error.AddFormattedText(u"Type cherche : %d", static_cast<int>(kind));
}

}  // namespace

CXError* pRequestElementByNames(CProject* project, uint32_t nation, CXError& error, const char16_t* logicalName,
                                const char16_t* physicalName, CBinaryStream* destination, uint32_t kind,
                                uint32_t flags) noexcept {
  int32_t answer = kLookupNotHere;
  if (project) {
    try {
      CElementRequest request;
      InitNamedElementRequest(request, pszOrEmpty(logicalName), pszOrEmpty(physicalName), kind, nation);
      request.flags = flags;
      request.target = destination;
      answer = nSearchQualifiedElement(*project, request, error);
    } catch (...) {
      answer = kLookupNotHere;
    }
  }
  if (answer == kLookupFound) return nullptr;
  if (answer == kLookupNotHere) SetNotFound(error, logicalName, physicalName, kind);
  return &error;
}
