// Logical names open data sources on local files: two contexts of one
// manager share the physical file of a table; a name in another case
// finds the open source; the source and its file go when the last holder
// gives them back.
#include "tests/database/engine/EngineCoreFixture.h"

#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// Opens data sources by logical name in one or two contexts of a manager and watches when physical
// files are shared, kept open and closed. A context turns the name into a data source of its own,
// and the manager lets sources on the same path use one physical file. The open file count is
// therefore the main witness: it must stay at 1 while any holder remains and fall to 0 after the
// last. Records written through one context are read back through the other.
class OpenByName : public EngineCoreTest {};

int32_t nQuantity(CPhysicalFile& file, int64_t record) {
  // The buffer is the caller's to release, so the value is copied out of it before that happens.
  CRecordBuffer* buffer = file.ReadRecord(record, nullptr);
  int32_t value = 0;
  std::memcpy(&value, buffer->pGetItemValue(*file.pGetDescription()->pGetItem(0), 0), 4);
  buffer->Release();
  return value;
}

TEST_F(OpenByName, TwoContextsShareOneLocalFileUnderTheirLogicalNames) {
  CDatabaseContext* first = pContextWith(Shop());
  CDatabaseContext* second = pContextWith(Shop());
  EXPECT_EQ(first->nGetNumber(), 1u);
  EXPECT_EQ(second->nGetNumber(), 2u);
  EXPECT_EQ(manager_.nContextCount(), 2u);

  // The true asks for the data file to be created, since none exists yet; the second context opens
  // it later without asking for that.
  CDataSource* written = first->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  ASSERT_EQ(written->nGetKind(), kSourceFile);
  CPhysicalFile* file = written->pGetPhysicalFile();
  EXPECT_EQ(file->FullName(), u"\\App\\cust.fic");
  CRecordBuffer* record = CRecordBuffer::pCreate(*written->pGetDescription());
  // Records 1 and 2 get the quantities 11 and 12, which the reads by record number below expect.
  // One buffer serves both, because its value is overwritten before the next addition.
  for (int32_t quantity : {11, 12}) {
    record->WriteRawValue(*written->pGetDescription()->pGetItem(0), reinterpret_cast<const uint8_t*>(&quantity), 4, 0);
    file->AddRecord(*record, 0);
  }
  record->Release();
  EXPECT_EQ(first->Core().pFindOpenDataSource(u"CUSTOMER"), written) << "case is ignored";
  EXPECT_EQ(first->Core().nKnownNameKind(u"Customer"), kKnownOpened) << "opened from the analysis";

  CDataSource* read = second->pGetOperationSource(u"customer", kNeedRead, false, u"");
  EXPECT_NE(read, written);
  EXPECT_EQ(read->pGetPhysicalFile(), file) << "one physical file for both contexts";
  EXPECT_EQ(manager_.nOpenFileCount(), 1u);
  EXPECT_EQ(nQuantity(*read->pGetPhysicalFile(), 2), 12);
  EXPECT_EQ(second->Core().nKnownNameKind(u"Customer"), 0) << "the second context made no physical file";

  // The writer closes first while the reader still holds the file, so the count must stay at 1
  // here and reach 0 at the second close.
  first->Core().CloseDataSource(written);
  EXPECT_EQ(first->Core().pFindOpenDataSource(u"Customer"), nullptr);
  EXPECT_EQ(first->Core().nKnownNameKind(u"Customer"), 0) << "its known-name use went with it";
  EXPECT_EQ(manager_.nOpenFileCount(), 1u) << "the other context still reads it";
  second->Core().CloseDataSource(read);
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);

  CDataSource* again = first->pGetOperationSource(u"Customer", kNeedRead, false, u"");
  EXPECT_EQ(nQuantity(*again->pGetPhysicalFile(), 1), 11) << "the records were kept";
  // The source opened again above is deliberately left open, so that ending the context has
  // something to close.
  manager_.ReleaseContext(first);
  EXPECT_EQ(manager_.nOpenFileCount(), 0u) << "a context's end closes its sources";
  manager_.ReleaseContext(second);
  EXPECT_EQ(manager_.nContextCount(), 0u);
}

// The device matches names without regard to case: a folder written in
// another case names the same file, which both contexts must share.
TEST_F(OpenByName, AFolderWrittenInAnotherCaseOpensTheSamePhysicalFile) {
  CDatabaseContext* first = pContextWith(Shop());
  CDatabaseContext* second = pContextWith(Shop());
  CDataSource* written = first->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  // The folder must change before the second context opens its source. \App and \APP then give two
  // spellings of one path, and a comparison that minds case would open the file twice.
  ASSERT_TRUE(second->ChangeDirectory(u"Customer", u"\\APP"));
  CDataSource* read = second->pGetOperationSource(u"Customer", kNeedRead, false, u"");
  EXPECT_EQ(read->pGetPhysicalFile(), written->pGetPhysicalFile());
  EXPECT_EQ(manager_.nOpenFileCount(), 1u);
  second->Core().CloseDataSource(read);
  EXPECT_EQ(manager_.nOpenFileCount(), 1u) << "the first context still holds it";
  first->Core().CloseDataSource(written);
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
  manager_.ReleaseContext(first);
  manager_.ReleaseContext(second);
}

