#pragma once
// The roads a resolved call made by an instruction of the running code
// tries in turn: the flat road (FlatCalls.h), then the light one
// (LightCalls.h), then the general one the caller gives. A call to
// prepare goes the general road. A method's call gives the object it runs
// on to the light road; the flat road's code never reads it.
#include <cstdint>

#include "vm/interpreter/calls/FlatCalls.h"
#include "vm/interpreter/calls/LightCalls.h"
#include "vm/interpreter/context/ExecContext.h"

// Nothing to do before the roads after the flat one.
struct SNothingBeforeOtherRoads {
  void operator()() const noexcept {}
};

// The general road's answer, or true when the flat or light road ran the
// call (a failure on the light road is raised there). beforeOtherRoads
// runs when the flat road did not run the call, before the others.
template <class GeneralRoad, class BeforeOtherRoads = SNothingBeforeOtherRoads>
[[gnu::always_inline]] inline bool bCallOnFastestRoad(CExecContext* p, CCodeEntry* pProcedure,
                                                      const SObjectHolder* pSelf, bool bPrepare,
                                                      uint32_t nCallFlags, const GeneralRoad& general,
                                                      const BeforeOtherRoads& beforeOtherRoads = {}) noexcept {
  const EFlatRun flat =
      bPrepare || p->m_bFlatRoadShut ? EFlatRun::kNotTaken : nRunFlat(*p, pProcedure, nCallFlags);
  if (flat == EFlatRun::kDone) return true;
  beforeOtherRoads();
  // A flat run that gave up runs again on the other roads with the flat road shut.
  const CFlatRoadShut shut(*p, flat == EFlatRun::kGivenUp);
  if (!bPrepare && bCallLightOn(*p, pProcedure, nCallFlags, pSelf)) return true;
  return general();
}
