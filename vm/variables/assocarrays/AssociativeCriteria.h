#pragma once
// Sorting an associative array by a criteria text. The text's fields are
// cut by the collections' criteria parse; turning them into criteria over
// the element type is the interpreter's work, reached through the parser
// installed here (none installed: the sort is not supported).
#include <cstdint>
#include <vector>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/collections/CollectionSearch.h"

class CExecContext;
class CXError;

// Answers of the member criteria parse.
enum : uint32_t {
  kCriteriaParseFailed = 1,  // the error object says why
  kCriteriaGiven = 2,        // the fields became criteria
  kCriteriaProcedure = 3,    // a comparison procedure was named; criteria given too
};

// Parses the fields (each preset ascending, in text order) against the
// element type into criteria over the element's storage.
using PFN_ParseMemberCriteria = uint32_t (*)(CExecContext* pContext, const CValueType& elementType,
                                             const std::vector<SCriterion>& fields,
                                             std::vector<SSortCriterion>* pCriteria, uint32_t nOptions,
                                             CXError* pError) noexcept;

// Installs the interpreter's parse (null: criteria sorts answer "not supported").
void SetMemberCriteriaParser(PFN_ParseMemberCriteria pfnParse) noexcept;
PFN_ParseMemberCriteria pMemberCriteriaParser() noexcept;
