#include "compiler/scopes/NameTable.h"

#include <gtest/gtest.h>

#include "compiler/messages/CompileEnvironment.h"
#include "compiler/scopes/NameEntrySearch.h"
#include "compiler/service/TargetConfig.h"

#include <memory>

namespace {

// A name key over a text.
struct Key : CNameKey {
  explicit Key(const char16_t* text) { source = text; }
};

// A counted item named by a fixed text; counts its destructions.
class NamedItem final : public CCountedItem {
 public:
  NamedItem(std::u16string name, int* destroyed) : m_name(std::move(name)), m_destroyed(destroyed) {}
  ~NamedItem() override { ++*m_destroyed; }

 private:
  std::u16string ComputeNameText() const override { return m_name; }
  std::u16string m_name;
  int* m_destroyed;
};

TEST(NameTable, KeysAreFoldedAndTheNewestEntryIsFoundFirst) {
  CNameTable table;
  CDeclaredName older, newer;
  Key k1(u"Total");
  table.pInsert(&older, 1, k1);
  Key k2(u"TOTAL");
  table.pInsert(&newer, 2, k2);
  CNameEntry** previous = nullptr;
  Key k3(u"total");
  CNameEntry* found = table.pFindEntry(k3, &previous);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->declaration, &newer);
  EXPECT_EQ(found->display, u"TOTAL");
  EXPECT_EQ(*previous, found);
  CNameEntry* next = table.pFindNext(&previous);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->declaration, &older);
  EXPECT_EQ(table.pFindNext(&previous), nullptr);
  // Without a previous link the search goes on from the last found.
  Key k4(u"Total");
  table.pFindEntry(k4, nullptr);
  EXPECT_EQ(table.pFindNext(nullptr)->declaration, &older);
  EXPECT_EQ(table.nCount(), 2u);
  // Accents are not part of a key.
  Key k5(u"Détail");
  table.pInsert(nullptr, 3, k5);
  Key k6(u"DETAIL");
  EXPECT_NE(table.pFindEntry(k6, nullptr), nullptr);
}

TEST(NameTable, AnEmptyDisplayTextFindsNothing) {
  CNameTable table;
  Key k7(u"");
  table.pInsert(nullptr, 1, k7);
  EXPECT_EQ(table.nCount(), 1u);
  Key k8(u"");
  EXPECT_EQ(table.pFindEntry(k8, nullptr), nullptr);
  EXPECT_EQ(table.pFindNext(nullptr), nullptr);
}

TEST(NameTable, KeysHashIntoFiftyThreeBuckets) {
  EXPECT_EQ(CNameTable::nBucketOf(u"A"), 65u % 53);
  EXPECT_EQ(CNameTable::nBucketOf(u"AB"), (63u * 65 + 66) % 53);
  // The hash is 16 bits wide.
  const std::u16string longer(8, u'Z');
  uint16_t hash = 0;
  for (char16_t c : longer) hash = uint16_t(hash * 63 + c);
  EXPECT_EQ(CNameTable::nBucketOf(longer), hash % 53u);
}

TEST(NameTable, DeclarationsAreOwnedAndEnteredUnderTheirName) {
  CNameTable table;
  CDeclaration declaration{u"Compteur", {8, 0}, u"Compteur est un entier"};
  CDeclaredName* made = table.pAddDeclaration(declaration, 8);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->firstLine, -1);
  EXPECT_EQ(made->lastLine, -1);
  EXPECT_EQ(made->configurations, 0u);
  EXPECT_EQ(made->type.code, 8);
  EXPECT_EQ(made->text, declaration.text);
  Key k9(u"compteur");
  CNameEntry* entry = table.pFindEntry(k9, nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->declaration, made);
  EXPECT_EQ(entry->value, 8);
  table.Reset();
  EXPECT_EQ(table.nCount(), 0u);
  Key k10(u"compteur");
  EXPECT_EQ(table.pFindEntry(k10, nullptr), nullptr);
}

TEST(NameTable, CountedItemsAreFoundByTheirNameAndReleasedWithTheTable) {
  int destroyed = 0;
  {
    CNameTable table;
    auto* item = new NamedItem(u"LISTE", &destroyed);
    ASSERT_TRUE(table.bAddCountedItem(item));
    item->Release();  // the table's reference is the last
    Key k11(u"Liste");
    EXPECT_EQ(table.pFindCountedItem(k11), item);
    Key k12(u"Autre");
    EXPECT_EQ(table.pFindCountedItem(k12), nullptr);
    table.Reset();
    EXPECT_EQ(destroyed, 1);
    auto* second = new NamedItem(u"X", &destroyed);
    table.bAddCountedItem(second);
    second->Release();
  }
  EXPECT_EQ(destroyed, 2) << "the table's destruction releases what it holds";
}

