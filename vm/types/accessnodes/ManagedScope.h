#pragma once
// The managed bridge's scope as the access nodes reach it: a scope object
// that gives its root object, and objects that find their members by name
// or by index. The bridge implements these; the execution context keeps the
// scope in a holder, which owns the scope's root node once it is made.
#include <cstdint>

class CVariable;
class CPendingMemberNode;

// Answer of a find: the member exists but is not resolved yet (the leading
// parts of a dotted managed type name).
constexpr uint32_t kManagedMemberPending = 0x10001;

class IManagedObject {
 public:
  // Tells the object that a node refers to it (one more reference).
  virtual void AddRef(CVariable* pNode) noexcept = 0;
  virtual void Release() noexcept = 0;
  // 0 found (*ppFound may stay null), kManagedMemberPending, or a failure.
  virtual uint32_t nFindByName(const char16_t* pszName, IManagedObject** ppFound) noexcept = 0;
  virtual uint32_t nFindByIndex(int32_t nIndex, IManagedObject** ppFound) noexcept = 0;

 protected:
  ~IManagedObject() = default;
};

class IManagedScope {
 public:
  // The scope's root object, null when it has none.
  virtual IManagedObject* pRootObject() noexcept = 0;

 protected:
  ~IManagedScope() = default;
};

struct CManagedScopeHolder {
  explicit CManagedScopeHolder(IManagedScope* pScopeObject) noexcept : pScope(pScopeObject) {}
  CManagedScopeHolder(const CManagedScopeHolder&) = delete;
  CManagedScopeHolder& operator=(const CManagedScopeHolder&) = delete;
  ~CManagedScopeHolder();

  IManagedScope* pScope;
  CPendingMemberNode* pRoot = nullptr;  // made on first use
};
