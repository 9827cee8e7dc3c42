/*
 * Carries memo references inside typed values of type 30: setting one shares the counted object,
 * reading one checks its class, and conversion to bytes replaces it with its inline data.
 */
#include "common/values/MemoReference.h"

#include <cstring>
#include <new>

#include "common/values/TypeCodes.h"

CMemoReference* CMemoReference::pCreate() noexcept { return new (std::nothrow) CMemoReference(); }

bool CMemoReference::bSetInlineData(const uint8_t* bytes, uint32_t length) noexcept {
  if (m_data.nAssignBytes(bytes, int32_t(length)) != kResultOk) return false;
  m_flags |= kInlineData;
  return true;
}

void CMemoReference::SetLinkedFile(const std::u16string& path, uint8_t type, uint32_t time) {
  m_linkedPath = path;
  m_linkedType = type;
  m_linkedTime = time;
  m_flags |= kLinkedFile;
}

const CMemoReference* pMemoReferenceOf(const CTypedValue& value) noexcept {
  if (value.nLowType() != kTypeSharedData) return nullptr;
  const ICountedObject* object = nullptr;
  std::memcpy(&object, value.pData(), sizeof object);
  // Type 30 can hold other counted objects, for which the cast gives null.
  return object ? dynamic_cast<const CMemoReference*>(object) : nullptr;
}

void SetMemoReference(CTypedValue& value, CMemoReference* reference) noexcept {
  value.SetType(kTypeSharedData);
  // The raw form is the address of the pointer, not the object.
  value.nSetRaw(&reference);
}

bool bMemoReferenceToBytes(CTypedValue& value) noexcept {
  const CMemoReference* reference = pMemoReferenceOf(value);
  if (!reference) return true;
  // A copy is held because SetType releases the reference and may delete the object that owns the
  // bytes.
  const CRefString data = reference->InlineData();
  value.SetType(kTypeBuffer);
  return value.nSetContent(data.pBytes(), data.nByteLength()) == kResultOk;
}
