#pragma once
// The names of a run's element cache files: the cache folder, the
// sub-folder (when asked for and set), the base name, ".%08X" of the hash of
// the element's name when one is given, and the suffix.
#include <string>

std::u16string CacheFileName(const std::u16string& cacheFolder, const std::u16string& cacheSubFolder,
                             const std::u16string& baseName, const std::u16string* elementName,
                             const std::u16string& suffix, bool useSubFolder);
