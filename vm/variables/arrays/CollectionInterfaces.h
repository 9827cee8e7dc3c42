#pragma once
// Method interfaces through which the language's array functions reach a
// collection: arrays, associative arrays, queues, stacks, lists and the
// adapters of class collection members all offer some of them. Slot order
// is fixed; slot 0 of each releases one reference of the whole collection.
// Every slot past Release has a body answering "not supported", so an
// implementer overrides only what its collection does. Positions given to
// these interfaces are 1-based (language positions) unless a slot says
// otherwise.
#include <cstdint>

class CExecContext;
struct CStackEntry;
class CValueType;
class CXError;
class IElement;

// Answers of the method interfaces.
enum : uint32_t {
  kCollectionDone = 0,
  kCollectionFailed = 0x80000001,        // the error object holds the reason
  kCollectionNotHandled = 0x80000002,    // the caller falls back
  kCollectionNotSupported = 0x80000003,  // not available for this collection or element type
  kCollectionNoObject = 0x80000004,
  kCollectionRowOutOfRange = 0x80000006,
  kCollectionColumnOutOfRange = 0x80000007,
};

// The interface a collection function asks a collection value for.
enum class ECollectionInterface {
  kReadAny,  // the read interface also of an array whose storage is not built
  kRead,
  kEdit,
  kMerge,
  kList,
  kTable,
  kQueue,
};

// Answers of such a request.
enum : int32_t {
  kRequestRefused = 0,    // the error object says why
  kRequestServed = 1,
  kRequestNotServed = 2,  // this kind does not serve the request
};

// Mode argument of the exchange-or-move slots: exchange; any other value moves.
constexpr uint32_t kCollectionSwap = 0x80000000;

// A sort request: what each sort slot reads of it is told at the slot.
struct SSortRequest {
  int32_t nColumn = 1;              // 1-based column (column sorts)
  bool bAscending = true;
  uint32_t nOptions = 0;            // upper 16 bits: text comparison flags
  const char16_t* pszText = nullptr;  // criteria, member list or procedure name
  void* pProcedure = nullptr;       // comparison procedure of the application
};

// A seek with the application's comparison procedure: the search kind (low
// four bits), an integer and the searched values.
struct SProcedureSeek {
  void* pProcedure = nullptr;  // comparison procedure of the application
  uint32_t nKind = 0;
  int32_t nValue = 0;
  const CStackEntry* pValues = nullptr;
  uint32_t nValues = 0;
};

// Interface A: counting, searching, list assignment and sums.
class ICollectionInfo {
 public:
  virtual void Release() noexcept = 0;
  // 1: 1 when the collection can serve (arrays: one or two dimensions), else 0 with the error set.
  virtual int32_t nCheck(CXError* pError) noexcept;
  // 2: number of rows or elements; -1 when there are none to count.
  virtual int32_t nCount() noexcept;
  // 3: search through the interpreter's search routine; pResult gets the 1-based row or -1. The
  // arguments are the caller's own slots, which the search may convert in place. An array keeps the
  // search state its seeks go on from.
  virtual uint32_t nSeek(CStackEntry* pArguments, uint32_t nArguments, CStackEntry* pResult,
                         CExecContext* pContext, CXError* pError) noexcept;
  // 4: search of a value by mode (1 halving, 2-5 linear), from a 1-based start.
  virtual uint32_t nFind(const CStackEntry& value, int32_t nMode, int32_t nStart, CStackEntry* pResult,
                         CExecContext* pContext, CXError* pError) noexcept;
  // 5: assignment of a list literal.
  virtual uint32_t nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept;
  // 6, 7: sum of a 1-based column (-1: the only one) or of a member path.
  virtual uint32_t nSumColumn(int32_t nColumn, CStackEntry* pResult, int32_t* pnRows, CExecContext* pContext,
                              CXError* pError) noexcept;
  virtual uint32_t nSumMember(const char16_t* pszPath, CStackEntry* pResult, int32_t* pnRows,
                              CExecContext* pContext, CXError* pError) noexcept;
  // 8: the key under which the caller's per-call search memory keeps this
  // collection's last found position; 0: none is kept.
  virtual uintptr_t nRememberedSearchKey() noexcept { return 0; }
  // 9: search with a comparison procedure; pResult gets the 1-based row or
  // -1. No collection of the machine offers it.
  virtual uint32_t nSeekWithProcedure(const SProcedureSeek& request, CStackEntry* pResult, CExecContext* pContext,
                                      CXError* pError) noexcept;

 protected:
  ~ICollectionInfo() = default;
};

