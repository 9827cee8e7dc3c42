// The properties of a data file's data source, read and written by name
// through the context's name-property operations, as the language asks
// them.
#include <cstring>

#include "common/component/DatabaseContextFace.h"
#include "common/values/CTypedValue.h"
#include "database/datasource/DataSourceProperties.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// Published numbers of the two refusals.
constexpr int32_t kShownNotApplicable = 70550;
constexpr int32_t kShownReadOnly = 70551;

// nCallContext takes its arguments as machine words, so pointers travel as integers; what they
// point to must live until the call returns.
template <class T>
uintptr_t Word(T* p) {
  return reinterpret_cast<uintptr_t>(p);
}

// Reads the text from a copy, since the value comes in const. A value that gives no text answers
// "?", which keeps a failed conversion apart from an empty text; a null text pointer counts as
// empty.
std::u16string TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != kResultOk) return u"?";
  return text ? text : u"";
}

// Copies only as many bytes as the type holds, 8, 1 or 4, into a zeroed number. A 32-bit signed
// value is then widened with its sign: a stored -1 would otherwise read as 4294967295. An unsigned
// one stays as copied.
int64_t NumberOf(const CTypedValue& value) {
  int64_t number = 0;
  std::memcpy(&number, value.pData(), value.nLowType() == kTypeInt64 ? 8 : value.nLowType() == kTypeBoolean ? 1 : 4);
  return value.nLowType() == kTypeInt32 ? int64_t(int32_t(number)) : number;
}

class DataSourcePropertiesTest : public FileDataSourceTest {
 protected:
  // Only an answer of exactly 1 counts as success. The name parameter lets a test ask for a source
  // that does not exist; the other helpers keep to "Orders".
  bool Get(uint32_t property, CTypedValue* value, CXError* error, const char16_t* name = u"Orders") {
    return nCallContext(context_, kOpGetNameProperty, Word(name), property, Word(value), 0, 0, Word(error)) == 1;
  }
  bool Set(uint32_t property, const CTypedValue& value, CXError* error) {
    return nCallContext(context_, kOpSetNameProperty, Word(u"Orders"), property, Word(&value), 0, 0, Word(error)) ==
           1;
  }
  CTypedValue Read(uint32_t property) {
    CTypedValue value;
    CXError error;
    EXPECT_TRUE(Get(property, &value, &error)) << "property " << property << " error " << error.nCode;
    return value;
  }
  // A refusal is checked by its published number and by its message, which must name the source; a
  // missing message is taken as empty text and fails that search.
  void ExpectRefused(uint32_t property, int32_t shown) {
    CTypedValue value;
    CXError error;
    EXPECT_FALSE(Get(property, &value, &error)) << property;
    EXPECT_EQ(error.nCode, shown) << property;
    EXPECT_NE(std::u16string(error.pszMessage ? error.pszMessage : u"").find(u"Orders"), std::u16string::npos);
  }
};

