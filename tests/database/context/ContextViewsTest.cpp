// The views, queries, item reads by number and requests passed on to a
// data source of the context on a data file of an analysis: the options
// each one refuses, the errors of a plain data file used as a view, and
// the roads this engine does not offer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Turns a pointer into the integer word that nCallContext takes as an argument. Only the address
// travels, so the pointed-to data must live until the call returns. String literals do, and so
// does a temporary such as (device + u"pad.wdd").c_str(), which lasts to the end of the full
// expression.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The errors under their published numbers: a plain data file as a view
// (72119), an option refused (72302), option 4 without a connection
// (72313), an operation this engine does not offer (73269).
constexpr int32_t kErrNotAView = 70400;
constexpr int32_t kErrOption = 70501;
constexpr int32_t kErrNoConnection = 70180;
constexpr int32_t kErrNotOffered = 70198;
// This constant, kErrWriteBackRefused and kErrMergeRefused share the value 70051. A check against
// one of them cannot tell which of the three refusals took place, so the inputs of a case have to
// rule out the other two.
constexpr int32_t kErrDistinctWithoutSort = 70051;  // 71907, published as an internal failure
constexpr int32_t kErrWriteBackRefused = 70051;  // 71908, published as an internal failure
// A merge refused: an unknown operation or the difference of a view with
// itself (71917, 71918); an item the view does not have (71036).
constexpr int32_t kErrMergeRefused = 70051;
// The same number serves as kErrNotAQuery in the test of the query parameters, so 70202 alone does
// not say whether an item or a query was missed.
constexpr int32_t kErrNoSuchItem = 70202;

