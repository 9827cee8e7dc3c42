#pragma once
// The face through which the language runtime holds an object of one of the
// component's types: a counted value interface whose count is its owner's
// (the document, node, attribute or namespace object it lives in). The
// runtime's routines for the type get the face's address and reach the
// owner through it.
#include <cstdint>

#include "common/values/CTypedValue.h"

template <class TOwner>
class CLanguageFace final : public IValueInterface {
 public:
  explicit CLanguageFace(TOwner* owner) noexcept : m_owner(owner) {}
  CLanguageFace(const CLanguageFace&) = delete;
  CLanguageFace& operator=(const CLanguageFace&) = delete;

  int32_t AddRef() noexcept override { return m_owner->AddRef(); }
  int32_t Release() noexcept override { return m_owner->Release(); }
  TOwner* pOwner() const noexcept { return m_owner; }

  // The owner behind a face the runtime hands back; null for null.
  static TOwner* pOwnerOf(const void* face) noexcept {
    return face ? static_cast<const CLanguageFace*>(static_cast<const IValueInterface*>(face))->m_owner : nullptr;
  }

 private:
  TOwner* m_owner;
};
