#include "compiler/attributes/AttributeList.h"

#include <new>

#include "compiler/types/TypeDescriptors.h"

bool CAttributeList::bAdd(std::unique_ptr<CAttributeValue> value, std::unique_ptr<CAttribute> attribute) noexcept {
  try {
    if (!m_values) m_values = std::make_unique<AttributeValueArray>();
    m_values->reserve(m_values->size() + 1);
    m_attributes.reserve(m_attributes.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_values->push_back(std::move(value));
  m_attributes.push_back(std::move(attribute));
  return true;
}

bool CAttributeList::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  bool accepted = true;
  for (auto& attribute : m_attributes) accepted = attribute->bCheckVariable(type, ctx) && accepted;
  return accepted;
}

bool CAttributeList::bCheckProcedure(CCodeGenerator* ctx, bool flag) noexcept {
  bool accepted = true;
  for (auto& attribute : m_attributes) accepted = attribute->bCheckProcedure(ctx, flag) && accepted;
  return accepted;
}

bool CAttributeList::bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept {
  bool accepted = true;
  for (auto& attribute : m_attributes) accepted = attribute->bApplyToTarget(target, ctx) && accepted;
  return accepted;
}

bool CAttributeList::bCheckOther(CCodeGenerator* ctx) noexcept {
  bool accepted = true;
  for (auto& attribute : m_attributes) accepted = attribute->bCheckOther(ctx) && accepted;
  return accepted;
}

bool MergeAttributeValues(AttributeValueArray& destination, CAttributeList& source) noexcept {
  AttributeValueArray* values = source.Values().get();
  if (!values || values->empty()) return true;
  try {
    destination.reserve(destination.size() + values->size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (auto& value : *values) destination.push_back(std::move(value));
  values->clear();
  return true;
}

void TakeAttributeValues(std::unique_ptr<AttributeValueArray>& declaration, CAttributeList* list) noexcept {
  declaration.reset();
  if (list) declaration = std::move(list->Values());
}

bool bApplyAttributesToArray(CArrayTypeDesc& array, CAttributeList& list, CCodeGenerator* ctx) noexcept {
  CArrayTypeDesc* inner = &array;
  while ((inner->elementType.code & 0xFF) == kTypeCodeFixedArray) {
    inner = inner->elementType.array.get();
    if (!inner) return false;
  }
  if (!list.bCheckVariable(inner->elementType, ctx)) return false;
  TakeAttributeValues(inner->attributeValues, &list);
  return true;
}
