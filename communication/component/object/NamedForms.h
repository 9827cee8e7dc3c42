#pragma once
// The component object's named HTTP forms: a chained map of 43 chains from
// a form name, compared without case (its hash is the sum of its
// upper-cased characters), to the form object, which the map destroys.
#include <cstdint>
#include <string>

#include "common/containers/HashMap.h"

namespace com {

// What the map holds: the form object of the HTTP form code.
class INamedForm {
 public:
  virtual void Destroy() noexcept = 0;

 protected:
  ~INamedForm() = default;
};

class CNamedForms final : public CHashMap {
 public:
  CNamedForms() noexcept;
  ~CNamedForms() override;
  uint32_t nHash(uintptr_t key) override;
  bool bEqual(uintptr_t key1, uintptr_t key2) override;

  // The form of a name, null when there is none.
  INamedForm* pFind(const char16_t* name) noexcept;
  // Adds a form under a name (the map owns it from then on); false when
  // memory runs out, the form then destroyed.
  bool bAdd(const char16_t* name, INamedForm* form) noexcept;
  // Destroys the form of a name; false when there is none.
  bool bDelete(const char16_t* name) noexcept;
  // Destroys every form.
  void Clear() noexcept;
};

}  // namespace com
