#pragma once
// The interpreter's parse of the member names of a sort text into criteria
// over the storage of the elements, for the sorts of associative arrays by
// criteria (installed at library start).
#include <cstdint>
#include <vector>

#include "vm/variables/assocarrays/AssociativeCriteria.h"

// Resolves each field as a member path ("a" or "a.b" through inline
// structure members) of the element type: structures (36, 4132) through
// their description, class instances (37, 4133) through their class
// description. Each criterion gets the member's offset in the row's data
// and its type, in the field's direction. Answers kCriteriaGiven, or
// kCriteriaParseFailed with error 2405 (name, structure or class name) for a
// name that is no member variable with storage (procedure names included:
// no lookup of procedures by name exists), 2318 (element type) for an
// element type without members or a member that cannot be compared.
uint32_t nParseMemberCriteria(CExecContext* pContext, const CValueType& elementType,
                              const std::vector<SCriterion>& fields, std::vector<SSortCriterion>* pCriteria,
                              uint32_t nOptions, CXError* pError) noexcept;
