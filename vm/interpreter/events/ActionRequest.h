#pragma once
// The 64-byte header of a request sent along the chain of action handlers,
// as every sender and the execution loop make one: a list link that points
// to itself until something links it, the stopwatch the timing filter runs
// around the request, cleared working words, and the project's analysis
// flags when the run asks for them.
#include <cstdint>

#include "vm/interpreter/events/Stopwatch.h"

class IProjectObject;

struct SActionRequest {
  SActionRequest* pNext;
  SActionRequest* pPrevious;
  CStopwatch stopwatch;
  uint32_t anWork[9];
  uint32_t nAnalysisFlags;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(SActionRequest) == 64);
#endif

void InitActionRequest(SActionRequest* pRequest, IProjectObject* pProject, bool bWithAnalysis) noexcept;
bool bActionRequestLinked(const SActionRequest& request) noexcept;
// Takes the request out of the list it was linked into.
void UnlinkActionRequest(SActionRequest& request) noexcept;
