#pragma once
// The one- and two-dimension element access interfaces of an array (the
// element-style tables answered by IElement slots 15 and 16), with 0-based
// indices. They act on the array's own reference count.
#include <cstdint>

class CArray;
class CExecContext;
class CXError;
class IElement;

// Element kinds of the two tables (slot 6).
enum : int32_t {
  kElementKindArrayLine = 7,
  kElementKindArrayGrid = 5,
};

// Whether elements of the type hold an object or a composite (36, 37, 72,
// 111, 133, 137 by the low byte).
bool bHoldsCompositeElements(uint16_t nCode) noexcept;

class IArrayLineAccess {
 public:
  virtual void AddRef() noexcept = 0;                                                          // 0
  virtual int32_t Release() noexcept = 0;                                                      // 1
  virtual IElement* pGetValueElement() noexcept = 0;                                           // 2
  virtual int32_t nQuery3() noexcept { return 1; }                                             // 3
  virtual IArrayLineAccess* pSelf4() noexcept { return this; }                                 // 4
  virtual IArrayLineAccess* pSelf5() noexcept { return this; }                                 // 5
  virtual int32_t nGetElementKind() noexcept { return kElementKindArrayLine; }                 // 6
  virtual int32_t nCount() noexcept = 0;                                                       // 7
  // 8: the element interface (one reference) of a 0-based index.
  virtual IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual intptr_t nSlot9() noexcept { return 0; }                                             // 9
  virtual intptr_t nSlot10() noexcept { return 0; }                                            // 10
  virtual uint32_t nSlot11() noexcept { return 0x80000003; }                                   // 11
  virtual intptr_t nSlot12() noexcept { return 0; }                                            // 12
  virtual bool bHoldsComposites() noexcept = 0;                                                // 13

 protected:
  ~IArrayLineAccess() = default;
};

class IArrayGridAccess {
 public:
  virtual void AddRef() noexcept = 0;                                                          // 0
  virtual int32_t Release() noexcept = 0;                                                      // 1
  virtual IElement* pGetValueElement() noexcept = 0;                                           // 2
  virtual int32_t nQuery3() noexcept { return 1; }                                             // 3
  virtual IArrayGridAccess* pSelf4() noexcept { return this; }                                 // 4
  virtual IArrayGridAccess* pSelf5() noexcept { return this; }                                 // 5
  virtual int32_t nGetElementKind() noexcept { return kElementKindArrayGrid; }                 // 6
  // 7, 8: rows and columns; -1 with error 2303 for another dimension count.
  virtual int32_t nRows(CXError* pError) noexcept = 0;
  virtual int32_t nColumns(CXError* pError) noexcept = 0;
  // 9: a plain variable (one reference) on a 0-based cell, as its element interface.
  virtual IElement* pCellAt(int32_t nRow, int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual intptr_t nSlot10() noexcept { return 0; }                                            // 10
  virtual intptr_t nSlot11() noexcept { return 0; }                                            // 11
  virtual intptr_t nSlot12() noexcept { return 0; }                                            // 12
  virtual uint32_t nSlot13() noexcept { return 0x80000003; }                                   // 13
  virtual intptr_t nSlot14() noexcept { return 0; }                                            // 14
  virtual bool bHoldsComposites() noexcept = 0;                                                // 15
  virtual uint32_t nSlot16() noexcept { return 0x80000003; }                                   // 16
  virtual uint32_t nSlot17() noexcept { return 0x80000003; }                                   // 17

 protected:
  ~IArrayGridAccess() = default;
};

// The two tables of one array, acting on the array.
class CArrayLineAccess final : public IArrayLineAccess {
 public:
  explicit CArrayLineAccess(CArray& array) noexcept : m_array(array) {}
  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  IElement* pGetValueElement() noexcept override;
  int32_t nCount() noexcept override;
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override;
  bool bHoldsComposites() noexcept override;

 private:
  CArray& m_array;
};

class CArrayGridAccess final : public IArrayGridAccess {
 public:
  explicit CArrayGridAccess(CArray& array) noexcept : m_array(array) {}
  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  IElement* pGetValueElement() noexcept override;
  int32_t nRows(CXError* pError) noexcept override;
  int32_t nColumns(CXError* pError) noexcept override;
  IElement* pCellAt(int32_t nRow, int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept override;
  bool bHoldsComposites() noexcept override;

 private:
  CArray& m_array;
};