TEST_F(DataSourcePropertiesTest, AFreshlyOpenedFileAnswersItsNamesItsFileAndStandingNowhere) {
  Open();
  // Expected values that depend on the run, such as the folders, the record size and the number
  // range, are asked of the objects below the context, so the table compares two ways to the same
  // fact.
  const CFileDescription& description = *source_->pGetDescription();
  SAnalysisFileRecord record;
  ASSERT_TRUE(context_->Core().pGetAnalysis()->bGetFileRecord(u"Orders", &record));
  int64_t first = -1, last = -1;
  source_->GetNumberRange(&first, &last);
  std::u16string folder, descriptionFolder;
  CXError failure;
  ASSERT_TRUE(source_->pGetPhysicalFile()->GetFolder(&folder, failure));
  ASSERT_TRUE(source_->pGetPhysicalFile()->GetDescriptionFolder(&descriptionFolder, failure));
  const struct {
    uint32_t property;
    uint8_t type;
    std::u16string text;  // for texts
    int64_t number;       // for the others
  } rows[] = {
      {0, kTypeString, u"Orders", 0},  // the name as written, answered by the core
      {1, kTypeString, u"orders", 0},  // the data file's name without extension
      {2, kTypeString, folder, 0},  // the data file's absolute folder
      {4, kTypeString, description.PhysicalName(), 0},
      {11, kTypeInt32, u"", int64_t(description.nGetStoredRecordSize())},
      {12, kTypeInt32, u"", 60},  // a file of the first storage type
      {20, kTypeOwnWideText, u"", 0},  // created without an abbreviation
      {52, kTypeOwnWideText, u"", 0},
      {58, kTypeInt32, u"", 2},  // an entry of no kind of its own
      {66, kTypeBoolean, u"", 0},
      {88, kTypeInt32, u"", int64_t(record.number)},
      {93, kTypeOwnWideText, u"", 0},  // no connection
      {94, kTypeInt64, u"", first},  // the header's number range
      {95, kTypeInt64, u"", last},
      {96, kTypeBoolean, u"", 0},
      {97, kTypeUInt32, u"", int64_t(source_->pGetPhysicalFile()->nGetFileVersion())},
      {98, kTypeOwnWideText, u"", 0},  // no current key
      {99, kTypeString, descriptionFolder, 0},
      {100, kTypeString, description.Extension(), 0},
      {102, kTypeBoolean, u"", 0},
      {123, kTypeBoolean, u"", 1},
      {128, kTypeBoolean, u"", 1},  // no current record
      {133, kTypeBoolean, u"", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "property " << row.property);
    const CTypedValue value = Read(row.property);
    EXPECT_EQ(value.nLowType(), row.type);
    if (row.type == kTypeString || row.type == kTypeOwnWideText)
      EXPECT_EQ(TextOf(value), row.text);
    else
      EXPECT_EQ(NumberOf(value), row.number);
  }
  // The table only shows that the property equals the file's own version; this rules out that both
  // are 0.
  EXPECT_NE(NumberOf(Read(97)), 0);
  EXPECT_TRUE(Read(101).bIsEmpty());
  EXPECT_TRUE(Read(103).bIsEmpty());
}

TEST_F(DataSourcePropertiesTest, TheAliasTheNullRowAndTheTextSettingOfTheBase) {
  Open();
  EXPECT_EQ(std::u16string(source_->pszGetAlias()), u"Orders") << "the logical name until set";
  EXPECT_EQ(std::u16string(source_->pszGetAliasFolded()), source_->pszGetNameFolded());
  source_->SetAlias(u"Côté");
  EXPECT_EQ(std::u16string(source_->pszGetAlias()), u"Côté");
  EXPECT_EQ(std::u16string(source_->pszGetAliasFolded()), u"COTE");
  EXPECT_EQ(std::u16string(source_->pszGetNameFolded()), u"ORDERS") << "the logical name stays";
  // bHasName compares with the folded alias as it stands and does not fold its argument: after the
  // alias is set to Côté only COTE matches, not Cote or the old ORDERS.
  const struct {
    const char16_t* name;
    bool answer;
  } names[] = {{u"COTE", true}, {u"Cote", false}, {u"Côté", false}, {u"ORDERS", false}, {nullptr, false}};
  // A match answers the source itself, not a flag. The failure message reads the first four
  // characters of the name, so a name put in the table needs at least four.
  for (const auto& row : names)
    EXPECT_EQ(source_->bHasName(row.name), row.answer ? static_cast<CDataSource*>(source_) : nullptr)
        << (row.name ? std::string(row.name, row.name + 4) : "null");
  const struct {
    bool shows;
    const char16_t* name;
    bool answer;
  } rows[] = {{false, nullptr, false}, {true, nullptr, true}, {true, u"COTE", true}, {true, u"Cote", false},
              {true, u"ORDERS", false}};
  // The null row is shown for a null name or the folded alias, and only while the setting is on;
  // the logical name no longer counts once an alias is set.
  for (const auto& row : rows) {
    source_->SetShowsNullRow(row.shows);
    EXPECT_EQ(source_->bShowsNullRow(row.name), row.answer) << row.shows << " " << (row.name ? "named" : "null");
  }
  EXPECT_TRUE(Read(124).bIsEmpty() || TextOf(Read(124)).empty());
  source_->SetTextSetting("sélect");
  // The é is two bytes in UTF-8, C3 and A9, so six letters come back as seven characters.
  EXPECT_EQ(TextOf(Read(124)), u"s\u00c3\u00a9lect") << "each byte one character";
  EXPECT_FALSE(source_->bChecksEscape());
  source_->SetEscapeCheck(true);
  EXPECT_TRUE(source_->bChecksEscape());
  EXPECT_EQ(source_->pGetContext(), context_);
}

