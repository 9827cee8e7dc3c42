// What the engine library answers through the component protocol: its
// version handshake, the objects it makes by class id and its tables.
#include <gtest/gtest.h>

#include <cstring>

#include "database/component/DatabaseComponent.h"
#include "database/component/EngineVersions.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/language/FunctionTable.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

TEST(EngineEntry, TheVersionHandshakeAnswersEachKnownCallerKind) {
  // A filler that no expected answer uses, so a row can show that the caller's variable was not
  // written at all.
  constexpr uint32_t kUntouched = 0xAAAA;
  struct Case {
    uint32_t caller, version;
    bool result;
    uint32_t answered;
  } cases[] = {
      {28, 73, false, 74},  // the SQL library one version too old: refused, answer written
      {28, 74, true, 74},   {28, 0xFFFFFFFF, true, 74},
      {11, 0, false, 1},    {11, 1, true, 1},
      {404, 9, true, 1},    {401, 0, false, 2},
      {401, 3, true, 2},    {5, 1, false, kUntouched},
      {7, 74, false, kUntouched},
  };
  // Known callers get an answer even when refused: caller 28 with version 73 is below the needed
  // 74, so the result is false but 74 is written. Callers 5 and 7 are refused with the variable
  // left as it was.
  for (const Case& c : cases) {
    uint32_t answered = kUntouched;
    EXPECT_EQ(bIsEngineCompatible(c.caller, c.version, &answered), c.result) << c.caller << " " << c.version;
    EXPECT_EQ(answered, c.answered) << c.caller << " " << c.version;
  }
  EXPECT_TRUE(bIsEngineCompatible(28, 80, nullptr)) << "no answer asked";
}

TEST(EngineEntry, EmptyDescriptionsAreMadeByClassIdAndUnknownIdsGiveNothing) {
  // The query returns an untyped pointer, so the cast must match the class id asked for.
  auto* file = static_cast<CFileDescription*>(pQueryDatabaseObject(kClassFileDescription));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Name().empty());
  EXPECT_EQ(file->Release(), 0u) << "one use, given to the caller";
  auto* item = static_cast<CItemDescription*>(pQueryDatabaseObject(kClassItemDescription));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Name().empty());
  EXPECT_EQ(item->Release(), 0u);
  for (uint32_t unknown : {0u, 73u, 78u}) EXPECT_EQ(pQueryDatabaseObject(unknown), nullptr) << unknown;
}

TEST(EngineEntry, TheFlagRowsAreEightRowsOfEightBytes) {
  ASSERT_EQ(nDatabaseInfo(14, 0), 8u);
  // Tables come back as integers that hold an address: query 13 gives the rows and query 14 their
  // number. An unknown query gives 0, as the last check shows.
  const auto* rows = reinterpret_cast<const uint8_t*>(nDatabaseInfo(13, 0));
  ASSERT_NE(rows, nullptr);
  const uint8_t first[8] = {5, 5, 5, 15, 15, 15, 5, 5}, middle[8] = {5, 0, 0, 15, 0, 0, 0, 0},
                last[8] = {5, 0, 0, 5, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(rows, first, 8), 0);
  // Each row takes 8 bytes, so row 5 starts at byte 40. Rows 1 to 5 are alike, and so are rows 6
  // and 7.
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(std::memcmp(rows + row * 8, middle, 8), 0) << row;
  for (int row = 6; row <= 7; ++row) EXPECT_EQ(std::memcmp(rows + row * 8, last, 8), 0) << row;
  EXPECT_EQ(nDatabaseInfo(99, 0), 0u);
}

// Four elements are the same functions as others under a second name.
TEST(EngineEntry, AnAliasSharesTheOverloadsOfItsFunction) {
  const auto* functions = reinterpret_cast<const SElementRecord*>(nDatabaseInfo(33, 0));
  ASSERT_NE(functions, nullptr);
  // The count is asserted before the table is indexed; the highest index used below is 371, well
  // inside 396 records.
  ASSERT_EQ(nDatabaseInfo(34, 0), 396u);
  struct Case {
    uint32_t alias, same, numbered;
  } cases[] = {{356, 73, 356}, {357, 62, 357}, {359, 136, 136}, {371, 0, 371}};
  // Sharing means the same overload table address in word28, not an equal copy. The id is compared
  // in two parts: the top byte must match the function's, while the low 16 bits hold a number.
  // That number is the alias's own index in three rows, but record 359 carries 136, the number of
  // the function it repeats.
  for (const Case& c : cases) {
    const SElementRecord& alias = functions[c.alias];
    const SElementRecord& same = functions[c.same];
    EXPECT_EQ(alias.word28, same.word28) << c.alias;
    EXPECT_EQ(alias.id >> 24, same.id >> 24) << c.alias;
    EXPECT_EQ(alias.id & 0xFFFF, c.numbered) << c.alias;
    // Name numbers run one above the record index, so record 356 must have name 357 even though
    // its overloads are those of record 73.
    EXPECT_EQ(alias.name, c.alias + 1) << c.alias << ": its own name";
    const auto* entries = reinterpret_cast<const SOverloadEntry*>(alias.word28);
    EXPECT_NE(entries[1].handler, 0u) << c.alias << ": served as its function is";
  }
}

TEST(EngineEntry, TheViewOptionNamedByTextIsServedAsByView) {
  const auto* functions = reinterpret_cast<const SElementRecord*>(nDatabaseInfo(33, 0));
  ASSERT_NE(functions, nullptr);
  const SElementRecord& texts = functions[192];
  const SElementRecord& views = functions[87];
  // Both records must have 5 in the top byte of their id before the loop reads five entries from
  // each overload table.
  ASSERT_EQ(texts.id >> 24, 5u);
  ASSERT_EQ(views.id >> 24, 5u);
  const auto* own = reinterpret_cast<const SOverloadEntry*>(texts.word28);
  const auto* same = reinterpret_cast<const SOverloadEntry*>(views.word28);
  // Handlers are compared form by form, because the two records may have separate overload tables
  // that lead to the same code.
  for (uint32_t form = 0; form < 5; ++form) {
    EXPECT_NE(own[form].handler, 0u) << form;
    EXPECT_EQ(own[form].handler, same[form].handler) << form;
  }
}

}  // namespace
