#pragma once
// Walks over the members of component-type objects: for serializers, for
// member visitors and for the debugger's value dump.
#include <cstdint>

#include "vm/types/componenttypes/ComponentObjects.h"

// The serializer's visitor of bWalkComponentObject.
class IComponentObjectVisitor {
 public:
  virtual uintptr_t nBeginObject(IComponentObject* pObject, uint32_t nOption) noexcept = 0;
  // 0 skip, 1 go on, 2 fail.
  virtual int32_t nAlreadySeen(IComponentObject* pObject) noexcept = 0;
  virtual bool bBeginType(CComponentType& type) noexcept = 0;
  virtual bool bBeginMembers(CComponentType& type, uint32_t* pWord, uint32_t nOption) noexcept = 0;
  virtual bool bVisitProperty(CComponentType& type, int32_t nPosition, IComponentObject* pObject) noexcept = 0;
  virtual bool bBetweenLists(CComponentType& type) noexcept = 0;
  virtual bool bVisitOperation(CComponentType& type, int32_t nPosition, IComponentObject* pObject) noexcept = 0;
  virtual bool bEndMembers(CComponentType& type, uint32_t nWord, uint32_t nOption) noexcept = 0;
  virtual bool bEndType(CComponentType& type) noexcept = 0;
  virtual bool bAcceptProperty(CComponentType& type, const SPropertyMemberRecord& record) noexcept = 0;
  virtual bool bAcceptOperation(CComponentType& type, const SOperationMemberRecord& record) noexcept = 0;
  // Whether a token of nBeginObject marks an object already handled.
  virtual bool bTokenSeen(uintptr_t nToken) noexcept = 0;

 protected:
  ~IComponentObjectVisitor() = default;
};

// The visitor of bWalkComponentMembers.
class IComponentMemberVisitor {
 public:
  virtual bool bBegin(uint32_t* pWord) noexcept = 0;
  virtual bool bCheck() noexcept = 0;
  virtual bool bEnd(uint32_t nWord) noexcept = 0;
  virtual bool bVisitProperty(int32_t nPosition, void* pContext) noexcept = 0;
  virtual bool bVisitOperation(int32_t nPosition, void* pContext) noexcept = 0;

 protected:
  ~IComponentMemberVisitor() = default;
};

// The debugger's dumper: a child per value, grouped under the object's group.
class IComponentDumper {
 public:
  virtual void* pDumpValue(const char16_t* pszName, const CStackEntry& value) noexcept = 0;
  // The element's own dump under a name; false when its description has none.
  virtual bool bDumpElement(IComponentObject* pElement, const char16_t* pszName, void** ppChild) noexcept = 0;
  // A child for a nested object, and the dumper that fills it.
  virtual void* pBeginChild(const char16_t* pszName, IComponentDumper** ppChildDumper) noexcept = 0;
  virtual void* pGroup() noexcept = 0;
  virtual void AddChild(void* pGroup, void* pChild) noexcept = 0;

 protected:
  ~IComponentDumper() = default;
};

bool bWalkComponentObject(CComponentType& type, IComponentObjectVisitor& visitor, IComponentObject* pObject,
                          uint32_t nOption) noexcept;
bool bWalkComponentMembers(const SComponentContext& context, CComponentType& type,
                           IComponentMemberVisitor& visitor, void* pContext) noexcept;
bool bDumpComponentObject(const SComponentContext& context, CComponentType& type, IComponentDumper& dumper,
                          IComponentObject* pObject, CXError* pError) noexcept;
