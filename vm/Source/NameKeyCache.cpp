#include "vm/Source/NameKeyCache.h"

#include <array>
#include <cstring>

#include "common/text/TextService.h"

namespace {

// A kept key with its own copy of the name it was folded from and the text
// service that folded it.
struct SKeptKey {
  const CTextService* pService = nullptr;
  std::array<char16_t, CNameKey::kInlineLength + 1> name{};
  CNameKey key;
};

constexpr size_t kKept = 4;
thread_local std::array<SKeptKey, kKept> tKept;
thread_local size_t tNext = 0;

// Whether the name equals the kept one; false past the kept length.
bool bSameName(const SKeptKey& kept, const char16_t* pszName) noexcept {
  for (size_t i = 0; i < kept.name.size(); ++i) {
    if (kept.name[i] != pszName[i]) return false;
    if (!pszName[i]) return true;
  }
  return false;
}

}  // namespace

const CNameKey* pCachedNameKey(const char16_t* pszName) noexcept {
  if (!pszName) pszName = u"";
  const CTextService* pService = pTextService();
  for (const SKeptKey& kept : tKept)
    if (kept.pService == pService && bSameName(kept, pszName)) return &kept.key;
  size_t nLength = 0;
  while (pszName[nLength])
    if (++nLength > size_t(CNameKey::kInlineLength)) return nullptr;
  SKeptKey& kept = tKept[tNext];
  tNext = (tNext + 1) % kKept;
  kept.pService = pService;
  std::memcpy(kept.name.data(), pszName, (nLength + 1) * sizeof(char16_t));
  kept.key.source = kept.name.data();
  UpdateNameKey(kept.key);
  return &kept.key;
}
