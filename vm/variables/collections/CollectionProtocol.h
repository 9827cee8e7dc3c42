#pragma once
// The protocol a collection member's collection object offers to the
// virtual machine. The accessor of a member hands out one ICollectionSource;
// which derived table it really is follows from the member's kind (list,
// keyed list, grid, keyed grid, associative). Positions are 0-based here.
// Every call takes the call block and the error object last; the answers
// are those of vm/variables/arrays/CollectionInterfaces.h (0 done, 0x80000001 failed
// with the error set, 0x80000002 not handled, 0x80000003 not supported,
// 0x80000006/7 row/column out of range). Counts answer -1 on failure.
// Slots past the ones a kind uses have bodies, so a collection object
// overrides only what it serves.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CInstance;
class CTypedValue;
class CXError;
class IElement;
struct CStackEntry;

// Built on the caller's stack for each collection call.
class CCallBlockBase {
 public:
  virtual ~CCallBlockBase() = default;
};

class CCallBlock final : public CCallBlockBase {
 public:
  explicit CCallBlock(CExecContext* pContext) noexcept : m_pContext(pContext) {}
  int32_t m_nSize = 28;
  CExecContext* m_pContext;
  uint32_t m_anZero[4] = {0, 0, 0, 0};
};
static_assert(sizeof(void*) != 4 || sizeof(CCallBlock) == 28);

class IGridEditor;
class IKeyedGridEditor;
class IKeyedListEditor;
class IListEditor;

// Slots every collection object has.
class ICollectionSource {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual int32_t nVersion() noexcept { return 1; }  // 6

 protected:
  ~ICollectionSource() = default;
};

class IDerivedView;
class IListSource;
class IKeyedListSource;

// Kinds 2 and 15: a collection that can only be walked; each step answers
// 0 with the element (a reference), 1 at the end, 2 on failure.
class IEnumerableSource : public ICollectionSource {
 public:
  virtual int32_t nFirst(IElement** ppOut, CCallBlock* pBlock, CXError* pError) noexcept = 0;     // 7
  virtual int32_t nNext(IElement** ppOut, CCallBlock* pBlock, CXError* pError) noexcept = 0;      // 8
  virtual int32_t nLast(IElement** ppOut, CCallBlock*, CXError*) noexcept { return *ppOut = nullptr, 2; }      // 9
  virtual int32_t nPrevious(IElement** ppOut, CCallBlock*, CXError*) noexcept { return *ppOut = nullptr, 2; }  // 10
  virtual void Reserved11() noexcept {}
  // 12, 13 (version 2 and later): the loop features the collection can
  // honour, and a view honouring the requested ones (with a reference;
  // null with the error set).
  virtual uint32_t nSupportedFeatures(CCallBlock*, CXError*) noexcept { return 0; }
  virtual IDerivedView* pFeatureView(uint32_t, CCallBlock*, CXError*) noexcept { return nullptr; }

 protected:
  ~IEnumerableSource() = default;
};