TEST_F(DataSourcePropertiesTest, TheCurrentRecordKeyAndNumberRangeShowInTheirProperties) {
  Open();
  Build(5);
  source_->SetCurrentKey(u"Name", kBrowseAscending);
  ASSERT_TRUE(source_->bReadByKey(nullptr, kWalkFirst, 1, kReadRecordItself));
  source_->nSetNumberRange(100, 199);
  EXPECT_EQ(TextOf(Read(98)), u"Name");
  EXPECT_EQ(NumberOf(Read(128)), 1) << "the mark of every data source, on a record too";
  EXPECT_EQ(NumberOf(Read(94)), 100);
  EXPECT_EQ(NumberOf(Read(95)), 199);
  int64_t first = 0, last = 0;
  // Three numbers reserved in a row span first to first + 2, both ends included.
  source_->ReserveNumbers(3, &first, &last);
  EXPECT_EQ(last - first, 2);
}

TEST_F(DataSourcePropertiesTest, TheFilterPropertiesAnswerTheBoundsAndConditionInForce) {
  Open();
  Build(20);
  CTypedValue lower, upper;
  lower.SetInt32(10);
  upper.SetInt32(40);
  // Property 101 gives the condition's text, 102 whether bounds are in force, 103 and 104 the
  // lower and upper bound.
  ASSERT_EQ(source_->nFilterBetweenValues(u"Code", lower, upper, u"Amount >= 5"), 1);
  EXPECT_EQ(TextOf(Read(101)), u"Amount >= 5");
  EXPECT_EQ(NumberOf(Read(102)), 1);
  EXPECT_EQ(NumberOf(Read(103)), 10);
  EXPECT_EQ(NumberOf(Read(104)), 40);

  // Deactivated, the bounds are no longer in force.
  source_->DeactivateFilter(nullptr);
  EXPECT_TRUE(Read(101).bIsEmpty());
  EXPECT_EQ(NumberOf(Read(102)), 0);
  source_->ActivateFilter(nullptr);
  EXPECT_EQ(NumberOf(Read(102)), 1);

  // A condition alone: its text, no bounds.
  source_->pszFilterCondition(u"Code >= 10");
  EXPECT_EQ(TextOf(Read(101)), u"Code >= 10");
  EXPECT_EQ(NumberOf(Read(102)), 0);

  // Bounds given as stored values keep their bytes; the condition text too.
  const int32_t from = 3;
  // The lower value is passed as its 4 raw bytes and the upper end as null with length 0, which
  // leaves it open; so 103 and 104 change type from the typed bounds above.
  ASSERT_EQ(source_->pszFilter(u"Code", Bytes(from), 4, nullptr, 0, u""), 1);
  EXPECT_EQ(NumberOf(Read(102)), 1);
  EXPECT_EQ(Read(103).nLowType(), kTypeBuffer);
  EXPECT_EQ(Read(104).nLowType(), kTypeWideChar);  // the open upper end

  // A position saved with its filter, and a copy of the source, keep the
  // bounds.
  const std::unique_ptr<CFilePosition> position = source_->pSavePosition(nullptr);
  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  // The position and the copy were taken while the bounds were in force, so dropping them from the
  // source must not reach either one.
  source_->RemoveFilter(true);
  EXPECT_TRUE(Read(101).bIsEmpty());
  EXPECT_TRUE(Read(104).bIsEmpty());
  CTypedValue copied;
  // The copy is asked directly, because a read through the context goes by name and reaches the
  // original source.
  EXPECT_TRUE(CallPropertyGetter(copy, -1, kColumnDataSource, 102, &copied, nullptr));
  EXPECT_EQ(NumberOf(copied), 1);
  copy->ReleaseReference();
  // kRestoreFilter asks the position to bring back its filter, with the lower bound still as raw
  // bytes.
  source_->RestorePosition(position.get(), kRestoreFilter);
  EXPECT_EQ(NumberOf(Read(102)), 1);
  EXPECT_EQ(Read(103).nLowType(), kTypeBuffer);
}

