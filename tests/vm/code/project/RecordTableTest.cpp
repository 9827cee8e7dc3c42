#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tools/fixturekit/ProjectWriter.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/RecordTable.h"

namespace {

using fixture::Bytes;

void Fill(CBinaryStream& source, const Bytes& stored) {
  if (!stored.empty()) source.WriteBytes(stored.data(), static_cast<uint32_t>(stored.size()));
}

// The stored records are read once the table is bound; kinds other than 1
// and 2 are passed over, and a second source or a second binding changes
// nothing.
TEST(RecordTableTest, BindingReadsTheRecordsOfKindsOneAndTwo) {
  CBinaryStream source;
  Fill(source, fixture::WriteTypeRecords(3, {{1, u"CClient", u"Nom", 40}, {7, u"skip", u"", 0},
                                             {2, u"ST_Point", u"X", 52}}));
  CRecordTable table;
  PrepareElementRecords(table, &source);
  EXPECT_TRUE(table.Records().empty());  // nothing read before the binding
  CClassTable classes;
  ASSERT_TRUE(table.Bind(&classes));
  EXPECT_EQ(table.nVersion(), 3u);
  ASSERT_EQ(table.Records().size(), 2u);
  EXPECT_EQ(table.Records()[0].first, u"CClient");
  EXPECT_EQ(table.Records()[1].second, u"X");
  EXPECT_EQ(table.Records()[1].position, 52u);

  CBinaryStream other;
  Fill(other, fixture::WriteTypeRecords(1, {}));
  PrepareElementRecords(table, &other);
  EXPECT_TRUE(table.Bind(&classes));
  EXPECT_EQ(table.Records().size(), 2u);
}

TEST(RecordTableTest, TablesWithoutOrWithBrokenStoredFormsHoldNoRecords) {
  CClassTable classes;
  CRecordTable unprepared;
  PrepareElementRecords(unprepared, nullptr);
  EXPECT_FALSE(unprepared.bHasStoredForm());
  EXPECT_TRUE(unprepared.Bind(&classes));
  EXPECT_TRUE(unprepared.bBound());

  // A count beyond the bytes, and a record cut in its texts.
  Bytes huge;
  fixture::AppendU32(huge, 1);
  fixture::AppendU32(huge, 1000);
  Bytes cut;
  fixture::AppendU32(cut, 1);
  fixture::AppendU32(cut, 1);
  fixture::AppendU32(cut, 1);
  cut.push_back('C');
  for (const Bytes* plain : {&huge, &cut}) {
    CBinaryStream source;
    Fill(source, fixture::EncodeElementCode(*plain));
    CRecordTable table;
    PrepareElementRecords(table, &source);
    EXPECT_FALSE(table.Bind(&classes));
    EXPECT_TRUE(table.Records().empty());
  }
}

}  // namespace
