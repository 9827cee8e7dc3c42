#include "database/component/EngineVersions.h"

namespace {

constexpr uint32_t kSqlLibraryKind = 28;
constexpr uint32_t kVersionForSql = 74;

struct KindVersion {
  uint32_t kind, version;
};
constexpr KindVersion kOtherKinds[] = {{11, 1}, {404, 1}, {401, 2}};

}  // namespace

bool bIsEngineCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept {
  uint32_t ours = 0;
  bool compatible = false;
  if (caller == kSqlLibraryKind) {
    ours = kVersionForSql;
    compatible = version >= kVersionForSql;
  } else {
    for (const KindVersion& known : kOtherKinds)
      if (known.kind == caller) ours = known.version;
    if (ours == 0) return false;
    compatible = version != 0;
  }
  if (answered) *answered = ours;
  return compatible;
}
