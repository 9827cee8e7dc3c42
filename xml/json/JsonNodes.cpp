/*
 * Builds, searches and walks the JSON tree. A value holds a scalar, an object or an array, and
 * containers hold values, so reading, visiting and releasing recurse through these three classes.
 * Ownership moves by reference: the adopting and holding methods take over the caller's reference
 * without adding one, while methods that hand a node out add one first. Names are folded for
 * comparison when a search first needs them, and the result is kept beside the name.
 */
#include "xml/json/JsonNodes.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "xml/json/JsonWriter.h"

// The count left is kept in a local because DestroyThis ends this node, after which no member may
// be read. The acquire-release order makes other threads' earlier writes to the node visible to
// the thread that destroys it.
int32_t CJsonCounted::nRelease() noexcept {
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) DestroyThis();
  return left;
}

std::u16string FoldJsonName(const char16_t* text) noexcept {
  std::u16string folded;
  const std::u16string_view source(text ? text : u"");
  if (source.empty()) return folded;
  // Gives folding two units per source unit plus one, so a 3-unit name gets room for 7. The second
  // resize cuts this to the length written, or to empty when the mapping reports zero or less.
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

CJsonMemberName::CJsonMemberName(const CRefString& text) noexcept : m_name(text) {
  name = m_name.bIsNull() ? u"" : m_name.pszGet();
}

// A non-null key marks the work as done, so even a name that folds to nothing gets an empty string
// rather than null.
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

CJsonObject::~CJsonObject() {
  // Drops only the object's own reference; a member that a caller still holds lives on.
  for (Member& member : m_members) member.value->Release();
}

const char16_t* CJsonObject::pszNameAt(int32_t index) noexcept { return m_members[index].name.name; }

// Searches in insertion order, so the first of several names with equal keys wins. The caller's
// key is folded at the first comparison and reused for the remaining members.
IJsonValue* CJsonObject::pFind(JsonNameKey* key) noexcept {
  for (Member& member : m_members) {
    if (SameKey(&member.name, key)) {
      member.value->AddRef();
      return member.value;
    }
  }
  return nullptr;
}

// The index is not checked: it must lie between 0 and nCount() - 1.
IJsonValue* CJsonObject::pValueAt(int32_t index) noexcept {
  CJsonValue* value = m_members[index].value;
  value->AddRef();
  return value;
}

template <typename Name>
bool CJsonObject::bAdoptMember(const Name& name, CJsonValue* value) noexcept {
  try {
    // Small objects are the common case: one allocation for their first members.
    if (m_members.empty()) m_members.reserve(4);
    m_members.emplace_back(name, value);
    return true;
  } catch (...) {
    // The reference was already handed over, so it is dropped here and callers must not release
    // the value again after a failure.
    value->Release();
    return false;
  }
}

bool CJsonObject::bAdopt(const char16_t* name, CJsonValue* value) noexcept {
  return bAdoptMember(name, value);
}

bool CJsonObject::bAdopt(const CRefString& name, CJsonValue* value) noexcept {
  return bAdoptMember(name, value);
}

// Appends without looking for an equal name, so duplicates are possible. The value comes from the
// heap even when the object sits in an arena. It ends with two references, one for the object and
// one for the caller.
IJsonValue* CJsonObject::pAddMember(const char16_t* name) noexcept {
  CJsonValue* value = CJsonValue::pCreate();
  if (!value || !bAdopt(name, value)) return nullptr;
  value->AddRef();
  return value;
}

int32_t CJsonObject::nVisitMembers(IJsonVisitor* visitor) noexcept {
  // By index: a visitor may add members, which moves them.
  for (size_t i = 0; i < m_members.size(); ++i) {
    // The visitor's answer steers the walk: stop ends it, done moves to the next member, descend
    // visits the member's value, and anything else counts as failure.
    const int32_t answer = visitor->nMember(&m_members[i].name, m_members[i].value);
    if (answer == kJsonStop) return kJsonStop;
    if (answer == kJsonDone) continue;
    if (answer != kJsonDescend) return kJsonFailed;
    // The value is looked up again because the callback may have moved the members.
    const int32_t inner = m_members[i].value->nVisit(visitor);
    // An inner walk that answers descend has nothing further to open here, so it counts as done.
    if (inner == kJsonDone || inner == kJsonDescend) continue;
    return inner == kJsonFailed ? kJsonFailed : kJsonStop;
  }
  return kJsonDone;
}

// ---- arrays ----

CJsonArray::~CJsonArray() {
  for (CJsonValue* element : m_elements) element->Release();
}

IJsonValue* CJsonArray::pElementAt(int32_t index) noexcept {
  CJsonValue* element = m_elements[index];
  element->AddRef();
  return element;
}

// Like the object's version, consumes the caller's reference whether or not it succeeds.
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

void CJsonValue::Clear() noexcept {
  m_scalar.reset();
  if (m_pObject) m_pObject->Release();
  m_pObject = nullptr;
  if (m_pArray) m_pArray->Release();
  m_pArray = nullptr;
  m_nKind = kJsonScalar;
}

// The type code is ignored and the scalar keeps its own type. Containers and values without a
// payload leave the caller's value untouched.
CTypedValue* CJsonValue::pScalar(CTypedValue* out, uint16_t /*typeCode*/) noexcept {
  if (m_nKind != kJsonScalar || !m_scalar || !out) return nullptr;
  *out = *m_scalar;
  return out;
}

// A null pointer or a value flagged null leaves no payload, which makes this the null value.
void CJsonValue::SetScalar(const CTypedValue* value) noexcept {
  Clear();
  if (value && !value->bIsNull()) m_scalar.emplace(*value);
}

// The payload exists from here on, even if the caller then marks it null; bIsNull therefore tests
// both forms.
CTypedValue& CJsonValue::NewScalar() noexcept {
  Clear();
  return m_scalar.emplace();
}

// Adds no reference, since the caller's becomes this value's own and Clear drops it later.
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

IJsonObject* CJsonValue::pObject(int32_t* memberCount) noexcept {
  if (m_nKind != kJsonObject) return nullptr;
  if (memberCount) *memberCount = m_pObject->nCount();
  m_pObject->AddRef();
  return m_pObject;
}

// The object is created before the old content is cleared, so running out of memory leaves the
// value as it was. The extra reference is the caller's.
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

// Containers are announced first and their contents walked only when the visitor answers descend;
// any other answer goes back unchanged.
int32_t CJsonValue::nVisit(IJsonVisitor* visitor) noexcept {
  if (m_nKind == kJsonObject) {
    const int32_t answer = visitor->nObject(m_pObject);
    return answer == kJsonDescend ? m_pObject->nVisitMembers(visitor) : answer;
  }
  if (m_nKind == kJsonArray) {
    const int32_t answer = visitor->nArray(m_pArray);
    return answer == kJsonDescend ? m_pArray->nVisitElements(visitor) : answer;
  }
  if (m_scalar) return visitor->nScalar(&*m_scalar);
  // A value without payload is shown as an empty typed value that lives only for this call, so the
  // visitor must not keep its address.
  CTypedValue empty;
  return visitor->nScalar(&empty);
}

int32_t CJsonValue::bToText(CRefString* out, CXError* error) noexcept { return bJsonValueToText(this, out, error); }

// Containers are never null, not even empty ones.
int32_t CJsonValue::bIsNull() noexcept {
  return m_nKind == kJsonScalar && (!m_scalar || m_scalar->bIsNull());
}
