/*
 * Keeps a scope's names in hashed chains where a new entry goes to the front, so a lookup meets
 * the newest entry of a name first and can then step to older ones. A successful search records
 * its hit in m_lastFound, where a later step without a link starts. Entries merely point at
 * declarations, which the table owns separately.
 */
#include "compiler/scopes/NameTable.h"

#include <algorithm>
#include <new>


namespace {

// The key's folded text, made on first use.
const char16_t* pKeyText(CNameKey& key) noexcept {
  // A key already folded is kept, even when its source has changed since.
  if (key.source && *key.source && !*key.key) UpdateNameKey(key);
  return key.key;
}
const char16_t* pDisplayText(CNameKey& key) noexcept { return key.source ? key.source : u""; }

}  // namespace

const std::u16string& CCountedItem::NameText() noexcept {
  // The flag, not an empty m_name, tells whether the name was computed, so an empty result is not
  // computed again.
  if (!m_named) {
    m_name = ComputeNameText();
    m_named = true;
  }
  return m_name;
}

CNameTable::CNameTable() noexcept { std::fill(std::begin(m_buckets), std::end(m_buckets), nullptr); }

CNameTable::~CNameTable() {
  Clear();
  for (CCountedItem* item : m_counted) item->Release();
}

uint32_t CNameTable::nBucketOf(const std::u16string& key) noexcept {
  // The hash wraps at 16 bits. For "AB" it goes 65, then 65 * 63 + 66 = 4161, and 4161 % 53 gives
  // bucket 27.
  uint16_t hash = 0;
  for (char16_t c : key) hash = uint16_t(hash * 63 + c);
  return hash % kBuckets;
}

CNameEntry* CNameTable::pFindEntry(CNameKey& key, CNameEntry*** previous) noexcept {
  if (!*pDisplayText(key)) return nullptr;
  const std::u16string text = pKeyText(key);
  for (CNameEntry** link = &m_buckets[nBucketOf(text)]; *link; link = &(*link)->next) {
    if ((*link)->key != text) continue;
    if (previous) *previous = link;
    m_lastFound = *link;
    return *link;
  }
  return nullptr;
}

CNameEntry* CNameTable::pFindNext(CNameEntry*** previous) noexcept {
  CNameEntry* current = previous && *previous ? **previous : m_lastFound;
  if (!current) return nullptr;
  // Equal keys share a bucket, so the rest of this chain holds every older entry of the name.
  for (CNameEntry** link = &current->next; *link; link = &(*link)->next) {
    if ((*link)->key != current->key) continue;
    if (previous) *previous = link;
    m_lastFound = *link;
    return *link;
  }
  return nullptr;
}

CNameEntry* CNameTable::pInsert(CDeclaredName* declaration, int32_t value, CNameKey& key) noexcept {
  try {
    auto* entry = new CNameEntry{nullptr, pKeyText(key), pDisplayText(key), value, declaration};
    CNameEntry*& head = m_buckets[nBucketOf(entry->key)];
    entry->next = head;
    head = entry;
    ++m_count;
    return entry;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CDeclaredName* CNameTable::pAddDeclaration(const CDeclaration& declaration, int32_t value) noexcept {
  try {
    auto owned = std::make_unique<CDeclaredName>();
    owned->name = declaration.name;
    owned->value = value;
    owned->type = declaration.type;
    owned->text = declaration.text;
    // Room is made before the entry is linked, so the push_back below cannot throw and leave the
    // chain pointing at a freed declaration.
    m_owned.reserve(m_owned.size() + 1);
    CDeclaredName* made = owned.get();
    CNameKey key;
    key.source = made->name.c_str();
    if (!pInsert(made, value, key)) return nullptr;
    m_owned.push_back(std::move(owned));
    return made;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool CNameTable::bAddCountedItem(CCountedItem* item) noexcept {
  if (!item) return false;
  try {
    // Pushed before AddRef, so a failed push leaves the count untouched.
    m_counted.push_back(item);
  } catch (const std::bad_alloc&) {
    return false;
  }
  item->AddRef();
  return true;
}

CCountedItem* CNameTable::pFindCountedItem(CNameKey& key) noexcept {
  for (CCountedItem* item : m_counted)
    if (item->NameText() == pKeyText(key)) return item;
  return nullptr;
}

bool CNameTable::bShareCountedItems(CNameTable& other) const noexcept {
  // On failure the items already shared stay with the other table.
  for (CCountedItem* item : m_counted)
    if (!other.bAddCountedItem(item)) return false;
  return true;
}

void CNameTable::Clear() noexcept {
  for (CNameEntry*& head : m_buckets) {
    while (head) {
      CNameEntry* next = head->next;
      delete head;
      head = next;
    }
  }
  m_count = 0;
  // It would otherwise point at a freed entry, which pFindNext reads.
  m_lastFound = nullptr;
}

void CNameTable::Reset() noexcept {
  m_owned.clear();
  Clear();
  for (CCountedItem* item : m_counted) item->Release();
  // Emptied so that the destructor does not release the items again.
  m_counted.clear();
}

CScopeHeader::~CScopeHeader() {
  typedValues.clear();
  while (!entries.empty()) entries.pop_back();
  name.clear();
}

void DestroyScopeTree(CNameTable& table) noexcept {
  for (auto& child : table.ChildScopes()) {
    DestroyScopeTree(child->table);
    child.reset();
  }
  table.ChildScopes().clear();
  table.Reset();
}
