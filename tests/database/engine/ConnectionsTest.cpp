// The connections of a context: opened, described and replaced by name,
// closed with the data sources they serve; a file whose connection is a
// database server or an access provider is not opened as a local table;
// description files read by the analysis reader.
#include "tests/database/engine/EngineCoreFixture.h"

#include "database/component/DatabaseModule.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ProviderAccessKinds.h"
#include "database/engine/connections/Connection.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// Runs a context's connections from naming to file access and compares results by pointer, key
// text and error code. Connections reach the core in two ways: at run time, through parameters
// from Local, or inside an analysis, through entries from Described that are written out and read
// back by pContextWith. Files are then tied to a connection by their settings or by the analysis,
// and opening them shows which folder or error results. Errors thrown by the core pass through
// Raised, which turns them into a code, 0 meaning that nothing was thrown.
class Connections : public EngineCoreTest {
 protected:
  // With this provider the source is a folder, taken relative to the program folder: "Data" leads
  // to \App\Data. Tests that need another provider overwrite that one field afterwards.
  static SConnectionParameters Local(const char16_t* name, const char16_t* folder) {
    SConnectionParameters parameters;
    parameters.name = name;
    parameters.provider = u"NodraSQL";
    parameters.source = folder;
    return parameters;
  }
  // The connection takes effect once it is pushed into a spec before pContextWith writes the
  // analysis; a file of the spec refers to it by name.
  static fixture::AnalysisConnection Described(const char16_t* name, const char16_t* provider, const char16_t* source) {
    fixture::AnalysisConnection connection;
    connection.name = name;
    connection.provider = provider;
    connection.source = source;
    return connection;
  }
};

TEST_F(Connections, OpeningConnectsOnceByNameAndOnlyLocalFilesConnectHere) {
  CEngineCore& core = manager_.pCreateContext()->Core();
  core.OpenConnectionWithParameters(Local(u"Local", u"Data"));
  // Names are matched without regard to case: the entry opened as "Local" answers to "LOCAL".
  CConnection* local = core.pFindConnection(u"LOCAL");
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->bIsConnected());
  EXPECT_TRUE(local->bIsOpenedExplicitly());
  // The key text is the context's number followed by the name as first written. The manager is a
  // member of the fixture, so each test counts its contexts from 1.
  EXPECT_EQ(local->pGetDescription()->KeyText(), u"1Local");
  // The second call differs in case and in folder and is still refused: the name alone decides
  // that the connection is already open.
  EXPECT_EQ(Raised([&] { core.OpenConnectionWithParameters(Local(u"local", u"Other")); }).nCode,
            int32_t(kErrConnectionOpen));

  // The server entry has an empty source, hence the missing address. The MySQL entry does have a
  // source and fails with a different code, so the two refusals can be told apart.
  SConnectionParameters server = Local(u"Server", u"");
  server.provider = u"NodraSQL Client/Server";
  SConnectionParameters provider = Local(u"Provider", u"host");
  provider.provider = u"MySQL";
  const struct {
    SConnectionParameters parameters;
    uint32_t code;
  } refused[] = {{server, kErrNoServerAddress}, {provider, kErrConnectionNoReport}};
  for (const auto& c : refused) {
    EXPECT_EQ(Raised([&] { core.OpenConnectionWithParameters(c.parameters); }).nCode, int32_t(c.code));
    EXPECT_EQ(core.pFindConnection(c.parameters.name), nullptr) << "a failed connection leaves no entry";
  }
  // The caller keeps the cursor: it starts at 0, each call moves it on, and null marks the end.
  // Walking the table shows that the two refusals left nothing under another name either, which a
  // lookup by name could not show.
  size_t position = 0;
  EXPECT_EQ(core.nNextConnection(&position), local);
  EXPECT_EQ(core.nNextConnection(&position), nullptr);
}

