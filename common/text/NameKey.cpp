/*
 * Builds the folded key of a name in a buffer inside the struct, or in longKey past 40 characters.
 * UpdateNameKey must run again after source changes or the struct is copied, because key can point
 * into the struct's own buffer.
 */
#include "common/text/NameKey.h"

#include <cstdlib>

#include "common/text/TextCompare.h"
#include "common/text/WideText.h"

void UpdateNameKey(CNameKey& key) {
  int32_t length = nWideLength(key.source);
  key.inlineKey[0] = 0;
  if (length <= CNameKey::kInlineLength) {
    key.longKey.Release();
    if (length) key.inlineKey[nMapText(3, key.inlineKey, length + 1, key.source, length)] = 0;
  } else if (auto* folded = static_cast<char16_t*>(malloc((size_t(length) + 1) * sizeof(char16_t)))) {
    // On failure the previous long key, if any, stays in use.
    int32_t n = nMapText(3, folded, length + 1, key.source, length);
    key.longKey.nAssignWide(folded, n);
    free(folded);
  }
  const char16_t* longText = key.longKey.bIsNull() ? nullptr : key.longKey.pszGet();
  key.key = key.inlineKey[0] ? key.inlineKey : longText ? longText : u"";
}

std::u16string FoldedNameKey(const char16_t* name) {
  CNameKey key;
  key.source = name;
  UpdateNameKey(key);
  // Converting to a string copies the text before the local struct goes away.
  return key.key;
}