TEST_F(OpenByName, ContextsShareTheAnalysisOfAFileAndANewOneClosesWhatTheOldOpened) {
  const fixture::Bytes bytes = fixture::WriteAnalysis(Shop());
  // Written below the host folder of the test and opened by the contexts under its device path.
  WriteHost("App/shop.wdd", std::string(bytes.begin(), bytes.end()));
  CDatabaseContext* first = manager_.pCreateContext();
  CDatabaseContext* second = manager_.pCreateContext();
  first->Core().SetAnalysis(u"\\App\\shop.wdd", u"");
  second->Core().SetAnalysis(u"\\App\\shop.wdd", u"");
  EXPECT_EQ(first->Core().pGetAnalysis(), second->Core().pGetAnalysis());
  EXPECT_EQ(manager_.nSharedAnalysisCount(), 1u);

  // An open source and a declared name are the two things that the next SetAnalysis has to clear
  // away.
  first->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
  CFileDescription* declared = pDeclared(u"Memo", u"", u"memo");
  first->Core().AddKnownNameUse(u"Memo", kKnownDeclared, declared);
  // The test gives back its own reference; the known-name entry holds the description from here
  // on.
  declared->Release();
  // Naming the same path again still counts as a new analysis: the open source, its file and the
  // declaration all go.
  first->Core().SetAnalysis(u"\\App\\shop.wdd", u"");
  EXPECT_EQ(first->Core().nOpenSourceCount(), 0u) << "closed with the analysis it was opened under";
  EXPECT_EQ(first->Core().nKnownNameKind(u"Memo"), 0) << "declarations go too";
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);

  // A failed load must raise an error and still leave both contexts fit to be released, with no
  // shared analysis left over.
  EXPECT_NE(Raised([&] { first->Core().SetAnalysis(u"\\App\\none.wdd", u""); }).nCode, 0);
  manager_.ReleaseContext(first);
  manager_.ReleaseContext(second);
  EXPECT_EQ(manager_.nSharedAnalysisCount(), 0u) << "the last context gave it back";
}

TEST_F(OpenByName, AMissingDataFileIsRefusedUnlessCreationIsAsked) {
  CDatabaseContext* context = pContextWith(Shop());
  const CXError error = Raised([&] { context->pGetOperationSource(u"Stock", kNeedRead, false, u""); });
  // The error carries the full path of the missing file, built from the folder and the file name,
  // not the logical name Stock.
  EXPECT_EQ(Info(error, EIT_PATHFIC), u"\\App\\stock.fic");
  EXPECT_NE(context->pGetOperationSource(u"Stock", kNeedReadWrite, true, u""), nullptr);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/App/stock.fic"));
}

TEST_F(OpenByName, TheLastUseOfASourceClosesIt) {
  CDatabaseContext* context = pContextWith(Shop());
  CEngineCore& core = context->Core();
  CDataSource* source = core.pGetOrOpenDataSource(u"Customer", true, u"", true, 0);
  // Uses and references are counted apart: uses decide when the source closes, references how long
  // the object lives.
  EXPECT_EQ(source->nUses(), 1u);
  EXPECT_EQ(source->nReferences(), 2u) << "the maker's and the table's";
  source->AddUse();  // a second holder
  // Takes the uses from 2 to 1. The name is free at once, but the physical file stays open for the
  // remaining holder.
  core.CloseDataSource(source);
  EXPECT_EQ(core.pFindOpenDataSource(u"Customer"), nullptr) << "out of the tables at the first close";
  EXPECT_EQ(source->nUses(), 1u) << "the holder's object lives";
  EXPECT_EQ(manager_.nOpenFileCount(), 1u);
  source->ReleaseUse();
  EXPECT_EQ(manager_.nOpenFileCount(), 0u) << "the last use closed it";
}

TEST_F(OpenByName, ADescriptionOpensAnUnregisteredSourceOfItsOwn) {
  CDatabaseContext* context = manager_.pCreateContext();
  CFileDescription* description = pDeclared(u"Notes", u"", u"notes");
  CDataSource* source = context->Core().pOpenFromDescription(description, nullptr);
  EXPECT_EQ(source->pGetPhysicalFile()->FullName(), u"\\App\\notes.fic");
  EXPECT_EQ(context->Core().pFindOpenDataSource(u"Notes"), nullptr) << "the caller owns it";
  // CloseDataSource is not needed, as the source is in no table; giving back the caller's use
  // closes the file.
  source->ReleaseUse();
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);
  description->Release();
  // A fresh description has no logical name, so opening is refused. The test still owns it after
  // the error and releases it itself.
  description = new CFileDescription();
  EXPECT_EQ(Raised([&] { context->Core().pOpenFromDescription(description, nullptr); }).nCode,
            int32_t(kErrEmptyLogicalName));
  description->Release();
}

}  // namespace
