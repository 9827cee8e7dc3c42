// The function table built from the topics' rows: records, syntaxes and
// names as the machine and the compiler read them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ObjGate.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/component/FunctionTable.h"
#include "controls/objectmodel/component/NamesBlock.h"

namespace {

uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The names of a name number in the opened names block, by column.
std::vector<std::pair<uint8_t, std::u16string>> NamesOf(uint32_t number) {
  std::span<const uint8_t> sealed = ControlsNamesBlock();
  CBinaryStream opened;
  EXPECT_TRUE(opened.Init(0, 0, 0, 0, nullptr));
  EXPECT_TRUE(opened.WriteBytes(sealed.data() + 12, LoadU32(sealed.data() + 8)));
  opened.MarkEnciphered();
  opened.nRewind();
  const uint8_t* block = opened.pData();
  const uint8_t* item = block + 4 + 4 * kNamedElementCount + LoadU32(block + 4 * number);
  std::vector<std::pair<uint8_t, std::u16string>> names;
  while (item[0]) {
    std::u16string name;
    const uint8_t* p = item + 4;
    for (; p[0] | p[1]; p += 2) name.push_back(char16_t(p[0] | p[1] << 8));
    names.emplace_back(uint8_t(item[0] - 1), name);
    item = p + 2;
  }
  return names;
}

TEST(FunctionTable, TheTopicsRowsBecomeRecordsWithTheirSyntaxesAndNames) {
  const ControlsElementRecord* table = ControlsFunctionTable();
  ASSERT_NE(table, nullptr) << "no element is given twice or outside the table";
  EXPECT_EQ(nControlsFunctionCount(), 630u);
  const struct {
    uint32_t element;
    uint32_t syntaxes;
    std::u16string french, english;
    uint32_t flags;
  } cases[] = {
      {1, 1, u"Ouvre", u"Open", kRunsWithoutLock},
      {2, 3, u"Ferme", u"Close", 0},
      {11, 1, u"", u"", kRunsWithoutLock},
      {74, 5, u"FenEtat", u"WindowState", 0},
      {89, 4, u"FenModifiePosition", u"SetWindowRect", 0},
      {343, 3, u"TailleEcran", u"ScreenSize", 0},
      {41, 2, u"DonneFocus", u"SetFocus", 0},
      {129, 1, u"ChampExiste", u"FieldExists", 0},
      {600, 4, u"Informe", u"Info", kRunsWithoutLock},
      {3, 3, u"FichierVersChamps", u"FieldsFromItems", 0},
      {602, 2, u"OuiNon", u"YesNo", kRunsWithoutLock},
      {0, 0, u"", u"", 0},
      {13, 0, u"", u"", 0},
      {629, 0, u"", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const ControlsElementRecord& record = table[c.element];
    EXPECT_EQ(record.id, c.syntaxes << 24 | kControlsComponent << 16 | c.element);
    EXPECT_EQ(record.word28 != 0, c.syntaxes > 0);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.name, c.french.empty() ? 0u : c.element + 1);
    std::vector<std::pair<uint8_t, std::u16string>> expected;
    if (!c.french.empty()) expected = {{0, c.french}, {1, c.english}};
    EXPECT_EQ(NamesOf(c.element + 1), expected);
  }
}

TEST(FunctionTable, EverySyntaxHasAHandlerAndItsParameterCount) {
  const ControlsElementRecord* table = ControlsFunctionTable();
  ASSERT_NE(table, nullptr);
  std::set<std::u16string> names;
  for (ControlsFunctionTopic topic : ControlsFunctionTopics())
    for (const ControlsFunctionRow& row : topic()) {
      SCOPED_TRACE(row.element);
      const auto* syntaxes = reinterpret_cast<const ControlsSyntax*>(table[row.element].word28);
      ASSERT_NE(syntaxes, nullptr);
      for (size_t i = 0; i < row.syntaxes.size(); ++i) {
        const uint32_t* signature = row.syntaxes[i].signature;
        uint32_t count = 0;
        while (signature[count + 1]) ++count;
        EXPECT_EQ(syntaxes[i].handler, reinterpret_cast<uintptr_t>(row.syntaxes[i].handler));
        EXPECT_NE(syntaxes[i].handler, 0u);
        EXPECT_EQ(syntaxes[i].flags, count | (row.syntaxes[i].open ? 0x80u : 0u));
      }
      if (!row.french.empty()) {
        EXPECT_TRUE(names.insert(std::u16string(row.french)).second) << "a French name given twice";
        EXPECT_TRUE(names.insert(std::u16string(row.english)).second) << "an English name given twice";
      }
    }
}

}  // namespace