// The enumerator of an accessor or associative member (kinds 13, 14): it
// walks in its own order and hands out values, not element objects. Each
// step answers 0 on an element, 1 at the end, 2 on failure.
class IMemberValueEnumerator {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Reserved6() noexcept {}
  virtual int32_t nFirst(CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 7
  virtual int32_t nNext(CCallBlock* pBlock, CXError* pError) noexcept = 0;   // 8
  // 9, 10: the current value and key into a stack entry.
  virtual bool bCurrentValue(CStackEntry* pOut, CCallBlock* pBlock, CXError* pError) noexcept = 0;
  virtual bool bCurrentKey(CStackEntry*, CCallBlock*, CXError*) noexcept { return false; }
  virtual void Reserved11() noexcept {}
  // 12: writes the current element.
  virtual bool bWriteCurrent(const CTypedValue&, CCallBlock*, CXError*) noexcept { return false; }

 protected:
  ~IMemberValueEnumerator() = default;
};

// Kinds 4 and 16: one 0-based position.
class IListSource : public ICollectionSource {
 public:
  virtual int32_t nCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;                          // 7
  virtual IElement* pElementAt(int32_t nPosition, CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 8
  // 9: nonzero when any position is accepted (version 2 and later).
  virtual int32_t nAnyPosition(CCallBlock*, CXError*) noexcept { return 0; }
  // 10: the editor with a reference, or null for a read-only collection.
  virtual IListEditor* pEditor(CCallBlock*, CXError*) noexcept { return nullptr; }
  virtual void Reserved11() noexcept {}
  virtual void Reserved12() noexcept {}
  virtual void Reserved13() noexcept {}
  // 14: growth at one past the end (version 5 and later).
  virtual int32_t nGrowthMode(CCallBlock*, CXError*) noexcept { return 0; }
  virtual void Reserved15() noexcept {}
  virtual void Reserved16() noexcept {}
  // 17, 18: a derived view for FOR EACH (version 7 and later), made from
  // the loop's argument, with a reference; null with the error set.
  virtual int32_t nCanDeriveView(CCallBlock*, CXError*) noexcept { return 0; }
  virtual IDerivedView* pDeriveView(const CTypedValue*, CCallBlock*, CXError*) noexcept { return nullptr; }

 protected:
  ~IListSource() = default;
};

// Growth modes of IListSource slot 14.
enum : int32_t { kGrowAppend = 1, kGrowAccept = 2 };

// Kinds 8 and 17: one key of any type; elements also reachable by position.
class IKeyedListSource : public ICollectionSource {
 public:
  virtual int32_t nCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 7
  virtual IElement* pElementByKey(const CTypedValue& key, CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 8
  virtual IElement* pElementAt(int32_t nPosition, CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 9
  // 10: the key at a position; 0 or a failure answer.
  virtual uint32_t nKeyAt(int32_t nPosition, CTypedValue* pKey, CCallBlock* pBlock, CXError* pError) noexcept = 0;
  // 11: the editor with a reference, or null for a read-only collection.
  virtual IKeyedListEditor* pEditor(CCallBlock*, CXError*) noexcept { return nullptr; }
  virtual void Reserved12() noexcept {}
  virtual void Reserved13() noexcept {}
  virtual void Reserved14() noexcept {}
  // 15, 16: a derived view for FOR EACH (version 4 and later), as IListSource's.
  virtual int32_t nCanDeriveView(CCallBlock*, CXError*) noexcept { return 0; }
  virtual IDerivedView* pDeriveView(const CTypedValue*, CCallBlock*, CXError*) noexcept { return nullptr; }

 protected:
  ~IKeyedListSource() = default;
};

// A view a collection makes for a FOR EACH: a list or keyed list from the
// loop's argument, an enumerable collection for the loop's features. Its
// kind (slot 30) tells which collection the loop walks: the enumerable one
// of slot 13 (only when its level, slot 25, is above 2), the one-position
// one of slot 15 or the one-key one of slot 22 (each with a reference,
// null when there is none).
class IDerivedView {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual void Reserved2() noexcept {}
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  virtual void Reserved6() noexcept {}
  virtual void Reserved7() noexcept {}
  virtual void Reserved8() noexcept {}
  virtual void Reserved9() noexcept {}
  virtual void Reserved10() noexcept {}
  virtual void Reserved11() noexcept {}
  virtual void Reserved12() noexcept {}
  virtual IEnumerableSource* pEnumerableView(CCallBlock*, CXError*) noexcept { return nullptr; }  // 13
  virtual void Reserved14() noexcept {}
  virtual IListSource* pListView(CCallBlock*, CXError*) noexcept { return nullptr; }  // 15
  virtual void Reserved16() noexcept {}
  virtual void Reserved17() noexcept {}
  virtual void Reserved18() noexcept {}
  virtual void Reserved19() noexcept {}
  virtual void Reserved20() noexcept {}
  virtual void Reserved21() noexcept {}
  virtual IKeyedListSource* pKeyedView(CCallBlock*, CXError*) noexcept { return nullptr; }  // 22
  virtual void Reserved23() noexcept {}
  virtual void Reserved24() noexcept {}
  virtual int32_t nViewLevel() noexcept { return 0; }  // 25
  virtual void Reserved26() noexcept {}
  virtual void Reserved27() noexcept {}
  virtual void Reserved28() noexcept {}
  virtual void Reserved29() noexcept {}
  virtual int32_t nViewKind() noexcept = 0;  // 30

 protected:
  ~IDerivedView() = default;
};

// Kinds 5 and 18: row and column positions.
class IGridSource : public ICollectionSource {
 public:
  virtual int32_t nRowCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;     // 7
  virtual int32_t nColumnCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 8
  virtual IElement* pElementAt(int32_t nRow, int32_t nColumn, CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 9
  virtual int32_t nAnyRow(CCallBlock*, CXError*) noexcept { return 0; }     // 10 (version 2 and later)
  virtual int32_t nAnyColumn(CCallBlock*, CXError*) noexcept { return 0; }  // 11 (version 2 and later)
  // 12: the editor with a reference, or null for a read-only collection.
  virtual IGridEditor* pEditor(CCallBlock*, CXError*) noexcept { return nullptr; }

 protected:
  ~IGridSource() = default;
};

// Kinds 9 and 19: a row key and a column key; cells also reachable by position.
class IKeyedGridSource : public ICollectionSource {
 public:
  virtual int32_t nRowCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;     // 7
  virtual int32_t nColumnCount(CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 8
  virtual IElement* pElementByKeys(const CTypedValue& row, const CTypedValue& column, CCallBlock* pBlock,
                                   CXError* pError) noexcept = 0;  // 9
  virtual IElement* pElementAt(int32_t nRow, int32_t nColumn, CCallBlock* pBlock, CXError* pError) noexcept = 0;  // 10
  // 11: the editor with a reference, or null for a read-only collection.
  virtual IKeyedGridEditor* pEditor(CCallBlock*, CXError*) noexcept { return nullptr; }

 protected:
  ~IKeyedGridSource() = default;
};

// Kinds 13/20 (read through an element accessor) and 14/21 (associative):
// elements reached by key; the element's value goes into a stack entry.
class IAccessorSource : public ICollectionSource {
 public:
  // 7: how many elements the key designates; -1 on failure.
  virtual int32_t nCountForKey(const CTypedValue&, CCallBlock*, CXError*) noexcept { return -1; }
  // 8: writes the element of the key into *pOut.
  virtual uint32_t nReadKey(const CTypedValue&, CStackEntry*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }
  // 9: an enumerator for FOR EACH, with a reference, or null.
  virtual IMemberValueEnumerator* pEnumerator(CCallBlock*, CXError*) noexcept { return nullptr; }
  // 10: stores the value under the key.
  virtual uint32_t nWriteKey(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }
  // 11 to 13 (kind 14): add a key with a value, delete by key, delete all.
  virtual uint32_t nAddKey(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }
  virtual uint32_t nDeleteKey(const CTypedValue&, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }
  virtual uint32_t nDeleteAllKeys(CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }

 protected:
  ~IAccessorSource() = default;
};

// The editing side of a one-position collection (kind 4), obtained through
// IListSource::pEditor. pnPosition receives the new element's 0-based position.
class IListEditor {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual uint32_t nAddInstance(CInstance*, int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 2
  virtual uint32_t nAddNew(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }    // 3
  // 4: the value is the running function's argument on the context's stack.
  virtual uint32_t nAddValue(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }
  virtual uint32_t nInsertInstance(int32_t, CInstance*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 5
  virtual uint32_t nInsertNew(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }  // 6
  virtual uint32_t nInsertValue(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 7
  virtual uint32_t nDelete(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 8
  virtual uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }        // 9
  virtual uint32_t nSwap(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }  // 10
  virtual uint32_t nMove(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }  // 11

 protected:
  ~IListEditor() = default;
};

// The editing side of a one-key collection (kind 8), obtained through
// IKeyedListSource::pEditor; keys are typed values, pnPosition receives the
// new element's 0-based position, pArgument is the array function's own
// argument passed through unchanged.
class IKeyedListEditor {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual uint32_t nAddInstance(CInstance*, int32_t*, void*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 2
  virtual uint32_t nAddNew(int32_t*, void*, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }  // 3
  // 4: the value is the running function's argument on the context's stack.
  virtual uint32_t nAddValue(int32_t*, void*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }
  virtual uint32_t nStoreInstance(const CTypedValue&, CInstance*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 5
  virtual uint32_t nMakeNew(const CTypedValue&, CCallBlock*, CXError*) noexcept { return kCollectionNotHandled; }  // 6
  virtual uint32_t nStoreValue(const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 7
  virtual uint32_t nDelete(const CTypedValue&, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 8
  virtual uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 9
  virtual uint32_t nSwap(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotHandled;
  }  // 10
  virtual uint32_t nMove(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotHandled;
  }  // 11

 protected:
  ~IKeyedListEditor() = default;
};

// The type of a grid's row or column elements, as its editor reports it
// (slots 2 and 3, with a reference): slot 1 answers the type record, whose
// value type starts one word in.
struct SElementTypeRecord {
  uint32_t nHeader = 0;
  CValueType type;
};

class IElementTypeObject {
 public:
  virtual void Release() noexcept = 0;                     // 0
  virtual const SElementTypeRecord* pRecord() noexcept = 0;  // 1

 protected:
  ~IElementTypeObject() = default;
};

// The editing side of a two-position collection (kind 5), obtained through
// IGridSource::pEditor; rows and columns are 0-based, pnPosition receives
// the new row's or column's 0-based position. The value slots (6, 9, 12,
// 15) read the value from the running function's argument on the stack.
class IGridEditor {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  // 2, 3: the row and column element types; null when they are not typed.
  virtual IElementTypeObject* pRowType(CCallBlock*, CXError*) noexcept { return nullptr; }
  virtual IElementTypeObject* pColumnType(CCallBlock*, CXError*) noexcept { return nullptr; }
  virtual uint32_t nAddRowInstance(CInstance*, int32_t*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 4
  virtual uint32_t nAddRow(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }       // 5
  virtual uint32_t nAddRowValue(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 6
  virtual uint32_t nAddColumnInstance(CInstance*, int32_t*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 7
  virtual uint32_t nAddColumn(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }       // 8
  virtual uint32_t nAddColumnValue(int32_t*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 9
  virtual uint32_t nInsertRowInstance(int32_t, CInstance*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 10
  virtual uint32_t nInsertRow(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }       // 11
  virtual uint32_t nInsertRowValue(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 12
  virtual uint32_t nInsertColumnInstance(int32_t, CInstance*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 13
  virtual uint32_t nInsertColumn(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 14
  virtual uint32_t nInsertColumnValue(int32_t, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 15
  virtual uint32_t nDeleteRow(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }     // 16
  virtual uint32_t nDeleteColumn(int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 17
  virtual uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }              // 18
  virtual uint32_t nSwapRows(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 19
  virtual uint32_t nSwapColumns(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 20
  virtual uint32_t nMoveRow(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 21
  virtual uint32_t nMoveColumn(int32_t, int32_t, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 22

 protected:
  ~IGridEditor() = default;
};

// The editing side of a two-key collection (kind 9), obtained through
// IKeyedGridSource::pEditor: the slots of IGridEditor with row and column
// keys (typed values) in place of positions; the add slots take the array
// function's own argument, passed through unchanged.
class IKeyedGridEditor {
 public:
  virtual void AddRef() noexcept = 0;   // 0
  virtual void Release() noexcept = 0;  // 1
  virtual IElementTypeObject* pRowType(CCallBlock*, CXError*) noexcept { return nullptr; }     // 2
  virtual IElementTypeObject* pColumnType(CCallBlock*, CXError*) noexcept { return nullptr; }  // 3
  virtual uint32_t nAddRowInstance(CInstance*, int32_t*, void*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 4
  virtual uint32_t nAddRow(int32_t*, void*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 5
  virtual uint32_t nAddRowValue(int32_t*, void*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 6
  virtual uint32_t nAddColumnInstance(CInstance*, int32_t*, void*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 7
  virtual uint32_t nAddColumn(int32_t*, void*, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 8
  virtual uint32_t nAddColumnValue(int32_t*, void*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 9
  virtual uint32_t nInsertRowInstance(const CTypedValue&, CInstance*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 10
  virtual uint32_t nInsertRow(const CTypedValue&, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 11
  virtual uint32_t nInsertRowValue(const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 12
  virtual uint32_t nInsertColumnInstance(const CTypedValue&, CInstance*, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 13
  virtual uint32_t nInsertColumn(const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 14
  virtual uint32_t nInsertColumnValue(const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 15
  virtual uint32_t nDeleteRow(const CTypedValue&, CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 16
  virtual uint32_t nDeleteColumn(const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 17
  virtual uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept { return kCollectionNotSupported; }  // 18
  virtual uint32_t nSwapRows(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 19
  virtual uint32_t nSwapColumns(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 20
  virtual uint32_t nMoveRow(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 21
  virtual uint32_t nMoveColumn(const CTypedValue&, const CTypedValue&, CCallBlock*, CXError*) noexcept {
    return kCollectionNotSupported;
  }  // 22

 protected:
  ~IKeyedGridEditor() = default;
};

// The services of the interpreter that the adapters need to make and copy
// element instances. Without a host installed both answer null.
class ICollectionHost {
 public:
  // A new instance of the class a type of code 111 names; null with the error set.
  virtual CInstance* pNewInstance(uint32_t nClassId, CExecContext* pContext, CXError* pError) noexcept = 0;
  // A copy of the instance (same class, copied members); null with the error set.
  virtual CInstance* pCopyInstance(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Exchanges the member data of two instances of one class.
  virtual bool bExchangeInstances(CInstance* pA, CInstance* pB, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Whether the instance may stand where the element type (code 111) is expected.
  virtual bool bInstanceFits(CInstance* pInstance, const CValueType& elementType) noexcept = 0;
  // The type a member path reaches in the element class (search and sort
  // criteria); false with the resolver's error.
  virtual bool bMemberPathType(const CValueType& elementType, const char16_t* pszPath, CValueType* pOut,
                               CXError* pError) noexcept;
  // The value of a member path of an element instance; false with the error set.
  virtual bool bReadMemberPath(CInstance* pInstance, const char16_t* pszPath, CStackEntry* pOut,
                               CExecContext* pContext, CXError* pError) noexcept;
  // Calls the application's comparison procedure with two element instances
  // as object values; *pOut receives its result. False when the call failed.
  virtual bool bCallComparison(void* pProcedure, CInstance* pFirst, CInstance* pSecond, CStackEntry* pOut,
                               CExecContext* pContext, CXError* pError) noexcept;
  // The same with two values of another kind (structure references over
  // element structures), moved into the call's frame.
  virtual bool bCallComparisonOnValues(void* pProcedure, CStackEntry& first, CStackEntry& second, CStackEntry* pOut,
                                       CExecContext* pContext, CXError* pError) noexcept;
  // The caller's per-call search memory: the remembered 0-based position
  // (-1 when new) kept for a key, made when missing; null when the call
  // keeps none.
  virtual int32_t* pFindSearchMemory(uintptr_t nKey, CExecContext* pContext) noexcept;

 protected:
  ~ICollectionHost() = default;
};

void SetCollectionHost(ICollectionHost* pHost) noexcept;
ICollectionHost* pCollectionHost() noexcept;
