#pragma once
// The interfaces of an access provider, the outside library that serves
// the tables of another database system, as the provider file uses them.
// The call block and the record image are shared with the provider: their
// layouts are fixed. Every operation that answers a flag answers false on
// failure; the provider's last error then tells why.
#include <cstdint>

#include "database/descriptions/ConnectionErrors.h"

class CConnectionDescription;
class CDatabaseContext;
class CFileDescription;
class CTypedValue;

// Handed by address to every table operation: the context number and the
// caller handle of the data source on whose behalf the engine calls.
class CProviderCall final {
 public:
  virtual int32_t nReserved0() { return 2; }
  virtual int32_t nReserved1() { return 2; }
  virtual int32_t nReserved2() { return -1; }
  virtual int32_t nReserved3() { return -1; }
  virtual void Reserved4() {}
  virtual void AddRef() { ++refCount; }
  virtual int32_t nRelease() { return refCount > 0 ? --refCount : 0; }
  virtual const void* pGetCaller() { return caller; }

  int32_t refCount = 0;
  int32_t keep = 0;
  uint32_t contextNumber = 0;
  const void* caller = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(CProviderCall) == 20, "the call block is five 32-bit words");

// The provider's image of the current record: the data part in the
// engine's record layout and the null bitmap (a set bit: the item has a
// value). The engine gives it back with ReleaseProviderRecord.
class IProviderRecord {
 public:
  virtual void Destroy(int32_t how) = 0;

  int32_t keep = 0;
  int32_t refCount = 0;
  uint32_t totalLength = 0;  // data and bitmap
  uint32_t reserved16 = 0;
  uint32_t reserved20 = 0;
  uint8_t* data = nullptr;
  uint32_t bitmapLength = 0;
  uint8_t* bitmap = nullptr;

 protected:
  ~IProviderRecord() = default;
};
static_assert(sizeof(void*) != 4 || sizeof(IProviderRecord) == 36, "the record image is nine 32-bit words");

// One use of the image given back: destroyed when no use is left and the
// provider does not keep it.
void ReleaseProviderRecord(IProviderRecord* record) noexcept;

