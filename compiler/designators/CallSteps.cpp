/*
 * Resolves an argument list in one pass over the candidate set. Language functions are tried
 * against the arguments and admitted when a syntax takes them; other readings stay pending for
 * EndPass to sort out. The message about unfit arguments is made when the pass leaves neither a
 * reading nor a diagnostic.
 */
#include "compiler/designators/CallSteps.h"

#include <string>

#include "compiler/calls/CallResolution.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"

bool bCallsLanguageFunction(const CCandidateSet& set) noexcept {
  for (const CInstrList* list : set.Candidates())
    if (list && nCurrentKind(*list) == IK_LANGUAGE_FUNCTION) return true;
  return false;
}

bool ResolveArgumentStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  set.BeginPass();
  std::u16string unfit;  // a function none of whose syntaxes takes the arguments
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || nCurrentKind(*list) != IK_LANGUAGE_FUNCTION) continue;
    if (ResolveElementCall(generator, *list, element)) {
      set.Admit(i);
    } else if (unfit.empty()) {
      // The first refused function gives the message its name; later ones do not replace it.
      unfit = pszElementSpelling(generator.Environment().dictionary, *list, 0);
    }
  }
  set.EndPass();
  // This must follow EndPass: until then the results still hold null slots, which bIsResolved
  // would count as readings.
  if (bPassHasOutcome(set)) return true;
  const CLeaf* at = element->child[0] ? element->child[0]->leaf : nullptr;
  const CSourceSpan* span = at ? &at->span : nullptr;
  CCompileEnvironment& environment = generator.Environment();
  set.SetDiagnostic(environment.pMakeMessageAt(kErrNoSyntaxFits, kPositionLineColumn, span, {unfit.c_str()}));
  return false;
}
