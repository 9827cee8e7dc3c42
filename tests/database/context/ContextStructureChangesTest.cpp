// Data files brought to the analysis's descriptions and rewritten under a
// new password, through the context's table, on real local files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/foundation/ProgressGauge.h"
#include "database/records/TextConversion.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// The tests run operations on a context through numbered calls, with strings and values passed as
// addresses in plain words. SetUp writes three analyses that describe one physical file
// differently, creates Notes from the first and adds two records. A test then works on in
// context_, or takes a second context on another analysis after the files of context_ are closed,
// since a file held open elsewhere cannot be rewritten. Results are read back through a context,
// or from the files on disk directly. Second contexts are released by the test that made them,
// context_ by TearDown.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

constexpr uint32_t kChangeFilePassword = 548, kModifyStructure = 579;
constexpr int32_t kOptionRefused = 70501;       // 72302 as published
constexpr int32_t kDescriptionNotNewer = 70306;  // 72135 as published

class ContextStructureChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The root is the parent of the program's folder, so device paths start with that folder's own
    // name: a program in /b/tests gives the root /b and the device folder
    // \tests\kp-structure-abc123\.
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-structure-XXXXXX").string();
    // mkdtemp puts the unique name over the six X in place, so it needs the writable buffer of
    // pattern and not a constant string.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // Relative to the program's folder and without extension; the files appear in folder_ as
    // notes.fic, notes.ndx and notes.mmo.
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    // All three describe the same physical file. Against pad, pad2 widens Label from 4 to 10,
    // makes it a key and adds Extra; pad3 only makes Label a key.
    WriteAnalysis("pad.wdd", 4, false);
    WriteAnalysis("pad2.wdd", 10, true);
    WriteAnalysis("pad3.wdd", 4, false, true);
    context_ = manager_.pCreateContext();
    // The joined path is a temporary that lives until the end of this statement, so its address
    // holds for the whole call but must not be kept in a variable.
    ASSERT_EQ(Call(context_, kOpOpenAnalysis, Word((device_ + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(Call(context_, kOpCreateFile, Word(u"Notes"), Word(u"")), 1u) << nError(context_);
    // The labels sort against the codes: along Code the first record is ab, along Label it is cd,
    // because klmn comes before wxyz. Tests tell by this which key was followed.
    AddNote("ab", "wxyz", "first note");
    AddNote("cd", "klmn", "second note");
  }
  void TearDown() override {
    // The context is released before the folder is removed; it is null if SetUp stopped before
    // creating it.
    if (context_) Call(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Notes (Code key, Label of the size, Note text memo[, Extra, Label a
  // key too]) and Other, a file never created.
  void WriteAnalysis(const char* file, uint16_t labelSize, bool extra, bool labelKey = false) {
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    fixture::AnalysisItem code, label, note, added;
    code.name = u"Code";
    code.size = 3;
    code.keyWord = 0x2000;
    label.name = u"Label";
    label.size = labelSize;
    note.name = u"Note";
    note.type = 40;
    note.size = 8;
    added.name = u"Extra";
    added.size = 5;
    if (extra || labelKey) label.keyWord = 0x2000;  // a new key: a new tree in the index
    notes.items = {code, label, note};
    // Extra goes last so that items 1 to 3 keep their numbers in every analysis and Extra is item
    // 4.
    if (extra) notes.items.push_back(added);
    fixture::AnalysisFile other;
    other.name = u"Other";
    // A path of its own, so a conversion that wrongly made this file would show up as
    // notes-other.fic.
    other.physicalName = physical_ + u"-other";
    other.items = {code};
    fixture::AnalysisSpec spec;
    spec.name = u"Pad";
    spec.files = {notes, other};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The stream is a temporary, closed at the end of the statement, so the analysis is complete
    // on disk before a context opens it.
    std::ofstream(folder_ + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static uintptr_t Call(CDatabaseContext* context, uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0,
                        uintptr_t a3 = 0, uintptr_t a4 = 0, uintptr_t a5 = 0) {
    return nCallContext(context, position, a1, a2, a3, a4, a5);
  }
  // The last error is read only while the status reports one; otherwise the result is 0, which
  // lets tests compare one number.
  static int32_t nError(CDatabaseContext* context) {
    return context->nStatus() == kErrorLevelNone ? 0 : context->LastError().nCode;
  }
  // Writes into the current record of Notes in context_ and no other, with items counted from 1.
  // Tests that need it on a second context swap that one into context_ first.
  void Set(uint32_t item, const char* text) {
    CTypedValue value;
    value.SetString(Utf8ToUtf16(text).c_str());
    ASSERT_EQ(Call(context_, kOpSetItemValue, Word(u"Notes"), item, uint32_t(-1), Word(u""), Word(&value)), 1u)
        << nError(context_);
  }
  // Fills items 1 to 3 and adds the record. A failed ASSERT leaves only the helper it stands in,
  // not the test that called it.
  void AddNote(const char* code, const char* label, const char* note) {
    Set(1, code);
    Set(2, label);
    Set(3, note);
    ASSERT_EQ(Call(context_, kOpAddRecord, Word(u"Notes"), 0), 1u) << nError(context_);
  }
  // Gives "?" when the item cannot be read, and an empty text when the value does not convert or
  // holds no string, so a failed read differs from an empty item.
  static std::string Text(CDatabaseContext* context, uint32_t item) {
    CTypedValue value;
    if (Call(context, kOpGetItemValue, Word(&value), Word(u"Notes"), item, uint32_t(-1), Word(u"")) != 1u) return "?";
    CRefString converted;
    return !IsFailure(nConvertValue(value, kTypeString)) && !IsFailure(value.nGetRefString(&converted)) &&
                   converted.pszGet()
               ? Utf16ToUtf8(converted.pszGet())
               : std::string();
  }
  // The records along the key, their items joined with "|".
  static std::string Records(CDatabaseContext* context, uint32_t items) {
    std::string all;
    for (bool read = Call(context, kOpReadFirst, Word(u"Notes"), Word(u"Code"), 0) == 1u; read;
         read = Call(context, kOpReadNext, Word(u"Notes"), Word(u"Code"), 0) == 1u) {
      uint32_t out = 1;
      // Reading can end on the out flag as well as on a failed move; out starts at 1, so only an
      // explicit 0 lets the record be added.
      if (Call(context, kOpIsOut, Word(&out), Word(u"Notes")) != 1u || out) break;
      // The bar stands between items and the semicolon ends the record: with 3 items, ab, wxyz and
      // first note give "ab|wxyz|first note;". An empty last item still leaves its bar.
      for (uint32_t item = 1; item <= items; ++item) all += Text(context, item) + (item < items ? "|" : ";");
    }
    return all;
  }
  // The code of the failure of opening the data file on its own with the
  // password (0 when it opens).
  uint32_t nOpenError(const char16_t* password) {
    // Takes the description stored in the data file itself, not the one of the analysis, so the
    // open is judged by the password alone. The callers close or release the contexts using the
    // file first.
    CFileDescription* stored = context_->Core().pReadFileDescription(device_ + u"notes.fic");
    CLocalFile file(device_ + u"notes", kPhysicalLocal);
    file.Initialize(stored);
    // The reference obtained above is given back once the file has been initialised with it.
    stored->Release();
    try {
      file.Open(kAccessRead, password, kOpenCheckPassword);
    } catch (_CXErrorModule7& error) {
      return uint32_t(error.Error().nCode);
    }
    return 0;
  }
  // A context of the second analysis (or the one named), the first one's
  // files closed.
  CDatabaseContext* pNewAnalysisContext(const char16_t* analysis = u"pad2.wdd") {
    // Without this close, context_ would still hold notes open and the conversions would fail with
    // a lock error. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(Call(context_, kOpCloseAll), 1u);
    CDatabaseContext* context = manager_.pCreateContext();
    EXPECT_TRUE(bOpenAnalysis(context, analysis));
    return context;
  }
  std::string ReadFile(const char* file) {
    std::ifstream in(folder_ + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool bOpenAnalysis(CDatabaseContext* context, const char16_t* file) {
    return Call(context, kOpOpenAnalysis, Word((device_ + file).c_str()), Word(u"")) == 1u;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(ContextStructureChanges, AFileRewrittenUnderANewPasswordOpensWithItAlone) {
  // The first round sets a password on a file that has none, the second replaces one password by
  // another.
  for (const char16_t* password : {u"Old", u"Secret"}) {
    ASSERT_EQ(Call(context_, kChangeFilePassword, Word(u"Notes"), Word(password)), 1u) << nError(context_);
    EXPECT_EQ(Records(context_, 3), "ab|wxyz|first note;cd|klmn|second note;")
        << "the context knows the new password and every record came over";
  }

  // Closed so that the file can be opened on its own below, apart from the context that already
  // knows the password.
  ASSERT_EQ(Call(context_, kOpCloseAll), 1u);
  EXPECT_EQ(nOpenError(u"Old"), uint32_t(kErrWrongPassword)) << "the old password opens it no more";
  EXPECT_EQ(nOpenError(nullptr), uint32_t(kErrWrongPassword));
  EXPECT_EQ(nOpenError(u"Secret"), 0u);
}

TEST_F(ContextStructureChanges, AFileOfTheAnalysissDescriptionOrNotThereIsLeftAsItIs) {
  // Taken before the calls: an equal time afterwards shows that the data file was not written.
  const auto written = std::filesystem::last_write_time(folder_ + "/notes.fic");
  // A single name, a file never created, the star for all files, and a list with a comma; each
  // form succeeds with nothing to do.
  for (const char16_t* names : {u"Notes", u"Other", u"*", u"Other,Notes"}) {
    EXPECT_EQ(Call(context_, kModifyStructure, Word(names), 0, Word(u""), Word(u""), 0), 1u) << nError(context_);
  }
  EXPECT_EQ(std::filesystem::last_write_time(folder_ + "/notes.fic"), written);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/notes-other.fic")) << "a file not there is not made";
  EXPECT_EQ(Records(context_, 3), "ab|wxyz|first note;cd|klmn|second note;");
}

TEST_F(ContextStructureChanges, ARefusedConversionChangesNothing) {
  CDatabaseContext* context = pNewAnalysisContext();
  struct Row {
    uint32_t options;
    int32_t error;
  };
  // 0x10 and 0x4 are refused as options. 0 and 0x40 pass that check and fail on the description
  // instead; the same analysis converts in other tests once 0x2 is given.
  for (const Row& row : {Row{0x10, kOptionRefused}, Row{0x4, kOptionRefused}, Row{0, kDescriptionNotNewer},
                         Row{0x40, kDescriptionNotNewer}}) {
    EXPECT_EQ(Call(context, kModifyStructure, Word(u"Notes"), row.options, Word(u""), Word(u""), 0), 0u);
    EXPECT_EQ(nError(context), row.error) << row.options;
  }
  Call(context, kOpRelease, 0);
  // The first analysis is opened again because its description must still fit the file after the
  // four refusals.
  CDatabaseContext* first = manager_.pCreateContext();
  ASSERT_TRUE(bOpenAnalysis(first, u"pad.wdd"));
  EXPECT_EQ(Records(first, 3), "ab|wxyz|first note;cd|klmn|second note;") << "the file kept its description";
  Call(first, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AConvertedFileTakesTheNewDescriptionAndKeepsItsValues) {
  CDatabaseContext* context = pNewAnalysisContext();
  EXPECT_EQ(Records(context, 3), "") << "the analysis's description does not open the old file";
  CProgressGauge progress;
  // With a maximum of 100, a finished conversion must leave the position at exactly 100.
  progress.SetMaximum(100);
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"Notes"), 0x2, Word(u""), Word(u""), Word(&progress)), 1u)
      << nError(context);
  EXPECT_EQ(progress.dGetPosition(), 100.0) << "the progress at its end";
  EXPECT_EQ(Records(context, 4), "ab|wxyz|first note|;cd|klmn|second note|;") << "the new item starts empty";
  ASSERT_EQ(Call(context, kOpReadFirst, Word(u"Notes"), Word(u"Label"), 0), 1u) << nError(context);
  EXPECT_EQ(Text(context, 1), "cd") << "the new key's tree holds the records";
  // Set writes through context_, so the new context takes its place for the next lines and is
  // swapped back before TearDown needs the first one.
  std::swap(context, context_);
  // Ten characters fill the new size of Label and would not have fitted the old 4. The buffer
  // still holds record cd read above, so the added record keeps its code and note and differs in
  // items 2 and 4 only.
  Set(2, "longer tex");
  Set(4, "extra");
  ASSERT_EQ(Call(context_, kOpAddRecord, Word(u"Notes"), 0), 1u) << nError(context_);
  std::swap(context, context_);
  // Two records now share the code cd, which this key allows; the older one comes first.
  EXPECT_EQ(Records(context, 4), "ab|wxyz|first note|;cd|klmn|second note|;cd|longer tex|second note|extra;");
  Call(context, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AFileWhoseRecordsAreStoredAlikeIsUpdatedInPlace) {
  // A file replaced by a rewritten copy would have another inode, so an equal number shows that
  // the same file was kept. A missing file gives 0.
  const auto inode = [&](const char* file) {
    struct stat status {};
    return stat((folder_ + "/" + file).c_str(), &status) == 0 ? status.st_ino : ino_t(0);
  };
  // Noted before the conversion, to compare with afterwards.
  const ino_t data = inode("notes.fic"), memo = inode("notes.mmo");
  // The same items, Label a key too: only the index changes.
  CDatabaseContext* context = pNewAnalysisContext(u"pad3.wdd");
  CProgressGauge progress;
  progress.SetMaximum(100);
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"Notes"), 0x2, Word(u""), Word(u""), Word(&progress)), 1u)
      << nError(context);
  EXPECT_EQ(inode("notes.fic"), data) << "the records were not copied";
  EXPECT_EQ(inode("notes.mmo"), memo);
  EXPECT_EQ(progress.dGetPosition(), 100.0);
  EXPECT_EQ(Records(context, 3), "ab|wxyz|first note;cd|klmn|second note;");
  ASSERT_EQ(Call(context, kOpReadFirst, Word(u"Notes"), Word(u"Label"), 0), 1u) << nError(context);
  EXPECT_EQ(Text(context, 1), "cd") << "the new key's tree holds the records";
  std::swap(context, context_);
  // The label aaaa sorts before klmn, so the new record must come first along Label, which shows
  // that the new tree also takes additions.
  AddNote("ef", "aaaa", "third note");
  std::swap(context, context_);
  ASSERT_EQ(Call(context, kOpReadFirst, Word(u"Notes"), Word(u"Label"), 0), 1u) << nError(context);
  EXPECT_EQ(Text(context, 3), "third note");
  Call(context, kOpRelease, 0);
  // The file opens with its new description alone.
  CDatabaseContext* reopened = manager_.pCreateContext();
  ASSERT_TRUE(bOpenAnalysis(reopened, u"pad3.wdd"));
  EXPECT_EQ(Records(reopened, 3), "ab|wxyz|first note;cd|klmn|second note;ef|aaaa|third note;");
  Call(reopened, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AFileStoredAlikeConvertedIntoAFolderIsACopyUpdatedThere) {
  std::filesystem::create_directory(folder_ + "/converted");
  CDatabaseContext* context = pNewAnalysisContext(u"pad3.wdd");
  // Read after context_ has closed its files and before the conversion, so any difference later
  // comes from the conversion.
  const std::string data = ReadFile("notes.fic"), index = ReadFile("notes.ndx");
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"Notes"), 0x2, Word(u""), Word((device_ + u"converted").c_str()), 0),
            1u)
      << nError(context);
  EXPECT_EQ(ReadFile("notes.fic"), data) << "the old file as it was";
  EXPECT_EQ(ReadFile("notes.ndx"), index);
  CFileDescription* stored = context->Core().pReadFileDescription(device_ + u"converted\\notes.fic");
  // Code and Label: the copy carries the new description, with one key more than the old file.
  EXPECT_EQ(stored->nGetKeyCount(), 2u);
  CLocalFile converted(device_ + u"converted\\notes", kPhysicalLocal);
  converted.Initialize(stored);
  stored->Release();
  ASSERT_NO_THROW(converted.Open(kAccessRead, nullptr, 0));
  std::u16string report;
  // Walks the index of the copy; an empty report means that it found nothing to report.
  converted.VerifyIndex(nullptr, report);
  EXPECT_EQ(report, u"");
  EXPECT_EQ(converted.nGetRecordCount(kCountEveryState, true), 2);
  converted.Close();
  Call(context, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AFileConvertedIntoAFolderLeavesTheOldOneAsItWas) {
  std::filesystem::create_directory(folder_ + "/converted");
  CDatabaseContext* context = pNewAnalysisContext();
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"Notes"), 0x2, Word(u""), Word((device_ + u"converted").c_str()), 0),
            1u)
      << nError(context);
  // Counts the items in the description stored in the file at the path, so the old and the
  // converted file can be compared: 3 without Extra, 4 with it.
  const auto items = [&](const std::u16string& path) {
    CFileDescription* stored = context->Core().pReadFileDescription(path);
    const uint32_t count = stored->nGetItemCount();
    stored->Release();
    return count;
  };
  EXPECT_EQ(items(device_ + u"converted\\notes.fic"), 4u);
  EXPECT_EQ(items(device_ + u"notes.fic"), 3u);
  constexpr uint32_t kConvertLocalFile = 272;
  EXPECT_EQ(Call(context, kConvertLocalFile, Word(u"Notes"), 0, Word(u""), Word((device_ + u"notes.fic").c_str()), 0),
            0u)
      << "no description to convert to";
  Call(context, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AConvertedFileKeepsTheHeaderSettingsOfItsItems) {
  ASSERT_EQ(Call(context_, kOpCloseAll), 1u);
  {
    // This object ends with the block, so the file is free again before the conversion opens it.
    CDataFile file(nullptr);
    file.Open(device_ + u"notes.fic", false);
    file.pGetDescription()->Stored().directoryC = u"Backup";
    // Items count from 0 here, unlike in the calls through the table, so this is Code.
    // WriteAnalysis sets neither value, so finding them later shows that they came from the old
    // file.
    file.pGetDescription()->pGetItem(0)->Stored().word = 0x77;
    file.SetUserWord(5);
  }
  std::filesystem::create_directory(folder_ + "/converted");
  CDatabaseContext* context = pNewAnalysisContext();
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"Notes"), 0x2, Word(u""), Word((device_ + u"converted").c_str()), 0),
            1u)
      << nError(context);
  CFileDescription* converted = context->Core().pReadFileDescription(device_ + u"converted\\notes.fic");
  EXPECT_EQ(converted->Stored().directoryC, u"Backup");
  EXPECT_EQ(converted->pFindItemExact(u"Code")->Stored().word, 0x77);
  converted->Release();
  Call(context, kOpRelease, 0);
}

TEST_F(ContextStructureChanges, AFileAnotherContextHoldsOpenIsNotRewritten) {
  // Created directly and not by pNewAnalysisContext, which would close the files of context_; here
  // context_ has to keep notes open.
  CDatabaseContext* context = manager_.pCreateContext();
  ASSERT_TRUE(bOpenAnalysis(context, u"pad.wdd"));
  EXPECT_EQ(Call(context, kChangeFilePassword, Word(u"Notes"), Word(u"Secret")), 0u);
  uint32_t flag = 0;
  // The refusal must be reported as a lock error, not as just any failure.
  EXPECT_TRUE(context->bIsLockError(&flag)) << nError(context);
  Call(context, kOpRelease, 0);
  EXPECT_EQ(Records(context_, 3), "ab|wxyz|first note;cd|klmn|second note;") << "its holder reads on";
  ASSERT_EQ(Call(context_, kOpCloseAll), 1u);
  EXPECT_EQ(nOpenError(nullptr), 0u) << "no password was set";
}

TEST_F(ContextStructureChanges, AConversionWithThePasswordOptionRewritesUnderThePassword) {
  CDatabaseContext* context = pNewAnalysisContext();
  // 0x3 joins 0x2, used by the other conversions, with 0x1, which makes the password argument
  // count. The star also covers Other, whose missing file does not make the call fail.
  ASSERT_EQ(Call(context, kModifyStructure, Word(u"*"), 0x3, Word(u"Secret"), Word(u""), 0), 1u) << nError(context);
  EXPECT_EQ(Records(context, 4), "ab|wxyz|first note|;cd|klmn|second note|;") << "the settings hold the password";
  // Released before the file is opened on its own; context_ closed its files when this context was
  // made.
  Call(context, kOpRelease, 0);
  EXPECT_EQ(nOpenError(nullptr), uint32_t(kErrWrongPassword));
  EXPECT_EQ(nOpenError(u"Secret"), 0u);
}

}  // namespace
