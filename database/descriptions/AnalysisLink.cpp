/*
 * Reads a link's flag bits as one rule value for deletion and one for modification.
 */
#include "database/descriptions/AnalysisLink.h"

namespace {

// The tests run in order of precedence, so cascade beats refuse and refuse beats clear: delete
// flags 0x11 give 2021.
uint32_t RuleOf(uint32_t flags, uint32_t cascade, uint32_t refuse, uint32_t clear) noexcept {
  if (flags & cascade) return kRuleCascade;
  if (flags & refuse) return kRuleRefuse;
  if (flags & clear) return kRuleClear;
  return kRuleNone;
}

}  // namespace

uint32_t CAnalysisLink::nDeleteRule() const noexcept {
  return RuleOf(flags, kLinkDeleteCascade, kLinkDeleteRefuse, kLinkDeleteClear);
}

uint32_t CAnalysisLink::nModifyRule() const noexcept {
  return RuleOf(flags, kLinkModifyCascade, kLinkModifyRefuse, kLinkModifyClear);
}

void CopyLinkRecord(CAnalysisLink* link, const CAnalysisLink& other) {
  if (link) *link = other;
}