class IProviderTable {
 public:
  virtual uint32_t nGetVersion() = 0;
  virtual void Release() = 0;
  virtual const SProviderError* pGetLastError(CProviderCall* call) = 0;
  virtual bool bIsOpen(CProviderCall* call) = 0;
  // Whether the key's filter is in force (*active preset to 1).
  virtual bool bIsFilterActive(CProviderCall* call, int32_t* active, const char16_t* keyName) = 0;
  // Gives back a buffer that bBuildKeyValue made (*buffer becomes null).
  virtual void FreeBuffer(CProviderCall* call, uint8_t** buffer) = 0;
  virtual bool bReindex(CProviderCall* call, uint32_t options, int32_t argument) = 0;
  virtual bool bCreateIfMissing(CProviderCall* call, uint32_t modeCode, const char16_t* password) = 0;
  virtual bool bCreate(CProviderCall* call, const char16_t* password) = 0;
  virtual bool bOpen(CProviderCall* call, uint32_t modeCode, const char16_t* password) = 0;
  virtual bool bSetLockMode(CProviderCall* call, bool notSingle) = 0;
  virtual bool bClose(CProviderCall* call) = 0;
  virtual bool bAdd(CProviderCall* call, uint32_t options, uint32_t lockCode) = 0;
  virtual bool bWrite(CProviderCall* call, int64_t recordNumber, uint32_t options, uint32_t lockCode) = 0;
  virtual bool bCrossOut(CProviderCall* call, int64_t recordNumber, uint32_t lockCode) = 0;
  virtual bool bDelete(CProviderCall* call, int64_t recordNumber, uint32_t lockCode) = 0;
  virtual bool bModify(CProviderCall* call, int64_t recordNumber, uint32_t options, uint32_t lockCode) = 0;
  virtual bool bSeek(CProviderCall* call, const char16_t* keyName, const CTypedValue& value, bool exact, bool read,
                     uint32_t lockCode, int32_t argument, bool forward, uint32_t options) = 0;
  virtual bool bFreeRecords(CProviderCall* call) = 0;
  virtual bool bRead(CProviderCall* call, int64_t recordNumber, uint32_t first, uint32_t second) = 0;
  virtual bool bReadByKey(CProviderCall* call, const char16_t* keyName, uint32_t direction, bool read,
                          uint32_t lockCode, int32_t argument, uint32_t options) = 0;
  virtual bool bSkip(CProviderCall* call, const char16_t* keyName, uint32_t direction, int64_t count, int32_t one,
                     int32_t zero, int64_t* scratch, uint32_t options) = 0;
  virtual bool bLockFile(CProviderCall* call, uint32_t mode, int32_t* previous) = 0;
  virtual bool bUnlockFile(CProviderCall* call) = 0;
  virtual bool bLockRecord(CProviderCall* call, int64_t recordNumber, uint32_t mode, int32_t* result) = 0;
  virtual bool bUnlockRecord(CProviderCall* call, int64_t recordNumber) = 0;
  virtual bool bIsOut(CProviderCall* call, const char16_t* keyName, int32_t* out) = 0;
  // Whether the record stood on lies within the key's filter bounds, on
  // the low and on the high side.
  virtual bool bGetBoundState(CProviderCall* call, const char16_t* keyName, int32_t* lowSide, int32_t* highSide) = 0;
  virtual bool bBeginEdit(CProviderCall* call, uint32_t mode) = 0;
  virtual int64_t llGetRecordNumber(CProviderCall* call) = 0;
  virtual bool bGetRecordState(CProviderCall* call, int64_t recordNumber, uint32_t* state) = 0;
  // The key's filter between the bounds (none: open); no condition object
  // is sent.
  virtual bool bSetFilter(CProviderCall* call, const char16_t* keyName, const CTypedValue* low, uint32_t lowOption,
                          const CTypedValue* high, uint32_t highOption, const void* condition) = 0;
  virtual bool bActivateFilter(CProviderCall* call, const char16_t* keyName, int32_t zero) = 0;
  virtual bool bDeactivateFilter(CProviderCall* call, const char16_t* keyName, int32_t zero) = 0;
  // Goes back to a saved bookmark, walking on forward or backward from it.
  virtual bool bRestorePosition(CProviderCall* call, int32_t bookmark, char16_t* scratch, bool forward,
                                uint32_t options) = 0;
  // Saved positions: a bookmark the provider makes (*bookmark preset to
  // -1) lives until it is freed.
  virtual bool bFreePosition(CProviderCall* call, int32_t bookmark) = 0;
  virtual bool bSavePosition(CProviderCall* call, const char16_t* keyName, int32_t* bookmark, uint32_t options) = 0;
  virtual bool bGetChangeCounter(CProviderCall* call, uint32_t* counter) = 0;
  virtual bool bCount(CProviderCall* call, int64_t* count, uint32_t stateMask, uint32_t options) = 0;
  virtual bool bGetPosition(CProviderCall* call, const char16_t* keyName, int32_t* perMille, uint32_t mode,
                            uint32_t options) = 0;
  virtual bool bSetPosition(CProviderCall* call, const char16_t* keyName, int32_t perMille, uint32_t mode,
                            uint32_t options) = 0;
  // One memo item of the current record, read and written.
  virtual bool bReadMemo(CProviderCall* call, uint32_t item, CTypedValue* value) = 0;
  virtual bool bWriteMemo(CProviderCall* call, uint32_t item, const CTypedValue& value) = 0;
  virtual bool bGetRecord(CProviderCall* call, IProviderRecord** record) = 0;
  // A binary memo item of the current record takes the content of the
  // device file at the path.
  virtual bool bWriteMemoFromFile(CProviderCall* call, uint32_t item, const char16_t* path) = 0;
  virtual bool bCancelSearch(CProviderCall* call, const char16_t* keyName) = 0;
  virtual bool bChangeKey(CProviderCall* call, const char16_t* keyName, uint32_t options) = 0;
  // The search value of a composite key from the values of its parts.
  virtual bool bBuildSearchValue(CProviderCall* call, CTypedValue* out, const char16_t* keyName, uint32_t count,
                                 const CTypedValue* values) = 0;
  // Told around a transfer of the file's parts.
  virtual bool bExtraFileCallA(CProviderCall* call) = 0;
  virtual bool bExtraFileCallB(CProviderCall* call) = 0;
  // The item's key bytes in the table's own key form: of the source bytes
  // when given, else of the current record's image. A null *buffer asks
  // the table for a buffer of its own, *length bytes long on return.
  virtual bool bBuildKeyValue(CProviderCall* call, const char16_t* itemName, uint8_t** buffer, const uint8_t* source,
                              uint32_t* length, uint16_t option, int32_t argument) = 0;
  virtual bool bComparePositions(CProviderCall* call, int32_t first, int32_t second, int32_t* result) = 0;
  // Whether the table keeps its items in the provider's own binary form;
  // takes no call block.
  virtual int32_t nGetNativeFlag() = 0;
  virtual bool bPositionFromBookmark(CProviderCall* call, const char16_t* keyName, int32_t first, int32_t second,
                                     int32_t bookmark) = 0;
  virtual bool bEmpty(CProviderCall* call) = 0;

 protected:
  ~IProviderTable() = default;
};

// The extra interface of the XML provider: told around the creation of
// its tables.
class IProviderExtension {
 public:
  virtual uint32_t nGetVersion() = 0;
  virtual void Release() = 0;
  virtual void Notify(CProviderCall* call, const CConnectionDescription& connection, CDatabaseContext* context) = 0;

 protected:
  ~IProviderExtension() = default;
};

// One per loaded access library, shared by every file it serves; its uses
// are counted by the engine manager.
class IAccessProvider {
 public:
  virtual uint32_t nGetVersion() = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual IProviderExtension* pGetExtension(int32_t which) = 0;
  virtual const SProviderError* pGetLastError() = 0;
  // The table of the file the description names, or null.
  virtual IProviderTable* pOpenTable(const CConnectionDescription& connection, CFileDescription& description) = 0;
  virtual void SetCallerName(CProviderCall* call, const char16_t* sourceName) = 0;

 protected:
  ~IAccessProvider() = default;
};
