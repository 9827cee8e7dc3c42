#pragma once
// The search of a procedure named by text: the record a caller fills and
// the search completes, the errors of the search, and the context's cache
// of names found before.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/code/codeinstances/NameCache.h"

class CCodeEntry;
class CCodeStore;

// Error numbers of the search by name.
enum : uint32_t {
  kErrMethodNotFound = 2404,
  kErrMethodWithoutCode = 2408,
  kErrWrongClassCallForm = 2412,
  kErrNoCurrentObjectForColon = 2413,
  kErrClassMethodOnObject = 2415,
  kErrObjectMethodWithoutObject = 2416,
};

// Which scope a search looks in.
enum : int32_t {
  kScopeProject = 0,
  kScopeLibrary = 1,  // set by a name of three parts
  kScopeSecondary = 2,
  kScopeMachine = 3,
};

// How a method is called.
enum : int32_t {
  kMethodPlain = 0,
  kMethodOnCurrentObject = 1,  // ":Name"
  kMethodClassLevel = 2,       // "Class::Name" or "::Name"
};

// The lookup record: the caller fills the name, owner, scope kind and
// method mode; a successful search fills the procedure, the scope it was
// found in and, for a method, the object it applies to (borrowed).
struct SProcedureLookup {
  std::u16string name;
  std::u16string owner;
  int32_t nScopeKind = kScopeProject;
  int32_t nMethodMode = kMethodPlain;
  CCodeEntry* pFound = nullptr;
  CCodeStore* pScope = nullptr;
  bool bInLibrary = false;
  SObjectHolder self{};
};

// Methods found before by a context, by (scope, class, name) folded. An
// entry keeps the identifiers of the code it found, so that a hit is
// checked against the scope before it is used: code taken out of the
// scope since is searched again.
class CProcedureNameCache {
 public:
  struct SFound {
    CCodeEntry* pEntry = nullptr;
    uint32_t anIds[3] = {0, 0, 0};
    bool bClassLevel = false;  // for methods: marked class-level
  };
  // The entry of the key, checked against the scope; null on a miss.
  const SFound* pFind(CCodeStore* pScope, const std::u16string& key) noexcept;
  void Add(CCodeStore* pScope, const std::u16string& key, const SFound& found) noexcept;
  uint32_t nHits() const noexcept { return m_nHits; }

 private:
  struct SKeyHash {
    size_t operator()(const std::pair<CCodeStore*, std::u16string>& key) const noexcept;
  };
  std::unordered_map<std::pair<CCodeStore*, std::u16string>, SFound, SKeyHash> m_found;
  uint32_t m_nHits = 0;
};

// The stamp of a name resolution (SNameRequest::nCodeStamp): it changes
// when code is destroyed or a store's names change.
uint32_t nNameResolutionStamp() noexcept;

// The key of a name under an owner in a cache: both folded, joined by a
// character no name holds; a method mode other than plain adds its mark.
// Empty when out of memory.
std::u16string ProcedureCacheKey(const std::u16string& owner, const std::u16string& name,
                                 int32_t nMethodMode) noexcept;
