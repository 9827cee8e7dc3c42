#include "database/localfile/FileSecurity.h"

#include <string>

#include "database/localfile/StructureChange.h"
#include "platform/Modules.h"
#include "platform/memory/LocalMemory.h"

namespace {

constexpr uint32_t kFileObject = 1;
constexpr uint32_t kOwner = 1, kGroup = 2, kDiscretionary = 4, kSystem = 8;

void FreeSet(SSecuritySet& set) noexcept {
  if (set.block) platform::LocalFree(set.block);
  set = SSecuritySet{};
}

// Owner, group and both access lists; without the privilege for the
// system list, the other three. False when nothing could be read.
bool ReadSecurityDescriptors(const SPlanSecurity& security, const std::u16string& path, SSecuritySet& set) {
  FreeSet(set);
  for (const uint32_t information : {kOwner | kGroup | kDiscretionary | kSystem, kOwner | kGroup | kDiscretionary}) {
    SSecuritySet read;
    void** system = information & kSystem ? &read.system : nullptr;
    const uint32_t result = security.getSecurityInfo(path.c_str(), kFileObject, information, &read.owner, &read.group,
                                                     &read.discretionary, system, &read.block);
    if (result == 0) {
      read.valid = true;
      set = read;
      return true;
    }
    FreeSet(read);
  }
  return false;
}

// Sets exactly the parts the set holds; nothing for an invalid set.
bool ApplySecurityDescriptors(const SPlanSecurity& security, std::u16string path, const SSecuritySet& set) {
  if (!set.valid) return false;
  const uint32_t information = (set.owner ? kOwner : 0) | (set.group ? kGroup : 0) |
                               (set.discretionary ? kDiscretionary : 0) | (set.system ? kSystem : 0);
  return security.setSecurityInfo(path.data(), kFileObject, information, set.owner, set.group, set.discretionary,
                                  set.system) == 0;
}

}  // namespace

SPlanSecurity::~SPlanSecurity() {
  for (SSecuritySet* set : {&dataSecurity, &memoSecurity, &indexSecurity, &fullTextSecurity}) FreeSet(*set);
  if (library) platform::FreeModule(library);
}

uint32_t SaveSecurity(CStructureChange& plan) {
  auto security = std::make_unique<SPlanSecurity>();
  security->library = platform::LoadModule(u"advapi32.dll");
  if (!security->library) return 0;
  security->getSecurityInfo = reinterpret_cast<SPlanSecurity::GetNamedSecurityInfo>(
      platform::GetModuleExport(security->library, "GetNamedSecurityInfoW"));
  security->setSecurityInfo = reinterpret_cast<SPlanSecurity::SetNamedSecurityInfo>(
      platform::GetModuleExport(security->library, "SetNamedSecurityInfoW"));
  if (!security->getSecurityInfo || !security->setSecurityInfo) return 0;
  uint32_t result = ReadSecurityDescriptors(*security, plan.oldBase + plan.oldExtension, security->dataSecurity);
  if (plan.oldHasMemo) result = ReadSecurityDescriptors(*security, plan.oldBase + u".mmo", security->memoSecurity);
  if (plan.oldHasIndex)
    result = ReadSecurityDescriptors(*security, plan.oldBase + u".ndx", security->indexSecurity);
  if (plan.oldHasFullText)
    result = ReadSecurityDescriptors(*security, plan.oldBase + u".ftx", security->fullTextSecurity);
  plan.security = std::move(security);
  return result;
}

uint32_t RestoreSecurity(CStructureChange& plan) {
  const SPlanSecurity* security = plan.security.get();
  if (!security) return 0;
  const SSecuritySet& data = security->dataSecurity;
  uint32_t result = ApplySecurityDescriptors(*security, plan.oldBase + plan.oldExtension, data);
  const auto apply = [&](const char16_t* extension, bool hadPart, const SSecuritySet& part) {
    result = ApplySecurityDescriptors(*security, plan.oldBase + extension, hadPart ? part : data);
  };
  if (plan.newHasMemo) apply(u".mmo", plan.oldHasMemo, security->memoSecurity);
  if (plan.newHasIndex) apply(u".ndx", plan.oldHasIndex, security->indexSecurity);
  if (plan.newHasFullText) apply(u".ftx", plan.oldHasFullText, security->fullTextSecurity);
  return result;
}
