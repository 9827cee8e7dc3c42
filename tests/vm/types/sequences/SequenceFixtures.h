#pragma once
// Stacks, queues and lists made from the value type a declaration carries.
#include "common/binarystream/BinaryStream.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/sequences/SequenceDescription.h"

namespace sequencefixtures {

// The value type (code 113) a declaration of that kind and element type
// carries; the caller releases it.
inline CValueType DeclaredType(uint32_t nKind, const CValueType& element) {
  auto* pDescription = new CSequenceDescription(nKind, element);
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
