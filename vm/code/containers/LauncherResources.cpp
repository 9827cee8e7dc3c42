#include "vm/code/containers/LauncherResources.h"

#include <mutex>
#include <string>
#include <vector>

#include "common/text/TextCompare.h"

namespace {

struct Entry {
  const void* module;
  std::u16string type;
  uint32_t identifier;
  SResourceBlock block;
};

struct Table {
  std::mutex lock;
  std::vector<Entry> entries;
};

Table& Resources() {
  static Table table;
  return table;
}

// Position of the entry, or the entry count when absent.
size_t nFind(const Table& table, const void* module, const char16_t* type, uint32_t identifier) {
  for (size_t i = 0; i < table.entries.size(); ++i) {
    const Entry& e = table.entries[i];
    if (e.module == module && e.identifier == identifier && nCompareText(e.type.c_str(), type ? type : u"", 3) == 0)
      return i;
  }
  return table.entries.size();
}

}  // namespace

void RegisterResource(const void* module, const char16_t* type, uint32_t identifier, const uint8_t* data,
                      uint32_t size) noexcept {
  Table& table = Resources();
  std::lock_guard<std::mutex> guard(table.lock);
  size_t i = nFind(table, module, type, identifier);
  if (i < table.entries.size())
    table.entries[i].block = {data, size};
  else
    table.entries.push_back({module, type ? type : u"", identifier, {data, size}});
}

void UnregisterResource(const void* module, const char16_t* type, uint32_t identifier) noexcept {
  Table& table = Resources();
  std::lock_guard<std::mutex> guard(table.lock);
  size_t i = nFind(table, module, type, identifier);
  if (i < table.entries.size()) table.entries.erase(table.entries.begin() + static_cast<ptrdiff_t>(i));
}

bool bFindResource(const void* module, const char16_t* type, uint32_t identifier, SResourceBlock& block) noexcept {
  Table& table = Resources();
  std::lock_guard<std::mutex> guard(table.lock);
  size_t i = nFind(table, module, type, identifier);
  if (i == table.entries.size()) return false;
  block = table.entries[i].block;
  return true;
}
