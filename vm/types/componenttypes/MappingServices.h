#pragma once
// What the member mapping of component types needs of the serializers'
// side: pairing a component type with a named outside description, and
// mapping a sub-object written into a member that a named item hands out.
// Without a service installed, the first fails and the second declines.
#include <cstdint>

class CXError;
class IDynamicMember;
class CComponentType;
struct CStackEntry;
struct SMapping;

class IOutsideDescriptionMapper {
 public:
  // Builds both pair lists between the outside description of that name
  // (its side key: pNameKey) and the type; false with the error set.
  virtual bool bMapOutsideDescription(const char16_t* pszName, const void* pNameKey, CComponentType& type,
                                      SMapping* pOut, CXError* pError) noexcept = 0;

 protected:
  ~IOutsideDescriptionMapper() = default;
};

// Answers of INestedObjectMapper::nMapNested.
enum : int32_t { kNestedMapped = 1, kNestedNoSubObject = 2, kNestedFailed = 3 };

class INestedObjectMapper {
 public:
  // Offers the source a visitor; when it hands out a sub-object, the member
  // visits it and the two objects are mapped recursively.
  virtual int32_t nMapNested(IDynamicMember& member, const CStackEntry& source, CXError* pError) noexcept = 0;

 protected:
  ~INestedObjectMapper() = default;
};

void SetOutsideDescriptionMapper(IOutsideDescriptionMapper* pMapper) noexcept;
IOutsideDescriptionMapper* pOutsideDescriptionMapper() noexcept;
void SetNestedObjectMapper(INestedObjectMapper* pMapper) noexcept;
INestedObjectMapper* pNestedObjectMapper() noexcept;
