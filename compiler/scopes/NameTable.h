#pragma once
// The names of one scope of a compilation (the code block compiled, each
// internal procedure in it): a chained hash table by key text (the folded
// form of a name key, made the first time the table needs it), the
// declarations and counted items it owns, and the scopes of the internal
// procedures declared in it, destroyed with it.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/text/NameKey.h"
#include "compiler/designators/InstrList.h"
#include "compiler/scopes/ParameterEntries.h"

// What a declaration gives the scope it is declared in.
struct CDeclaration {
  std::u16string name;
  CInstrType type;
  std::u16string text;
};

// A declared name as its scope owns it: the lines it is visible between
// and the configurations it exists in (-1, -1 and 0: everywhere).
struct CDeclaredName {
  std::u16string name;
  int32_t value = 0;
  int32_t firstLine = -1;
  int32_t lastLine = -1;
  uint32_t configurations = 0;
  CInstrType type;
  std::u16string text;
  // A local variable's slot in the code (-1 for other names).
  int32_t slot = -1;
  // A loop's own variable: the run-time level of its loop (-1 for other
  // names).
  int32_t loopLevel = -1;

  // Whether the name is visible at the line (0-based).
  bool bVisibleAt(int32_t line) const noexcept {
    return firstLine == -1 || lastLine == -1 || (line >= firstLine && line <= lastLine);
  }
};

// One name of the table: its key text and display text, the value it was
// entered with (the instruction kind of its readings) and its declaration.
struct CNameEntry {
  CNameEntry* next = nullptr;
  std::u16string key;
  std::u16string display;
  int32_t value = 0;
  CDeclaredName* declaration = nullptr;
};

// A reference-counted object the table holds, found by its name text.
class CCountedItem {
 public:
  void AddRef() noexcept { ++m_refCount; }
  void Release() noexcept {
    if (--m_refCount == 0) delete this;
  }
  // The item's name, computed on first use.
  const std::u16string& NameText() noexcept;

 protected:
  CCountedItem() noexcept = default;
  virtual ~CCountedItem() = default;
  virtual std::u16string ComputeNameText() const = 0;

 private:
  int32_t m_refCount = 1;
  std::u16string m_name;
  bool m_named = false;
};

struct CInternalProcedureScope;

class CNameTable {
 public:
  static constexpr uint32_t kBuckets = 53;

  CNameTable() noexcept;
  ~CNameTable();
  CNameTable(const CNameTable&) = delete;
  CNameTable& operator=(const CNameTable&) = delete;

  // The newest entry of the key's text, or null (a key of empty display
  // text finds nothing); previous gets the link that points at it.
  CNameEntry* pFindEntry(CNameKey& key, CNameEntry*** previous) noexcept;
  // The next, older entry of the same text after the one previous points
  // at (the last found when previous is null), or null.
  CNameEntry* pFindNext(CNameEntry*** previous) noexcept;
  // A new entry at the head of its chain; null when memory is short.
  CNameEntry* pInsert(CDeclaredName* declaration, int32_t value, CNameKey& key) noexcept;
  // A declared name, owned by the table, entered under its name.
  CDeclaredName* pAddDeclaration(const CDeclaration& declaration, int32_t value) noexcept;
  // Takes one reference of the item.
  bool bAddCountedItem(CCountedItem* item) noexcept;
  // The first counted item whose name text is the key text, or null.
  CCountedItem* pFindCountedItem(CNameKey& key) noexcept;
  // Gives the other table a reference of each counted item of this one.
  bool bShareCountedItems(CNameTable& other) const noexcept;
  // Visits every entry, bucket by bucket, the oldest of a chain first (so
  // that entering them elsewhere keeps the newest of a name in front);
  // false when memory is short or a visit fails.
  template <class Visit>
  bool bVisitEntries(Visit visit) noexcept {
    for (CNameEntry* head : m_buckets) {
      std::vector<const CNameEntry*> chain;
      try {
        for (const CNameEntry* entry = head; entry; entry = entry->next) chain.push_back(entry);
      } catch (const std::bad_alloc&) {
        return false;
      }
      for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry)
        if (!visit(**entry)) return false;
    }
    return true;
  }
  // Frees every entry.
  void Clear() noexcept;
  // Destroys the owned declarations, frees the entries, releases the
  // counted items.
  void Reset() noexcept;

  uint32_t nCount() const noexcept { return m_count; }
  std::vector<std::unique_ptr<CInternalProcedureScope>>& ChildScopes() noexcept { return m_children; }

  // The bucket of a key text.
  static uint32_t nBucketOf(const std::u16string& key) noexcept;

 private:
  uint32_t m_count = 0;
  CNameEntry* m_lastFound = nullptr;
  CNameEntry* m_buckets[kBuckets];
  std::vector<std::unique_ptr<CDeclaredName>> m_owned;
  std::vector<CCountedItem*> m_counted;
  std::vector<std::unique_ptr<CInternalProcedureScope>> m_children;
};

// The header of a scope: its name, its parameter and local entries, its
// result type and further typed values.
class CScopeHeader {
 public:
  struct Entry {
    std::u16string name;
    CInstrType type;
  };

  CScopeHeader() noexcept = default;
  ~CScopeHeader();
  CScopeHeader(const CScopeHeader&) = delete;
  CScopeHeader& operator=(const CScopeHeader&) = delete;

  std::u16string name;
  std::vector<std::unique_ptr<Entry>> entries;
  CInstrType resultType{0, 0};
  std::vector<CInstrType> typedValues;
  CParameterEntries parameters;
  CCompiledType returnType;
};

// The scope of an internal procedure, hung in its parent's child scopes:
// its name (as written and folded), its own names and, once compiled, its
// module (the outer module carries it).
struct CInternalProcedureScope {
  CScopeHeader header;
  CNameTable table;
  std::u16string name;
  std::u16string foldedName;
  std::vector<uint8_t> module;
  bool compiled = false;
};

// Destroys the child scopes of the table, recursively, then empties it.
void DestroyScopeTree(CNameTable& table) noexcept;
