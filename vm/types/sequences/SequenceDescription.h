#pragma once
// CSequenceDescription: what a value type of code 113 (a list, stack or
// queue) refers to: the container's kind and the value type of its
// elements. It is always stored in the sized form: the kind, a version, the
// element's value type and a reserved word.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CSequenceDescription final : public IValueTypeDescription {
 public:
  // Takes a reference on the element type's object.
  CSequenceDescription(uint32_t nKind, const CValueType& element) noexcept;
  ~CSequenceDescription() override { m_element.Release(); }
  CSequenceDescription(const CSequenceDescription&) = delete;
  CSequenceDescription& operator=(const CSequenceDescription&) = delete;

  // Reads the stored form at the cursor; null when the kind is not 1-3 or a
  // step fails. The caller holds the one reference.
  static CSequenceDescription* pRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept;

  uint32_t nStorageSize() noexcept override { return 4; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return 4; }
  bool Write(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bRead(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return true; }
  bool WriteSized(uint16_t nCode, CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  // The sized form is read by pRead, through the type context.
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override { return false; }
  // The same kind holding equal element types.
  bool bEqual(IValueTypeDescription* pOther) noexcept override;
  const CValueType* pElementType() noexcept override { return &m_element; }
  uint32_t nKind() noexcept override { return m_nKind; }

 private:
  uint32_t m_nKind;
  CValueType m_element;  // one reference held
};
