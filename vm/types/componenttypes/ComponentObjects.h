#pragma once
// What the member paths, mappings and walks of component types need of the
// objects of those types and of the running context: the context's element
// node that runs a property's getter or setter, the object's sub-objects,
// indexer and named items, and the member a named item hands out.
#include <cstdint>

#include "vm/types/dictionary/ComponentType.h"

class CLanguageDictionary;
class CXError;
struct CNameKey;
struct CStackEntry;

// Call frame of a property handler.
struct SPropertyCall {
  void* object = nullptr;
  const SPropertyMemberRecord* record = nullptr;
  int32_t elementIndex = -1;
  CStackEntry* value = nullptr;  // out for a get, in for a set
  CXError* error = nullptr;
};

// The context's element node: runs a component property's handler; an
// answer of 0x10000 or more is a failure.
class IElementNode {
 public:
  virtual uint32_t nGet(SPropertyCall& call) noexcept = 0;
  virtual uint32_t nSet(SPropertyCall& call) noexcept = 0;

 protected:
  ~IElementNode() = default;
};

// A member that a named item (operation kind 6 or 11) hands out. Counted.
class IDynamicMember {
 public:
  virtual void Release() noexcept = 0;
  virtual bool bRead(CStackEntry* pOut, CXError* pError) noexcept = 0;
  virtual bool bWrite(const CStackEntry& value, CXError* pError) noexcept = 0;
  // Its visit operation with the caller's argument.
  virtual int32_t nVisit(void* pArgument) noexcept = 0;

 protected:
  ~IDynamicMember() = default;
};

// Answers of IComponentObject::nFindNamedMember.
enum : int32_t { kMemberFound = 1, kMemberNotFound = 2, kMemberFailed = 3 };

// An object of a component type. Counted.
class IComponentObject {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual CComponentType* pType() noexcept = 0;
  // The sub-object that an operation gives for this object (one count), or null.
  virtual IComponentObject* pSubObject(const CComponentOperationEntry& operation) noexcept = 0;
  // The indexer called with the indices, under the instance guard.
  virtual bool bCallIndexer(const CComponentOperationEntry& operation, const int32_t* pIndices, int32_t nCount,
                            CStackEntry* pOut, CXError* pError) noexcept = 0;
  // The member named by the key through a named item: kMemberFound with
  // *ppMember (one count), kMemberNotFound, or kMemberFailed with the error.
  virtual int32_t nFindNamedMember(const CComponentOperationEntry& item, const CNameKey& key,
                                   IDynamicMember** ppMember, CXError* pError) noexcept = 0;
  // The element variable on which the machine's own properties of the
  // object are read and written (one count), or null when it has none.
  virtual class IVariable* pElementVariable() noexcept { return nullptr; }
  // The object's collection interface (one count), when it is one.
  virtual class IComponentCollection* pCollection() noexcept { return nullptr; }

 protected:
  ~IComponentObject() = default;
};

// Where component members are resolved: the dictionary that builds the
// types' members and the element node that runs their handlers.
struct SComponentContext {
  CLanguageDictionary* dictionary = nullptr;
  IElementNode* node = nullptr;
};

// The component object an interface-object entry (0xfe00) holds (no count
// taken), or null.
IComponentObject* pComponentObjectOf(const CStackEntry& entry) noexcept;
// The component type a value type designates (code 111), or null.
CComponentType* pComponentTypeOf(const CValueType& type) noexcept;

// Runs the property's getter or setter through the element node; true when
// the node answered below 0x10000.
bool bCallPropertyGetter(const SComponentContext& context, IComponentObject* pObject,
                         const CComponentPropertyEntry& property, int32_t nIndex, CStackEntry* pOut,
                         CXError* pError) noexcept;
bool bCallPropertySetter(const SComponentContext& context, IComponentObject* pObject,
                         const CComponentPropertyEntry& property, int32_t nIndex, const CStackEntry& value,
                         CXError* pError) noexcept;

// The property record behind an entry, from its type record.
const SPropertyMemberRecord* pPropertyRecord(const CComponentPropertyEntry& property) noexcept;
const SOperationMemberRecord* pOperationRecord(const CComponentOperationEntry& operation) noexcept;

// A property of the type by lookup name (members built first), or null.
CComponentPropertyEntry* pFindComponentProperty(const SComponentContext& context, CComponentType& type,
                                                const CNameKey& key) noexcept;
// A named item of the type by lookup name (members built first), or null.
CComponentOperationEntry* pFindNamedItem(const SComponentContext& context, CComponentType& type,
                                         const CNameKey& key) noexcept;