TEST_F(Connections, ALocalConnectionGivesItsFilesTheirFolderAndClosesThemWhenReplaced) {
  // The folder is made on the host first, because the data file is to be created inside it when
  // the source opens.
  std::filesystem::create_directories(root_ + "/App/Data");
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  core.DescribeConnection(Local(u"Local", u"Data"));
  CConnection* described = core.pFindConnection(u"Local");
  EXPECT_FALSE(described->bIsConnected()) << "described, not connected";
  // The third argument asks for the settings to be made when the file has none; with false the
  // call gives null instead. The binding has to come before the open, since that is when the
  // connection's folder goes into the file's path.
  core.pGetFileSettings(u"Customer", nullptr, true, true)->SetConnection(described->pGetDescription());

  CDataSource* source = context->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  EXPECT_EQ(source->pGetPhysicalFile()->FullName(), u"\\App\\Data\\cust.fic") << "the connection's folder";
  CConnectionDescription* serving = core.pGetConnectionDescription(u"Customer");
  EXPECT_EQ(serving, described->pGetDescription());
  // The description from pGetConnectionDescription comes with a reference the caller must give
  // back, unlike the one pGetDescription returns from the entry.
  serving->Release();

  // Describing a name that is already in the table replaces its entry. Three things follow: the
  // sources opened through it are closed, a new entry object stands in the table, and file
  // settings that pointed at the old description are moved to the new one.
  core.DescribeConnection(Local(u"Local", u"Elsewhere"));
  EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), nullptr) << "the old entry's sources were closed";
  // Only the address is compared here; the replaced entry must not be read through this pointer
  // any more.
  EXPECT_NE(core.pFindConnection(u"Local"), described);
  EXPECT_EQ(core.pGetFileSettings(u"Customer", nullptr, false, true)->pGetConnection(),
            core.pFindConnection(u"Local")->pGetDescription())
      << "the settings follow the new description";
  core.CloseConnectionByName(u"Local");
  EXPECT_NE(core.pFindConnection(u"Local"), nullptr) << "only explicitly opened entries leave the table";
}

TEST_F(Connections, OpeningByNameConnectsTheContextsEntryElseTheAnalysissConnection) {
  fixture::AnalysisSpec spec = Shop();
  spec.connections.push_back(Described(u"Archive", u"NodraSQL", u"Old"));
  CDatabaseContext* context = pContextWith(spec);
  CEngineCore& core = context->Core();
  const CConnectionDescription* asked = context->pGetConnection(u"ARCHIVE");
  ASSERT_NE(asked, nullptr) << "the analysis's connection, not used yet: " << context->LastError().nCode;
  EXPECT_EQ(asked->name, u"Archive");

  // The context's call reports success as a bool, where the core's OpenConnectionByName raises.
  // After it the core's table holds a connected entry for the analysis's connection.
  EXPECT_TRUE(context->OpenConnection(u"archive"));
  CConnection* fromAnalysis = core.pFindConnection(u"Archive");
  ASSERT_NE(fromAnalysis, nullptr);
  EXPECT_TRUE(fromAnalysis->bIsConnected());

  // This name is not in the analysis, so the open below can find it in the core's table and
  // nowhere else. The unchanged pointer shows that opening by name connects the entry in place,
  // where describing it again would replace it.
  core.DescribeConnection(Local(u"Local", u"Data"));
  CConnection* described = core.pFindConnection(u"Local");
  core.OpenConnectionByName(u"LOCAL");
  EXPECT_EQ(core.pFindConnection(u"Local"), described) << "the described entry itself connects";
  EXPECT_TRUE(described->bIsConnected());

  // The same unknown name is tried at both levels: the core raises an error, the context returns
  // false, and neither attempt leaves an entry behind.
  EXPECT_EQ(Raised([&] { core.OpenConnectionByName(u"Nowhere"); }).nCode, int32_t(kErrUnknownConnection));
  EXPECT_FALSE(context->OpenConnection(u"Nowhere"));
  EXPECT_EQ(core.pFindConnection(u"Nowhere"), nullptr);
}

