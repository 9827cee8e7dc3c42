/*
 * Hashes the name between a fixed prefix and suffix and leaves the digest as text in the caller's
 * holder.
 */
#include "vm/native/debugger/LinkIdentifier.h"

#include <cstdint>
#include <string>

#include "common/digest/Md5Digest.h"
#include "common/heapstrings/HeapString.h"

char16_t* pszDebugLinkIdentifier(char16_t** holder, const char16_t* name) noexcept {
  constexpr char kDigits[] = "0123456789ABCDEF";
  try {
    // A null name counts as empty, so the digest is then that of DBG__PRJ.
    const std::u16string text = u"DBG_" + std::u16string(name ? name : u"") + u"_PRJ";
    CMd5Digest* digest = new CMd5Digest;
    // The UTF-16 code units, low byte first, without the terminator.
    std::basic_string<uint8_t> data;
    for (char16_t c : text) {
      data.push_back(uint8_t(c));
      data.push_back(uint8_t(c >> 8));
    }
    digest->Update(data.data(), uint32_t(data.size()));
    uint8_t sum[16];
    digest->Final(sum);
    digest->Release();
    char16_t hex[33];
    for (int i = 0; i < 16; ++i) {
      // The high half comes first: a byte 0x4F gives the characters 4 and F.
      hex[2 * i] = char16_t(kDigits[sum[i] >> 4]);
      hex[2 * i + 1] = char16_t(kDigits[sum[i] & 15]);
    }
    hex[32] = 0;
    HStrAssign(holder, hex);
  } catch (...) {
    // Frees the former identifier too, so a failure does not answer an old one.
    HStrFree(holder);
  }
  return *holder;
}
