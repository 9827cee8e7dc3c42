#pragma once
// CDataSource: what a context opens under a logical name. It keeps that
// name as given and folded (case and accents ignored), a two-character
// second name (its folded short code, or all zeros), its private copy of
// the file's settings, the file's description and, for the kinds that
// read a physical file, one use of that file. Uses (one per holder, the
// last one given back closes it through its core) and references (one
// for the maker and one per table entry, the last one deletes it) are
// counted apart.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CEngineCore;
class CFileDescription;
class CFileSettings;
class CItemDescription;
class CPhysicalFile;
class CTypedValue;
class CXError;
struct CFilterBounds;

// Data-source kinds.
enum : int32_t {
  kSourceFile = 0,
  kSourceProviderFile = 2,
  kSourceQuery = 5,
  kSourceUnion = 6,
  kSourceRemoteCall = 17,
  kSourceServerTable = 19,
  kSourceRemote = 20,
};

class CDataSource {
 public:
  // The source keeps a private copy of the file's settings.
  CDataSource(CEngineCore& core, int32_t kind, const std::u16string& logicalName, const CFileSettings& settings);
  virtual ~CDataSource();
  CDataSource(const CDataSource&) = delete;
  CDataSource& operator=(const CDataSource&) = delete;

  int32_t nGetKind() const noexcept { return m_kind; }
  virtual bool bHoldsQueryResult() const noexcept { return false; }
  virtual bool bIsView() const noexcept { return false; }

  const char16_t* pszGetName() const noexcept { return m_logicalName.c_str(); }
  const std::u16string& LogicalName() const noexcept { return m_logicalName; }
  const std::u16string& FoldedName() const noexcept { return m_foldedName; }
  // The folded short code, empty when there is none.
  std::u16string SecondName() const { return std::u16string(m_secondName); }
  // Stores the code folded into its three characters.
  void SetSecondName(const std::u16string& shortCode) noexcept;
  void ClearSecondName() noexcept { m_secondName[0] = m_secondName[1] = m_secondName[2] = 0; }

  void AddUse() noexcept { m_uses.fetch_add(1); }
  // The last use closes the source through its core.
  void ReleaseUse();
  uint32_t nUses() const noexcept { return m_uses.load(); }
  void AddReference() noexcept { ++m_references; }
  // Deletes the source at the last reference; answers those left.
  uint32_t ReleaseReference() noexcept;
  uint32_t nReferences() const noexcept { return m_references; }

  CFileSettings& Settings() noexcept { return *m_settings; }
  CEngineCore& Core() noexcept { return m_core; }

  // Keeps one use of the physical file, given back when the source goes.
  virtual void AttachPhysicalFile(CPhysicalFile* file, uint32_t openFlags);
  CPhysicalFile* pGetPhysicalFile() const noexcept { return m_physicalFile; }
  // The logical structure of the source (one use held).
  void SetDescription(CFileDescription* description) noexcept;
  CFileDescription* pGetDescription() const noexcept { return m_description; }
  // The password the source opens its file with.
  void SetPassword(const std::u16string& password);
  // Opens the physical file for the access when it is not open yet (or open
  // only for reading where writing is asked); with create, a missing data
  // file is made first.
  void OpenFile(uint32_t access, bool create);
  // Called before the source is closed; the base has nothing to do.
  virtual void PrepareClose() {}

  // What the properties read of every kind of source: whether it holds a
  // query result, query option 0, the record it stands on (-1: none), the
  // current key item, the file's version and number range (first, last).
  bool bIsQuery() const noexcept { return bHoldsQueryResult(); }
  virtual bool bGetQueryOption0() const noexcept { return false; }
  virtual int64_t wGetCurrentRecordNumber() const noexcept { return -1; }
  virtual const CItemDescription* pGetKeyItem() const { return nullptr; }
  virtual uint32_t nGetFileVersion() { return 0; }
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
  // The text setting of the source (its defining text; none for a file).
  virtual std::u16string SettingText() const { return {}; }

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

 private:
  CEngineCore& m_core;
  int32_t m_kind;
  std::u16string m_logicalName;
  std::u16string m_foldedName;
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
