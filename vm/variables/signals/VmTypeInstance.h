#pragma once
// CVmTypeInstance: the common shape of instances of the virtual machine's
// own language types (signals, native function descriptions and their
// parameters): an instance IElement and an IObjectBase, an instance count
// (interlocked; the instance is destroyed at 0), an attachment released with
// the instance, and the static description of its type (IObjectBase slot 8),
// by which an element is recognised as an instance of a given type. As a
// value on the evaluation stack an instance is a counted interface slot
// (code 70) holding the interface it embeds for typed values.
#include <atomic>
#include <cstdint>

#include "vm/variables/instancevalues/ObjectBaseDefaults.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/VariableObject.h"

struct CStackEntry;

// The slot code of an instance held as a value.
inline constexpr uint16_t kVmInstanceSlot = 70;

// The static description of one of the virtual machine's own types.
struct SVmTypeInfo {
  const char16_t* pszName;
};

class CVmTypeInstance : public CElementDefaults, public CObjectBaseDefaults {
 public:
  CVmTypeInstance(const CVmTypeInstance&) = delete;
  CVmTypeInstance& operator=(const CVmTypeInstance&) = delete;

  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }
  const SVmTypeInfo& TypeInfo() const noexcept { return *m_pType; }
  // What the attachment slot holds (its reference is taken over).
  void Attach(IElement* pAttachment) noexcept;
  // The slot (over whatever it held) holds the instance with one more count.
  void PutInSlot(CStackEntry* pSlot) noexcept;
  // The element a slot holds as a value (no count taken), or null.
  static IElement* pElementOfSlot(const CStackEntry& slot) noexcept;
  // Brings the object back to its initial state; false when its type has
  // no reset.
  virtual bool bReset() noexcept { return false; }

  // IElement.
  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override;
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindInstance; }
  void* pQuery11() noexcept override { return static_cast<IObjectBase*>(this); }

  // IObjectBase.
  IElement* pGetElementRef() noexcept override { return pGetValueElement(); }
  void* pGetOwnerObject() noexcept override { return nullptr; }
  const void* pGetStaticTypeInfo() noexcept override { return m_pType; }
  void* pGetOuter() noexcept override { return nullptr; }
  void SetOuter(void*) noexcept override {}
  IObjectBase* pObjectQuery11() noexcept override { return nullptr; }

 protected:
  explicit CVmTypeInstance(const SVmTypeInfo& type) noexcept : m_pType(&type) {}
  virtual ~CVmTypeInstance();

  // The instance of a type that an element designates, or null.
  static CVmTypeInstance* pOfType(IElement* pElement, const SVmTypeInfo& type) noexcept;
  static CVmTypeInstance* pOfType(IObjectBase* pObject, const SVmTypeInfo& type) noexcept;

 private:
  const SVmTypeInfo* m_pType;
  IElement* m_pAttachment = nullptr;
  std::atomic<int32_t> m_nRefs{1};
  CElementValueRef m_valueRef{this};
};
