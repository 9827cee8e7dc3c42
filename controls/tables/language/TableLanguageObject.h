#pragma once
// CTableLanguageObject: the small object a table hands to the language
// functions and to the virtual machine, made the first time the table is
// asked for it and destroyed with the table. Its main interface opens
// with the companion's operations (destroy, add and drop a reference on
// the owner, the owner, then those every field's object has), followed by
// the list operations and the table operations, which callers reach by
// their place; its second interface adds and drops references on the
// owner. It holds no reference of its own: the counts are the table's.
#include <cstddef>
#include <cstdint>

#include "controls/objectmodel/language/LanguageObject.h"

class CTable;

// The words an operation reached by its place takes; it answers one.
struct SOperationWords {
  intptr_t first = 0, second = 0, third = 0;
};
using TableOperation = intptr_t (*)(CTable& table, const SOperationWords& words);

// The operations past the companion's, in their order.
extern const TableOperation kListOperations[];
extern const TableOperation kTableOperations[];
extern const size_t kListOperationCount, kTableOperationCount;

class ITableObjectReferences {
 public:
  virtual uint32_t nAddOwnerReference() noexcept = 0;   // 0
  virtual uint32_t nDropOwnerReference() noexcept = 0;  // 1

 protected:
  ~ITableObjectReferences() = default;
};

class CTableLanguageObject final : public CLanguageCompanion, public ITableObjectReferences {
 public:
  // The places of the first list and table operations in the main interface.
  static constexpr uint32_t kFirstListPlace = 9;
  static uint32_t nFirstTablePlace() noexcept { return kFirstListPlace + uint32_t(kListOperationCount); }

  explicit CTableLanguageObject(CTable* owner) noexcept;
  void Destroy() noexcept override { delete this; }
  uint32_t nAddOwnerReference() noexcept override { return nAddReference(); }
  uint32_t nDropOwnerReference() noexcept override { return nReleaseReference(); }
  CTable& Owner() const noexcept;
  // The list or table operation at a place of the main interface (the
  // table operation at its last place destroys this object); 0 for any
  // other place.
  intptr_t nCall(uint32_t place, const SOperationWords& words) noexcept;

 private:
  ~CTableLanguageObject() override = default;
};
