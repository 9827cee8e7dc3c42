#pragma once
// Resolution of member names of objects at run time: member variables,
// properties, methods and property accessor procedures, reached through an
// object reference. Each resolution starts at the reference's member-table
// node (the static type the object is seen through) and climbs towards the
// root (the more derived classes) until a class's resolution cache knows the
// name.
#include <atomic>
#include <cstdint>

#include "vm/types/classes/ObjectRef.h"

class CClassDescription;
class CInstance;
class CMemberScope;
class CMemberTable;
class CProcedure;
class CPropertyEntry;
class CVariable;
class CVariableEntry;
class CXError;
struct CNameKey;
struct SPropertyRecord;

// Procedure kinds of the accessors of a property (upper 16 bits of a kind word).
inline constexpr uint32_t kPropertyGetterKind = 0x1E0000;
inline constexpr uint32_t kPropertySetterKind = 0x1F0000;
// The caller's code position when no procedure is running.
inline constexpr uint64_t kNoCallerPosition = ~uint64_t(0);

// What a property name on an object resolves to: for a static property its
// owning description and entry; for an instance property a copy of the
// reference (seen through the overriding class's node) and the override
// record of the member-table slot. Counted; starts at 1.
class CPropertyProxy {
 public:
  CPropertyProxy(CClassDescription* pOwner, CPropertyEntry* pEntry) noexcept : m_pOwner(pOwner), m_pEntry(pEntry) {}
  CPropertyProxy(const CObjectRef& ref, SPropertyRecord* pRecord) noexcept;
  CPropertyProxy(const CPropertyProxy&) = delete;
  CPropertyProxy& operator=(const CPropertyProxy&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  bool bStatic() const noexcept { return m_pRecord == nullptr; }
  CClassDescription* pOwner() const noexcept { return m_pOwner; }
  CPropertyEntry* pEntry() const noexcept { return m_pEntry; }
  const CObjectRef& Ref() const noexcept { return m_ref; }
  SPropertyRecord* pRecord() const noexcept { return m_pRecord; }

 private:
  ~CPropertyProxy();

  std::atomic<int32_t> m_nRefs{1};
  CClassDescription* m_pOwner = nullptr;
  CPropertyEntry* m_pEntry = nullptr;
  CObjectRef m_ref;
  SPropertyRecord* m_pRecord = nullptr;
};

// Where a member variable of an object lives: its storage, its entry (value
// type and names) and the owner to record for it (the instance's second
// interface, null for statics and raw data).
struct SMemberBinding {
  void* pStorage = nullptr;
  const CVariableEntry* pEntry = nullptr;
  void* pOwner = nullptr;
  // The object whose data holds an instance member, uncounted (empty for
  // statics): a variable bound to the member keeps it.
  CObjectRef object;
};

// Resolves a member variable without making a variable object, for callers
// that read or write the storage in place. False with error 2405 (not
// found) or 2417 (a static member where statics are not allowed), or when
// the member has no storage (a static block not made, an unusable composed
// instance).
bool bBindMemberVariable(const CObjectRef& ref, const CNameKey& key, SMemberBinding* pOut, CXError* pError,
                         bool bAllowStatic) noexcept;

// A new variable bound to the member's storage, keeping the object whose
// data holds it; null on the failures of bBindMemberVariable (and without
// memory).
CVariable* pGetMemberVariable(const CObjectRef& ref, const CNameKey& key, CXError* pError, bool bAllowStatic) noexcept;

// A new property proxy; null with error 2422 when the name is no property.
// Inside the property's own getter or setter (the caller's position equals
// the property's code identifier) the answer is null without error, so the
// caller falls back to the stored member of that name.
CPropertyProxy* pGetProperty(const CObjectRef& ref, const CNameKey& key, uint64_t nCallerPosition,
                             CXError* pError) noexcept;

// The procedure of an instance method; a virtual method goes to its most
// derived override unless bNoVirtual. The reference's member-table word
// becomes the node of the class whose procedure is answered. Static
// methods and unknown names: null with error 2404.
CProcedure* pGetMethod(CObjectRef& ref, const CNameKey& key, bool bNoVirtual, CXError* pError) noexcept;

// The getter (kind kPropertyGetterKind) or setter (any other kind) of a
// property, resolved once per record; the reference is set to the node of
// the record used. Error 2422 when the name is no property.
CProcedure* pGetPropertyAccessor(CObjectRef& ref, const CNameKey& key, uint32_t nAccessorKind, bool bNoOverride,
                                 CXError* pError) noexcept;

// The class's destructor procedure, resolved once through its library and
// kept in the description; null when the class has none.
CProcedure* pGetDestructor(CClassDescription* pDescription) noexcept;
// The constructor procedure of a constructor kind; null when none.
CProcedure* pGetConstructor(CClassDescription* pDescription, int32_t nKind) noexcept;

// A member variable of a scope or its bases by lookup name, with its address
// (an instance member's offset from the start of the scope's data, a static
// member's offset in its declaring class's static block) and that class.
CVariableEntry* pFindScopeVariable(CClassDescription* pScope, const CNameKey& key, uint32_t* pAddress,
                                   CClassDescription** ppDeclaring) noexcept;
// A variable for a member of raw structure or class data seen through a
// scope: a static member in the static block of its declaring class, an
// instance member at data + the scope's displacement + its offset through the
// bases. Null when not found (or a static class has no block).
CVariable* pGetScopeMemberVariable(CClassDescription* pScope, void* pData, const CNameKey& key) noexcept;
// Only static members; null for an instance member.
CVariable* pGetScopeStaticVariable(CClassDescription* pScope, const CNameKey& key) noexcept;

// What a member name of an instance resolves to: a property proxy or a
// variable bound to the member (one of them, counted for the caller).
struct SInstanceMember {
  CPropertyProxy* pProperty = nullptr;
  CVariable* pVariable = nullptr;
};
// A member of an instance seen through a member-table node (null: its own
// class): a property first (not inside that property's own getter or setter,
// by the caller's position), else a member variable, statics allowed.
// False with error 2405 when the name is neither.
bool bGetMemberOfInstance(CInstance* pInstance, CMemberTable* pNode, const CNameKey& key, uint64_t nCallerPosition,
                          SInstanceMember* pOut, CXError* pError) noexcept;
