#include "compiler/designators/ElementNames.h"

#include "compiler/calls/ElementDictionary.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

void AddReading(CCandidateSet& set, const CLeaf& name, int32_t kind, const void* record) noexcept {
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  AppendInstruction(*candidate, kind, name.text, record).Span = name.span;
}

}  // namespace

bool ResolveElementName(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept {
  CElementMeanings meanings;
  if (!dictionary || !dictionary->bFindEntry(name.text, &meanings)) return false;
  if (meanings.flags & kPrefixOfConstants) AddReading(set, name, IK_CONSTANT_PREFIX, nullptr);
  if (meanings.flags & kPrefixOfVariables) AddReading(set, name, IK_VARIABLE_PREFIX, nullptr);
  if (meanings.variable) AddReading(set, name, IK_LANGUAGE_VARIABLE, meanings.variable);
  if (meanings.flags & kPrefixOfFunctions) AddReading(set, name, IK_FUNCTION_PREFIX, nullptr);
  if (meanings.function) AddReading(set, name, IK_LANGUAGE_FUNCTION, meanings.function);
  return true;
}
