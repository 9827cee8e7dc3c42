// zipFichierArchivé values: bound to an entry of a zipArchive variable's
// archive they read it and refuse changes; free-standing they keep their
// own values; attribute letters and encryption marks with their refusals;
// a copy of a bound value keeps the data after its archive is closed; a
// place beyond a shrunk archive answers 1.
#include <gtest/gtest.h>

#include "archives/language/ArchiveVariable.h"
#include "archives/language/ArchivedFileVariable.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

class ArchivedFileTest : public ArchiveTest {};

TEST_F(ArchivedFileTest, BoundValuesReadTheirEntryAndFreeValuesKeepTheirOwn) {
  auto variable = std::make_shared<CArchiveVariable>();
  ASSERT_EQ(variable->nCreate(Device("a.zip"), 0), 0);
  ASSERT_EQ(variable->nAddBuffer("first", u"one.txt", 0), 0);
  ASSERT_EQ(variable->nAddBuffer("second", u"two.txt", 0), 0);
  CArchivedFileVariable bound;
  bound.Bind(variable, 1);
  std::u16string text;
  EXPECT_EQ(bound.nName(&text), 0);
  EXPECT_EQ(text, u"two.txt");
  uint64_t size = 0;
  EXPECT_EQ(bound.nSize(&size, false), 0);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(bound.nSetName(u"x"), kMessageBoundValue);
  EXPECT_EQ(bound.nSetEncryptedMark(u"+"), kMessageBoundValue);

  CArchivedFileVariable copy;
  ASSERT_EQ(copy.nAssign(bound), 0u);
  EXPECT_EQ(bound.nAssign(copy), kMessageBoundValue);
  variable->Close();
  std::string content;
  EXPECT_EQ(copy.nContent(&content), 0);
  EXPECT_EQ(content, "second") << "the copy keeps the data after the archive is closed";
  EXPECT_EQ(bound.nName(&text), 105);
  EXPECT_TRUE(text.empty());

  ASSERT_EQ(variable->nOpen(Device("a.zip"), 1), 0);
  ASSERT_EQ(variable->nDeleteAt(2), 0);
  ArchiveDate date{};
  EXPECT_EQ(bound.nDate(0, &date), 1) << "the archive has shrunk below the place";
  EXPECT_EQ(date.year, CurrentArchiveDate().year) << "the current date stands in";
}

TEST_F(ArchivedFileTest, AttributeLettersAndEncryptionMarks) {
  CArchivedFileVariable value;
  struct Case {
    std::u16string letters;
    uint32_t message;
    std::u16string readBack;
  };
  const Case cases[] = {{u"RA", 0, u"AR"}, {u"RX", kMessageUnknownAttribute, u"AR"}, {u"SH", 0, u"HS"}, {u"", 0, u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(value.nSetAttributes(c.letters), c.message);
    std::u16string letters;
    value.nAttributes(&letters);
    EXPECT_EQ(letters, c.readBack);
  }
  struct Mark {
    std::u16string text;
    uint32_t message;
    std::u16string readBack;
  };
  const Mark marks[] = {{u"+", 0, u"+"}, {u"n", 0, u"N"}, {u"+", 0, u"+"}, {u"yes", kMessageUnknownMark, u"+"},
                        {u"N", 0, u"N"}};
  for (const Mark& m : marks) {
    EXPECT_EQ(value.nSetEncryptedMark(m.text), m.message);
    std::u16string mark;
    value.nEncryptedMark(&mark);
    EXPECT_EQ(mark, m.readBack);
  }
}

}  // namespace
