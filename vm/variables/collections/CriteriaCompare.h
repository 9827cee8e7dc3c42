#pragma once
// The criterion-by-criterion comparison shared by the searches and sorts of
// collection members: the first criterion that differs decides.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionSearch.h"

// With pValues, the search values against element i; else element i against
// element j, each criterion in its own order (its bAscending). read(n, k,
// &value) reads element n's value for criterion k; a failed read sets
// *pbFailed and answers 0.
template <class Criterion, class Read>
int32_t nCompareOnCriteria(const std::vector<Criterion>& criteria, const CStackEntry* pValues, int32_t i, int32_t j,
                           uint32_t nOptions, CExecContext* pContext, bool* pbFailed, Read read) noexcept {
  for (size_t k = 0; k < criteria.size(); ++k) {
    CStackEntry a, b;
    if (!read(i, k, &a)) return *pbFailed = true, 0;
    if (!pValues && !read(j, k, &b)) {
      a.Clear(pContext);
      return *pbFailed = true, 0;
    }
    const int32_t r =
        pValues ? nCompareCriterionValues(pValues[k], a, nOptions) : nCompareCriterionValues(a, b, nOptions);
    a.Clear(pContext);
    b.Clear(pContext);
    if (r) return pValues || criteria[k].bAscending ? r : -r;
  }
  return 0;
}
