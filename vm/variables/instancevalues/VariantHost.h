#pragma once
// Services of the class machinery and of the value system that member
// access on variant trees needs: the class instance that stands for a node
// (an instance of the language type of tree nodes, whose first collection
// member walks the node's children) and the other way, and the member
// lookup by name on a value. Without a host installed each declines.
#include <string_view>

class CExecContext;
class CInstance;
class CVariantMember;
class CXError;
class IElement;
class CTypedValue;

class IVariantHost {
 public:
  // The instance standing for the node, with a reference; null with the error set.
  virtual CInstance* pInstanceForNode(CVariantMember& node, CExecContext* pContext, CXError* pError) noexcept = 0;
  // The member of that name on the variant's value (read as the value
  // system reads a variant), with a reference; null when not found.
  // *pbHasMembers becomes false when the value cannot have members.
  virtual IElement* pFindMember(const CTypedValue& value, std::u16string_view name, bool* pbHasMembers,
                                CExecContext* pContext, CXError* pError) noexcept = 0;
  // The node an instance of MembreVariant wraps (no reference: the
  // instance keeps it); null for any other instance.
  virtual CVariantMember* pNodeOfInstance(CInstance*) noexcept { return nullptr; }

 protected:
  ~IVariantHost() = default;
};

void SetVariantHost(IVariantHost* pHost) noexcept;
IVariantHost* pVariantHost() noexcept;
