/*
 * Chooses and builds the message for a name that could not be resolved. Reserved words are
 * answered at once by MakeUnknownNameDiagnostic; other names go on to
 * MakeUnknownIdentifierDiagnostic, which looks for them in a table of removed names and otherwise
 * reports an unknown identifier.
 */
#include "compiler/designators/UnknownNames.h"

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileErrors.h"

namespace {

struct RemovedName {
  int32_t message;
  const char16_t* name;
  // Set together with the English one, and only in the rows of kErrRenamedName; the other rows
  // leave both null.
  const char16_t* french;   // the replacement, or null
  const char16_t* english;
};

// The names the language no longer has, in the order they are tried.
const RemovedName kRemovedNames[] = {
    {kErrRemovedName, u"TrameImage", nullptr, nullptr},
    {kErrRemovedName, u"ImageFrame", nullptr, nullptr},
    {kErrRemovedName, u"iHauteurMemo", nullptr, nullptr},
    {kErrRemovedName, u"odColName", nullptr, nullptr},
    {kErrRemovedName, u"odColSize", nullptr, nullptr},
    {kErrRemovedName, u"odColType", nullptr, nullptr},
    {kErrRemovedName, u"odColumn", nullptr, nullptr},
    {kErrRemovedName, u"odColumns", nullptr, nullptr},
    {kErrRemovedName, u"odConnect", nullptr, nullptr},
    {kErrRemovedName, u"odDataSource", nullptr, nullptr},
    {kErrRemovedName, u"odDisconnect", nullptr, nullptr},
    {kErrRemovedName, u"odEndSQL", nullptr, nullptr},
    {kErrRemovedName, u"odErr", nullptr, nullptr},
    {kErrRemovedName, u"odErrMsg", nullptr, nullptr},
    {kErrRemovedName, u"odExecSQL", nullptr, nullptr},
    {kErrRemovedName, u"odFetchNext", nullptr, nullptr},
    {kErrRemovedName, u"odNumCol", nullptr, nullptr},
    {kErrRemovedName, u"odTable", nullptr, nullptr},
    {kErrRemovedName, u"odValChar", nullptr, nullptr},
    {kErrRemovedName, u"odValLine", nullptr, nullptr},
    {kErrRemovedObjectInfo, u"InfoObjet", nullptr, nullptr},
    {kErrRemovedName, u"HValCle", nullptr, nullptr},
    {kErrRemovedName, u"HValKey", nullptr, nullptr},
    {kErrRemovedName, u"HReplace", nullptr, nullptr},
    {kErrRemovedName, u"DDEServeur", nullptr, nullptr},
    {kErrRemovedName, u"DDEServer", nullptr, nullptr},
    {kErrRemovedName, u"VBXEnvoie", nullptr, nullptr},
    {kErrRemovedName, u"VBXSend", nullptr, nullptr},
    {kErrRemovedName, u"VBXEvénement", nullptr, nullptr},
    {kErrRemovedName, u"VBXEvent", nullptr, nullptr},
    {kErrRemovedName, u"VBXRécupère", nullptr, nullptr},
    {kErrRemovedName, u"VBXRetrieve", nullptr, nullptr},
    {kErrRemovedLibraryCall, u"AppelDllLong", nullptr, nullptr},
    {kErrRemovedLibraryCall, u"CallDLLLong", nullptr, nullptr},
    {kErrRemovedLibraryCall, u"AppelDll", nullptr, nullptr},
    {kErrRemovedLibraryCall, u"CallDLL", nullptr, nullptr},
    {kErrRemovedName, u"OLEExécute", nullptr, nullptr},
    {kErrRemovedName, u"OLEExecute", nullptr, nullptr},
    {kErrRenamedName, u"HConnecteOLEDB", u"HConnecte", u"HConnect"},
    {kErrRenamedName, u"HOLEDBConnect", u"HConnecte", u"HConnect"},
};

}  // namespace

ICompileMessage* MakeUnknownNameDiagnostic(CCompileEnvironment& environment, bool reserved, const char16_t* name,
                                           const CSourceSpan& span) noexcept {
  // A null name is replaced by an empty text, so the messages and comparisons below get a readable
  // pointer.
  const char16_t* text = name ? name : u"";
  if (reserved) return environment.pMakeMessageAt(kErrReservedName, kPositionLineColumn, &span, {text});
  return MakeUnknownIdentifierDiagnostic(environment, text, span);
}

ICompileMessage* MakeUnknownIdentifierDiagnostic(CCompileEnvironment& environment, const char16_t* name,
                                                 const CSourceSpan& span) noexcept {
  const char16_t* text = name ? name : u"";
  // The first row that matches gives the message, so a name listed twice would only ever use its
  // earlier row.
  for (const RemovedName& row : kRemovedNames) {
    // Case and accents do not count: vbxevenement finds the row VBXEvénement.
    if (nCompareText(text, row.name, kTextUpperCase | kTextIgnoreAccents) != 0) continue;
    // Every language other than French gets the English replacement: for HOLEDBConnect, a French
    // run proposes HConnecte and any other run HConnect.
    const char16_t* replacement = nMessageLanguageColumn() == kColumnFrench ? row.french : row.english;
    // The message quotes the name as the table spells it, not as the source did. The second
    // argument is passed even without a replacement, so each row's message receives the same
    // number of arguments.
    return environment.pMakeMessageAt(row.message, kPositionLineColumn, &span,
                                      {row.name, replacement ? replacement : u""});
  }
  // Unlike the messages above, this one is also given the name as its subject, besides its
  // argument.
  return environment.pMakeSubjectMessageAt(kErrUnknownIdentifier, text, kPositionLineColumn, &span, {text});
}
