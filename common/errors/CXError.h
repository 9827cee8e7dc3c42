#pragma once
// CXError: the error object of the whole system. Operations that can fail take
// a CXError owned by the caller, answer 0 and leave the reason in it. Error
// objects cross deliverables, so every text they hold is allocated, grown and
// freed only through the object's own operations (2-9).
#include <cstdarg>
#include <cstdint>

#include "common/component/ModuleInfo.h"
#include "common/containers/DynArray.h"
#include "common/errors/KVUnknown.h"

class CBinaryStream;

// One row of a module's error definition table (searched linearly).
struct gstErrorDef {
  uint32_t id;         // error identifier (CXError::nCode)
  uint32_t message;    // message number in the module's message table
  uint32_t shownCode;  // the number shown to the user
  uint32_t level;      // level of the error (kErrorLevel...)
};
using STErrorDef = gstErrorDef;
static_assert(sizeof(gstErrorDef) == 16);

// Levels. 1 means no error; the interpreter acts on the others.
enum : int32_t {
  kErrorLevelNone = 1,
  kErrorLevelWarning = 2,
  kErrorLevelError = 3,
  kErrorLevelHandledFirst = 0x10001,  // 0x10001-0x10006: the execution context's handler
  kErrorLevelHandledLast = 0x10006,
  kErrorLevelHandled2 = 0x20001,
  kErrorLevelClearFrame = 0x40000001,
  kErrorLevelContext = 0x40000003,
  kErrorLevelMachine0 = 0x40000004,
  kErrorLevelMachine1 = 0x40000008,
  kErrorLevelClearFrame2 = 0x40000010,
};

// Information item identifiers.
enum : int32_t {
  EIT_SRCFILE = 1,
  EIT_DSTFILE = 2,
  EIT_USERNAME = 3,
  EIT_HELPFILE = 4,
  EIT_PATHKVD = 5,
  EIT_LOGICALTABLENAME = 6,
  EIT_ITEMNAME = 7,
  EIT_PATHFIC = 8,
  EIT_PATHNDX = 9,
  EIT_PATHMMO = 10,
  EIT_LINKNAME = 11,
  EIT_RECNUM = 12,  // 64-bit integer
  EIT_ODBCCODE = 13,
  EIT_ODBCDESCRIPTION = 14,
  EIT_BASECODE = 15,    // 32-bit integer
  EIT_NATIVECODE = 16,  // 32-bit integer
  EIT_ADOCODE = 17,     // 32-bit integer
  EIT_BASEMESSAGE = 18,
  EIT_NATIVEMESSAGE = 19,
  EIT_ADOMESSAGE = 20,
  EIT_DATAACCESS = 21,  // a CKVUnknown, one reference held; not persisted
  EIT_INFOCLIENT = 22,
  EIT_INFOSERVEUR = 23,
  EIT_PILEKS = 24,
  EIT_DATEHEURE = 25,
  EIT_LOCKINFO = 26,
  EIT_CORRIGE_ETAT = 27,
  EIT_INFOCS = 28,
  EIT_POINTER = 29,  // a plain pointer, never freed; not shown nor persisted
  EIT_XINFO = 30,    // 32-bit integer
  EIT_COMPOSANT = 31,
  EIT_SERVEURCS = 32,
  EIT_PILEC = 33,
  EIT_IGNORED34 = 34,
  EIT_IGNORED35 = 35,
  EIT_HLOCKTIME = 36,  // 64-bit integer; not persisted
  EIT_HCNXID = 37,     // 32-bit integer; not persisted
  EIT_EXCEPTIONDOTNET = 38,  // an IExceptionObject, one reference held; not persisted
  EIT_POSITION_ERREUR = 39,  // not persisted
  EIT_LAST = 39,
};

// What an EIT_EXCEPTIONDOTNET item holds: add-reference is its second
// operation and release its third.
class IExceptionObject {
 public:
  virtual void Operation0() noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;

 protected:
  ~IExceptionObject() = default;
};

// One item of tabInfo: value is a text, an integer or an object; valueHigh
// the high word of a 64-bit number.
struct STInfoItem {
  int32_t nId;
  uint32_t reserved;
  uintptr_t value;
  uint32_t valueHigh;
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(STInfoItem) == 16);
#endif

// Parts of the full text (CXError::BuildFullText).
enum : uint32_t {
  kFullTextModule = 0x1,
  kFullTextPosition = 0x2,
  kFullTextLevel = 0x4,
  kFullTextCode = 0x8,
  kFullTextExtra = 0x10,
  kFullTextSystemCode = 0x20,
  kFullTextSystemMessage = 0x40,
  kFullTextMessage = 0x80,
  kFullTextDebug = 0x100,
  kFullTextInfo = 0x200,
  kFullTextInner = 0x800,
  kFullTextShownCode = 0x400,
  kFullTextAll = 0xFFF,
  kFullTextNoMessageHeading = 0x40000000,
  kFullTextOnlyContent = 0x80000000,
};

class CXError : public CKVUnknown {
 public:
  // An object without error (level 1). The module is not stored.
  explicit CXError(const ModuleInfo* module = nullptr) noexcept;
  CXError(const CXError& source) noexcept;
  CXError(int32_t component, CXError* source, bool bMove) noexcept;
  ~CXError() override;
  CXError& operator=(const CXError&) = delete;