// GoogleTest builds a new fixture object for each test, so aliases, views, view numbers and the
// current source never carry over from one test to the next. After SetUp the file Note is open and
// is the current source, which the calls without a name rely on.
class ContextViews : public ::testing::Test {
 protected:
  // The device root is the directory above the program's own, so the program's directory becomes
  // the first part of the device path. With the program in /build/bin, the root is /build, and
  // \bin\kp-views-a1b2c3\pad.wdd names the file written below as
  // /build/bin/kp-views-a1b2c3/pad.wdd.
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    // mkdtemp replaces the six X in place and returns the same buffer, so the pattern has to be a
    // writable string, and folder_ takes a copy before the pattern goes out of scope.
    std::string pattern = (program / "kp-views-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // Held in a member so that the characters behind c_str() last as long as the fixture, however
    // long the file description refers to them.
    physical_ = Utf8ToUtf16(name) + u"\\note";
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.physicalName = physical_.c_str();
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    // The order of the items gives their numbers: Size becomes item 1 and Marks item 2. The tests
    // that read and write by number depend on it, so a new item belongs at the end, and even there
    // it would make the number 3 valid, which a test expects to be refused.
    note.items.push_back(size);
    fixture::AnalysisItem marks;  // three texts
    marks.name = u"Marks";
    marks.dimension = 3;
    note.items.push_back(marks);
    fixture::AnalysisSpec pad;
    pad.name = u"Pad";
    pad.files = {note};
    const fixture::Bytes bytes = fixture::WriteAnalysis(pad);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the context opens it.
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // Positions of the call table answer 1 for success. A failed ASSERT here makes GoogleTest skip
    // the test body but still run TearDown.
    ASSERT_EQ(nCallContext(context_, kOpOpenAnalysis, Word((device + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCallContext(context_, kOpCreateFile, Word(u"Note"), Word(u"")), 1u) << context_->LastError().nCode;
  }
  // The context is released first, while the device root and the folder with its open files still
  // exist. The null check covers a SetUp that stopped before the context was made.
  void TearDown() override {
    if (context_) nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Looks at the status before the code, so a call without an error reads as 0 whatever
  // LastError() holds. Warnings count as errors here, because only kErrorLevelNone gives 0.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  static CTypedValue Text(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    return value;
  }

  // Creates the context and so has to outlive it: TearDown releases the context before this member
  // is destroyed.
  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

// Destroying is a success for an unknown name, for no name at all and for the name of a data file.
// The write to item 1 afterwards proves that Note was not closed by the third call.
TEST_F(ContextViews, DestroyingANameOfNoViewSucceedsAndLeavesAFileOpen) {
  const std::u16string unknown = u"NoSuchView", file = u"Note";
  EXPECT_TRUE(context_->DestroyView(&unknown));
  EXPECT_TRUE(context_->DestroyView(nullptr));
  EXPECT_TRUE(context_->DestroyView(&file));
  CTypedValue size;
  size.SetInt32(7);
  EXPECT_TRUE(context_->SetItemValue(u"Note", 1, -1, u"", size)) << nError();
}

TEST_F(ContextViews, ViewOperationsOnAPlainDataFileFail) {
  const std::u16string file = u"Note";
  const std::u16string text = u"x";
  // The four operations run while this array is being initialised, in the order written. When the
  // loop starts, the context holds only the outcome of the last one, so the loop can check the
  // answers but not the individual error numbers.
  struct Case {
    const char* operation;
    bool done;
  } cases[] = {
      {"value", context_->SetViewValue(&file, 0)},
      {"typed value", context_->SetViewValueEx(file, Text(u"a"), 16)},
      {"reset", context_->ResetView(file)},
      {"option", context_->SetViewOption(&file, &text)},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.operation);
    EXPECT_FALSE(each.done);
  }
  // Repeated so that the error number is read directly after the call it belongs to.
  EXPECT_FALSE(context_->ResetView(file));
  EXPECT_EQ(nError(), kErrNotAView);
}

// Takes the operations through their numbers in the call table, first on a data file and then on a
// real view. The second half builds on the views Seen and Kept made on the way, so the order of
// the calls matters.
TEST_F(ContextViews, TheTablesViewPositionsGoThroughTheSameChecks) {
  const auto word = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
  // Position 134 refuses Note as not being a view, while further down it refuses the view Seen for
  // its missing write back. The kind of the source is therefore checked before the write back.
  for (uint32_t position : {43u, 44u, 54u, 129u, 134u, 543u}) {
    EXPECT_EQ(nCallContext(context_, position, word(u"Note"), word(u"x")), 0u) << position;
    EXPECT_EQ(nError(), kErrNotAView) << position;
  }
  EXPECT_EQ(nCallContext(context_, 41, word(u"NoSuchView")), 1u) << "an unknown name is no view to destroy";
  // The options are the sixth argument. The refused call leaves no view behind, since the next
  // call can take the same name Seen.
  EXPECT_EQ(nCallContext(context_, 34, word(u"Seen"), word(u"Note"), word(u"*"), 0, 0, 0x2000), 0u);
  EXPECT_EQ(nError(), kErrOption);
  EXPECT_EQ(nCallContext(context_, 34, word(u"Seen"), word(u"Note"), word(u"*"), 0, 0, 0), 1u) << nError();
  EXPECT_EQ(nCallContext(context_, 34, word(u"Seen"), word(u"Note"), word(u"*"), 0, 0, 0), 0u)
      << "the name holds a view";
  EXPECT_NE(nError(), 0);
  const CTypedValue selection = Text(u"Size > 1");
  EXPECT_EQ(nCallContext(context_, 542, word(u"Kept"), word(u"Note"), 0, 0, word(&selection), 0), 1u) << nError();
  // Starts at -1, a value that can't pass the check below, so the test notices if the call
  // succeeds without storing a number.
  int32_t number = -1;
  EXPECT_EQ(nCallContext(context_, 145, word(&number), word(u"Note"), 0, 0, 0, 0), 1u) << nError();
  EXPECT_GT(number, 0) << "the view's number";
  // The positions that refused Note now succeed on Seen. 134 is left out because Seen was made
  // with options 0 and so has its own refusal, checked next.
  for (uint32_t position : {43u, 44u, 54u, 129u})
    EXPECT_EQ(nCallContext(context_, position, word(u"Seen"), 0), 1u) << position << " " << nError();
  EXPECT_EQ(nCallContext(context_, 134, word(u"Seen")), 0u) << "a view made without write back";
  EXPECT_EQ(nError(), kErrWriteBackRefused);
}

// Each call uses up a number. The first gives 1 and the second 2; the third would give 3, but the
// alias makes that the name of a file, so it moves on to 4.
TEST_F(ContextViews, ViewNumbersSkipTheNamesInUse) {
  CEngineCore& core = context_->Core();
  EXPECT_EQ(core.nNextViewNumber(), 1);
  ASSERT_TRUE(context_->SetAlias(u"Note", u"3")) << nError();
  EXPECT_EQ(core.nNextViewNumber(), 2);
  EXPECT_EQ(core.nNextViewNumber(), 4) << "3 names a file";
}

// An unknown name has to be told apart from a known source of the wrong kind, so the check is that
// the error is not kErrNotAView. Its exact number is left open.
TEST_F(ContextViews, ViewOperationsOnAnUnknownNameFailWithTheNamesError) {
  EXPECT_FALSE(context_->ResetView(u"NoSuchView"));
  EXPECT_NE(nError(), 0);
  EXPECT_NE(nError(), kErrNotAView);
}

TEST_F(ContextViews, CreatingAViewChecksItsOptionsThenItsSource) {
  const std::u16string all = u"*";
  // The rows show the order of the checks. 0x1100 and 0x2000 fail although the source is good.
  // 0x107F passes the option check, so with an unknown file the error comes from the name, and
  // with Note the call gets as far as the missing sort.
  struct Case {
    uint32_t options;
    const char16_t* source;
    int32_t error;
  } cases[] = {
      {0x1100, u"Note", kErrOption},
      {0x2000, u"Note", kErrOption},
      {0x107F, u"NoSuchFile", -1},  // the unknown source's own error
      {0x107F, u"Note", kErrDistinctWithoutSort},  // distinct rows need a sort
      {0x1000, u"Note", 0},
      {0, u"Note", 0},
  };
  const std::u16string seen = u"Seen";
  for (const Case& each : cases) {
    SCOPED_TRACE(each.options);
    EXPECT_EQ(context_->CreateView(u"Seen", each.source, &all, nullptr, each.options, 0), each.error == 0);
    // A negative error in the table means that the number is not fixed: the call must fail, but
    // neither because of its options nor because the operation is not offered.
    if (each.error < 0) {
      EXPECT_NE(nError(), kErrOption);
      EXPECT_NE(nError(), kErrNotOffered);
    } else {
      EXPECT_EQ(nError(), each.error);
    }
    // Frees the name Seen for the next row. This holds after a refused row too, because destroying
    // a name that is no view counts as success.
    EXPECT_TRUE(context_->DestroyView(&seen));
  }
}

TEST_F(ContextViews, QueriesCheckOptionsConnectionAndTextBeforeNeedingTheQueryEngine) {
  const std::u16string link = u"Link";
  CTypedValue number;
  number.SetInt32(3);
  // kErrNotOffered is the furthest a query gets here, so a row expecting it shows that the
  // options, the connection and the text were all accepted. The last row has valid options and no
  // connection to check, so its kErrOption can only come from the number given as the text.
  struct Case {
    const char* name;
    uint32_t options;
    const std::u16string* connection;
    CTypedValue text;
    int32_t error;
  } cases[] = {
      {"refused bit 0x1", 0x1, nullptr, Text(u"SELECT 1"), kErrOption},
      {"refused high bit", 0x80000000u, nullptr, Text(u"SELECT 1"), kErrOption},
      {"option 4 without a connection", 0x4, nullptr, Text(u"SELECT 1"), kErrNoConnection},
      {"option 4 with a connection", 0x4, &link, Text(u"SELECT 1"), kErrNotOffered},
      {"option 8", 0x8, nullptr, Text(u"SELECT 1"), kErrNotOffered},
      {"omitted options", 0x80, nullptr, Text(u"SELECT 1"), kErrNotOffered},
      {"a number as its text", 0, nullptr, number, kErrOption},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_FALSE(context_->ExecuteSQLQuery(u"Q", each.connection, each.options, each.text));
    EXPECT_EQ(nError(), each.error);
  }
  // This form has neither options nor a connection that could be refused, so it goes straight to
  // the missing query engine.
  EXPECT_FALSE(context_->ExecuteQuery(u"Q"));
  EXPECT_EQ(nError(), kErrNotOffered);
  EXPECT_FALSE(context_->ExecuteQueryWithParameters(u"Q", nullptr, 0x4, nullptr, 0));
  EXPECT_EQ(nError(), kErrNoConnection);
  EXPECT_FALSE(context_->ExecuteQueryWithParameters(u"Q", nullptr, 0x1, nullptr, 0));
  EXPECT_EQ(nError(), kErrOption) << "the options of the run with parameters are an SQL text's";
}

TEST_F(ContextViews, QueryPositionsCheckTheirOptionsAndReportThroughTheResult) {
  constexpr uint32_t kQueryText = 28, kSQLText = 74, kForward = 248, kForward2 = 295, kDescription = 479,
                     kSQLQuery = 526, kByNameText = 563, kWithParameters = 619, kByName = 621;
  constexpr int32_t kErrNameTaken = 70207;  // 70113: the analysis describes a file of the name
  const uintptr_t query = Word(u"Q"), link = Word(u"Link"), text = Word(u"SELECT 1");
  // Has to be a named variable: the rows keep its address as a word and use it later in the loop.
  CTypedValue sql = Text(u"SELECT 1");
  // a1 to a6 are the raw argument words, and their meaning shifts with the position. The options
  // are the third word for kQueryText, the fourth for kByName and kDescription and the fifth for
  // kWithParameters. The option 0x1 passes at kWithParameters, although the method
  // ExecuteQueryWithParameters refuses it in the test above.
  struct Row {
    const char* reason;
    uint32_t position;
    uintptr_t a1, a2, a3, a4, a5, a6;
    int32_t error;
  } rows[] = {
      {"a wide text: options 4 and 0x20 only", kQueryText, query, link, 0x24, text, 0, 0, kErrNotOffered},
      {"a wide text: option 1", kQueryText, query, 0, 0x1, text, 0, 0, kErrOption},
      {"a wide text: the omitted mark is an option here", kQueryText, query, 0, 0x80, text, 0, 0, kErrOption},
      {"a wide text: option 4 without a connection", kQueryText, query, 0, 0x4, text, 0, 0, kErrNoConnection},
      {"by name as a text", kByNameText, query, 0, 0x20, 0, 0, 0, kErrNotOffered},
      {"by name as a text: option 8", kByNameText, query, 0, 0x8, 0, 0, 0, kErrOption},
      {"the SQL text as a typed value", kSQLQuery, query, 0, 0x8, Word(&sql), 0, 0, kErrNotOffered},
      {"the SQL text as a typed value: bit 0x1", kSQLQuery, query, 0, 0x1, Word(&sql), 0, 0, kErrOption},
      {"the SQL text as a typed value: none", kSQLQuery, query, 0, 0, 0, 0, 0, kErrOption},
      {"a wide SQL text", kSQLText, query, 0, 0, text, 0, 0, kErrNotOffered},
      {"a wide SQL text: option 4 alone", kSQLText, query, 0, 0x4, text, 0, 0, kErrNoConnection},
      {"by name", kByName, 0, query, 0, 0x8, 0, 0, kErrNotOffered},
      {"by name: a name the analysis gives a file", kByName, 0, Word(u"Note"), 0, 0, 0, 0, kErrNameTaken},
      {"by name, reused: the name is not checked", kByName, 0, Word(u"Note"), 0, 0, 1, 0, kErrNotOffered},
      {"by name: bit 0x80000000", kByName, 0, query, 0, 0x80000000u, 0, 0, kErrOption},
      {"forward to by name", kForward, query, 0, 0x4, 0, 0, 0, kErrNoConnection},
      {"a description", kDescription, query, 0, link, 0x4, 0, 0, kErrNotOffered},
      {"a description: bit 0x1", kDescription, query, 0, 0, 0x1, 0, 0, kErrOption},
      {"with parameters: only option 4 is checked", kWithParameters, 0, query, 0, 0, 0x1, 0, kErrNotOffered},
      {"with parameters: option 4 alone", kWithParameters, 0, query, 0, 0, 0x4, 0, kErrNoConnection},
      {"forward to with parameters", kForward2, query, 0, link, 0x4, 0, 0, kErrNotOffered},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(nCallContext(context_, row.position, row.a1, row.a2, row.a3, row.a4, row.a5, row.a6), 0u);
    EXPECT_EQ(nError(), row.error);
    // The same refusal has two levels: these two positions set an error, the others a warning.
    // nError() gives the number for both, so the status needs its own check.
    const bool asResult = row.position != kWithParameters && row.position != kForward2;
    EXPECT_EQ(context_->nStatus(), asResult ? kErrorLevelWarning : kErrorLevelError);
  }
}

TEST_F(ContextViews, QueryParametersNeedAQueryAndTheQueryEngine) {
  constexpr uint32_t kParameterList = 243, kSetParameter = 389, kGetParameter = 390, kManagerText = 591;
  constexpr int32_t kErrNotAQuery = 70202;  // 71712
  CTypedValue value = Text(u"x");
  // Setting and reading a parameter fail with the same number for a source that is no query and
  // for a name that does not exist. Neither call gets as far as asking for the query engine,
  // unlike the parameter list below.
  EXPECT_EQ(nCallContext(context_, kSetParameter, Word(u"Note"), Word(u"P"), Word(&value)), 0u);
  EXPECT_EQ(nError(), kErrNotAQuery) << "a data file";
  EXPECT_EQ(nCallContext(context_, kGetParameter, Word(u"Q"), Word(u"P"), Word(&value)), 0u);
  EXPECT_EQ(nError(), kErrNotAQuery) << "nothing of the name";
  char16_t* list = nullptr;
  EXPECT_EQ(nCallContext(context_, kParameterList, Word(&list), Word(u"Q")), 0u);
  EXPECT_EQ(nError(), kErrNotOffered);
  EXPECT_EQ(list, nullptr) << "the empty heap text on failure";
  EXPECT_EQ(nCallContext(context_, kManagerText, Word(&value)), 0u);
  EXPECT_EQ(nError(), kErrNotOffered);
}

TEST_F(ContextViews, TheAnalysisTriggersGoToServers) {
  constexpr uint32_t kAddAnalysisTriggers = 566;
  // All names, the empty one and the wildcard included, get the same answer, so the refusal does
  // not depend on the name.
  for (const char16_t* name : {u"*", u"", u"Stamp"}) {
    EXPECT_EQ(nCallContext(context_, kAddAnalysisTriggers, Word(name)), 0u);
    EXPECT_EQ(nError(), kErrNotOffered);
  }
}

TEST_F(ContextViews, AQueryRunAgainThroughTheQueryEngineNeedsIt) {
  constexpr uint32_t kByNameSql = 263;
  // A source that is open without a query behind it is a success with nothing done. Only a name
  // that is not open leads to the error of the missing query engine.
  EXPECT_EQ(nCallContext(context_, kByNameSql, Word(u"Note"), 0), 1u) << "a data file: nothing to run";
  EXPECT_EQ(nError(), 0);
  EXPECT_EQ(nCallContext(context_, kByNameSql, 0, 1), 1u) << "the current source, Note";
  EXPECT_EQ(nCallContext(context_, kByNameSql, Word(u"Unknown"), 1), 0u);
  EXPECT_EQ(nError(), kErrNotOffered);
  // Position 147 clears the current source. The same call with name 0, which succeeded above
  // through Note, now has nothing to fall back on.
  EXPECT_EQ(nCallContext(context_, 147), 1u);
  EXPECT_EQ(nCallContext(context_, kByNameSql, 0, 0), 0u) << "no current source";
  EXPECT_EQ(nError(), 70211) << "72117";
}

TEST_F(ContextViews, RequestsPassedOnToTheDataSource) {
  constexpr uint32_t kRecordCounter = 375, kTextRequest = 382, kRecordRequest = 403, kAccessRequest = 534,
                     kQueryObject = 601, kNumberedValue = 241, kItemSetting = 582, kItemSettingValue = 583;
  // Starts at 7 so that the 0 checked further down proves that the failing calls for a numbered
  // value wrote to it.
  int32_t number = 7;
  constexpr int32_t kErrNegative = 70500;  // 72304
  const uintptr_t note = Word(u"Note");
  // The counter arrives as two 32-bit words, the low one in a2 and the high one in a3. 0xFFFFFFFF
  // with 0xFFFFFFFF is -1 and is refused as negative; 0xFFFFFFFF with 0x7FFFFFFF is
  // 9223372036854775807, the largest signed 64-bit value, and passes that check. a4 and a5 are not
  // in the table because the loop passes 0 for them.
  struct Row {
    const char* reason;
    uint32_t position;
    uintptr_t a1, a2, a3, a6;
    int32_t error;
    int32_t level;
  } rows[] = {
      {"a counter of 0", kRecordCounter, note, 0, 0, 0, kErrNotOffered, kErrorLevelError},
      {"a negative counter", kRecordCounter, note, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, kErrNegative, kErrorLevelError},
      {"the largest counter", kRecordCounter, note, 0xFFFFFFFFu, 0x7FFFFFFFu, 0, kErrNotOffered, kErrorLevelError},
      {"a text request", kTextRequest, note, 0, 0, 0, kErrNotOffered, kErrorLevelError},
      {"a record request for reading", kRecordRequest, note, 0, 0, 0, kErrNotOffered, kErrorLevelWarning},
      {"a record request for writing", kRecordRequest, note, 0, 0, 1, kErrNotOffered, kErrorLevelWarning},
      {"a numbered value", kNumberedValue, Word(&number), note, 3, 0, kErrNotOffered, kErrorLevelError},
      {"a numbered value of a file not declared", kNumberedValue, Word(&number), Word(u"Nowhere"), 3, 0, 70018,
       kErrorLevelError},
      {"an item setting", kItemSetting, note, Word(u"Size"), 0, 0, kErrNotOffered, kErrorLevelError},
      {"an item setting by number", kItemSettingValue, note, 1, 0, 0, kErrNotOffered, kErrorLevelError},
      {"an access request", kAccessRequest, note, 0, 0, 0, 0, kErrorLevelNone},
      {"a file not declared", kAccessRequest, Word(u"Nowhere"), 0, 0, 0, 70018, kErrorLevelError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(nCallContext(context_, row.position, row.a1, row.a2, row.a3, 0, 0, row.a6), row.error ? 0u : 1u);
    EXPECT_EQ(nError(), row.error);
    EXPECT_EQ(context_->nStatus(), row.level);
  }
  // With the current source cleared first, the name read back below can only have been set by the
  // access request.
  EXPECT_EQ(nCallContext(context_, 147), 1u);
  EXPECT_EQ(nCallContext(context_, kAccessRequest, note), 1u);
  uint16_t name[16] = {};
  EXPECT_EQ(nCallContext(context_, kOpGetCurrentSourceName, Word(name), 16), Word(name)) << "Note became current";

  // Puts a known error, 70018, in place. The calls after it fail without reporting anything, and
  // this number staying put is the proof.
  ASSERT_EQ(nCallContext(context_, kAccessRequest, Word(u"Nowhere")), 0u);
  EXPECT_EQ(nCallContext(context_, kQueryObject, note), 0u) << "a data file holds no query object";
  EXPECT_EQ(nError(), 70018) << "the last error is left as it was";
  EXPECT_EQ(number, 0);
  for (uint32_t position : {273u, 475u, 476u}) {
    // Starts at 9 to show that the failing call stores 0. Position 476 is checked over all 64
    // bits, the other two over the low 32 bits alone.
    int64_t counter = 9;
    EXPECT_EQ(nCallContext(context_, position, Word(&counter), note, 1), 0u) << position;
    EXPECT_EQ(position == 476 ? counter : int64_t(int32_t(counter)), 0) << position;
    EXPECT_EQ(nError(), 70018) << position << ": no frame, the last error untouched";
  }
}

TEST_F(ContextViews, TheModeOfADataSource) {
  constexpr uint32_t kSourceMode = 239;
  CDataSource* note = context_->Core().pFindOpenDataSource(u"Note");
  ASSERT_NE(note, nullptr);
  // The rows run in order on one source, and the last depends on the one before. Mode 0 is kept as
  // 4, 1 and 15 are kept as given, and 16 is refused, leaving the 15 of the previous row.
  struct Row {
    uint32_t mode;
    int32_t error;
    uint32_t kept;
  } rows[] = {{0, 0, 4}, {1, 0, 1}, {15, 0, 15}, {16, kErrOption, 15}};
  for (const Row& row : rows) {
    EXPECT_EQ(nCallContext(context_, kSourceMode, Word(u"Note"), row.mode), row.error ? 0u : 1u) << row.mode;
    EXPECT_EQ(nError(), row.error) << row.mode;
    EXPECT_EQ(note->nSourceMode(), row.kept) << row.mode;
  }
  // Modes 7 and 8 differ from everything set before, so each check can only pass if its own call
  // reached the source.
  EXPECT_EQ(nCallContext(context_, kSourceMode, Word(u"*"), 7), 1u);
  EXPECT_EQ(note->nSourceMode(), 7u) << "every open data source of a file";
  EXPECT_EQ(nCallContext(context_, kSourceMode, 0, 8), 1u);
  EXPECT_EQ(note->nSourceMode(), 8u) << "the current one";
}

// An empty name means the current source. The same unnamed call is made before and after clearing,
// so the failure can only come from the cleared source and not from the item.
TEST_F(ContextViews, ClearingTheCurrentSourceLeavesNoneForTheUnnamedCalls) {
  const std::u16string item = u"Size";
  ASSERT_TRUE(context_->ResetRecord(u"Note", &item)) << nError();
  EXPECT_TRUE(context_->ResetRecord(u"", &item)) << nError();
  EXPECT_TRUE(context_->ClearCurrentSource());
  EXPECT_FALSE(context_->ResetRecord(u"", &item));
  EXPECT_NE(nError(), 0);
}

// The path leads to a folder the test never creates, and the call still succeeds without an error,
// so it does not depend on the target.
TEST_F(ContextViews, ExtractingTheMemoOfAValueDoesNothing) {
  CTypedValue value = Text(u"kept");
  EXPECT_TRUE(context_->ExtractMemoToObject(value, u"\\nowhere\\file.bin"));
  EXPECT_EQ(nError(), 0);
}

TEST_F(ContextViews, ReadingAnItemByItsNumber) {
  CTypedValue size;
  size.SetInt32(42);
  ASSERT_TRUE(context_->SetItemValue(u"Note", 1, -1, u"", size)) << nError();
  CTypedValue out;
  ASSERT_TRUE(context_->ReadItemByIndex(u"Note", 1, -1, u"", &out)) << nError();
  int32_t read = 0;
  out.nGetInt32(&read);
  EXPECT_EQ(read, 42);
  // Item numbers count from 1 and Note has two items, so 0, 3 and -1 lie just outside the range or
  // below it.
  for (int32_t number : {0, 3, -1}) {
    SCOPED_TRACE(number);
    CTypedValue none;
    EXPECT_FALSE(context_->ReadItemByIndex(u"Note", number, -1, u"", &none));
  }
  // A null result pointer is answered with false, even for an item that exists.
  EXPECT_FALSE(context_->ReadItemByIndex(u"Note", 1, -1, u"", nullptr));
}

TEST_F(ContextViews, AnArrayReadWholeJoinsItsElements) {
  const char* marks[] = {"ab", "c", "de"};
  // Elements count from 1 for these calls, while the C++ array counts from 0, hence the element -
  // 1.
  for (int32_t element = 1; element <= 3; ++element) {
    CTypedValue mark;
    mark.SetAnsiText(marks[element - 1]);
    ASSERT_TRUE(context_->SetItemValue(u"Note", 2, element, u"", mark)) << nError();
  }
  // Element -1 reads the whole array as one text. An empty separator stands for a tab, so the
  // three elements give ab, c and de with tabs between them; any other separator is used as it is.
  struct Case {
    const char16_t* separator;
    const char16_t* joined;
  } cases[] = {{u"", u"ab\tc\tde"}, {u", ", u"ab, c, de"}};
  for (const Case& each : cases) {
    CTypedValue out;
    ASSERT_TRUE(context_->ReadItemByIndex(u"Note", 2, -1, each.separator, &out)) << nError();
    CRefString text;
    ASSERT_EQ(out.nGetRefString(&text), 0);
    EXPECT_EQ(std::u16string(text.pszGet()), each.joined);
  }
  CTypedValue second;
  ASSERT_TRUE(context_->ReadItemByIndex(u"Note", 2, 2, u"", &second));
  const char* element = nullptr;
  ASSERT_EQ(second.nGetTextA(&element), 0);
  EXPECT_STREQ(element, "c");
  // The values just outside the range 1 to 3. Unlike -1, element 0 does not mean the whole array.
  for (int32_t element : {0, 4}) {
    SCOPED_TRACE(element);
    CTypedValue none;
    EXPECT_FALSE(context_->ReadItemByIndex(u"Note", 2, element, u"", &none));
  }
}

TEST_F(ContextViews, MergingChecksItsOptionsOperationNamesAndItemsBeforeNeedingViewRecords) {
  const std::u16string size = u"Size", marks = u"Marks", nothing = u"Nothing", empty;
  // The operation has to be exactly one bit: 0 has none and 0x180 is 256 and 128 together. The
  // comparison of the two views ignores case, so NOTE counts as Note. 0x107F passes the option
  // check and fails later at the missing sort, while 0x2000 is stopped at once.
  struct Case {
    const char* name;
    const char16_t* view;
    const char16_t* second;
    uint32_t operation;
    const std::u16string* firstItem;
    const std::u16string* secondItem;
    uint32_t options;
    int32_t error;  // -1: the error of the name
  } cases[] = {
      {"option refused", u"M", u"Note", 256, nullptr, nullptr, 0x2000, kErrOption},
      {"last option taken", u"M", u"Note", 256, nullptr, nullptr, 0x107F, kErrDistinctWithoutSort},
      {"no operation", u"M", u"Note", 0, nullptr, nullptr, 0, kErrMergeRefused},
      {"two operations", u"M", u"Note", 0x180, nullptr, nullptr, 0, kErrMergeRefused},
      {"difference with itself", u"M", u"Note", 2048, nullptr, nullptr, 0, kErrMergeRefused},
      {"difference with itself in other case", u"M", u"NOTE", 2048, nullptr, nullptr, 0, kErrMergeRefused},
      {"new name of an analysis file", u"Note", u"Note", 256, nullptr, nullptr, 0, -1},
      {"empty new name", u"", u"Note", 256, nullptr, nullptr, 0, -1},
      {"unknown second view", u"M", u"NoSuchFile", 256, nullptr, nullptr, 0, -1},
      {"unknown first item", u"M", u"Note", 256, &nothing, nullptr, 0, kErrNoSuchItem},
      {"unknown second item", u"M", u"Note", 512, &size, &nothing, 0, kErrNoSuchItem},
      {"first item of the first view", u"M", u"Note", 256, nullptr, nullptr, 0, 0},
      {"empty item as none", u"M", u"Note", 1024, &empty, nullptr, 0, 0},
      {"two items", u"M", u"Note", 128, &size, &marks, 0, 0},
  };
  const std::u16string merged = u"M";
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(context_->MergeViews(each.view, u"Note", each.second, each.operation, each.firstItem,
                                   each.secondItem, each.options, 0),
              each.error == 0);
    // A merge that succeeded is destroyed straight away, because the next row uses the name M
    // again and a name that holds a view is refused.
    if (each.error == 0) {
      EXPECT_TRUE(context_->DestroyView(&merged));
      continue;
    }
    if (each.error < 0) {
      EXPECT_NE(nError(), 0);
      EXPECT_NE(nError(), kErrNotOffered);
    } else {
      EXPECT_EQ(nError(), each.error);
    }
  }
  EXPECT_EQ(context_->Core().pFindOpenDataSource(u"M"), nullptr) << "no merged view is left";
}

TEST_F(ContextViews, NumberedMergesTakeTheOperationFromTheirOptions) {
  // Numbered merges find their views by names made of digits, so the alias lets Note be addressed
  // as view 7.
  ASSERT_TRUE(context_->SetAlias(u"Note", u"7")) << nError();
  // There is no separate argument for the operation, so its bit comes with the options. 0x180 and
  // 0x880 carry two operations and 0 carries none. 0x800 with 0x1000 is a single operation, the
  // difference, but of view 7 with itself. 0x100 and 0x80 are one operation each and succeed.
  struct Case {
    uint32_t options;
    int32_t error;
  } cases[] = {{0x180, kErrMergeRefused}, {0x880, kErrMergeRefused}, {0, kErrMergeRefused},
               {0x100, 0},   {0x800 | 0x1000, kErrMergeRefused}, {0x80, 0}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.options);
    int32_t number = -1;
    EXPECT_EQ(context_->MergeNumberedViews(&number, 7, 7, each.options, nullptr), each.error == 0);
    if (each.error == 0) {
      EXPECT_GT(number, 0) << "the new view's number";
      continue;
    }
    // A refused merge writes 0 over the -1 from before the call, so 0 means no view and real
    // numbers are greater than 0.
    EXPECT_EQ(number, 0);
    EXPECT_EQ(nError(), each.error);
  }
  int32_t number = -1;
  EXPECT_FALSE(context_->MergeNumberedViews(&number, 7, 99, 0x200, nullptr));
  EXPECT_NE(nError(), kErrNotOffered) << "view 99 does not exist";
}

TEST_F(ContextViews, TheTablesMergePositionsReachTheMerge) {
  const auto word = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
  EXPECT_EQ(nCallContext(context_, 63, word(u"M"), word(u"Note"), word(u"Note"), 2048, 0, 0), 0u);
  EXPECT_EQ(nError(), kErrMergeRefused);
  // The fifth argument names the first item. The name M is still free because the difference
  // before it was refused.
  EXPECT_EQ(nCallContext(context_, 63, word(u"M"), word(u"Note"), word(u"Note"), 256, word(u"Size"), 0), 1u)
      << nError();
  ASSERT_TRUE(context_->SetAlias(u"Note", u"5")) << nError();
  int32_t number = -1;
  // The number comes back through the first argument, and the operation 0x400 is taken from the
  // options. Both views are Note under its alias 5, so the unknown item is what fails.
  EXPECT_EQ(nCallContext(context_, 150, word(&number), 5, 5, 0x400, word(u"Nothing")), 0u);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(nError(), kErrNoSuchItem);
}

}  // namespace
