#include "vm/code/project/CacheFileNames.h"

#include <cstdint>
#include <cstdio>

std::u16string CacheFileName(const std::u16string& cacheFolder, const std::u16string& cacheSubFolder,
                             const std::u16string& baseName, const std::u16string* elementName,
                             const std::u16string& suffix, bool useSubFolder) {
  std::u16string hashPart;
  if (elementName != nullptr && !elementName->empty()) {
    uint32_t hash = 5381;
    for (char16_t unit : *elementName) hash = hash * 33 + unit;
    char digits[16];
    std::snprintf(digits, sizeof digits, ".%08X", hash);
    hashPart.assign(digits, digits + 9);
  }
  std::u16string name = cacheFolder;
  if (useSubFolder && !cacheSubFolder.empty()) name += cacheSubFolder + u"\\";
  return name + baseName + hashPart + suffix;
}
