/*
 * Manages the array behind a parameter holder, which is emptied the same way on destruction and
 * before each new allocation.
 */
#include "compiler/scopes/ParameterEntries.h"

#include <new>

#include "compiler/syntax/SyntaxRecords.h"

namespace {

void DestroyEntries(CParameterEntries& holder) noexcept {
  // With a count of 3 this visits 2, 1, 0.
  for (int32_t i = holder.count; i-- > 0;) DestroyParameterEntry(holder.entries[i]);
  delete[] holder.entries;
  holder.entries = nullptr;
  holder.count = 0;
  holder.required = 0;
}

}  // namespace

CParameterEntries::~CParameterEntries() { DestroyEntries(*this); }

void AllocateParameterEntries(CParameterEntries& holder, int32_t n) noexcept {
  DestroyEntries(holder);
  if (n <= 0) return;
  holder.entries = new (std::nothrow) CParameterEntry[size_t(n)];
  // The count is set only once the array exists, so null entries always go with 0.
  if (holder.entries) holder.count = n;
}

void DestroyParameterEntry(CParameterEntry& entry) noexcept {
  ReleaseValue(entry.defaultValue);
  entry.defaultValue = nullptr;
  entry.type.Set(0);
  entry.second.clear();
  entry.name.clear();
}
