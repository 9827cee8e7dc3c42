#pragma once
// CEngineCore: the engine core of one database context. It keeps, by
// logical name, the context's open data sources, the settings of its
// files (with a template of defaults), its known names (declared files and
// the files whose physical file it opened), aliases and folder
// substitutions, and the current analysis; it makes data sources by kind
// over the physical files that the engine manager shares between contexts.
// Its lock is re-entrant; the tables change only under it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "database/descriptions/AnalysisLink.h"
#include "database/engine/core/HandleTable.h"
#include "database/engine/core/IntegritySwitches.h"
#include "database/engine/tables/KnownNameTable.h"
#include "database/localfile/AliasTables.h"
#include "database/settings/FileSettings.h"

class CAnalysis;
class CCloneMap;
class CConnection;
class CServerFile;
class CTypedValue;
class CConnectionDescription;
class CDataSource;
class CDatabaseContext;
class CEngineManager;
class CFileDescription;
class CItemDescription;
class CPhysicalFile;
class CQueryDataSource;
class CFileDataSource;
class CXError;
struct SAnalysisFileRecord;

// Kinds of known names (origins of descriptions).
enum : int32_t {
  kKnownOpened = CKnownNameTable::kInUse,
  kKnownAnalysis = CKnownNameTable::kFromAnalysis,
  kKnownDeclared = CKnownNameTable::kDeclared,
};

// Structure-check modes (option 17 of the settings).
enum : int32_t {
  kStructureCheckFull = 0x80000,
  kStructureCheckMode1 = 0x80001,
  kStructureCheckMode3 = 0x80003,
};

inline constexpr uint32_t kOpenFlagRegistered = 0x1000000;
inline constexpr uint32_t kDescriptionNotOpenable = 0x40;
inline constexpr char16_t kMainDataFolderPlaceholder[] = u"<MAIN_ND_DIR>";

// A connection described by the program.
struct SConnectionParameters {
  std::u16string name, user, password, source, database, provider, extended;
  uint32_t access = 0xC0000000u;
};

// A data file and the entry of the client/server connection that serves
// it (null for any other file).
struct SFileNameRecord {
  std::u16string name;
  CConnection* server = nullptr;
};

// The two handle tables of the core.
enum : uint32_t { kPositionTable = 0, kBookmarkTable = 1 };

class CEngineCore {
 public:
  CEngineCore(CDatabaseContext& owner, CEngineManager& manager, bool runWithoutInterface);
  ~CEngineCore();
  CEngineCore(const CEngineCore&) = delete;
  CEngineCore& operator=(const CEngineCore&) = delete;

  // The core lock, re-entrant.
  void Lock() { m_lock.lock(); ++m_nesting; }
  void Unlock() noexcept { --m_nesting; m_lock.unlock(); }
  int32_t nLockNesting() const noexcept { return m_nesting; }
  class CLocked {
   public:
    explicit CLocked(CEngineCore& core) : m_core(core) { m_core.Lock(); }
    ~CLocked() { m_core.Unlock(); }
    CLocked(const CLocked&) = delete;
    CLocked& operator=(const CLocked&) = delete;

   private:
    CEngineCore& m_core;
  };

  CDatabaseContext& Owner() noexcept { return m_owner; }
  CEngineManager& Manager() noexcept { return m_manager; }

  // Makes the analysis of the file current, shared through the engine
  // manager: everything open under the previous one is closed first.
  void SetAnalysis(const std::u16string& path, const std::u16string& password);
  // The same with an analysis in hand (one use held; null forgets it).
  void SetAnalysis(CAnalysis* analysis);
  // Closes every data source and connection, forgets the declared names and
  // the settings of the files (not the defaults) and gives the current
  // analysis back.
  void CloseAll();
  CAnalysis* pGetAnalysis() const noexcept { return m_analysis; }
  // The analysis's answer for a non-empty name; false without an analysis.
  bool bAnalysisKnowsName(const std::u16string& name) const;

  // Known names: a declared description (kind 3) or the description of an
  // opened physical file, with a use count.
  CKnownNameTable& KnownNames() noexcept { return m_knownNames; }
  void AddKnownNameUse(const std::u16string& name, int32_t kind, CFileDescription* description) {
    m_knownNames.AddUse(description, name, kind);
  }
  // The kind of a known name, 0 when it is not known.
  int32_t nKnownNameKind(const std::u16string& name) const { return m_knownNames.nKind(name); }
  CFileDescription* pKnownNameDescription(const std::u16string& name) const { return m_knownNames.pObject(name); }

