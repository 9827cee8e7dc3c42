#pragma once
// CDataSource: what a context opens under a logical name. It keeps that
// name as given and folded (case and accents ignored), a two-character
// second name (its folded short code, or all zeros), its private copy of
// the file's settings, the file's description and, for the kinds that
// read a physical file, one use of that file. Uses (one per holder, the
// last one given back closes it through its core) and references (one
// for the maker and one per table entry, the last one deletes it) are
// counted apart. Besides its own entries it offers the record level and
// link processing their two interfaces on the same object.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/datasource/IntegrityAccess.h"
#include "database/datasource/RecordAccess.h"

class CBinaryStream;
class CCloneMap;
class CDatabaseContext;
class CEngineCore;
class CFileDescription;
class CFileSettings;
class CItemDescription;
class CPhysicalFile;
class CRecordBuffer;
class CSourceItem;
struct SCreationParameters;
struct SItemStreamState;
class CTypedValue;
class CXError;
struct CFilterBounds;

// Data-source kinds.
enum : int32_t {
  kSourceFile = 0,
  kSourceProviderFile = 2,
  kSourceQuery = 5,
  kSourceUnion = 6,
  kSourceMergedView = 7,
  kSourceJoinedView = 8,
  kSourceRemoteCall = 17,
  kSourceServerTable = 19,
  kSourceRemote = 20,
};

// Open option: a physical file already attached is kept and used (else
// the open closes the source first and takes its file again).
inline constexpr uint32_t kOpenKeepFile = 0x20000000;

