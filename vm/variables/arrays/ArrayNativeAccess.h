#pragma once
// The native access interface of an array (IElement slot 39): typed getters
// and setters with 0-based indices for the managed-delegate bridge and
// automation code. Slots come in pairs where an index list is taken: the
// first form takes a count and a list, the second a count followed by the
// indices as variable arguments. The typed getters and setters serve only
// elements of their own type code and report a conversion failure otherwise.
#include <cstdint>

class CArray;
class CExecContext;
class CRefString;
class CTypedValue;
class CXError;

constexpr int32_t kElementKindArrayNative = 6;

class IArrayNativeAccess {
 public:
  virtual int32_t nGetElementKind() noexcept = 0;                                                    // 0
  virtual void AddRef() noexcept = 0;                                                                // 1
  virtual int32_t Release() noexcept = 0;                                                            // 2
  // 3, 4: dimensions the array (kind 2); nType 0 keeps the element type.
  virtual bool bDimension(uint16_t nType, uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                          CXError* pError) noexcept = 0;
  virtual bool bDimensionV(uint16_t nType, CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  // 5, 6: address of an element, null (error set) outside the array.
  virtual void* pAddress(uint32_t nCount, const int32_t* pIndices, CXError* pError) noexcept = 0;
  virtual void* pAddressV(CXError* pError, uint32_t nCount, ...) noexcept = 0;
  // 7-10: the element as a typed value; set from one, converted.
  virtual bool bGetValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount,
                         const int32_t* pIndices) noexcept = 0;
  virtual bool bGetValueV(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetValue(const CTypedValue& value, CExecContext* pContext, CXError* pError, uint32_t nCount,
                         const int32_t* pIndices) noexcept = 0;
  virtual bool bSetValueV(const CTypedValue& value, CExecContext* pContext, CXError* pError, uint32_t nCount,
                          ...) noexcept = 0;
  // 11-14 booleans (type 1), 15-18 32-bit integers (8), 19-22 reals (12).
  virtual bool bGetBoolean(int32_t* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bGetBooleanV(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetBoolean(int32_t bValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bSetBooleanV(int32_t bValue, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bGetInt32(int32_t* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bGetInt32V(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetInt32(int32_t nValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bSetInt32V(int32_t nValue, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bGetReal(double* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bGetRealV(double* pOut, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetReal(double dValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bSetRealV(double dValue, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  // 23-28 texts (type 16): get as a counted string; set from a wide text
  // or from a counted string.
  virtual bool bGetText(CRefString* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bGetTextV(CRefString* pOut, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetWideText(const char16_t* pszText, CXError* pError, uint32_t nCount,
                            const int32_t* pIndices) noexcept = 0;
  virtual bool bSetWideTextV(const char16_t* pszText, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetText(const CRefString& text, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bSetTextV(const CRefString& text, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  // 29, 30: the object pointer held by an element of types 111 and 4207 as
  // a number (0 when none). 31, 32: the element holds the given instance
  // (null empties it) with a count; the instance held before gives its
  // count back. False for other element types or a bad index.
  virtual uintptr_t nObjectHandle(CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual uintptr_t nObjectHandleV(CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bSetObject(void* pObject, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept = 0;
  virtual bool bSetObjectV(void* pObject, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  // 33, 34: dimension with the element type of another array.
  virtual bool bDimensionLike(const CArray& typeSource, uint32_t nCount, const int32_t* pSizes,
                              CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bDimensionLikeV(const CArray& typeSource, CExecContext* pContext, CXError* pError, uint32_t nCount,
                               ...) noexcept = 0;
  virtual int32_t nSize(uint32_t nDimension) noexcept = 0;                                           // 35
  virtual int32_t nLineCount() noexcept = 0;                                                         // 36
  virtual int32_t nDimensions() noexcept = 0;                                                        // 37
  virtual int32_t nElementType() noexcept = 0;                                                       // 38
  virtual bool bCopyFrom(const CArray& source, CExecContext* pContext, CXError* pError) noexcept = 0;  // 39
  // 40, 41: redimension.
  virtual bool bRedimension(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                            CXError* pError) noexcept = 0;
  virtual bool bRedimensionV(CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept = 0;
  virtual bool bDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept = 0;        // 42
  // 43: every element holds nothing or an instance of the class (a class
  // description) or of a class derived from it; whole typed values must hold
  // an instance. The element count, or -1 after a conversion failure.
  virtual int32_t nCheckClass(const void* pClass, CXError* pError) noexcept = 0;
  // 44: the instance element i (0-based linear) holds, without a count;
  // null when it holds none (error set only for an index out of range).
  virtual void* pInstanceAt(int32_t nIndex, CXError* pError) noexcept = 0;
  virtual void SetElementType(uint16_t nType) noexcept = 0;                                          // 45
  virtual bool bCheckOneDimension(CXError* pError) noexcept = 0;                                     // 46

 protected:
  ~IArrayNativeAccess() = default;
};

// The array's own table.
class CArrayNativeAccess final : public IArrayNativeAccess {
 public:
  explicit CArrayNativeAccess(CArray& array) noexcept : m_array(array) {}

  int32_t nGetElementKind() noexcept override { return kElementKindArrayNative; }
  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  bool bDimension(uint16_t nType, uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                  CXError* pError) noexcept override;
  bool bDimensionV(uint16_t nType, CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept override;
  void* pAddress(uint32_t nCount, const int32_t* pIndices, CXError* pError) noexcept override;
  void* pAddressV(CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bGetValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount,
                 const int32_t* pIndices) noexcept override;
  bool bGetValueV(CTypedValue* pOut, CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetValue(const CTypedValue& value, CExecContext* pContext, CXError* pError, uint32_t nCount,
                 const int32_t* pIndices) noexcept override;
  bool bSetValueV(const CTypedValue& value, CExecContext* pContext, CXError* pError, uint32_t nCount,
                  ...) noexcept override;
  bool bGetBoolean(int32_t* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bGetBooleanV(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetBoolean(int32_t bValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bSetBooleanV(int32_t bValue, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bGetInt32(int32_t* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bGetInt32V(int32_t* pOut, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetInt32(int32_t nValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bSetInt32V(int32_t nValue, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bGetReal(double* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bGetRealV(double* pOut, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetReal(double dValue, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bSetRealV(double dValue, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bGetText(CRefString* pOut, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bGetTextV(CRefString* pOut, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetWideText(const char16_t* pszText, CXError* pError, uint32_t nCount,
                    const int32_t* pIndices) noexcept override;
  bool bSetWideTextV(const char16_t* pszText, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetText(const CRefString& text, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bSetTextV(const CRefString& text, CXError* pError, uint32_t nCount, ...) noexcept override;
  uintptr_t nObjectHandle(CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  uintptr_t nObjectHandleV(CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bSetObject(void* pObject, CXError* pError, uint32_t nCount, const int32_t* pIndices) noexcept override;
  bool bSetObjectV(void* pObject, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bDimensionLike(const CArray& typeSource, uint32_t nCount, const int32_t* pSizes, CExecContext* pContext,
                      CXError* pError) noexcept override;
  bool bDimensionLikeV(const CArray& typeSource, CExecContext* pContext, CXError* pError, uint32_t nCount,
                       ...) noexcept override;
  int32_t nSize(uint32_t nDimension) noexcept override;
  int32_t nLineCount() noexcept override;
  int32_t nDimensions() noexcept override;
  int32_t nElementType() noexcept override;
  bool bCopyFrom(const CArray& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bRedimension(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext, CXError* pError) noexcept override;
  bool bRedimensionV(CExecContext* pContext, CXError* pError, uint32_t nCount, ...) noexcept override;
  bool bDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nCheckClass(const void* pClass, CXError* pError) noexcept override;
  void* pInstanceAt(int32_t nIndex, CXError* pError) noexcept override;
  void SetElementType(uint16_t nType) noexcept override;
  bool bCheckOneDimension(CXError* pError) noexcept override;

 private:
  // The element at the indices, when the element type is nType (a
  // conversion failure otherwise); null with the error set.
  uint8_t* pTypedElement(uint16_t nType, uint32_t nCount, const int32_t* pIndices, CXError* pError) noexcept;

  CArray& m_array;
};
