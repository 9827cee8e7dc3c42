#pragma once
// Members of component types handed out for member mapping, and the
// mapping operations of a component-type description: find one member by
// name, pair its properties with another type's or a class's members.
#include <memory>
#include <string>
#include <vector>

#include "common/text/NameKey.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/memberaccess/MemberMapping.h"

enum : uint32_t { kErrBothDynamic = 2455 };

// Component number and type indices whose mapping with attribute 34 goes
// through the number-11 item.
constexpr int32_t kMarkupComponent = 4;
constexpr int32_t kMappedAttributeKind = 34;

// Answers of the binding operations: 1 done, 2 not found, 3 failure (query: 0 failure).
class CComponentBinding : public IMappedMember {
 public:
  const std::u16string& Name() const noexcept { return m_name; }
  const CNameKey& Key() const noexcept { return m_key; }
  virtual int32_t nQuery(IComponentObject* pObject, void* pArgument, CXError* pError) noexcept = 0;
  virtual int32_t nRead(const SComponentContext& context, IComponentObject* pObject, CStackEntry* pOut,
                        CXError* pError) noexcept = 0;
  virtual int32_t nWrite(const SComponentContext& context, IComponentObject* pObject, const CStackEntry& value,
                         CXError* pError) noexcept = 0;

 protected:
  explicit CComponentBinding(const char16_t* pszName) noexcept;

 private:
  std::u16string m_name;
  CNameKey m_key;
};

class CComponentPropertyBinding final : public CComponentBinding {
 public:
  explicit CComponentPropertyBinding(CComponentPropertyEntry& entry) noexcept
      : CComponentBinding(entry.name.c_str()), m_entry(entry) {}
  int32_t nQuery(IComponentObject*, void*, CXError*) noexcept override { return 2; }
  int32_t nRead(const SComponentContext& context, IComponentObject* pObject, CStackEntry* pOut,
                CXError* pError) noexcept override;
  int32_t nWrite(const SComponentContext& context, IComponentObject* pObject, const CStackEntry& value,
                 CXError* pError) noexcept override;

 private:
  CComponentPropertyEntry& m_entry;
};

// Through a named item (kind 6 or 11); a kind-6 binding falls back to its
// property, when it has one, for a member the item does not know.
class CComponentItemBinding : public CComponentBinding {
 public:
  CComponentItemBinding(const char16_t* pszName, CComponentOperationEntry& item,
                        CComponentPropertyEntry* pFallback = nullptr) noexcept
      : CComponentBinding(pszName), m_item(item), m_pFallback(pFallback) {}
  int32_t nQuery(IComponentObject* pObject, void* pArgument, CXError* pError) noexcept override;
  int32_t nRead(const SComponentContext& context, IComponentObject* pObject, CStackEntry* pOut,
                CXError* pError) noexcept override;
  int32_t nWrite(const SComponentContext& context, IComponentObject* pObject, const CStackEntry& value,
                 CXError* pError) noexcept override;

 private:
  // kMemberFound with *ppMember, kMemberNotFound, or kMemberFailed.
  int32_t nAccessThroughDynamicItem(IComponentObject* pObject, IDynamicMember** ppMember, CXError* pError) noexcept;

  CComponentOperationEntry& m_item;
  CComponentPropertyEntry* m_pFallback;
};

class CComponentDynamicBinding final : public CComponentItemBinding {
 public:
  using CComponentItemBinding::CComponentItemBinding;
};

// The attribute kinds of a declaration.
struct SAttributeList {
  const int32_t* kinds = nullptr;
  int32_t count = 0;
};
bool bHasAttribute(const SAttributeList& attributes, int32_t nKind) noexcept;

// Finds the member of a name for mapping: 0 with *ppHolder replaced by a new
// binding, 1 not found.
int32_t nFindComponentMember(const SComponentContext& context, CComponentType& type, const CNameKey& key,
                             IMappedMember** ppHolder, const SAttributeList& attributes) noexcept;

// A component type as the other side of a mapping.
class CComponentMappingSide final : public IMappingSide {
 public:
  CComponentMappingSide(const SComponentContext& context, CComponentType& type) noexcept
      : m_context(context), m_type(type) {}
  int32_t nFindMappedMember(const CNameKey& key, IMappedMember** ppMember) noexcept override;

 private:
  SComponentContext m_context;
  CComponentType& m_type;
};

// Pairs the source type's column-0 properties with the target's members.
bool bBuildComponentMapping(const SComponentContext& context, CComponentType& source, IMappingSide& target,
                            const void* pTargetKey, SMapping* pOut) noexcept;

// What the mapping operations hand back: both pair lists, and the one whose
// first side is this type.
// A named outside side is keyed by its own copy of the name, kept as long
// as the lists.
struct SMappingResult {
  std::vector<std::unique_ptr<CPairList>> lists;
  std::vector<std::unique_ptr<std::u16string>> namedSides;
  CPairList* result = nullptr;
};

// Mapping with another component type: 2 done, 1 failed (error 2455 when
// both types carry a number-6 item).
int32_t nMapWithComponentType(const SComponentContext& context, CComponentType& self, CComponentType& other,
                              CXError* pError, SMappingResult* pResult) noexcept;
// Mapping with an outside description given by its name: built by the
// outside-description mapper; 2 done, 1 failed.
int32_t nMapWithNamedSide(CComponentType& self, const char16_t* pszName, CXError* pError,
                          SMappingResult* pResult) noexcept;
// Mapping with a class: built from the class towards this type.
int32_t nMapWithClass(const SComponentContext& context, CComponentType& self, CClassDescription* pOther,
                      IMappingRequest& request, SMappingResult* pResult) noexcept;