  // Text operations of the object's own allocator (operations 2-9).
  // 2: a fresh copy into the field (the old value is not freed); null for null.
  virtual void DuplicateText(char16_t** field, const char16_t* text) noexcept;
  // 3: room for n characters and the terminator; false when refused.
  virtual bool bResizeText(char16_t** field, uint32_t n) noexcept;
  // 4: replaces the field's text (nothing when it is the field's own buffer).
  virtual void AssignText(char16_t** field, const char16_t* text) noexcept;
  // 5
  virtual void AppendText(char16_t** field, const char16_t* text) noexcept;
  // 6: frees the field and sets it null.
  virtual void FreeText(char16_t** field) noexcept;
  // 7: appends a copy (or the moved content) of source as a nested error;
  // unless bQuiet, the first nested error's message joins this message.
  virtual void AddInnerError(CXError* source, bool bMove, bool bQuiet) noexcept;
  // 8
  virtual void FreeInnerErrors() noexcept;
  // 9: copy unless source is this object.
  virtual void Assign(CXError* source) noexcept;

  void CopyFrom(const CXError& source) noexcept;
  void MoveFrom(CXError& source) noexcept;

  // Setting an error. Message parameters are inserts %1, %2 ... of the
  // message texts, one word each: wide texts by default (%1 or %1!s!),
  // %1!S! an 8-bit text, %1!u!, %1!d!, %1!08X! ... numbers.
  void SetError(const ModuleInfo* module, uint32_t id, ...) noexcept;
  void SetErrorKeepDetails(const ModuleInfo* module, uint32_t id, ...) noexcept;
  void SetErrorV(const ModuleInfo* module, uint32_t id, va_list arguments) noexcept;
  void SetResourceError(const ModuleInfo* module, uint32_t message, ...) noexcept;
  void SetResourceErrorV(const ModuleInfo* module, uint32_t message, va_list arguments) noexcept;
  void PrependResourceError(const ModuleInfo* module, uint32_t message, ...) noexcept;
  void PrependResourceErrorV(const ModuleInfo* module, uint32_t message, va_list arguments) noexcept;
  void AppendMessage(const char16_t* text) noexcept;
  // Appends a debug line; null or empty does nothing.
  void AddText(const char16_t* text) noexcept;
  // The format is the caller's own literal (wide printf rules, %s a wide
  // text): never pass outside data as the format.
  void AddFormattedText(const char16_t* format, ...) noexcept;
  void SetModule(const ModuleInfo* module, bool bForce) noexcept;
  void SetSystemError(uint32_t code) noexcept;
  // Keeps the text of the stored system error code as the system message.
  void FormatSystemMessage() noexcept;
  void SetSystemErrorV(uint32_t code, ...) noexcept;
  void Reset() noexcept;

  // Info items. value points to the text, the 32-bit or the 64-bit number,
  // or is the object for ids 21, 29 and 38; null changes nothing.
  void SetInfoItem(int32_t id, const void* value) noexcept;
  // Writes into value: a pointer (texts, objects) or the number (4 or 8 bytes).
  bool bGetInfoItem(int32_t id, void* value) const noexcept;
  // The n-th item: id 0 for ids 34, 35 and those outside 1-39; 64-bit values
  // fill the caller's 8 bytes.
  void GetInfoItemAt(uint32_t index, int32_t* id, void* value) const noexcept;
  void FreeInfoItem(STInfoItem* item) noexcept;
  void ClearInfoItems() noexcept;
  uint32_t nInfoCount() const noexcept { return tabInfo.nCount(); }

  // Appends the full text to a heap wide string (common/heapstrings).
  void BuildFullText(char16_t** out, uint32_t flags) const noexcept;
  // One item line into a freshly freed heap string; value as in SetInfoItem.
  void FormatInfoItem(int32_t id, const void* value, char16_t** out, bool bShowEmpty) const noexcept;

  bool WriteToStream(CBinaryStream& stream) const noexcept;
  // 1 when read; 0 when refused (the object then holds what was read so far).
  bool ReadFromStream(CBinaryStream& stream) noexcept;

  uint32_t nInnerCount() const noexcept { return ptabInner ? ptabInner->nCount() : 0; }
  CXError* pInner(uint32_t index) const noexcept;
  uint32_t nMessageIdCount() const noexcept { return tabMessageId.nCount(); }
  uint32_t nMessageId(uint32_t index) const noexcept;
  bool bIsError() const noexcept { return nLevel != kErrorLevelNone; }

  int32_t nLevel = kErrorLevelNone;
  int32_t nCode = 0;
  char16_t* pszMessage = nullptr;
  char16_t* pszDebug = nullptr;
  char16_t* pszFunction = nullptr;
  char16_t* pszModule = nullptr;
  char16_t* pszModuleVersion = nullptr;
  uint8_t nFunctionKind = 0;
  int32_t nShownCode = 0;
  CDynArray tabMessageId{4, 1};
  CDynArray tabInfo{sizeof(STInfoItem), 1};
  int32_t nSystemError = 0;
  char16_t* pszSystemMessage = nullptr;
  char16_t* pszPosition = nullptr;
  uint16_t wLine = 0;
  uint16_t wColumn = 0;
  CDynArray* ptabInner = nullptr;  // of CXError*, owned
  char16_t* pszPositionOwner = nullptr;
  int32_t nComponent = 0;
  int32_t nExtra = 0;

 private:
  void PutMessageText(const ModuleInfo* module, uint32_t message, va_list arguments, bool bPrepend) noexcept;
  void StoreInfoValue(STInfoItem& item, int32_t id, const void* value) noexcept;
  STInfoItem* pFindInfoItem(int32_t id) const noexcept;
  void TakeInfoItemsFrom(const CXError& source, bool bMove) noexcept;
};
