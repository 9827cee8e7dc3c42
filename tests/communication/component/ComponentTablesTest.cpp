// The tables InfoComposante hands out, read in place as the machine reads
// them: 427 functions with 1144 overload entries, 552 constants, 179
// variables, 33 type descriptors, 13 type records.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "tests/communication/component/LoadedCommunication.h"

namespace {

using Tables = LoadedCommunication;

// One entry point answers both counts and addresses as `uintptr_t`, so the caller has to know
// which of the two a query number gives. Queries 13 and 99 are expected to answer plain 0.
TEST_F(Tables, CountsAndNumbers) {
  struct SCase {
    uint32_t query;
    uintptr_t answer;
  } cases[] = {{0, 13}, {1, 10}, {2, 954}, {3, 809}, {24, 552}, {26, 179}, {30, 13}, {32, 33}, {34, 427}, {13, 0},
               {99, 0}};
  for (const SCase& c : cases) EXPECT_EQ(info(c.query, 0), c.answer) << c.query;
  // The library object must report the same totals as the tables: 954 is also the answer to query
  // 2, 809 to query 3 and 427 to query 34.
  EXPECT_EQ(m_library->ElementCount(), 954u);
  EXPECT_EQ(m_library->Reserved11(), 809u);
  EXPECT_EQ(m_library->nInfo(34, 0), 427u) << "the library object's element query";
  EXPECT_NE(info(40, 0), 0u);
  EXPECT_GT(info(41, 0), 0u) << "the names block";
}

TEST_F(Tables, FunctionRecordsAndOverloads) {
  const SElementRecord* functions = Functions();
  ASSERT_NE(functions, nullptr);
  // The id packs three values: the overload count in the top byte, the component number in the
  // next and the element index in the low 16 bits. Here 0x03, 0x0a and 0x0000 mean three
  // overloads, component 10, element 0.
  EXPECT_EQ(functions[0].id, 0x030a0000u);
  // Serials start at 1 and run on through the tables: functions take 1 to 427, constants start at
  // 428, and 428 + 552 = 980 is the first variable's.
  EXPECT_EQ(functions[0].name, 1u);
  EXPECT_EQ(functions[426].name, 427u);
  uint32_t entries = 0, absent = 0, methods = 0, elementsWithoutHandler = 0;
  std::map<uint32_t, uint32_t> byCount;
  for (uint32_t e = 0; e < 427; ++e) {
    const SElementRecord& record = functions[e];
    const uint32_t count = record.id >> 24;
    EXPECT_EQ(record.id & 0xFFFFFF, 10u << 16 | e);
    EXPECT_EQ(record.flags & 0xC1000000, 0xC1000000u) << e;
    EXPECT_EQ(record.flags2, 1u);
    // The overload entries form one contiguous array, so a record's start plus its count must be
    // the next record's start. The last record has no successor to compare with.
    if (e + 1 < 427) {
      EXPECT_EQ(Overloads(record) + count, Overloads(functions[e + 1])) << "entries follow each other at " << e;
    }
    uint32_t handled = 0;
    for (uint32_t s = 0; s < count; ++s) {
      const SOverloadEntry& entry = Overloads(record)[s];
      const auto* signature = reinterpret_cast<const uint32_t*>(entry.signature);
      const uint32_t parameters = entry.flags & 0xFF;
      // Word 0 of a signature is the result type and the parameters follow, so with two parameters
      // the closing 0 sits at index 3.
      EXPECT_EQ(signature[1 + parameters], 0u) << "the closing 0 after the parameters, " << e << "/" << s;
      absent += entry.handler == 0;
      handled += entry.handler != 0;
      methods += (entry.flags & 0x100) != 0;
    }
    entries += count;
    ++byCount[count];
    // An element counts here only when none of its overloads has a handler; one handled syntax is
    // enough to leave it out.
    elementsWithoutHandler += handled == 0;
  }
  EXPECT_EQ(entries, 1144u);
  EXPECT_EQ(methods, 166u);
  // The two handler counts are lower bounds, while the entry and method totals around them are
  // exact.
  EXPECT_GE(absent, 451u) << "every syntax this platform lacks has no handler";
  EXPECT_GE(elementsWithoutHandler, 177u);
  // These six groups cover 396 of the 427 elements; the other 31 have overload counts that are not
  // pinned one by one.
  EXPECT_EQ(byCount[1], 187u);
  EXPECT_EQ(byCount[2], 135u);
  EXPECT_EQ(byCount[3], 27u);
  EXPECT_EQ(byCount[4], 34u);
  EXPECT_EQ(byCount[5], 12u);
  EXPECT_EQ(byCount[26], 1u);
  // A descriptor with result 0 still lists its parameters: element 34's
  // first syntax 0(8,8).
  const auto* signature = reinterpret_cast<const uint32_t*>(Overloads(functions[34])[0].signature);
  // Four words are folded into one decimal number: 0, 8, 8 and the closing 0 give 0 + 800 + 80 + 0
  // = 880.
  EXPECT_EQ(signature[0] * 1000 + signature[1] * 100 + signature[2] * 10 + signature[3], 880u);
}

TEST_F(Tables, ConstantsVariablesAndTheInformationList) {
  const auto* constants = Table<SElementRecord>(23);
  ASSERT_NE(constants, nullptr);
  uint32_t byType[256] = {};
  // The loop stops at 545 because the last seven of the 552 records hold no serial and are checked
  // separately below.
  for (uint32_t i = 0; i < 545; ++i) {
    EXPECT_EQ(constants[i].name, 428 + i);
    EXPECT_EQ(constants[i].word4, 428 + i) << "the constant's number";
    // The type is the second-lowest byte of `word28`; the mask keeps the index inside the 256
    // counters.
    ++byType[(constants[i].word28 >> 8) & 0xFF];
  }
  EXPECT_EQ(byType[8], 479u);
  EXPECT_EQ(byType[0x7A], 20u);
  EXPECT_EQ(byType[1], 2u);
  // The three words are ORed so that a single comparison with 0 proves each of them is 0.
  EXPECT_EQ(constants[544].flags | constants[544].id | constants[544].word28, 0u)
      << "the record before the last seven carries only its serial and number";
  const SElementRecord zero{};
  for (uint32_t i = 545; i < 552; ++i)
    EXPECT_EQ(std::memcmp(&constants[i], &zero, sizeof zero), 0) << "the last records are all zero: " << i;
  // For this text constant the id word holds the address of a zero-terminated UTF-16 string, not a
  // packed number.
  const auto* firstText = reinterpret_cast<const char16_t*>(uintptr_t(constants[479].id));
  EXPECT_EQ(std::u16string(firstText), u"TOUS");
  const auto* variables = Table<SElementRecord>(25);
  ASSERT_NE(variables, nullptr);
  for (uint32_t i = 0; i < 179; ++i) {
    EXPECT_EQ(variables[i].name, 980 + i);
    // The low 24 bits are laid out as in the function records, but the top byte holds the
    // variable's type instead of an overload count.
    EXPECT_EQ(variables[i].id & 0xFFFFFF, 10u << 16 | i);
  }
  EXPECT_EQ(variables[50].id >> 24, 0x79u) << "the SMS prefix is a text";
  EXPECT_EQ(variables[75].id >> 24, 8u);
  // The information list: six empty texts, the type records, 1000, then
  // the constants.
  const auto* list = reinterpret_cast<const uintptr_t*>(info(29, 0)) - 6;
  // Query 29 points at the type records, six slots into the list, which is why `list` steps back
  // by 6 to reach the first text.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(list[0])), u"");
  EXPECT_EQ(info(4, 0), list[3]);
  // Six texts and 13 type records fill slots 0 to 18, so 1000 is in slot 19 and the constants must
  // begin at slot 20, at the very address query 23 gives.
  EXPECT_EQ(info(39, 19), 1000u);
  EXPECT_EQ(reinterpret_cast<const void*>(list + 20), static_cast<const void*>(constants));
}

TEST_F(Tables, TypeDescriptorsAndRecords) {
  const auto* descriptors = reinterpret_cast<const char* const*>(info(31, 0));
  ASSERT_NE(descriptors, nullptr);
  // Descriptors are zero-terminated byte strings, unlike the UTF-16 texts of the constants.
  EXPECT_STREQ(descriptors[0], "+:010:0:COM:Email");
  EXPECT_STREQ(descriptors[24], "+:010:13:COM:g\xC3\xA9oPosition") << "UTF-8";
  EXPECT_STREQ(descriptors[32], "+:010:32:COM:httpAvancement");
  const auto* records = reinterpret_cast<const uint32_t* const*>(info(29, 0));
  struct SCase {
    uint32_t row, serial, flags, properties, collections;
  } cases[] = {{0, 1159, 0xe9200010, 22, 2}, {1, 1184, 0xe9200010, 5, 0}, {2, 1190, 0xe9200010, 5, 2},
               {3, 1198, 0xe9200010, 6, 0},  {4, 1205, 0xeb200410, 1, 2}, {5, 1216, 0xe9200010, 5, 1},
               {6, 1252, 0x49200080, 12, 0}, {7, 1265, 0xe1000090, 6, 0}, {8, 1272, 0, 0, 0},
               {12, 1327, 0xe9200210, 2, 0}};
  // Each record is read as 32-bit words: 0 is the serial, 4 the flags, 20 the property count and
  // 26 the collection count. In rows 0 to 3 the next serial follows from the counts: 1159 + 1 + 22
  // + 2 = 1184.
  for (const SCase& c : cases) {
    const uint32_t* r = records[c.row];
    EXPECT_EQ(r[0], c.serial) << c.row;
    EXPECT_EQ(r[4], c.flags) << c.row;
    EXPECT_EQ(r[20], c.properties) << c.row;
    EXPECT_EQ(r[26], c.collections) << c.row;
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t(records[8][3])),
               "+:010:15:COM:RendezVous_COM>+:070:0:MODEL:RendezVous");
  // Email property 20: the null Certificat, access word e02.
  const auto* email = reinterpret_cast<const uint32_t*>(uintptr_t(records[0][21]));
  // Word 21 of a type record is the address of its properties, twelve words apiece, so property 20
  // starts at word 240. Its serial follows the record's own: 1159 + 1 + 20 = 1180.
  EXPECT_EQ(email[20 * 12 + 0], 1180u);
  EXPECT_EQ(email[20 * 12 + 1], 0x4892e623u);
  EXPECT_EQ(email[20 * 12 + 6], 0xe0085u);
  EXPECT_EQ(email[20 * 12 + 11], 0xe02u);
}

}  // namespace