TEST_F(Connections, AFileOnADatabaseServerIsNotOpenedAsALocalTable) {
  fixture::AnalysisSpec spec = Shop();
  spec.connections.push_back(Described(u"Server", u"NodraSQL Client/Server", u"host:4900"));
  // The first file of Shop is Customer. Stock keeps no connection and serves below as the local
  // file to compare with.
  spec.files[0].connection = u"Server";
  // Both contexts read the same spec, yet each numbers its own description: "1Server" in the first
  // and "2Server" in the second.
  CDatabaseContext* first = pContextWith(spec);
  CDatabaseContext* second = pContextWith(spec);
  CConnectionDescription* a = first->Core().pGetConnectionDescription(u"Customer");
  CConnectionDescription* b = second->Core().pGetConnectionDescription(u"Customer");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b) << "each context has its own copy";
  EXPECT_EQ(a->KeyText(), u"1Server");
  EXPECT_EQ(b->KeyText(), u"2Server");
  a->Release();
  b->Release();
  EXPECT_EQ(Raised([&] { first->Core().pGetOrOpenDataSource(u"Customer", true, u"", true, 0); }).nCode,
            int32_t(kErrNotATableKind));
  // The physical name is given for files kept locally, and without extension: "stock", not
  // "stock.fic". For the file on the server the call returns false.
  std::u16string physical;
  EXPECT_FALSE(first->Core().bGetAnalysisFilePhysicalName(u"Customer", &physical)) << "not a local file";
  EXPECT_TRUE(first->Core().bGetAnalysisFilePhysicalName(u"Stock", &physical));
  EXPECT_EQ(physical, u"stock");
  // Neither the refused open nor the name lookups may leave a physical file open in the manager.
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
}

TEST_F(Connections, AFileOfAnAccessProviderFailsWithTheConnectionsErrorAndOpensNothing) {
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  // Each pass describes "Outside" again, so from the second pass on the entry of the previous
  // provider is replaced.
  for (const char16_t* provider : {u"MySQL", u"XBase", u"ORACLE"}) {
    // The trace shows the character code of the provider's first letter: 77 for MySQL, 88 for
    // XBase, 79 for ORACLE.
    SCOPED_TRACE(int(provider[0]));
    SConnectionParameters parameters = Local(u"Outside", u"host");
    parameters.provider = provider;
    core.DescribeConnection(parameters);
    // The lookup is repeated in every pass, because the description of the previous pass went with
    // its replaced entry.
    core.pGetFileSettings(u"Customer", nullptr, true, true)
        ->SetConnection(core.pFindConnection(u"Outside")->pGetDescription());
    EXPECT_EQ(Raised([&] { core.pGetOrOpenDataSource(u"Customer", true, u"", true, 0); }).nCode,
              int32_t(kErrConnectionNoReport));
    EXPECT_EQ(manager_.nOpenFileCount(), 0u);
    EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), nullptr);
  }
}

TEST_F(Connections, AFileTheAnalysisBindsToALocalConnectionLivesInItsFolderOpenOrNot) {
  std::filesystem::create_directories(root_ + "/App/Old");
  fixture::AnalysisSpec spec = Shop();
  spec.connections.push_back(Described(u"Archive", u"NodraSQL", u"Old"));
  spec.files[0].connection = u"Archive";
  CDatabaseContext* context = pContextWith(spec);
  CEngineCore& core = context->Core();
  // Asked before any source is open, so the answer comes from the analysis's binding. The same key
  // is expected again below, once the file is open.
  CConnectionDescription* before = core.pGetConnectionDescription(u"Customer");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->KeyText(), u"1Archive");
  before->Release();

  CDataSource* source = context->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  EXPECT_EQ(source->pGetPhysicalFile()->FullName(), u"\\App\\Old\\cust.fic") << "the connection's folder";
  // The device path \App\Old\cust.fic lies under root_ on the host, which proves that the file was
  // really made in that folder.
  EXPECT_TRUE(std::filesystem::exists(root_ + "/App/Old/cust.fic"));
  CConnectionDescription* open = core.pGetConnectionDescription(u"Customer");
  ASSERT_NE(open, nullptr) << "an open file keeps the connection of its description";
  EXPECT_EQ(open->KeyText(), u"1Archive");
  open->Release();
  EXPECT_EQ(context->pGetOperationSource(u"Stock", kNeedReadWrite, true, u"")->pGetPhysicalFile()->FullName(),
            u"\\App\\stock.fic")
      << "a file without a connection stays in the analysis's folder";

  // The folder is set on the settings object itself. Customer is still open in \App\Old, so its
  // source is closed before the next request, which then opens the file anew and follows the new
  // folder.
  core.pGetFileSettings(u"Customer", nullptr, true, true)->SetFolder(u"\\App");
  core.CloseAllDataSources();
  EXPECT_EQ(context->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"")->pGetPhysicalFile()->FullName(),
            u"\\App\\cust.fic")
      << "a folder given to the file comes first";
}

