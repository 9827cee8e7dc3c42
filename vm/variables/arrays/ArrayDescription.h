#pragma once
// CArrayDescription: an array's type as compiled code describes it (element
// type, dimensions, declaration attributes, array flags), held by value
// types of codes 34 and 4130 and by structure and type descriptions as the
// prototype from which arrays are instantiated.
//
// Stream form: the array bounds (ArrayBounds.h: u8 dimension count, one
// signed 32-bit size per dimension, the element type in its own stream
// form). The array form adds a 32-bit flags word and, when the announced
// length has bytes left, the attribute list.
#include <algorithm>
#include <cstdint>

#include "vm/variables/arrays/Array.h"
#include "vm/types/valuetypes/ArrayBounds.h"
#include "vm/types/valuetypes/ValueType.h"

class CAttributeList;
class CBinaryStream;
class CExecContext;
class CXError;

// Reading flag: negative dimension sizes are accepted.
constexpr uint32_t kArrayReadNegativeSizes = kBoundsAcceptNegative;

class CArrayDescription final : public IValueTypeDescription {
 public:
  CArrayDescription() noexcept = default;
  ~CArrayDescription() override;

  const CValueType& ElementType() const noexcept { return m_elementType; }
  // Takes a reference on the type's object; recomputes the element size.
  void SetElementType(const CValueType& type) noexcept;
  uint32_t nElementSize() const noexcept { return m_nElementSize; }
  uint32_t nDimensions() const noexcept { return m_nDimensions; }
  int32_t nSize(uint32_t nDimension) const noexcept { return m_anSizes[nDimension]; }
  const int32_t* pSizes() const noexcept { return m_anSizes; }
  // Whether a dimension is declared of any size (-1), as a parameter's is.
  bool bHasOpenSize() const noexcept {
    return std::any_of(m_anSizes, m_anSizes + m_nDimensions, [](int32_t n) { return n < 0; });
  }
  // False (error 2303) above ten dimensions.
  bool bSetDimensions(uint32_t nCount, const int32_t* pSizes, CXError* pError) noexcept;
  uint32_t nArrayFlags() const noexcept { return m_nArrayFlags; }
  void SetArrayFlags(uint32_t nFlags) noexcept { m_nArrayFlags = nFlags; }
  CAttributeList* pAttributes() const noexcept { return m_pAttributes; }

  // Product of the used dimension sizes times the element size (negative
  // sizes count as 0).
  uint64_t nByteSize() const noexcept;

  void WriteDescription(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) const noexcept;
  // Replaces dimensions and element type from the stream; negative sizes
  // are error 2329 unless the reading flags hold kArrayReadNegativeSizes.
  bool bReadDescription(CBinaryStream& stream, uint32_t nReadFlags, uint32_t nOptions, IValueTypeContext* pContext,
                        CXError* pError) noexcept;
  // The description, the array flags and, within nLength bytes from the
  // start, the attribute list that replaces the present one.
  bool bReadFromStream(CBinaryStream& stream, uint32_t nReadFlags, uint32_t nLength, uint32_t nOptions,
                       IValueTypeContext* pContext, CXError* pError) noexcept;

  // A new array of this description (kind 1, one reference), every element
  // initialised; null without dimensions or on failure.
  CArray* pInstantiate(CExecContext* pContext, CXError* pError) const noexcept;

  // IValueTypeDescription.
  uint32_t nStorageSize() noexcept override;
  uint32_t nStorageSizeForModel(uint32_t nModel, bool bWide) noexcept override;
  bool Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  bool bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override {
    return false;
  }
  // Equal element types, dimension counts and sizes.
  bool bEqual(IValueTypeDescription* pOther) noexcept override;
  const CValueType* pElementType() noexcept override { return &m_elementType; }
  uint32_t nElementCount() noexcept override;

 private:
  uint64_t nProductOfSizes() const noexcept;

  CValueType m_elementType;
  CAttributeList* m_pAttributes = nullptr;  // owned
  uint32_t m_nElementSize = 0;
  uint32_t m_nDimensions = 0;
  int32_t m_anSizes[kArrayMaxDimensions] = {};
  uint32_t m_nArrayFlags = 0;
};
