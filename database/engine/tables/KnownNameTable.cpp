/*
 * Maps each folded, resolved name to an entry whose use count equals the references the table
 * holds on the entry's description. AddUse and CopyFrom take these references; ReleaseUse,
 * RemoveDeclared, ForgetDeclared and the destructor give them back. The two kind counters follow
 * the entries: they rise where an entry is added and fall in Erase, so entries must be removed
 * through Erase while the table lives.
 */
#include "database/engine/tables/KnownNameTable.h"

#include <iterator>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

namespace {

// An entry may have no description; its uses are then counted without any reference behind them.
void AddObjectUses(CFileDescription* object, uint32_t uses) noexcept {
  if (!object) return;
  for (uint32_t i = 0; i < uses; ++i) object->AddRef();
}

void DropObjectUse(CFileDescription* object) noexcept {
  if (object) object->Release();
}

// The description a copied table stands for, with one use of its own
// while the map holds it (given back by the caller).
CFileDescription* pCopyOf(CFileDescription* object, CCloneMap& map, const std::set<const CFileDescription*>& shared,
                          std::vector<CFileDescription*>& made) {
  // Null and shared descriptions stand for themselves and are not put in made, so the caller's
  // final release does not touch them.
  if (!object || shared.count(object)) return object;
  void* known = nullptr;
  if (map.bFind(object, &known)) return static_cast<CFileDescription*>(known);
  CFileDescription* copy = object->pCopy();
  made.push_back(copy);
  map.Add(object, copy);
  return copy;
}

}  // namespace

CKnownNameTable::~CKnownNameTable() {
  for (auto& [key, entry] : m_entries)
    for (uint32_t i = 0; i < entry.uses; ++i) DropObjectUse(entry.object);
}

const CKnownNameTable::SEntry* CKnownNameTable::pFind(const std::u16string& name) const {
  const auto entry = m_entries.find(FoldedName(m_resolve(name)));
  return entry == m_entries.end() ? nullptr : &entry->second;
}

// A name already known keeps its first kind, spelling and object; the object and kind passed in
// are then ignored.
void CKnownNameTable::AddUse(CFileDescription* object, const std::u16string& name, int32_t kind) {
  const std::u16string resolved = m_resolve(name);
  const auto [entry, added] = m_entries.try_emplace(FoldedName(resolved));
  SEntry& known = entry->second;
  if (added) {
    known.kind = kind == kFromAnalysis ? kInUse : kind;
    known.name = resolved;
    known.object = object;
    if (known.kind == kInUse) ++m_kind1Count;
    if (known.kind == kDeclared) ++m_kind3Count;
  }
  ++known.uses;
  // The reference goes to the entry's object, not the argument, because later releases go to the
  // entry's object too.
  AddObjectUses(known.object, 1);
}

// Gives back no reference: callers must copy the object, and the uses if needed, before calling,
// since the entry is gone afterwards.
void CKnownNameTable::Erase(Entries::iterator entry) noexcept {
  if (entry->second.kind == kInUse) --m_kind1Count;
  if (entry->second.kind == kDeclared) --m_kind3Count;
  m_entries.erase(entry);
}

// For kind 1 neither object nor keep matters. For kind 3 another object's request is refused with
// false.
bool CKnownNameTable::ReleaseUse(CFileDescription* object, const std::u16string& name, bool keep) {
  const auto entry = m_entries.find(FoldedName(m_resolve(name)));
  if (entry == m_entries.end()) return false;
  SEntry& known = entry->second;
  if (known.kind == kInUse) {
    // Read first, because Erase destroys the entry that known refers to.
    CFileDescription* held = known.object;
    if (--known.uses == 0) Erase(entry);
    DropObjectUse(held);
    return true;
  }
  if (known.kind != kDeclared || known.object != object) return false;
  if (known.uses == 1) {
    // Nothing changes here: the entry stays with one use and its reference, and the answer is
    // still true.
    if (keep) return true;
    Erase(entry);
    DropObjectUse(object);
    return true;
  }
  --known.uses;
  DropObjectUse(known.object);
  return true;
}

void CKnownNameTable::RemoveDeclared(const std::u16string& name) {
  const auto entry = m_entries.find(FoldedName(m_resolve(name)));
  // Unknown names and names of kind 1 are passed over without an error.
  if (entry == m_entries.end() || entry->second.kind != kDeclared) return;
  if (entry->second.uses > 1) {
    const std::u16string text = InternalErrorText(kModuleKnownNames, 1);
    throw _CXErrorModule7(text.c_str(), kErrDeclaredNameInUse, name.c_str());
  }
  CFileDescription* object = entry->second.object;
  Erase(entry);
  DropObjectUse(object);
}

void CKnownNameTable::ForgetDeclared() noexcept {
  for (auto entry = m_entries.begin(); entry != m_entries.end();) {
    // Taken before the erase, which invalidates only the erased entry's iterator.
    const auto next = std::next(entry);
    if (entry->second.kind == kDeclared) {
      CFileDescription* object = entry->second.object;
      const uint32_t uses = entry->second.uses;
      Erase(entry);
      for (uint32_t i = 0; i < uses; ++i) DropObjectUse(object);
    }
    entry = next;
  }
}

int32_t CKnownNameTable::nKind(const std::u16string& name) const {
  const SEntry* entry = pFind(name);
  return entry ? entry->kind : 0;
}

uint32_t CKnownNameTable::nUses(const std::u16string& name) const {
  const SEntry* entry = pFind(name);
  return entry ? entry->uses : 0;
}

// Adds no use for the caller. Null means either an unknown name or an entry without a description.
CFileDescription* CKnownNameTable::pObject(const std::u16string& name) const {
  const SEntry* entry = pFind(name);
  return entry ? entry->object : nullptr;
}

void CKnownNameTable::CopyFrom(const CKnownNameTable& source, CCloneMap& map,
                               const std::set<const CFileDescription*>& shared) {
  std::vector<CFileDescription*> made;
  try {
    for (const auto& [key, entry] : source.m_entries) {
      // A name already in this table keeps its own entry.
      if (m_entries.count(key)) continue;
      SEntry copy = entry;
      copy.object = pCopyOf(entry.object, map, shared, made);
      // The entry's uses are added while the copy still has its creation use. A copy with 2 uses
      // goes from 1 to 3, then back to 2 in the final loop.
      AddObjectUses(copy.object, copy.uses);
      m_entries.emplace(key, copy);
      if (copy.kind == kInUse) ++m_kind1Count;
      if (copy.kind == kDeclared) ++m_kind3Count;
    }
  } catch (...) {
    // Only the creation uses go back here; entries already copied stay in the table with their
    // own.
    for (CFileDescription* copy : made) copy->Release();
    throw;
  }
  for (CFileDescription* copy : made) copy->Release();
}
