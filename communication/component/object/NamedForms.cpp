#include "communication/component/object/NamedForms.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"

namespace com {

namespace {

constexpr uint32_t kChains = 43;

// The map's value: the form and the name it is known under (the key).
struct SFormEntry {
  std::u16string name;
  INamedForm* form;
};

char16_t Upper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

SFormEntry* pEntryOf(uintptr_t value) noexcept { return reinterpret_cast<SFormEntry*>(value); }

}  // namespace

CNamedForms::CNamedForms() noexcept : CHashMap(kChains) {}

CNamedForms::~CNamedForms() { Clear(); }

uint32_t CNamedForms::nHash(uintptr_t key) {
  uint32_t sum = 0;
  for (const char16_t* c = reinterpret_cast<const char16_t*>(key); c && *c; ++c) sum += Upper(*c);
  return sum;
}

bool CNamedForms::bEqual(uintptr_t key1, uintptr_t key2) {
  return nCompareText(reinterpret_cast<const char16_t*>(key1), reinterpret_cast<const char16_t*>(key2),
                      kTextUpperCase) == 0;
}

INamedForm* CNamedForms::pFind(const char16_t* name) noexcept {
  uintptr_t value = 0;
  return name && bFind(reinterpret_cast<uintptr_t>(name), &value) ? pEntryOf(value)->form : nullptr;
}

bool CNamedForms::bAdd(const char16_t* name, INamedForm* form) noexcept {
  if (!name || !form) return false;
  SFormEntry* entry = nullptr;
  try {
    entry = new SFormEntry{name, form};
  } catch (...) {
    form->Destroy();
    return false;
  }
  if (CHashMap::bAdd(reinterpret_cast<uintptr_t>(entry->name.c_str()), reinterpret_cast<uintptr_t>(entry)))
    return true;
  form->Destroy();
  delete entry;
  return false;
}

bool CNamedForms::bDelete(const char16_t* name) noexcept {
  uintptr_t value = 0;
  if (!name || !bFind(reinterpret_cast<uintptr_t>(name), &value)) return false;
  bRemove(reinterpret_cast<uintptr_t>(name));
  SFormEntry* entry = pEntryOf(value);
  entry->form->Destroy();
  delete entry;
  return true;
}

void CNamedForms::Clear() noexcept {
  uint32_t cursor = 0;
  uintptr_t value = 0, key = 0;
  while (bNext(&cursor, &value, &key)) {
    SFormEntry* entry = pEntryOf(value);
    entry->form->Destroy();
    delete entry;
  }
}

}  // namespace com
