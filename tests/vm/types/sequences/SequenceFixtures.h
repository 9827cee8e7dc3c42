#pragma once
// Stacks, queues and lists made from the value type a declaration carries.
#include "common/binarystream/BinaryStream.h"
#include "vm/types/sequences/SequenceContainer.h"

namespace sequencefixtures {

// The description a declaration of a stack, queue or list carries.
class SequenceDescription final : public IValueTypeDescription {
 public:
  SequenceDescription(uint32_t nKind, const CValueType& element) : m_nKind(nKind), m_element(element) {}
  uint32_t nStorageSize() noexcept override { return 4; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return 4; }
  bool Write(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bRead(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override { return true; }
  bool bEqual(IValueTypeDescription* p) noexcept override {
    return p->nKind() == m_nKind && p->pElementType() && p->pElementType()->bEqual(m_element);
  }
  const CValueType* pElementType() noexcept override { return &m_element; }
  uint32_t nKind() noexcept override { return m_nKind; }

 private:
  uint32_t m_nKind;
  CValueType m_element;
};

// The value type (code 113) a declaration of that kind and element type
// carries; the caller releases it.
inline CValueType DeclaredType(uint32_t nKind, const CValueType& element) {
  auto* pDescription = new SequenceDescription(nKind, element);
  CValueType type(kSequenceValueCode, 0);
  type.SetDescription(pDescription);
  pDescription->Release();
  return type;
}

// A container made from a value type of code 113, released through the
// variable interface.
struct Sequence {
  Sequence(uint32_t nKind, const CValueType& element, CXError* pError = nullptr) {
    CValueType type = DeclaredType(nKind, element);
    p = CSequenceContainer::pCreateForType(type, pError);
    type.Release();
  }
  ~Sequence() {
    if (p) static_cast<IVariable*>(p)->Release();
  }
  CSequenceContainer* operator->() const { return p; }
  CSequenceContainer* p;
};

}  // namespace sequencefixtures
