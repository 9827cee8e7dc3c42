/*
 * Prepares request headers and keeps them in a circular doubly linked list, where a header
 * pointing to itself counts as unlinked.
 */
#include "vm/interpreter/events/ActionRequest.h"

#include "vm/interpreter/project/ProjectLink.h"

void InitActionRequest(SActionRequest* pRequest, IProjectObject* pProject, bool bWithAnalysis) noexcept {
  *pRequest = SActionRequest{};
  pRequest->pNext = pRequest->pPrevious = pRequest;
  if (bWithAnalysis && pProject) pRequest->nAnalysisFlags = pProject->nAnalysisFlags();
}

bool bActionRequestLinked(const SActionRequest& request) noexcept { return request.pNext != &request; }

void UnlinkActionRequest(SActionRequest& request) noexcept {
  if (!bActionRequestLinked(request)) return;
  request.pPrevious->pNext = request.pNext;
  request.pNext->pPrevious = request.pPrevious;
  // Restoring the self-links makes a second unlink return early.
  request.pNext = request.pPrevious = &request;
}
