#pragma once
// The attributes of one declaration: the value objects (which the
// declaration takes over when its checks succeed) and the attribute
// objects that check them.
#include <memory>
#include <vector>

#include "compiler/attributes/Attribute.h"
#include "compiler/attributes/AttributeValue.h"

class CCodeGenerator;
struct CArrayTypeDesc;
struct CCompiledType;

using AttributeValueArray = std::vector<std::unique_ptr<CAttributeValue>>;

class CAttributeList {
 public:
  // The value array: null until the first attribute.
  std::unique_ptr<AttributeValueArray>& Values() noexcept { return m_values; }
  // Adds an attribute with its value; false when memory is short.
  bool bAdd(std::unique_ptr<CAttributeValue> value, std::unique_ptr<CAttribute> attribute) noexcept;

  // Every attribute is asked, even after a refusal, so that every refusal
  // is reported; true when all accept.
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept;
  bool bCheckProcedure(CCodeGenerator* ctx, bool flag) noexcept;
  bool bCheckOther(CCodeGenerator* ctx) noexcept;
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept;
  bool bHasAttributes() const noexcept { return !m_attributes.empty(); }

 private:
  std::unique_ptr<AttributeValueArray> m_values;
  std::vector<std::unique_ptr<CAttribute>> m_attributes;
};

// Moves the list's values after the destination's, in order (the list's
// value array stays, empty); false when memory is short.
bool MergeAttributeValues(AttributeValueArray& destination, CAttributeList& source) noexcept;
// The declaration's values become the list's (the list keeps none); with
// no list, the declaration's values are released.
void TakeAttributeValues(std::unique_ptr<AttributeValueArray>& declaration, CAttributeList* list) noexcept;
// The attributes of an array's elements: checked against the innermost
// element type (through arrays of arrays) and, when they accept it, taken
// over by that array's descriptor.
bool bApplyAttributesToArray(CArrayTypeDesc& array, CAttributeList& list, CCodeGenerator* ctx) noexcept;