  CFileAliasTable& Aliases() noexcept { return m_aliases; }
  CDirectoryAliasTable& FolderSubstitutions() noexcept { return m_folderSubstitutions; }

  // File settings.
  CFileSettings& DefaultSettings() noexcept { return m_defaultSettings; }
  CFileSettings* pGetFileSettings(const std::u16string& name, const std::u16string* shortCode, bool create,
                                  bool shared);
  // The access routes (AccessRoutes.cpp). This engine runs no remote-call
  // channel: every file keeps the direct route. Switching a file to the
  // remote route is refused (0); the direct route is recorded in the
  // file's settings, answering 0 when the file already had settings (it
  // was on that route) and 1 otherwise. The enable flag of the remote calls (1 at the
  // start) is kept for the callers that ask it; the answer is the old one.
  int32_t nSetAccessRoute(const std::u16string& name, bool remote);
  bool bSetRemoteCallsEnabled(bool enabled) noexcept;
  uint32_t nSetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod);
  uint32_t nSetDefaultMode(uint32_t mode, uint32_t lockMethod);
  // The open source that uses the physical file hands it the mode; the
  // file's answer, 0 when no open source of the core uses it.
  uint32_t nApplyModeToPhysicalFile(CPhysicalFile* file, uint32_t mode, uint32_t lockMethod);
  void SetErrorHandling(const std::u16string& name, int32_t mode, uint32_t kind, const std::u16string& procedureName,
                        void* procedure);
  int32_t nItemOption(const std::u16string& name, const std::u16string& item, uint32_t option, int32_t value);
  void SetFilePassword(const std::u16string& name, const std::u16string& password);
  int32_t nFileOption(const std::u16string& name, uint32_t option, int32_t value);
  std::u16string pszGetFileFolder(const std::u16string& name, const std::u16string& fallback);
  CConnectionDescription* pGetAssignedConnection(const std::u16string& name);
  const std::u16string* pszGetPhysicalName(const std::u16string& name);
  void ListTriggers(std::u16string* out, const std::u16string& fileNames);
  // The text of change kind 5 of the file ("*": the defaults and every
  // settings object); the answer of the last change.
  bool SetTextSetting(const std::u16string& name, const std::u16string& text);
  // The value list of the file's settings (created on demand), its open
  // data source closed first; "*": every open data source closed, the
  // defaults and every settings object given the list.
  void SetValueList(const std::u16string& name, const CFileSettings::SValueList& list);
  size_t nSettingsEntries() const noexcept { return m_settings.size(); }
  // Every settings object of the table, under the lock (one kept under
  // its name and its short code is visited for each).
  void ForEachSettings(const std::function<void(CFileSettings&)>& visit);

  // Names.
  std::u16string pszResolveAlias(const std::u16string& name) const;
  bool bIsKnownName(const std::u16string& name);
  bool bNameKind(const std::u16string& name, int32_t* kind);
  int32_t nClassifyName(const std::u16string& name);
  bool bIsItemOfFile(const std::u16string& file, const std::u16string& item) noexcept;
  // Properties of a name the program wrote (NameProperties.cpp): the name
  // of a known file is the name itself (0); its other properties are its
  // data source's, found or opened. A failure fills the error object;
  // a name that designates nothing leaves it empty; both answer false.
  bool bGetNameProperty(const std::u16string& name, int32_t index, uint32_t property, CTypedValue* out,
                        CXError* error) noexcept;
  bool bSetNameProperty(const std::u16string& name, int32_t index, uint32_t property, const CTypedValue& value,
                        CXError* error) noexcept;
  bool bHasItem(const std::u16string& file, const std::u16string& item);
  bool bIsLinkName(const std::u16string& name) const noexcept;
  // The link of the name, declared by the program or of the analysis.
  bool bFindLink(const std::u16string& name, CAnalysisLink* out) const;
  // Integrity rules of links (IntegrityRules.cpp): rule kinds 1 to 3, 4 for
  // the three; each answers the previous state. An empty or "*" link with
  // an empty or "*" file switches the rules of every link; a link alone
  // that link's; a link and a file the link from that file's side.
  int32_t nManageIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind, int32_t state);
  int32_t nManageAllIntegrity(uint32_t kind, int32_t state);
  const CLinkSwitches& IntegritySwitches() const noexcept { return m_switches; }
  int32_t nManagePairIntegrity(const std::u16string& link, const std::u16string& file, uint32_t kind,
                               int32_t state);
  // Links (Links.cpp): the one declared by the program or else of the
  // analysis named so (71219 when none is); a link the program describes,
  // checked against its files and kept until everything is closed.
  void GetLink(const std::u16string& name, CAnalysisLink* out) const;
  // The links that join the file to another: those the program declared,
  // then those of the analysis that none of them replaces.
  std::vector<CAnalysisLink> LinksOfFile(const std::u16string& file) const;
  // Raised each time the links may have changed (a link declared, the
  // analysis set or closed), so that a file's links can be kept between
  // writes.
  uint32_t nLinksGeneration() const noexcept { return m_linksGeneration; }
  void DescribeLink(const CAnalysisLink& description);
  // An item added to a description the program builds (72110 for a name
  // it has, 72111 for a second automatic identifier), the finished
  // description declared under its name (72121 without one), and a
  // description completed with what another one of the file knows: the
  // links of its items, its short code, folder and physical name.
  void AddDescribedItem(CFileDescription& description, const CItemDescription& item);
  void DeclareDescribedFile(const CFileDescription& described);
  void MergeDescription(CFileDescription& description, const CFileDescription& other);
  // The next link of the analysis that joins the file, from the running
  // index on (which it passes); *out is null past the last one or without
  // an analysis. The record stays in the core's link cache, so it lives as
  // long as the core.
  void NextLinkOfFile(uint32_t* index, const std::u16string& file, const CAnalysisLink** out);
  // The rules of a link between files of a server are the server's too,
  // which this engine does not reach.
  void SendIntegrityToServer(const std::u16string& link);
  // True for a link between two files of one server, false for two local
  // files (70912 for one of each, 70911 for two servers).
  bool bIsServerLink(const std::u16string& name, const CConnectionDescription* source,
                     const CConnectionDescription* target) const;
  void RefuseServerLink(const CAnalysisLink& link);
  void CheckLinkedItems(const CAnalysisLink& link);
  bool bIsQueryOrView(const std::u16string& name);
  // The SQL engine's kind of the name is 5; false while no SQL manager is bound.
  bool bIsSqlKind5(const std::u16string& name) const noexcept;
  std::u16string pszNameForQuery(const std::u16string& name) const;
  bool bIsKnownOrNamed(const std::u16string& name);
  void ReleaseQueryName(const std::u16string& name);
  void BuildFolder(const std::u16string& name, const std::u16string& folder, const std::u16string& mainFolder,
                   char16_t out[261]) const;
  std::u16string pszSubstituteFolder(const std::u16string& folder) const;
  // The next number of the unique-name counter whose decimal text is no
  // known name, no declared name and no open data source: the name of a
  // view numbered by the engine.
  int32_t nNextViewNumber();

  // The handle tables (HandleTables.cpp), under their own lock: an object
  // entered answers its handle; a handle that names nothing raises 72314
  // on lookup and is ignored on removal. Closing a data source frees its
  // saved positions, and its bookmarks then hold no data source.
  int32_t nAddHandle(uint32_t table, std::shared_ptr<CSavedPosition> object);
  CSavedPosition& pHandleObject(uint32_t table, int32_t handle);
  std::shared_ptr<CSavedPosition> pSharedHandleObject(uint32_t table, int32_t handle);
  void RemoveHandle(uint32_t table, int32_t handle) noexcept;
  void DropHandlesOfSource(CDataSource* source) noexcept;
  void ClearHandleTable(uint32_t table) noexcept;
  size_t nHandleCapacity(uint32_t table) const noexcept;
  // After a record of the file was added (inserted) or deleted at the
  // number, the saved positions of the table bound to a source of that
  // file follow it: a later record moves by one; a position on the
  // number itself is moved (insertion on a record), put on the record
  // (insertion elsewhere) or taken off it (deletion). An object held
  // under several handles moves once.
  void ShiftSavedPositions(uint32_t table, const CPhysicalFile* file, int64_t record, bool inserted) noexcept;
  // The file of the source is made anew: every saved place of the source
  // loses its record and its key entries. (No other source holds the file
  // then: the creation refuses a file open elsewhere, and a closed source's
  // positions are freed and its bookmarks hold no source.)
  void InvalidateSavedPositionsOfSource(const CDataSource& source) noexcept;

  // Use counts by key (UseCounts.cpp), under their own lock; a null key
  // counts nothing. Dropping answers the count left (0 for a key that
  // had none); a count that falls to 0 leaves the table.
  void AddUse(const void* key);
  int32_t nDropUse(const void* key);

  // Declarations (Declarations.cpp). A logical name must be trimmed
  // (72113) and free; the declared description is known under it, its
  // data file at the path when one is given. An external file's own
  // header describes it; a password given (else the one its settings
  // hold) must open it before it is declared, and it is opened with the
  // password. Forgetting a name the analysis describes fails with 70110,
  // one still in use with 70102.
  void DeclareFromDescriptionFile(const std::u16string& descriptionFile, const std::u16string& password,
                                  const std::u16string& name, const std::u16string& path);
  CDataSource* pDeclareExternalFile(const std::u16string& path, const std::u16string& name,
                                    const std::u16string& password);
  void ForgetDeclaredName(const std::u16string& name);
  // Closes the open data source of a name the analysis does not describe
  // and forgets the chain of temporary names it stands for; false for a
  // name of the analysis (nothing closed).
  bool bForgetName(const std::u16string& name);
  // The description stored in the data file at the path (one use). Given a
  // password, a protected file must open with it, in its lower-case form
  // too (70407); the name is the one the file is to be known under.
  CFileDescription* pReadFileDescription(const std::u16string& path, const std::u16string& password = u"",
                                         const std::u16string& name = u"");

  // Aliases (Aliases.cpp), of comma-separated lists: the i-th alias for
  // the i-th file, which must be known (70117, 70116 without an
  // analysis), the alias no known name (72101) of at most 255 characters
  // (72120). Removing the aliases of files ("*": every alias; none: the
  // current file's) or aliases themselves (each one an alias, 70115)
  // closes what is open under them.
  void DeclareAliases(const std::u16string& targets, const std::u16string& aliases);
  void RemoveAliasesOf(const std::u16string& targets);
  void RemoveAliases(const std::u16string& aliases);
  // Every database server that serves an alias of the context is asked
  // to drop the context's aliases; this engine reaches no server, so such
  // an alias fails with 73269.
  void RemoveAllAliases();

  // Temporary names (TemporaryNames.cpp). The query result open under the
  // name is closed: false when none was. A declared name the analysis
  // does not describe, with fewer than two uses, is forgotten (its query
  // result dropped too): false when the name is no such name.
  bool bDropQuery(const std::u16string& name);
  bool bForgetTemporaryName(const std::u16string& name);
  // A name that no program uses for a file known by the name: a counter
  // from 0 followed by the name, the first the core does not know.
  std::u16string MakeTemporaryName(const std::u16string& name);

  // Open data sources.
  CDataSource* pFindOpenDataSource(const std::u16string& name);
  bool bIsOpenDataSource(const CDataSource* source);
  void RegisterOpenDataSource(CDataSource* source);
  void SetCurrentDataSource(CDataSource* source) noexcept;
  CDataSource* pGetCurrentDataSource() const noexcept { return m_current; }
  // The source whose trigger procedures run (null when none): while they
  // run, its file's name finds it before any other source.
  void SetTriggerSource(CDataSource* source) noexcept;
  CDataSource* pGetOrOpenDataSource(const std::u16string& name, bool checkStructure, const std::u16string& password,
                                    bool storedDescription, uint32_t openFlags);
  CDataSource* pOpenDataSource(const std::u16string& name, bool checkStructure, const std::u16string* path,
                               const std::u16string& password, bool storedDescription, uint32_t openFlags);
  CDataSource* pReopenDataSource(CDataSource* source, bool flag);
  // The next open source after the position (0 first), null at the end;
  // the caller holds the lock.
  CDataSource* pNextOpenDataSource(size_t* position) const;
  CDataSource* pOpenFromDescription(CFileDescription* description, const std::u16string* path);
  CDataSource* pOpenFromDescriptionObject(CFileDescription* description, const std::u16string* path,
                                          bool checkStructure);
  // The reference moves to the description the core or the physical file holds.
  CDataSource* pOpenFromDescriptionRef(CFileDescription** description, const std::u16string* path);
  // Server tables of the connection re-establish their server state; true
  // when all did (this engine opens no server tables).
  bool bReattachServerTables(const std::u16string& connectionName);
  void CheckNameFree(const std::u16string& name);
  size_t nOpenSourceCount() const noexcept { return m_openSources.size(); }
  // The open sources in table order (callers hold the lock).
  std::vector<CDataSource*> OpenSources() const;

  // Views (Views.cpp). The view of the source's items (null, empty or
  // "*": every item) for operation 0, or the merge of two sources
  // (128, 256, 512, 1024) or their join on two items (2048); any other
  // operation builds nothing (null). Merges 128 and 256 need sources of
  // the same items (70120). The view is entered in the table of open
  // sources with one use for the caller.
  CQueryDataSource* pCreateView(const std::u16string& name, CFileDataSource& first, CFileDataSource* second,
                                uint32_t operation, const std::u16string* items, const std::u16string* firstItem,
                                const std::u16string* secondItem);
  // The view of the source built in the mode (0 linked to the source; 1
  // kept in a data file; 2 its structure only), not entered in the table.
  CQueryDataSource* pBuildDataSource(const std::u16string& name, CFileDataSource& source, const std::u16string* items,
                                     uint32_t mode);
  // A second cursor on a query, a view or a grouping result: its own
  // copy, made through the map, with the query's settings (null: none).
  CDataSource* pDuplicateQuery(CQueryDataSource& query, CCloneMap& map);
  CQueryDataSource* pBuildMergedView(const std::u16string& name, CFileDataSource& first, CFileDataSource& second,
                                     uint32_t operation, const std::u16string* firstItem,
                                     const std::u16string* secondItem);

  // The factory by kind.
  CDataSource* pCreateDataSource(const std::u16string& name, CPhysicalFile* file, CFileDescription* description,
                                 int32_t kind, uint32_t openFlags);

  // Physical files.
  // While one is held, a new physical file takes the description in hand
  // without reading the one its data file stores: the file is made anew,
  // whatever structure a data file already there was written with.
  class CMakingFile {
   public:
    explicit CMakingFile(CEngineCore& core) noexcept : m_core(core) { ++m_core.m_makingFiles; }
    ~CMakingFile() { --m_core.m_makingFiles; }
    CMakingFile(const CMakingFile&) = delete;
    CMakingFile& operator=(const CMakingFile&) = delete;

   private:
    CEngineCore& m_core;
  };
  CPhysicalFile* pCreatePhysicalFile(const std::u16string& path, int32_t physicalKind);
  CPhysicalFile* pGetPhysicalFileForName(const std::u16string& name, bool checkStructure, const std::u16string* path,
                                         const std::u16string& password, uint32_t access, bool storedDescription);
  CPhysicalFile* pGetPhysicalFileForDescription(CFileDescription* description, const std::u16string* path,
                                                bool checkStructure);
  CPhysicalFile* pGetPhysicalFileForDescriptionRef(CFileDescription** description, const std::u16string* path);
  // A provider file is made for the connection.
  CPhysicalFile* CreatePhysicalFile(const std::u16string& name, CFileDescription* description,
                                    const std::u16string& path, int32_t physicalKind,
                                    CConnectionDescription* connection);
  // With one use for the caller: from the table when it holds the name,
  // else the description in use, else the declared or analysis one.
  CFileDescription* pGetDescriptionOfName(const std::u16string& name,
                                          const std::map<std::u16string, CFileDescription*>* table);
  CPhysicalFile* pGetPhysicalFile(const std::u16string& name, bool checkStructure, bool* created,
                                  CFileDescription* description, int32_t origin, const std::u16string* path,
                                  const std::u16string& password, uint32_t access, bool storedDescription);
  void CheckStructure(CPhysicalFile& file, const std::u16string& name, CFileDescription& description);
  // The description wanted against the one held, as option 17 of the
  // file's settings asks (72109, 72136); shown names the data file.
  void CheckDescriptions(const std::u16string& name, const std::u16string& shown, const CFileDescription& wanted,
                         const CFileDescription& held);
  // A new local file of a description of the analysis or of an opened
  // name, read against the description its data file stores.
  CPhysicalFile* pCreateCheckedLocalFile(const std::u16string& name, bool checkStructure,
                                         CFileDescription* description, const std::u16string& base,
                                         const std::u16string& password);
  CFileDescription* pGetDescriptionInUse(const std::u16string& name);
  void DeclareDescription(CFileDescription* description, const std::u16string& name, const std::u16string& path);
  void CloseAliasSource(const std::u16string& alias);

  // Descriptions.
  CFileDescription* pFindDescription(const std::u16string& name);
  CFileDescription* pFindDescriptionUnlocked(const std::u16string& name, int32_t* origin);
  CFileDescription* pFindDeclaredDescription(const std::u16string& name, int32_t* origin);
  CFileDescription* pDescriptionFromAnalysisOrDeclared(const std::u16string& name);
  CConnectionDescription* pGetConnectionDescription(const std::u16string& name);
  // The connection of a file, one use for the caller: the one its settings
  // assign; none when they give it a folder of its own; else the one the
  // analysis names for its description (null without one).
  CConnectionDescription* pConnectionForFile(const std::u16string& name, CFileDescription& description);
  CConnectionDescription* pLoadConnectionDescription(const std::u16string& name);
  CConnectionDescription* pConnectionFromAnalysisRecord(const SAnalysisFileRecord& record);
  // The analysis's connection of the name as this context holds it: its
  // entry in the connection table, else a copy with the context's number.
  CConnectionDescription* pAnalysisConnection(const std::u16string& connection);
  // The source folder of a file's local connection; empty without one.
  std::u16string pszConnectionFolder(const std::u16string& name, CFileDescription& description);
  CConnectionDescription* pGetConnectionDescriptionOf(CDataSource* source);
  CConnectionDescription* pGetSourceDescription(const std::u16string& name);
  // A description file: versions 1547 to 3071 are read, other accepted
  // versions give null; 70119 when its header cannot be read, 70132 for a
  // refused version. With assignLocal, a file whose settings give it the
  // connection of another engine is given one of this engine's own.
  CFileDescription* pLoadDescriptionFile(const std::u16string& name, const std::u16string& path,
                                         const std::u16string& password, bool assignLocal = false);
  CFileDescription* pReadAnalysisFormatDescription(const std::u16string& name, const std::u16string& path,
                                                   const std::u16string& password);
  void ListDescriptionFileNames(const std::u16string& path, const std::u16string& password, uint32_t bits,
                                std::u16string* out);

  // Connections of the context, by name.
  CConnection* pGetConnection(CConnectionDescription* description, bool connect, bool noCheck);
  // The client-side entries of server files and of server connections
  // (ServerFileEntries.cpp): the entry of the description, found or made,
  // with one reference for the caller; with connect, opened on its server
  // when it is not yet.
  CServerFile* pGetFileEntry(CConnectionDescription* description, bool connect);
  // The entry of the name with one reference, or null.
  CServerFile* pFindFileEntry(const std::u16string& name);
  // The entry of a client/server connection named by the caller, connected
  // (73225 for a connection of another kind).
  CServerFile* pGetServerConnectionFile(const std::u16string& connection);
  void ForgetFileEntry(CServerFile* file) noexcept;
  // Whether no other open entry of the core uses the file's connection.
  bool bIsLastEntryOnConnection(const CServerFile* file);
  // The context's setting text (variable 93) to every connected server
  // connection whose server takes it.
  void NotifyServersOfContext();
  void RegisterConnection(CConnectionDescription* description, bool replace, bool declared);
  void OpenConnection(CConnectionDescription* description);
  // The connection of the name (the context's, else the analysis's; 72901
  // when neither has it), connected.
  void OpenConnectionByName(const std::u16string& name);
  void OpenConnectionWithParameters(const SConnectionParameters& parameters);
  // The file's connection ("*": every file's, all open data sources
  // closed), its open data source closed first; null assigns none. A
  // server connection without its database is refused (73209).
  void AssignConnection(const std::u16string& name, CConnectionDescription* description);
  // The same with a connection of the parameters: the file's own
  // connection copied and changed where they differ, else a new one; no
  // parameter given assigns none.
  void ChangeFileConnection(const std::u16string& name, const SConnectionParameters& parameters,
                            bool passwordGiven);
  void DescribeConnection(const SConnectionParameters& parameters);
  // A new connection description (one reference for the caller) under the
  // base name, else the first of the base name followed by 1, 2, ... that
  // neither the context nor the analysis knows.
  CConnectionDescription* pNewConnection(const std::u16string& base);
  void ApplyConnectionToSettings(const std::u16string& name, CConnectionDescription* description);
  void CloseConnectionSources(const CConnectionDescription& description, bool clear, bool keep);
  void CloseConnectionEntry(CConnection* entry, bool remove, bool clear);
  void CloseConnectionByName(const std::u16string& name);
  // The entry of the client/server connection that serves the file (empty:
  // the current data source's; 72117 without one), connected when asked;
  // null for a file of any other connection or of none.
  CConnection* pGetServerFileConnection(const std::u16string& name, bool connect);
  // Whether a client/server connection serves the file; any failure
  // answers false.
  bool bIsServerFile(const std::u16string& name) noexcept;
  void ReleaseAllConnections() noexcept;
  // Every data file of the analysis, in its order, with its server.
  std::vector<SFileNameRecord> CollectFileNames();
  // The description the table holds under the description's name, else
  // the one given.
  CConnectionDescription* pConnectionInUse(CConnectionDescription* description) const;
  // The next entry after the position (0 first), null at the end.
  CConnection* nNextConnection(size_t* position) const;
  CConnection* pFindConnection(const std::u16string& name) const;
  // The description of the context's connection of the name, else of the
  // analysis's; null when neither has one.
  CConnectionDescription* pFindConnectionDescription(const std::u16string& name) const;

  // Paths.
  void BuildFilePath(const std::u16string& name, CFileDescription& description, char16_t out[261]);
  void BuildFilePathOfName(const std::u16string& name, char16_t out[261]);
  std::u16string GetRelativeFolder(const std::u16string& name, CFileDescription& description);
  std::u16string pszFilePath(const std::u16string& name, CFileDescription& description, int32_t physicalKind);
  void ComposeAbsolutePath(char16_t out[261], const std::u16string& name, const std::u16string& folder,
                           const std::u16string& connectionFolder, const std::u16string& physicalName,
                           const std::u16string& extension);
  bool bGetFileFullPath(const std::u16string& name, std::u16string* out, CXError& error) noexcept;
  bool bGetAnalysisFilePhysicalName(const std::u16string& name, std::u16string* out);
  std::u16string pszLogicalNameOfPath(const std::u16string& path);
  void SetFilePath(const std::u16string& path, const std::u16string& name, CFileDescription* description);
  void SetFileFolder(const std::u16string& name, const std::u16string& folder);
  void SetDefaultFolder(const std::u16string& folder);

  // Copying (CoreCopy.cpp): this new core takes the source's settings,
  // names, aliases, folders and analysis and, unless the flags hold 0x20,
  // its counter, its open data sources with the current one, its
  // connections and the saved positions of the copied sources.
  void CopyStateFrom(CEngineCore& source, CCloneMap& map, uint32_t flags);

  // Closing.
  void CloseDataSource(CDataSource* source);
  // Gives one use of the physical file back to the engine manager (the
  // file closes with its last user) and drops the known-name use of its
  // declared description under the logical name.
  void ReleaseFileNameUse(CPhysicalFile* file, const std::u16string& name);
  void CloseAllDataSources() noexcept;
  // The language's close: a file source gives its physical file back and
  // stays open under its name, to take the file again when it is used
  // (any other kind leaves the core); the source is then offered as the
  // current one. The form for every open source ignores the failure of
  // one and leaves no current source.
  void CloseSourceFile(CDataSource* source);
  void CloseAllSourceFiles() noexcept;
  // Closes each source of the table; a failure of one is ignored.
  void CloseTableSources(const std::vector<CDataSource*>& table) noexcept;
  // Closes every open source that reads the data file the known name
  // stands for (under that name or another); nothing for a name the core
  // does not know.
  void CloseSourcesOfFile(const std::u16string& name);

 private:
  std::u16string NameOrCurrent(const std::u16string& name) const;
  CFileSettings* pFindSettings(const std::u16string& key) const;
  void EnterSettings(const std::u16string& key, CFileSettings* settings);
  void EraseSettings(const std::u16string& key) noexcept;
  void ReleaseAllSettings() noexcept;
  CFileSettings* pSharedSettingsFor(const std::u16string& name, int32_t option, int32_t value, bool itemOption,
                                    const std::u16string& item);
  CDataSource* pCreateForName(const std::u16string& name, bool checkStructure, const std::u16string* path,
                              const std::u16string& password, bool storedDescription, uint32_t openFlags,
                              CDataSource* model);
  CDataSource* pCreateByAccess(const std::u16string& name, bool checkStructure, const std::u16string* path,
                               const std::u16string& password, bool storedDescription, uint32_t openFlags);
  void SettleNames(std::u16string* name, std::u16string* shortCode, CFileDescription* description);
  void ComposePath(char16_t out[261], const std::u16string& folder, const std::u16string& name,
                   const std::u16string& extension) const;
  void CloseFileSource(CDataSource* source);
  // The link object of an analysis link record, made the first time the
  // link is asked for.
  CAnalysisLink& GetOrCreateLink(const CAnalysisLink& link);
  // Raises 71205 when a known link arrives at the same item of the same
  // linked file.
  void CheckLinkedKeyFree(const CAnalysisLink& link) const;
  // A checked link joins the links the program declared.
  void AddLink(const CAnalysisLink& link);
  void CloseRegisteredSource(CDataSource* source);
  void ReleaseSourceAndSettings(CDataSource* source);
  CConnectionDescription* pMakeConnectionDescription(const SConnectionParameters& parameters) const;
  static CFileSettings* pCopyOfSettings(CFileSettings* settings, CCloneMap& map);
  void CopyOpenDataSourcesFrom(CEngineCore& source, CCloneMap& map);

  // The source's connections, each copied for this core's context.
  void CopyOpenSourcesFrom(CEngineCore& source, CCloneMap& map);
  // The saved positions (not the bookmarks), under the same handles.
  void CopySavedPositionsFrom(CEngineCore& source, CCloneMap& map);
  // The copy of the connection with the parameters that differ: it loses
  // its name (so it matches no named connection); a read-only copy asked
  // for writing becomes read and write.
  void UpdateConnectionCopy(CConnectionDescription& copy, const SConnectionParameters& parameters,
                            bool passwordGiven) const;
  void EnterConnection(CConnection* entry);
  // Out of the open source table, with the table's reference; true when it was there.
  bool UnregisterSource(CDataSource* source) noexcept;
  // The language's close of one source: true when it stays in the tables.
  bool bCloseKeepingSource(CDataSource* source);

  CDatabaseContext& m_owner;
  bool m_remoteCallsEnabled = true;
  CEngineManager& m_manager;
  std::recursive_mutex m_lock;
  mutable std::mutex m_handleLock;
  CHandleTable m_handleTables[2];
  std::mutex m_useLock;
  std::map<const void*, int32_t> m_useCounts;
  int32_t m_nesting = 0;
  CFileSettings m_defaultSettings;
  std::map<std::u16string, CFileSettings*> m_settings;  // by folded name or short code
  std::map<std::u16string, CDataSource*> m_openSources;  // by folded name or second name
  CKnownNameTable m_knownNames{[this](const std::u16string& name) { return pszResolveAlias(name); }};
  std::map<std::u16string, CConnection*> m_connections;  // by folded name, one use each
  // The server file entries by the folded name of their description, no
  // reference held (each leaves at its last release), under their own
  // lock: the server's questions look them up while a request of the
  // core waits.
  std::map<std::u16string, CServerFile*> m_serverFiles;
  std::mutex m_serverFilesLock;
  void DetachFileEntries() noexcept;
  CDataSource* m_current = nullptr;
  CDataSource* m_triggerSource = nullptr;
  int32_t m_uniqueNameCounter = 0;
  CFileAliasTable m_aliases{true};
  CDirectoryAliasTable m_folderSubstitutions;
  CAnalysis* m_analysis = nullptr;
  CLinkSwitches m_switches;
  std::vector<CAnalysisLink> m_declaredLinks;
  std::deque<CAnalysisLink> m_linkCache;  // one record per link name
  uint32_t m_linksGeneration = 0;
  int32_t m_makingFiles = 0;  // CMakingFile guards held
};