class CDataSource : public IRecordAccess, public IIntegrityAccess {
 public:
  // The source keeps a private copy of the file's settings.
  CDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName, const CFileSettings& settings);
  virtual ~CDataSource();
  CDataSource(const CDataSource&) = delete;
  CDataSource& operator=(const CDataSource&) = delete;

  int32_t nGetKind() const noexcept override { return m_kind; }
  virtual bool bHoldsQueryResult() const noexcept { return false; }
  virtual bool bIsView() const noexcept { return false; }

  const char16_t* pszGetName() const noexcept override { return m_logicalName.c_str(); }
  const std::u16string& LogicalName() const noexcept { return m_logicalName; }
  const std::u16string& FoldedName() const noexcept { return m_foldedName; }
  // The folded short code, empty when there is none.
  std::u16string SecondName() const { return std::u16string(m_secondName); }
  // Stores the code folded into its three characters.
  void SetSecondName(const std::u16string& shortCode) noexcept;
  void ClearSecondName() noexcept { m_secondName[0] = m_secondName[1] = m_secondName[2] = 0; }
  const char16_t* pszGetNameFolded() const noexcept override { return m_foldedName.c_str(); }
  // The name the source answers to in a query (its logical name unless
  // set otherwise), as given and folded.
  const char16_t* pszGetAlias() const noexcept { return m_alias.c_str(); }
  const char16_t* pszGetAliasFolded() const noexcept { return m_aliasFolded.c_str(); }
  void SetAlias(const std::u16string& alias);
  // This source when the folded name is exactly its folded alias, else
  // null.
  virtual CDataSource* bHasName(const char16_t* foldedName) noexcept;
  // The owning database context.
  CDatabaseContext* pGetContext() noexcept override;
  // Whether the source shows the NULL row an outer join gave it; a name
  // (folded) asks only when it is the source's alias.
  bool bShowsNullRow(const char16_t* foldedName) const noexcept;
  void SetShowsNullRow(bool shows) noexcept { m_showsNullRow = shows; }
  // Keep-key mode: a filter walk leaves the key its caller gave as it
  // was. Setting answers the mode before; selectors 0 and 1 store bit 0 of
  // the value, any other only asks.
  bool bSetKeepKeyMode(uint32_t selector, uint32_t value) noexcept;
  void SetKeepKeyMode(uint32_t mode) noexcept { m_keepKey = (mode & 1) != 0; }
  bool bKeepsKey() const noexcept { return m_keepKey; }

  void AddUse() noexcept { m_uses.fetch_add(1); }
  // The last use closes the source through its core.
  void ReleaseUse();
  uint32_t nUses() const noexcept { return m_uses.load(); }
  void AddReference() noexcept { ++m_references; }
  // Deletes the source at the last reference; answers those left.
  uint32_t ReleaseReference() noexcept;
  uint32_t nReferences() const noexcept { return m_references; }

  CFileSettings& Settings() noexcept { return *m_settings; }
  const CFileSettings& Settings() const noexcept { return *m_settings; }
  CEngineCore& Core() noexcept { return m_core; }

  // Keeps one use of the physical file, given back when the source goes.
  virtual void AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags);
  CPhysicalFile* pGetPhysicalFile() const noexcept override { return m_physicalFile; }
  // The flags of the last attach; the use of the file given back (the
  // source then holds no file).
  uint32_t nGetOpenFlags() const noexcept { return m_openFlags; }
  void DetachPhysicalFile() noexcept;
  // The logical structure of the source (one use held).
  void SetDescription(CFileDescription* description) noexcept override;
  CFileDescription* pGetDescription() const noexcept override { return m_description; }
  // The password the source opens its file with.
  void SetPassword(const std::u16string& password);
  // Opens the physical file for the access when it is not open yet (or open
  // only for reading where writing is asked); with create, a missing data
  // file is made first.
  void OpenFile(uint32_t access, bool create);
  // The physical file made anew for the access, empty.
  void MakeFileAnew(uint32_t access);
  // Called before the source is closed; the base has nothing to do.
  virtual void PrepareClose() {}
  // A source that gave its file back takes it again, its files left as
  // they are; the base always holds its file.
  virtual void OpenPhysicalFileIfClosed() {}

  // What the properties read of every kind of source: whether it holds a
  // query result, query option 0, the record it stands on (-1: none), the
  // current key item, the file's version and number range (first, last).
  bool bIsQuery() const noexcept { return bHoldsQueryResult(); }
  virtual bool bGetQueryOption0() const noexcept { return false; }
  virtual int64_t wGetCurrentRecordNumber() const noexcept { return -1; }
  // The same where a record without a number answers -1 too.
  virtual int64_t wGetCurrentRecordNumberOrNone() const noexcept { return wGetCurrentRecordNumber(); }
  // The record of a version of a modification conflict (2010 to 2012):
  // a source that keeps none answers null with the state 64 (no record).
  virtual CRecordBuffer* pGetConflictRecord(uint32_t* state, uint32_t version);
  virtual const CItemDescription* pGetKeyItem() const { return nullptr; }
  uint32_t nGetFileVersion() override { return 0; }
  virtual void GetNumberRange(int64_t* first, int64_t* last);
  // The bounds of the filter given last (null: none), and the same while
  // they are in force (a key item and, on it, a filter), shared with the
  // caller.
  std::shared_ptr<const CFilterBounds> pGetFilterBounds() const noexcept { return m_pFilterBounds; }
  virtual std::shared_ptr<const CFilterBounds> pGetFilterBoundsInForce() const { return nullptr; }
  // Keeps the bounds (typed values; null: none) and the condition of the
  // filter set on the key, in a new object: one a caller shares does not
  // change.
  void RecordFilterBoundValues(const CItemDescription& key, const CTypedValue* lower, const CTypedValue* upper,
                               const std::u16string& condition, uint32_t option);
  // The same from the stored bytes of the bounds (null: none), kept as
  // binary values.
  void RecordFilterBounds(const CItemDescription& key, const uint8_t* lower, uint32_t lowerLength,
                          const uint8_t* upper, uint32_t upperLength, const std::u16string& condition);
  void SetFilterBounds(std::shared_ptr<const CFilterBounds> bounds) noexcept { m_pFilterBounds = std::move(bounds); }
  void ReleaseFilterBounds() noexcept { m_pFilterBounds.reset(); }
  // The text setting of the source: the 8-bit text stored last (each byte
  // one character), empty until one is stored.
  virtual std::u16string SettingText() const;
  void SetTextSetting(const std::string& text) { m_setting = text; }
  // The mode the program gave the source (1 to 15), 0 while none.
  void SetSourceMode(uint32_t mode) noexcept { m_sourceMode = mode; }
  uint32_t nSourceMode() const noexcept { return m_sourceMode; }
  // Whether a walk in record order checks the Escape key between rows.
  void SetEscapeCheck(bool check) noexcept { m_escapeCheck = check; }
  bool bChecksEscape() const noexcept { return m_escapeCheck; }

  // The property getters (DataSourceProperties.h), one per property: each
  // fills the value for the selector (an item number or -1) and answers
  // true, or fills the error and answers false. The defaults read the
  // file's description; the ones no description answers are not
  // applicable to the base (72106).
  virtual bool bGetProperty1(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty2(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty3(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty4(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty5(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty6(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty7(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty8(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty9(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty10(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty11(int32_t selector, CTypedValue* out, CXError* error);
  // The storage kind code of the file (type 8).
  virtual bool bGetProperty12(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty13(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty14(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty15(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty16(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty17(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty18(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty19(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty21(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty38(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty50(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty51(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty57(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty62(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty63(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty65(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty66(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty67(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty70(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty84(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty85(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty89(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty99(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty100(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty121(int32_t selector, CTypedValue* out, CXError* error);
  virtual bool bGetProperty123(int32_t selector, CTypedValue* out, CXError* error);
  // Bits 0x01000000 and 0x00800000 of the description's option word.
  virtual bool bGetProperty96Value(int32_t selector);
  virtual bool bGetProperty133Value(int32_t selector);
  // The answer of a property that does not apply: 72106 naming the source.
  bool bNotApplicable(CXError* error) const;
  // The description's own answer of the property, else not applicable.
  bool bDescriptionAnswer(uint32_t property, int32_t selector, CTypedValue* out, CXError* error) const;

  // Opening and creating the file (DataSourceOpen.cpp), the mode an
  // access word (0x80000000 read, 0xC0000000 read and write, 0: read and
  // write). Open: the password, when given, is the source's first.
  virtual void Open(uint32_t mode, uint32_t options, const std::u16string& password);
  // Opens the file, made first when it does not exist.
  virtual void CreateIfMissing(uint32_t mode, const std::u16string& password);
  // Makes the file anew and empty: an existing file loses its records.
  virtual void Create(uint32_t mode, const std::u16string& password);
  // Open; a file or folder that is not there (system error 2 or 3) is
  // created when the context creates files automatically.
  void OpenOrCreate(uint32_t mode, uint32_t options, const std::u16string& password) override;
  // Whether the open in force can serve the mode asked; the base always
  // can.
  bool bNegotiateOpenMode(uint32_t requested, bool temporary) override;
  // OpenOrCreate for a caller that takes no exception (with negotiate,
  // only when the negotiation answers true): a failure fills the error
  // object and answers false. The strict form leaves the error's number
  // as raised.
  bool bOpenSafe(uint32_t mode, uint32_t options, const std::u16string& password, bool negotiate, CXError* error);
  bool bOpenSafeStrict(uint32_t mode, uint32_t options, const std::u16string& password, bool negotiate,
                       CXError* error);

  // What only query results, views and other kinds do: the base raises
  // 72119 naming the source (DataSourceDefaults.cpp).
  virtual void ExecuteQuerySorted();
  virtual void ExecuteQueryText();
  virtual void ExecuteQuery();
  virtual void WriteResultToSource();
  virtual void SortResult();
  virtual void DropResultOrders();
  virtual void DiscardResult();
  virtual void ResetResult();
  void ReservedFailingOperation();
  // 72322: the base keeps no version.
  virtual uint32_t nGetVersion();
  // 72201 naming the source: the base converts no structure.
  uint32_t nConvertFrom(CDataSource& source, uint32_t options) override;
  // The source itself for the query kinds, else 72326.
  CDataSource* pAsQuery3() override;
  // 72327 naming the source: an operation this kind does not offer.
  [[noreturn]] void UnsupportedOperation() const;
  // The function called with the source and the two arguments (query
  // kinds visit their sources too); answers its result.
  using SourceCallback = int32_t (*)(CDataSource& source, void* a, void* b);
  virtual int32_t nCallCallback(SourceCallback function, void* a, void* b);
  // Appends the source (query kinds append their sources); answers 0.
  virtual int32_t AppendToArray(std::vector<CDataSource*>& sources);

  // The data-source entries every kind answers, in their order. The value
  // interfaces of items are the item objects (null when there is none):
  // by name, by name and table, by 0-based rank, the default key item's;
  // a sub-item of an item (state 2 when the item is missing).
  virtual CSourceItem* pGetItemValue(const std::u16string& name);
  virtual CSourceItem* pGetItemValueQualified(const std::u16string& name, const std::u16string& table);
  const CFileDescription* pGetDescriptionInterface() const noexcept { return m_description; }
  virtual CSourceItem* pGetDefaultKeyItemValue();
  void AddCorrelationByValue(CSourceItem* first, CSourceItem* second) { AddCorrelation(first, second); }
  virtual CSourceItem* pGetSubItemValue(uint32_t* state, const std::u16string& name, const std::u16string& subName);
  // The settings of a query's fill: nothing for the other kinds.
  virtual void SetQueryOption0(bool option) {}
  virtual void SetOffsetAfterFill(int64_t offset) {}
  virtual void SetLimitEnd(int64_t end) {}
  virtual void SetLimitPercent(uint32_t percent) {}
  virtual void SetHavingCondition(const std::u16string& condition) {}
  // Copies through a copy map: the copy of the source (made once however
  // often it is asked); whether the map holds the source's copy, given in
  // copy.
  CDataSource* pDuplicateDefault(CCloneMap& map) { return pDuplicate(map); }
  bool bFindCopyInMap(CDataSource** copy, const CCloneMap& map) const;
  // The copy step every kind's copy starts with: the map learns this
  // source as the other's copy (unless it holds one), and this source
  // takes the other's alias, short code, text setting, keep-key mode,
  // Escape check, NULL-row mark and filter bounds.
  void CopyBaseFrom(const CDataSource& other, CCloneMap& map);
  // The small state of the source in a stream (little endian): the flags
  // (32 bits); with flag 0x1 out, found and keep-key mode (32 bits each,
  // 0 or 1); with flag 0x4 the state of the item named last, written by
  // the item with the same flags, one byte 0 when there is none. Reading
  // takes the same form back; false (nothing changed) when the stream is
  // short or damaged, or holds an item's state and no item is named last.
  virtual bool WriteState(CBinaryStream& stream, uint32_t flags);
  virtual bool ReadState(CBinaryStream& stream);
  // The base state read, and put in force.
  struct SBaseState {
    uint32_t flags = 0;
    bool out = true, found = false, keepKey = false;
    std::shared_ptr<SItemStreamState> item;  // the last item's, when read
  };
  bool bReadBaseState(CBinaryStream& stream, SBaseState* state) const;
  void ApplyBaseState(const SBaseState& state);
  // Where the source stands, for the kinds that stand on records: out on
  // none, found after a move or search that met what it looked for.
  virtual bool bIsOut() const noexcept { return true; }
  virtual bool bIsFound() const noexcept { return false; }
  virtual void SetOut(bool out) noexcept {}
  virtual void SetFound(bool found) noexcept {}
  // The item named last (null: none).
  virtual CSourceItem* pGetLastItem() const noexcept { return nullptr; }
  // Marks the source in the map as its own copy, so that a copy of
  // something holding it shares it; answers the copy the map held already
  // (null when it held none).
  CDataSource* KeepSharedInCopy(CCloneMap& map);
  // ExecuteQuery holding the condition (the base runs none: 72119).
  virtual void ExecuteQueryWithCondition(const std::u16string& condition) { ExecuteQuery(); }
  virtual void WaitQueryFilled() {}
  virtual void SetLimitOffset(int64_t offset) {}
  virtual CSourceItem* pGetItemValueAt(uint32_t n);
  virtual void SetJoinFilter() {}
  virtual void WatchOuterItem(CSourceItem* item) {}
  // The source a result or a plan node reads (null: none).
  virtual CDataSource* pGetSource() noexcept { return nullptr; }
  // Whether the rows are the records of one stored file.
  virtual bool bIsDirectTable() const noexcept = 0;
  virtual bool bIsReadyForRead() const noexcept { return false; }
  // The rows a result holds so far; filling answers whether its fill runs.
  virtual int32_t nGetAvailableRowCount(bool* filling);
  virtual int32_t nGetResultNumber() { return 0; }
  bool bReservedFalseA() const noexcept { return false; }
  static void ReservedClearOutputs(int32_t* first, int32_t* second) noexcept;
  virtual uint32_t nFileRequestF() { return 0; }
  // The memory the source holds; the base counts none.
  virtual uint32_t nGetMemorySize() const noexcept { return 0; }
  // The failure of an asynchronous fill waiting to be raised (null: none).
  virtual CXError* pTakePendingFillError() { return nullptr; }
  // Whether the call that met it runs again: the fill tries again, else it
  // ends with the rows it has.
  virtual void AnswerFillError(bool retry) {}
  virtual int32_t nForwardToProvider() { return 0; }
  // Whether the physical kind stores items in binary form (1 or 18).
  virtual bool bIsItemBinary() const noexcept;
  virtual bool bIsProviderAS400() const noexcept { return true; }
  // A kind that cannot be copied answers null.
  virtual CDataSource* pDuplicate(CCloneMap& map) { return nullptr; }
  virtual void ServerOperationA() {}
  virtual void ServerOperationB() {}
  // The item's value in the record of the number; the base answers an
  // empty byte value.
  virtual bool bGetItemValueOfRecordEx(const std::u16string& itemName, int64_t recordNumber, CTypedValue& out);
  void ReservedOperationA() noexcept {}
  void ReservedOperationB() noexcept {}
  virtual void RebuildFullTextIndex() {}
  virtual uint32_t nGetSourceSavedPositionCount() const noexcept { return 0; }
  virtual int64_t nGetSourceSavedPositionValue(uint32_t n) const noexcept { return 0; }
  virtual void CopyRecordToSourceFile() {}
  virtual void CopyRecordFromSourceFile() {}
  virtual const void* pApplyExecutionCondition() { return nullptr; }
  // Whether the current key already gives the order of the items named,
  // with the browse mode that gives it; the base answers false with 1010.
  virtual bool bIsOrderServedByKey(const std::vector<std::u16string>& sortItems, int32_t* order) const;
  // The key made current, ascending.
  virtual int32_t nSetKeyAndScan(const char16_t* keyName) = 0;
  // Whether writes can go through to stored records.
  virtual bool bIsUpdatable() const noexcept = 0;
  virtual void FreeTransactionRecords() {}
  virtual int32_t nProviderRequestA() { return 0; }
  virtual int32_t nProviderRequestB() { return 0; }
  static void ServerOperationC(int32_t* out) noexcept { *out = 0; }
  virtual uint32_t nFileRequestC() { return 0; }
  // Whether the records that carry the key value (stored form) number
  // between the counts (-1: open); found, when asked, whether one does.
  // The base answers true.
  virtual bool bCheckKeyValue(const CItemDescription& key, const uint8_t* value, int32_t length, int64_t minimum,
                              int64_t maximum, bool* found) {
    return true;
  }
  virtual bool bReservedFalseB() const noexcept { return false; }
  virtual uint32_t nFileRequestD() { return 0; }
  // What the file tells of the item named (or numbered), which becomes
  // the item named last; the base answers 0.
  virtual int32_t nKeyQuery(const std::u16string& itemName) { return 0; }
  virtual void AddCorrelation(CSourceItem* first, CSourceItem* second) {}
  void ReservedOperationC() noexcept {}
  virtual int32_t nRecordRequest() { return 0; }
  // The steps of a plan node building its item list: nothing elsewhere.
  virtual void BindComputedItems() {}
  virtual int32_t FinishItemList() { return 0; }
  virtual void AddSourceItem(CSourceItem* item) {}
  virtual void AddComputedColumn() {}
  virtual void AddItemObject(CSourceItem* item) {}
  // The record buffers made again for a changed description.
  virtual void RebindRecordBuffers(const CFileDescription* before, const CFileDescription* after) {}
  virtual CDataSource* pGetSourceNode() noexcept { return nullptr; }
  virtual void nFileRequestE() {}
  // The physical kind of the file the source reads.
  virtual uint32_t nGetPhysicalKind() const noexcept = 0;

  // The record level's entries (RecordAccess.h) that every kind answers
  // alike (DataSourceRecordAccess.cpp).
  void AddRef() noexcept override { AddUse(); }
  uint32_t Release() override;
  uint32_t nReservedA() const noexcept override { return 0; }
  uint32_t nReservedB() const noexcept override { return 0; }
  uint32_t nReservedC() const noexcept override { return 0; }
  uint32_t nReservedD() const noexcept override { return 0; }
  uint32_t nReservedE() const noexcept override { return 0; }
  void ReservedF() noexcept override {}
  uint32_t nReservedG() const noexcept override { return 0; }
  uint32_t nReservedH() const noexcept override { return 0; }
  uint32_t nReservedI() const noexcept override { return 0; }
  uint32_t nReservedJ() const noexcept override { return 0; }
  uint32_t nReservedK() const noexcept override { return 0; }
  const char16_t* pszGetSettingsName() const noexcept override;
  uint32_t nReservedL() const noexcept override { return 0; }
  uint32_t nGetOpenMode() const noexcept override { return 0xC0000000u; }
  CRecordBuffer* pGetOverrideBuffer() const noexcept override { return nullptr; }
  CRecordBuffer* pGetSavedRecordBuffer() const noexcept override { return nullptr; }
  CRecordBuffer* pGetSavedReadImage() const noexcept override { return nullptr; }
  void SetOverrideBuffer(CRecordBuffer* buffer) noexcept override {}
  uint32_t SetConflictFileRecord(const CRecordBuffer& record) override { return 0; }
  void SetConflictFileRecordNumber(const CRecordBuffer& record) override {}
  CRecordBuffer* pGetConflictFileRecord() const noexcept override { return nullptr; }
  uint32_t nReservedM() const noexcept override { return 0; }
  uint32_t nReservedN() const noexcept override { return 1; }
  uint32_t nReservedO() const noexcept override { return 1; }
  int32_t nReservedP() const noexcept override { return -1; }
  int32_t nReservedQ() const noexcept override { return -1; }
  bool bGetFileFlag1() const noexcept override { return false; }
  void SetFileFlag1(bool flag) noexcept override {}
  uint32_t nReservedR() const noexcept override { return 1; }
  void ReservedS() noexcept override {}
  bool bGetFileFlag4() const noexcept override { return true; }
  bool bGetFileFlag5() const noexcept override { return true; }
  void SetFileFlag5(bool flag) noexcept override {}
  uint32_t nReservedT() const noexcept override { return 0; }
  CDataSource* pGetDataSource() noexcept override { return this; }
  void* pCreateIntegrityContext() override { return nullptr; }
  void ReservedU() noexcept override {}
  void ReservedV() noexcept override {}
  bool bIsFillFinished() const noexcept override { return true; }
  void PrepareRecordAccess() override {}
  void ChangeOpenMode(uint32_t mode, bool keep) override {}
  void ReservedW() noexcept override {}
  uint32_t nReservedX() const noexcept override { return 0; }
  uint32_t nReservedY() const noexcept override { return 0; }
  const char16_t* pszGetPassword() const noexcept override;
  uint32_t nReservedZ() const noexcept override { return 0; }
  IIntegrityAccess* pGetIntegrityInterface() noexcept override { return this; }
  IIntegrityAccess* pGetIntegrityInterface2() noexcept override { return this; }
  CDataSource* pAsDataSource1() noexcept override { return this; }
  CDataSource* pAsDataSource2() noexcept override { return this; }
  CDataSource* pAsDataSource3() noexcept override { return this; }
  CDataSource* pAsDataSource4() noexcept override { return this; }
  CDataSource* pAsQuery() noexcept override { return bHoldsQueryResult() ? this : nullptr; }
  CDataSource* pAsQuery2() noexcept override { return pAsQuery(); }
  IRecordAccess* pGetSelf() noexcept override { return this; }

  // Link processing's entries (IntegrityAccess.h) that every kind answers
  // alike.
  bool bIntegrityReservedA() const noexcept override { return true; }
  bool bIntegrityReservedB() const noexcept override { return true; }
  uint32_t nIntegrityReservedC() const noexcept override { return 0; }
  uint32_t nIntegrityReservedD() const noexcept override { return 0; }
  bool bItemValueDiffers(const CItemDescription& item, const CRecordBuffer& first,
                         const CRecordBuffer& second) const override;
  bool nLinkState(uint32_t kind) const override;
  bool bSkipsIntegrity() const noexcept override { return m_skipsIntegrity; }
  bool bIsLinkActive(const std::u16string& link, uint32_t kind, bool source) const override;
  // From then on, writes of the source skip the checks of its links.
  void SetSkipsIntegrity() noexcept { m_skipsIntegrity = true; }
  IIntegrityAccess* pGetContextInterface() noexcept override { return nullptr; }

 private:
  // The creation's parameters: the source's record images and password.
  SCreationParameters CreationParameters(uint32_t access);

  CEngineCore& m_core;
  int32_t m_kind;
  std::u16string m_logicalName;
  std::u16string m_foldedName;
  std::u16string m_alias;
  std::u16string m_aliasFolded;
  std::string m_setting;
  bool m_showsNullRow = false;
  bool m_escapeCheck = false;
  bool m_keepKey = false;
  bool m_skipsIntegrity = false;
  uint32_t m_sourceMode = 0;
  char16_t m_secondName[3] = {0, 0, 0};
  std::atomic<uint32_t> m_uses{0};
  uint32_t m_references = 0;
  CFileSettings* m_settings;
  CFileDescription* m_description = nullptr;
  CPhysicalFile* m_physicalFile = nullptr;
  uint32_t m_openFlags = 0;
  std::shared_ptr<const CFilterBounds> m_pFilterBounds;

 public:
  // What the context's operations ask of a source (DataSourceContextCalls.cpp);
  // a source that reads no data file has none of them (72117).
  // The place of the current record along the key in thousandths of the
  // scale, also stored in *out.
  virtual int32_t nGetPositionFraction(int32_t* out, const char16_t* key, uint32_t scale, uint32_t extra);
  // The text of the binary memo item's memo in the current record (none:
  // emptied); "*" stands for every binary memo item and acts only
  // without a text. Items whose memos are not read are passed over.
  virtual void SendBinaryMemoText(const std::u16string& item, const std::u16string* text);
  // A part of the memo of the item in the record of the number (0: the
  // current one) as a value: an empty buffer unless the item is a binary
  // memo whose description keeps parts.
  virtual bool ReadMemoPart(const std::u16string& item, int64_t record, uint32_t first, uint32_t second,
                            uint32_t third, CTypedValue* out);
};
