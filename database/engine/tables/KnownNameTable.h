#pragma once
// CKnownNameTable: the logical names a core has in use without their being
// open data sources, each with the description behind it and a count of
// uses (the table holds one use of the description per use of the name).
// Kind 1 marks a name in use through an opened physical file, kind 3 a
// file declared with its own description. Names are resolved through the
// owner's aliases and compared ignoring case and accents.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class CCloneMap;
class CFileDescription;

class CKnownNameTable {
 public:
  enum : int32_t { kInUse = 1, kFromAnalysis = 2, kDeclared = 3 };

  using Resolver = std::function<std::u16string(const std::u16string&)>;
  explicit CKnownNameTable(Resolver resolve) : m_resolve(std::move(resolve)) {}
  ~CKnownNameTable();
  CKnownNameTable(const CKnownNameTable&) = delete;
  CKnownNameTable& operator=(const CKnownNameTable&) = delete;

  // One more use of the name (a new entry of the kind; 2 is kept as 1).
  void AddUse(CFileDescription* object, const std::u16string& name, int32_t kind);
  // Gives a use back; a declared name's entry only for its own object, and
  // its last use stays with keep. True when an entry was found for the
  // object.
  bool ReleaseUse(CFileDescription* object, const std::u16string& name, bool keep);
  // Removes a declared name; 70102 while it has more than one use.
  void RemoveDeclared(const std::u16string& name);

  // Every declared name goes, with all its uses.
  void ForgetDeclared() noexcept;
  // The source's entries, for a copied core: each with its kind and uses,
  // standing for a copy of its description (one per description, through
  // the map) unless the description is one of the shared ones.
  void CopyFrom(const CKnownNameTable& source, CCloneMap& map, const std::set<const CFileDescription*>& shared);

  // 0 when the name is not known.
  int32_t nKind(const std::u16string& name) const;
  uint32_t nUses(const std::u16string& name) const;
  CFileDescription* pObject(const std::u16string& name) const;
  uint32_t nKind1Count() const noexcept { return m_kind1Count; }
  uint32_t nKind3Count() const noexcept { return m_kind3Count; }

 private:
  struct SEntry {
    int32_t kind = kInUse;
    uint32_t uses = 0;
    std::u16string name;
    CFileDescription* object = nullptr;
  };
  using Entries = std::map<std::u16string, SEntry>;

  const SEntry* pFind(const std::u16string& name) const;
  void Erase(Entries::iterator entry) noexcept;

  Resolver m_resolve;
  Entries m_entries;  // by folded resolved name
  uint32_t m_kind1Count = 0;
  uint32_t m_kind3Count = 0;
};