TEST(NameTable, TheScopeTreeIsDestroyedFromTheRoot) {
  int destroyed = 0;
  CNameTable root;
  auto child = std::make_unique<CInternalProcedureScope>();
  child->name = u"Interne";
  child->header.entries.push_back(std::make_unique<CScopeHeader::Entry>());
  auto* item = new NamedItem(u"A", &destroyed);
  child->table.bAddCountedItem(item);
  item->Release();
  auto grandChild = std::make_unique<CInternalProcedureScope>();
  grandChild->table.pAddDeclaration({u"v", {8, 0}, u""}, 8);
  child->table.ChildScopes().push_back(std::move(grandChild));
  root.ChildScopes().push_back(std::move(child));
  root.pAddDeclaration({u"w", {8, 0}, u""}, 8);
  DestroyScopeTree(root);
  EXPECT_TRUE(root.ChildScopes().empty());
  EXPECT_EQ(root.nCount(), 0u);
  EXPECT_EQ(destroyed, 1) << "the child's counted item went with its table";
}

// One entry of a kind, declared over lines 10 to 20 and configurations
// 0x3 unless stated, searched for at a line with a class; the targets of
// the compilation are 0x1 unless stated.
struct SearchCase {
  int32_t kind;
  int32_t firstLine, lastLine;
  uint32_t configurations;
  int32_t targets;
  int32_t line;
  int32_t nameClass;
  bool found;
};

TEST(NameEntrySearch, TheClassAcceptsByKindLineAndConfiguration) {
  const SearchCase cases[] = {
      {8, 10, 20, 0x3, 0x1, 10, kNamesInForce, true},       // first line
      {8, 10, 20, 0x3, 0x1, 20, kNamesInForce, true},       // last line
      {8, 10, 20, 0x3, 0x1, 21, kNamesInForce, false},      // after the range
      {8, 10, 20, 0x3, 0x1, 21, kNamesOutOfRange, true},
      {8, 10, 20, 0x3, 0x1, 9, kNamesOutOfRange, true},     // before it
      {8, 10, 20, 0x3, 0x1, 15, kNamesOutOfRange, false},
      {8, -1, 20, 0x3, 0x1, 99, kNamesInForce, true},       // an open range
      {8, 10, 20, 0x3, 0x4, 15, kNamesInForce, false},      // a target outside
      {8, 10, 20, 0x3, 0x4, 15, kNamesOutOfRange, true},
      {8, 10, 20, 0x0, 0x4, 15, kNamesInForce, true},       // every configuration
      {8, 10, 20, 0x3, 0x1, 15, kNamesOfElements, false},
      {140, 10, 20, 0x3, 0x1, 21, kNamesInForce, false},    // a loop's own variable
      {140, 10, 20, 0x3, 0x1, 21, kNamesOutOfRange, true},
      {119, 10, 20, 0x3, 0x1, 15, kNamesOfElements, false},
      {113, 10, 20, 0x3, 0x1, 15, kNamesOfElements, true},  // an element name
      {113, 10, 20, 0x3, 0x1, 15, kNamesInForce, false},
      {110, 10, 20, 0x3, 0x1, 99, kNamesInForce, true},     // no range of its own
      {110, 10, 20, 0x3, 0x1, 99, kNamesOutOfRange, false},
      {53, -1, -1, 0x0, 0x1, 15, kNamesInForce, false},     // never found
      {114, -1, -1, 0x0, 0x1, 15, kNamesOfElements, false},
  };
  for (const SearchCase& c : cases) {
    CTargetConfig config{};
    config.featureMask = c.targets;
    CCompileEnvironment environment(nullptr);
    environment.targetConfig = &config;
    CNameTable table;
    CDeclaredName declared;
    declared.firstLine = c.firstLine;
    declared.lastLine = c.lastLine;
    declared.configurations = c.configurations;
    Key key(u"nom");
    table.pInsert(&declared, c.kind, key);
    const CNameEntry* entry = pFindNameEntry(table, environment, key, c.line, c.nameClass);
    EXPECT_EQ(entry != nullptr, c.found) << "kind " << c.kind << " line " << c.line << " class " << c.nameClass;
  }
}

TEST(NameEntrySearch, AnOlderEntryIsFoundPastARefusedNewerOne) {
  CCompileEnvironment environment(nullptr);
  CNameTable table;
  CDeclaredName loopVariable, local;
  loopVariable.firstLine = 1;
  loopVariable.lastLine = 3;
  Key older(u"sMot");
  table.pInsert(&local, 8, older);
  Key newer(u"SMOT");
  table.pInsert(&loopVariable, 140, newer);
  Key key(u"smot");
  EXPECT_EQ(pFindNameEntry(table, environment, key, 2, kNamesInForce)->declaration, &loopVariable);
  EXPECT_EQ(pFindNameEntry(table, environment, key, 5, kNamesInForce)->declaration, &local);
  EXPECT_EQ(pFindNameEntry(table, environment, key, 5, kNamesOutOfRange)->declaration, &loopVariable);
}

}  // namespace
