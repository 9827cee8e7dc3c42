#include "xml/json/JsonNodes.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "xml/json/JsonWriter.h"

int32_t CJsonCounted::nRelease() noexcept {
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) DestroyThis();
  return left;
}

std::u16string FoldJsonName(const char16_t* text) noexcept {
  std::u16string folded;
  const std::u16string_view source(text ? text : u"");
  if (source.empty()) return folded;
  folded.resize(source.size() * 2 + 1);
  const int32_t length = nMapText(3, folded.data(), static_cast<int32_t>(folded.size()), source.data(),
                                  static_cast<int32_t>(source.size()));
  folded.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return folded;
}

CJsonMemberName::CJsonMemberName(const char16_t* text) noexcept {
  m_name.nAssignWideZ(text ? text : u"");
  name = m_name.bIsNull() ? u"" : m_name.pszGet();
}

void CJsonMemberName::FillKey() noexcept {
  if (key) return;
  const std::u16string folded = FoldJsonName(name);
  m_key.nAssignWide(folded.data(), static_cast<int32_t>(folded.size()));
  key = m_key.bIsNull() ? u"" : m_key.pszGet();
}

CJsonSearchKey::CJsonSearchKey(const char16_t* text) noexcept : m_name(text ? text : u"") { name = m_name.c_str(); }

void CJsonSearchKey::FillKey() noexcept {
  if (key) return;
  m_key = FoldJsonName(name);
  key = m_key.c_str();
}

namespace {

bool SameKey(JsonNameKey* a, JsonNameKey* b) noexcept {
  a->FillKey();
  b->FillKey();
  return std::u16string_view(a->key) == std::u16string_view(b->key);
}

}  // namespace

// ---- objects ----

struct CJsonObject::Member {
  explicit Member(const char16_t* text, CJsonValue* held) noexcept : name(text), value(held) {}
  CJsonMemberName name;
  CJsonValue* value;
};

CJsonObject* CJsonObject::pCreate() noexcept { return new (std::nothrow) CJsonObject; }

void CJsonObject::DestroyThis() noexcept {
  for (Member* member : m_members) {
    member->value->Release();
    delete member;
  }
  delete this;
}

const char16_t* CJsonObject::pszNameAt(int32_t index) noexcept { return m_members[index]->name.name; }

IJsonValue* CJsonObject::pFind(JsonNameKey* key) noexcept {
  for (Member* member : m_members) {
    if (SameKey(&member->name, key)) {
      member->value->AddRef();
      return member->value;
    }
  }
  return nullptr;
}

IJsonValue* CJsonObject::pValueAt(int32_t index) noexcept {
  CJsonValue* value = m_members[index]->value;
  value->AddRef();
  return value;
}

bool CJsonObject::bAdopt(const char16_t* name, CJsonValue* value) noexcept {
  Member* member = new (std::nothrow) Member(name, value);
  if (member) {
    try {
      m_members.push_back(member);
      return true;
    } catch (...) {
      delete member;
    }
  }
  value->Release();
  return false;
}

IJsonValue* CJsonObject::pAddMember(const char16_t* name) noexcept {
  CJsonValue* value = CJsonValue::pCreate();
  if (!value || !bAdopt(name, value)) return nullptr;
  value->AddRef();
  return value;
}

int32_t CJsonObject::nVisitMembers(IJsonVisitor* visitor) noexcept {
  for (Member* member : m_members) {
    const int32_t answer = visitor->nMember(&member->name, member->value);
    if (answer == kJsonStop) return kJsonStop;
    if (answer == kJsonDone) continue;
    if (answer != kJsonDescend) return kJsonFailed;
    const int32_t inner = member->value->nVisit(visitor);
    if (inner == kJsonDone || inner == kJsonDescend) continue;
    return inner == kJsonFailed ? kJsonFailed : kJsonStop;
  }
  return kJsonDone;
}

// ---- arrays ----

CJsonArray* CJsonArray::pCreate() noexcept { return new (std::nothrow) CJsonArray; }

void CJsonArray::DestroyThis() noexcept {
  for (CJsonValue* element : m_elements) element->Release();
  delete this;
}

IJsonValue* CJsonArray::pElementAt(int32_t index) noexcept {
  CJsonValue* element = m_elements[index];
  element->AddRef();
  return element;
}

