#include "vm/interpreter/members/NameKeyCache.h"

#include <array>

#include "common/text/TextService.h"
#include "vm/interpreter/members/KeptNames.h"

namespace {

// A kept key with its own copy of the name it was folded from and the text
// service that folded it.
struct SKeptKey {
  const CTextService* pService = nullptr;
  KeptName name{};
  CNameKey key;
};

constexpr size_t kKept = 4;
thread_local std::array<SKeptKey, kKept> tKept;
thread_local size_t tNext = 0;

}  // namespace

const CNameKey* pCachedNameKey(const char16_t* pszName) noexcept {
  if (!pszName) pszName = u"";
  const CTextService* pService = pTextService();
  for (const SKeptKey& kept : tKept)
    if (kept.pService == pService && bSameKeptName(kept.name, pszName)) return &kept.key;
  SKeptKey& kept = tKept[tNext];
  if (!bKeepName(kept.name, pszName)) return nullptr;
  tNext = (tNext + 1) % kKept;
  kept.pService = pService;
  kept.key.source = kept.name.data();
  UpdateNameKey(kept.key);
  return &kept.key;
}
