// Index lists come from element paths that applications and embedding
// hosts write: any text must parse without reading past its end, within
// the index limit, and a list that parses must read back the same from its
// own digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vm/native/elementpaths/IndexList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / 2 + 1, 0);
  std::memcpy(text.data(), data, size / 2 * 2);
  SElementIndexList list;
  const int32_t nRead = ParseIndexList(&list, text.data());
  if (list.nCount > kMaxListIndexes) std::abort();
  if (nRead == kNotAnIndexList) return 0;
  if (nRead < 2 || size_t(nRead) > size / 2 || text[size_t(nRead) - 1] != u']') std::abort();
  std::u16string again = u"[";
  for (uint32_t i = 0; i < list.nCount; ++i) {
    if (list.anIndexes[i] < 0) std::abort();
    if (i) again += u',';
    for (char c : std::to_string(list.anIndexes[i])) again += char16_t(c);
  }
  again += u']';
  SElementIndexList reread;
  if (ParseIndexList(&reread, again.c_str()) != int32_t(again.size()) || reread.nCount != list.nCount ||
      std::memcmp(reread.anIndexes, list.anIndexes, sizeof list.anIndexes[0] * list.nCount) != 0)
    std::abort();
  return 0;
}