TEST_F(DataSourcePropertiesTest, PropertiesThatDoNotApplyOrCannotBeWrittenAreRefusedNamingTheSource) {
  Open();
  for (uint32_t property : {3u, 22u, 134u, 135u, 4000u}) ExpectRefused(property, kShownNotApplicable);
  // The data file itself keeps no answer of 7 and refuses it.
  ExpectRefused(7, kErrNoHeaderQuery);

  CTypedValue value;
  value.SetString(u"Other");
  CXError error;
  EXPECT_FALSE(Set(0, value, &error));
  EXPECT_EQ(error.nCode, kShownReadOnly);
  EXPECT_NE(std::u16string(error.pszMessage ? error.pszMessage : u"").find(u"Orders"), std::u16string::npos);
  EXPECT_EQ(context_->LastError().nCode, kShownReadOnly);

  // Property 93 names a connection the context must know.
  CXError refused;
  value.SetString(u"NoSuchConnection");
  // Property 93 can be written, as the last test shows, so the refusal here comes from the unknown
  // name alone.
  EXPECT_FALSE(Set(93, value, &refused));
  EXPECT_TRUE(refused.bIsError());

  // The other objects' columns refuse every property of a data source.
  CTypedValue out;
  CXError other;
  // Property 0 is one the source answers under its own column; only the column number 1 makes it
  // fail.
  EXPECT_FALSE(CallPropertyGetter(source_, -1, 1, 0, &out, &other));
  EXPECT_TRUE(other.bIsError());
}

// A false answer alone does not mean an error was raised: for an unknown name the error object
// stays unset, unlike the refusals above.
TEST_F(DataSourcePropertiesTest, ANameThatDesignatesNothingAnswersZeroWithACleanErrorObject) {
  Open();
  CTypedValue value;
  CXError error;
  EXPECT_FALSE(Get(0, &value, &error, u"Nobody"));
  EXPECT_FALSE(error.bIsError());
}

}  // namespace

namespace {

TEST_F(DataSourcePropertiesTest, WritingPropertyNinetyThreeMovesTheFileToTheConnectionNamed) {
  fixture::AnalysisSpec spec = Orders();
  fixture::AnalysisConnection archive;
  archive.name = u"Archive";
  archive.provider = u"NodraSQL";
  archive.source = u"\\App\\archive";
  spec.connections.push_back(archive);
  // The file starts with no connection of its own, so the name read back at the end can only come
  // from the write.
  spec.files[0].connection = u"";
  context_ = pContextWith(spec);
  source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
  ASSERT_NE(source_, nullptr);
  EXPECT_EQ(TextOf(Read(93)), u"");  // the analysis gives the file no connection

  CTypedValue value;
  value.SetString(u"Archive");
  CXError error;
  ASSERT_TRUE(Set(93, value, &error)) << error.nCode;
  // The write closes the source, so the pointer must not be used after it; the later reads go by
  // name through the context.
  source_ = nullptr;  // closed: the file opens again on its new connection
  CConnectionDescription* assigned = context_->Core().pGetAssignedConnection(u"Orders");
  ASSERT_NE(assigned, nullptr);
  EXPECT_EQ(assigned->name, u"Archive");
  EXPECT_EQ(TextOf(Read(93)), u"Archive");
}

}  // namespace