TEST_F(Connections, AFileTheAnalysisBindsToAnAccessProviderIsNotMadeLocally) {
  fixture::AnalysisSpec spec = Shop();
  spec.connections.push_back(Described(u"Outside", u"MySQL", u"host"));
  spec.files[0].connection = u"Outside";
  CDatabaseContext* context = pContextWith(spec);
  CEngineCore& core = context->Core();
  EXPECT_EQ(Raised([&] { core.pGetOrOpenDataSource(u"Customer", true, u"", true, 0); }).nCode,
            int32_t(kErrConnectionNoReport));
  EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), nullptr);
  // Creating the file explicitly is refused as well, here by a false result and not by a raised
  // error. The host check then makes sure that no cust.fic appeared in the program folder.
  EXPECT_FALSE(context->bCreateFile(u"Customer", u""));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/cust.fic")) << "no local file stands for the provider's table";
}

TEST(ProviderAccessKinds, EachProviderTypeHasItsAccessKind) {
  // Types without an access kind are mixed in on purpose: 0, the native and server types, and the
  // value one past kProviderMariaDb must all give kNoAccessKind.
  const struct {
    uint32_t type;
    int32_t kind;
  } rows[] = {{0, kNoAccessKind},  {kProviderNative, kNoAccessKind}, {kProviderOleDb, 17},
              {kProviderSqlServer, 57}, {kProviderAs400, 101}, {kProviderXBase, 19},
              {kProviderProgress, 38}, {kProviderServer, kNoAccessKind}, {kProviderXml, 47},
              {kProviderPostgreSql, 39}, {kProviderMariaDb, 76}, {kProviderMariaDb + 1, kNoAccessKind}};
  for (const auto& row : rows) EXPECT_EQ(nProviderAccessKind(row.type), row.kind) << row.type;
}

TEST_F(Connections, DescriptionFilesByTheirVersion) {
  CEngineCore& core = manager_.pCreateContext()->Core();
  // Version 3072 is the odd case: no error is raised and yet no description comes back, so a
  // caller has to test the pointer as well as the error.
  const struct {
    uint16_t version;
    uint32_t code;
    bool described;
  } cases[] = {{1547, 0, true}, {3071, 0, true}, {3072, 0, false}, {1281, kErrFileHeader, false},
               {1282, kErrFileHeader, false}, {1279, kErrFileHeader, false}, {8224, kErrFileHeader, false}};
  for (const auto& c : cases) {
    fixture::AnalysisSpec spec = Shop();
    spec.version = c.version;
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    WriteHost("App/shop.wdd", std::string(bytes.begin(), bytes.end()));
    // Reset in every pass: when the call raises, the assignment does not happen and the pointer
    // must still be null for the check below.
    CFileDescription* description = nullptr;
    const CXError error = Raised([&] { description = core.pLoadDescriptionFile(u"Stock", u"\\App\\shop.wdd", u""); });
    EXPECT_EQ(error.nCode, int32_t(c.code)) << c.version;
    EXPECT_EQ(description != nullptr, c.described) << c.version;
    if (description) {
      EXPECT_EQ(description->nGetItemCount(), 2u);
      description->Release();
    }
  }
  // Two bytes are too few for a header, and this has its own code, apart from the one for an
  // unaccepted version.
  WriteHost("App/short.wdd", "NA");
  EXPECT_EQ(Raised([&] { core.pLoadDescriptionFile(u"Stock", u"\\App\\short.wdd", u""); }).nCode,
            int32_t(kErrDescriptionHeader));
  // The loop left shop.wdd with version 8224, which is refused, so the file is written again with
  // the spec's default version before it is listed.
  fixture::AnalysisSpec spec = Shop();
  const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
  WriteHost("App/shop.wdd", std::string(bytes.begin(), bytes.end()));
  std::u16string names;
  // The names come in the order of the analysis, with CR LF between them and none after the last.
  core.ListDescriptionFileNames(u"\\App\\shop.wdd", u"", 0, &names);
  EXPECT_EQ(names, u"Customer\r\nStock");
}

}  // namespace
