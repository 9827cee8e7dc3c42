#pragma once
// The collection members of the classes of component types: a member of a
// type's record that is a keyed list (kind 8) hands out the object's keyed
// collection face (common/component/KeyedCollectionFace.h), a list (kind 4)
// its list face (common/component/ListCollectionFace.h); the class's
// instances are then indexed ([n], ["key"]) and walked (FOR EACH) through
// it, each element an instance of the member's element type. A list is
// also counted and edited by the language's collection functions.
#include <memory>
#include <vector>

#include "vm/variables/collections/CollectionMember.h"

class CClassDescription;
class CComponentType;

struct SComponentCollections {
  std::vector<std::unique_ptr<CCollectionMember>> members;
  CCollectionMemberTable table;
};

// The collection members of the type, registered for the class; null when
// the type has none. Throws when memory runs out.
std::unique_ptr<SComponentCollections> pRegisterComponentCollections(CClassDescription* pClass,
                                                                     const CComponentType& type);
