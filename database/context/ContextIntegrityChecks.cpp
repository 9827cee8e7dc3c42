// The program switches the integrity rules of links on or off.
#include <string>

#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/core/IntegritySwitches.h"

namespace {

constexpr uint32_t kLocationState = 78, kLocationKinds = 79;
constexpr uint32_t kEveryRuleFlag = 0x8, kRuleFlags = 0xF;

// The program's flags and the rule kinds they ask for, in this order.
struct SRuleFlag {
  uint32_t flag, kind;
};
constexpr SRuleFlag kRuleKinds[] = {{0x1, 1}, {0x2, 3}, {0x4, 2}};

}  // namespace

bool CDatabaseContext::SetIntegrityChecks(int32_t* out, const std::u16string& link, const std::u16string& file,
                                          uint32_t kinds, uint32_t state) {
  return bRunFramed({}, [&] {
    if (state > 1) RefuseOption(kLocationState);
    if ((kinds & kEveryRuleFlag) || kinds == 0) kinds = (kinds & ~kRuleFlags) | kEveryRuleFlag;
    if (kinds > kRuleFlags) RefuseOption(kLocationKinds);
    int32_t previous = 0;
    if (kinds & kEveryRuleFlag) {
      previous = m_core.nManageIntegrity(link, file, kEveryIntegrityRule, int32_t(state));
    } else {
      for (const SRuleFlag& rule : kRuleKinds)
        if (kinds & rule.flag) previous |= m_core.nManageIntegrity(link, file, rule.kind, int32_t(state));
    }
    if (out) *out = previous;
    return true;
  });
}