bool CJsonArray::bAdopt(CJsonValue* value) noexcept {
  try {
    m_elements.push_back(value);
    return true;
  } catch (...) {
    value->Release();
    return false;
  }
}

IJsonValue* CJsonArray::pAppend() noexcept {
  CJsonValue* value = CJsonValue::pCreate();
  if (!value || !bAdopt(value)) return nullptr;
  value->AddRef();
  return value;
}

int32_t CJsonArray::nVisitElements(IJsonVisitor* visitor) noexcept {
  for (CJsonValue* element : m_elements) {
    const int32_t answer = visitor->nElement(element);
    if (answer == kJsonStop) return kJsonStop;
    if (answer == kJsonDone) continue;
    if (answer != kJsonDescend) return kJsonFailed;
    const int32_t inner = element->nVisit(visitor);
    if (inner == kJsonDone || inner == kJsonDescend) continue;
    return inner == kJsonFailed ? kJsonFailed : kJsonStop;
  }
  return kJsonDone;
}

// ---- values ----

CJsonValue* CJsonValue::pCreate() noexcept { return new (std::nothrow) CJsonValue; }

void CJsonValue::DestroyThis() noexcept { delete this; }

void CJsonValue::Clear() noexcept {
  delete m_pScalar;
  m_pScalar = nullptr;
  if (m_pObject) m_pObject->Release();
  m_pObject = nullptr;
  if (m_pArray) m_pArray->Release();
  m_pArray = nullptr;
  m_nKind = kJsonScalar;
}

CTypedValue* CJsonValue::pScalar() noexcept { return m_nKind == kJsonScalar ? m_pScalar : nullptr; }

void CJsonValue::SetScalar(const CTypedValue* value) noexcept {
  Clear();
  if (value && !value->bIsNull()) m_pScalar = new (std::nothrow) CTypedValue(*value);
}

bool CJsonValue::bTakeScalar(CTypedValue* value) noexcept {
  Clear();
  m_pScalar = new (std::nothrow) CTypedValue;
  if (!m_pScalar) return false;
  std::swap(*m_pScalar, *value);
  return true;
}

void CJsonValue::HoldObject(CJsonObject* object) noexcept {
  Clear();
  m_nKind = kJsonObject;
  m_pObject = object;
}

void CJsonValue::HoldArray(CJsonArray* array) noexcept {
  Clear();
  m_nKind = kJsonArray;
  m_pArray = array;
}

IJsonObject* CJsonValue::pObject() noexcept {
  if (m_nKind != kJsonObject) return nullptr;
  m_pObject->AddRef();
  return m_pObject;
}

IJsonObject* CJsonValue::pMakeObject() noexcept {
  CJsonObject* object = CJsonObject::pCreate();
  if (!object) return nullptr;
  HoldObject(object);
  object->AddRef();
  return object;
}

IJsonArray* CJsonValue::pArray() noexcept {
  if (m_nKind != kJsonArray) return nullptr;
  m_pArray->AddRef();
  return m_pArray;
}

IJsonArray* CJsonValue::pMakeArray() noexcept {
  CJsonArray* array = CJsonArray::pCreate();
  if (!array) return nullptr;
  HoldArray(array);
  array->AddRef();
  return array;
}

int32_t CJsonValue::nVisit(IJsonVisitor* visitor) noexcept {
  if (m_nKind == kJsonObject) {
    const int32_t answer = visitor->nObject(m_pObject);
    return answer == kJsonDescend ? m_pObject->nVisitMembers(visitor) : answer;
  }
  if (m_nKind == kJsonArray) {
    const int32_t answer = visitor->nArray(m_pArray);
    return answer == kJsonDescend ? m_pArray->nVisitElements(visitor) : answer;
  }
  if (m_pScalar) return visitor->nScalar(m_pScalar);
  CTypedValue empty;
  return visitor->nScalar(&empty);
}

int32_t CJsonValue::bToText(CRefString* out, CXError* error) noexcept { return bJsonValueToText(this, out, error); }

int32_t CJsonValue::bIsNull() noexcept {
  return m_nKind == kJsonScalar && (!m_pScalar || m_pScalar->bIsNull());
}
