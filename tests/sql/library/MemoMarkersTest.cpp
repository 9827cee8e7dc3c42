// The binary memo markers found in SQL texts.
#include "sql/library/MemoMarkers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

// Scans SQL texts for memo markers and checks the count, kind, position and text of the entries
// found. Each test owns its marker list through ListPtr, which frees it with FreeMarkerList even
// when an assertion leaves the test early. Lists are scanned into repeatedly, so results must not
// carry over from an earlier text.
struct ListDeleter {
  void operator()(sql::SqlMarkerList* list) const { sql::FreeMarkerList(list); }
};
using ListPtr = std::unique_ptr<sql::SqlMarkerList, ListDeleter>;

TEST(SqlMemoMarkers, MarkersOfEachForm) {
  struct Case {
    const char16_t* sql;
    uint32_t count;
    // The optional second argument picks the kind: 1 for a field, 2 for a text file, 3 for a text
    // field, in French or English; a missing or unknown word gives 0. Start and length cover the
    // marker from brace to brace: in the first row 26 units precede it and it spans 27.
    uint32_t kind, start, length;
    // The first argument without its quotes, a doubled quote reduced to one: 'it''s' gives it's.
    const char16_t* text;
  } cases[] = {
      {u"SELECT * FROM T WHERE M = {KVMemoBinaire('c:\\a.bin')}", 1, 0, 26, 27, u"c:\\a.bin"},
      {u"{kvmemobinaire(\"x\"\"y\", 'TextFile')}", 1, 2, 0, 35, u"x\"y"},
      {u"{KVMemoBinaire('a', 'Champ')}", 1, 1, 0, 29, u"a"},
      {u"{KVMemoBinaire('a','FIELD')}", 1, 1, 0, 28, u"a"},
      {u"{KVMemoBinaire('a','ChampTexte')}", 1, 3, 0, 33, u"a"},
      {u"{KVMemoBinaire('a','TextField')}", 1, 3, 0, 32, u"a"},
      {u"{KVMemoBinaire('a','FichierTexte')}", 1, 2, 0, 35, u"a"},
      {u"{KVMemoBinaire('a','other')}", 1, 0, 0, 28, u"a"},
      {u"  {  KVMemoBinaire ( 'it''s' ) }  ", 1, 0, 2, 30, u"it's"},
      {u"{KVMemoBinaire(5)}", 0, 0, 0, 0, nullptr},
      {u"{KVMemoBinaire('a')", 0, 0, 0, 0, nullptr},          // one token short
      {u"{KVMemoBinaire('a'}", 0, 0, 0, 0, nullptr},
      {u"{KVMemoBinaireX('a')}", 0, 0, 0, 0, nullptr},
      {u"{KVMemoBinaire('a)}", 0, 0, 0, 0, nullptr},         // unterminated string ends the scan
      {u"{KVMemoBinaire('a')} {KVMemoBinaire('b", 1, 0, 0, 20, u"a"},
      {u"", 0, 0, 0, 0, nullptr},
  };
  ListPtr list(sql::pNewMarkerList());
  ASSERT_NE(list, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(sql::nScanMarkers(list.get(), c.sql), c.count);
    // Rows without a marker have no entry to compare.
    if (c.count == 0) continue;
    const sql::SqlMemoMarker& entry = list->entries[0];
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.start, c.start);
    EXPECT_EQ(entry.length, c.length);
    EXPECT_EQ(entry.text, c.text);
  }
}

TEST(SqlMemoMarkers, KeepsTheFirst256) {
  std::u16string sql;
  // Each marker with its comma takes 22 units, so entry 255 starts at 255 * 22 = 5610, and 255 %
  // 10 gives its digit 5.
  for (int i = 0; i < 300; ++i) sql += u"{KVMemoBinaire('f" + std::u16string(1, char16_t(u'0' + i % 10)) + u"')},";
  ListPtr list(sql::pNewMarkerList());
  ASSERT_EQ(sql::nScanMarkers(list.get(), sql), 256u);
  EXPECT_EQ(list->entries[255].text, u"f5");
  EXPECT_EQ(list->entries[255].start, 255u * 22);
  sql::ClearMarkerList(list.get());
  EXPECT_EQ(list->count, 0u);
  // Clearing empties the stored texts too, not just the count.
  EXPECT_TRUE(list->entries[0].text.empty());
}

TEST(SqlMemoMarkers, ScanningAgainStartsAfresh) {
  ListPtr list(sql::pNewMarkerList());
  ASSERT_EQ(sql::nScanMarkers(list.get(), u"{KVMemoBinaire('a')}{KVMemoBinaire('b')}"), 2u);
  // The first marker is 20 units long, so one that follows without a gap starts at 20.
  EXPECT_EQ(list->entries[1].start, 20u);
  ASSERT_EQ(sql::nScanMarkers(list.get(), u"x = 12 AND {KVMemoBinaire('c')}"), 1u);
  EXPECT_EQ(list->entries[0].text, u"c");
  // Freeing a null list is allowed.
  sql::FreeMarkerList(nullptr);
}

}  // namespace