// Interface B: clearing, sorting and shuffling. Arrays serve slots 3, 5, 7,
// 8 and their duplicate-removing forms 9, 10, 12, 13; associative arrays
// sort by value (3), by key (4), by criteria (7) and with a procedure (8).
class IArrayFunctions {
 public:
  virtual void Release() noexcept = 0;
  virtual int32_t nCheck(CXError* pError) noexcept;                                              // 1
  virtual uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept;                 // 2
  virtual uint32_t nSortByColumn(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 3
  virtual uint32_t nSortByKey(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;     // 4
  virtual uint32_t nSortByCriteria(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 5
  virtual uint32_t nSortSlot6(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 6
  virtual uint32_t nSortByMembers(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 7
  virtual uint32_t nSortWithProcedure(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 8
  virtual uint32_t nSortByColumnUnique(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 9
  virtual uint32_t nSortByCriteriaUnique(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 10
  virtual uint32_t nSortSlot11(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 11
  virtual uint32_t nSortByMembersUnique(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 12
  virtual uint32_t nSortWithProcedureUnique(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept;  // 13
  virtual uint32_t nShuffle(CExecContext* pContext, CXError* pError) noexcept;  // 14

 protected:
  ~IArrayFunctions() = default;
};

class CArray;
// Slot 7 of an array: sorts a one-dimension array of structures or class
// instances by the members its text names (through the interpreter's parse
// of criteria, installed at library start); the sort is remembered.
uint32_t nSortArrayByMembers(CArray& array, const SSortRequest& request, CExecContext* pContext,
                             CXError* pError) noexcept;

// Interface C: adding the elements of a value (possibly a whole collection).
class IBulkInsert {
 public:
  virtual void Release() noexcept = 0;
  // 1: appends; pResult gets the new count (the 1-based position of the new element).
  virtual uint32_t nAppend(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                           CXError* pError) noexcept;
  // 2: inserts at a 1-based position.
  virtual uint32_t nInsert(const CStackEntry& value, int32_t nPosition, CStackEntry* pResult,
                           CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~IBulkInsert() = default;
};

// Interface D: reading elements by 0-based position.
class IElementReader {
 public:
  virtual void Release() noexcept = 0;
  virtual const CValueType* pElementType() noexcept;  // 1
  virtual int32_t nCount() noexcept;                  // 2
  // 3: the element object, with a reference; null (error set) when it cannot be had.
  virtual IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~IElementReader() = default;
};

// Interface E: editing a one-index collection (1-based positions).
class IArrayEditor {
 public:
  virtual void Release() noexcept = 0;
  // 1: appends a new element; pResult gets the new count, *ppElement (when
  // given) the new element's object with a reference.
  virtual uint32_t nAdd(CStackEntry* pResult, IElement** ppElement, CExecContext* pContext,
                        CXError* pError) noexcept;
  virtual uint32_t nAddValue(const CStackEntry& value, CStackEntry* pResult, CExecContext* pContext,
                             CXError* pError) noexcept;  // 2
  virtual uint32_t nInsert(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept;  // 3
  virtual uint32_t nInsertValue(const CStackEntry& value, int32_t nPosition, CExecContext* pContext,
                                CXError* pError) noexcept;  // 4
  virtual uint32_t nDelete(int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept;  // 5
  virtual uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept;                  // 6
  // 7: exchanges the two (mode kCollectionSwap) or moves a to b.
  virtual uint32_t nSwapOrMove(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                               CXError* pError) noexcept;
  // 8: fills the collection from an enumeration source.
  virtual uint32_t nFillFrom(void* pSource, CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~IArrayEditor() = default;
};

// Interface F: editing a two-index collection by rows (1-based rows).
class IArrayRowEditor {
 public:
  virtual void Release() noexcept = 0;
  virtual uint32_t nAddRow(CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept;  // 1
  virtual uint32_t nAddRowValues(const CStackEntry* pValues, uint32_t nValues, CStackEntry* pResult,
                                 CExecContext* pContext, CXError* pError) noexcept;  // 2
  virtual uint32_t nAddColumn(CExecContext* pContext, CXError* pError) noexcept;      // 3
  virtual uint32_t nAddColumnValues(const CStackEntry* pValues, uint32_t nValues, CExecContext* pContext,
                                    CXError* pError) noexcept;  // 4
  virtual uint32_t nInsertRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept;  // 5
  virtual uint32_t nInsertRowValues(const CStackEntry* pValues, uint32_t nValues, int32_t nRow,
                                    CExecContext* pContext, CXError* pError) noexcept;  // 6
  virtual uint32_t nInsertColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept;  // 7
  virtual uint32_t nInsertColumnValues(const CStackEntry* pValues, uint32_t nValues, int32_t nColumn,
                                       CExecContext* pContext, CXError* pError) noexcept;  // 8
  virtual uint32_t nDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept;      // 9
  virtual uint32_t nDeleteColumn(int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept;  // 10
  virtual uint32_t nDeleteAll(CExecContext* pContext, CXError* pError) noexcept;                  // 11
  virtual uint32_t nSwapOrMoveRows(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                                   CXError* pError) noexcept;  // 12
  virtual uint32_t nSwapOrMoveColumns(int32_t nA, int32_t nB, uint32_t nMode, CExecContext* pContext,
                                      CXError* pError) noexcept;  // 13

 protected:
  ~IArrayRowEditor() = default;
};

// The serialisation entry: hands the collection to a writing or reading
// serializer (0 when its operation succeeds, else kCollectionFailed).
class ICollectionVisit {
 public:
  virtual void Release() noexcept = 0;
  virtual uint32_t nWrite(void* pWriter, void* pArgument) noexcept;  // 1
  virtual uint32_t nRead(void* pReader, void* pArgument) noexcept;   // 2

 protected:
  ~ICollectionVisit() = default;
};
