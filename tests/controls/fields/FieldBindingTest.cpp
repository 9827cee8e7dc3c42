/*
 * Checks how a binding text is taken apart into file, item, index and up to two links, and how the
 * text is formed again when the parts change. The parser is tested first on its own, then through
 * a field, once by reading a described record and once by writing the binding property. The text
 * and its parts are kept side by side, and after a refused text the text remains while the parts
 * are empty.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;

// One text with the parts expected from it. A link lists file, key item, display item and index,
// so CLIENT.ID.NOM is CLIENT, ID, NOM and -1 for no index; {} stands for a link that is not there.
struct ParseCase {
  const char* name;
  std::u16string text;
  bool accepted;
  std::u16string file, item;
  int32_t index;
  BindingLink link1, link2;
};

TEST(FieldBindingParse, TextsAreSplitIntoFileItemIndexAndLinks) {
  // Tabs separate the links from the item. In "L.P\tP.ID.V\tV.ID:NOM[1]" the item is L.P, the
  // first link P, ID, V, and the second V, ID, NOM with index 1. The display item may follow a
  // point or a colon.
  const ParseCase cases[] = {
      {"empty", u"", true, u"", u"", -1, {}, {}},
      {"plain", u"CLIENT.NOM", true, u"CLIENT", u"NOM", -1, {}, {}},
      {"element", u"CLIENT.TEL[3]", true, u"CLIENT", u"TEL", 3, {}, {}},
      {"no closing bracket", u"CLIENT.TEL[3", false, u"", u"", -1, {}, {}},
      {"empty brackets", u"CLIENT.TEL[]", false, u"", u"", -1, {}, {}},
      {"no point", u"CLIENT", false, u"", u"", -1, {}, {}},
      {"no item", u"CLIENT.", false, u"", u"", -1, {}, {}},
      {"no file", u".NOM", false, u"", u"", -1, {}, {}},
      {"link with point", u"CDE.CLI\tCLIENT.ID.NOM", true, u"CDE", u"CLI", -1, {u"CLIENT", u"ID", u"NOM", -1}, {}},
      {"link with colon", u"CDE.CLI\tCLIENT.ID:NOM", true, u"CDE", u"CLI", -1, {u"CLIENT", u"ID", u"NOM", -1}, {}},
      {"link element", u"CDE.CLI\tCLIENT.ID.TEL[2]", true, u"CDE", u"CLI", -1, {u"CLIENT", u"ID", u"TEL", 2}, {}},
      {"two links", u"L.P\tP.ID.V\tV.ID:NOM[1]", true, u"L", u"P", -1, {u"P", u"ID", u"V", -1},
       {u"V", u"ID", u"NOM", 1}},
      {"link one field short", u"CDE.CLI\tCLIENT.ID", false, u"", u"", -1, {}, {}},
      {"second link bad", u"L.P\tP.ID.V\tV.ID", false, u"", u"", -1, {}, {}},
  };
  for (const ParseCase& c : cases) {
    CFieldBinding binding;
    CXError error;
    EXPECT_EQ(binding.SetText(c.text, &error), c.accepted ? 1 : 0) << c.name;
    EXPECT_EQ(error.bIsError(), !c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(uint32_t(error.nCode), kErrBadBindingText) << c.name;
    }
    // A refused text is still kept as written, but one bad part empties everything: "second link
    // bad" has a valid L.P and first link, and none of it remains.
    EXPECT_EQ(binding.text, c.text) << c.name;
    EXPECT_EQ(binding.pszFile, c.file) << c.name;
    EXPECT_EQ(binding.pszItem, c.item) << c.name;
    EXPECT_EQ(binding.nIndex, c.index) << c.name;
    // Holds two entries, so kLinkCount must not grow without this array.
    const BindingLink* expected[] = {&c.link1, &c.link2};
    for (int i = 0; i < CFieldBinding::kLinkCount; ++i) {
      EXPECT_EQ(binding.links[i].file, expected[i]->file) << c.name << " link " << i;
      EXPECT_EQ(binding.links[i].keyItem, expected[i]->keyItem) << c.name << " link " << i;
      EXPECT_EQ(binding.links[i].displayItem, expected[i]->displayItem) << c.name << " link " << i;
      EXPECT_EQ(binding.links[i].index, expected[i]->index) << c.name << " link " << i;
    }
  }
}

TEST(FieldBindingParse, SetFormsTheTextAndDropsTheLinks) {
  CFieldBinding binding;
  ASSERT_EQ(binding.SetText(u"CDE.CLI\tCLIENT.ID.NOM", nullptr), 1);
  // Both forms are built from the parts: an index of 4 is written in brackets, and kNoIndex leaves
  // the brackets out.
  binding.Set(u"CLIENT", u"TEL", 4);
  EXPECT_EQ(binding.text, u"CLIENT.TEL[4]");
  EXPECT_TRUE(binding.links[0].file.empty());
  binding.Set(u"CLIENT", u"NOM", CFieldBinding::kNoIndex);
  EXPECT_EQ(binding.text, u"CLIENT.NOM");
  EXPECT_EQ(binding.nIndex, -1);
}

TEST(FieldBindingParse, RenameFileReplacesTheFileAtTheStartOfTheText) {
  CFieldBinding binding;
  ASSERT_EQ(binding.SetText(u"CDE.CLI\tCLIENT.ID.NOM", nullptr), 1);
  // The file in front is replaced, while CLIENT inside the link stays, since it names another
  // file.
  binding.RenameFile(u"COMMANDE");
  EXPECT_EQ(binding.text, u"COMMANDE.CLI\tCLIENT.ID.NOM");
  EXPECT_EQ(binding.pszFile, u"COMMANDE");
  EXPECT_EQ(binding.pszItem, u"CLI");
  // Renaming to the present name must leave the text as it is.
  binding.RenameFile(u"COMMANDE");
  EXPECT_EQ(binding.text, u"COMMANDE.CLI\tCLIENT.ID.NOM");

  CFieldBinding empty;
  // With no file there is nothing to rename, so the new name must not turn into a text of its own.
  empty.RenameFile(u"X");
  EXPECT_TRUE(empty.text.empty());
  EXPECT_TRUE(empty.pszFile.empty());
}

class FieldBindingDescription : public KindsTest {};

TEST_F(FieldBindingDescription, TheDescribedItemIsParsedWhenTheFieldIsRead) {
  fixture::FieldRecordSpec spec;
  spec.kind = kPlainKind;
  spec.appearance = AppearancePart(0, 0);
  spec.base.name = u"Phone";
  spec.binding = u"CLIENT.TEL[2]\tPAYS.CODE:NOM";
  const fixture::Bytes record = fixture::FieldRecord(spec);
  CBinaryStream stream;
  stream.WriteBytes(record.data(), uint32_t(record.size()));
  // The writing left the position at the end, so the stream goes back to the start for reading.
  stream.bSetPosition(0);
  // The kind comes first in the record and is read here, because ReadDescription goes on from the
  // bytes after it.
  ASSERT_EQ(stream.ReadInt32(), kPlainKind);
  CPlainField* field = Make();
  field->ReadDescription(stream);
  EXPECT_TRUE(NoPendingError());
  EXPECT_FALSE(field->Binding.formula);
  EXPECT_EQ(field->Binding.pszFile, u"CLIENT");
  // The parts are filled by the reading itself; no call to SetText is needed before they can be
  // used.
  EXPECT_EQ(field->Binding.pszItem, u"TEL");
  EXPECT_EQ(field->Binding.nIndex, 2);
  EXPECT_EQ(field->Binding.links[0].displayItem, u"NOM");
  field->nReleaseReference();
}

TEST_F(FieldBindingDescription, TheBindingPropertyParsesTheText) {
  CPlainField* field = Make();
  CTypedValue value;
  value.SetString(u"CLIENT.TEL[5]");
  field->SetProperty44(&value);
  EXPECT_EQ(field->Binding.pszItem, u"TEL");
  EXPECT_EQ(field->Binding.nIndex, 5);
  // The closing bracket is missing, so the parts of the earlier valid text must go and not linger
  // beside the new text.
  value.SetString(u"CLIENT.TEL[5");
  field->SetProperty44(&value);
  EXPECT_TRUE(field->Binding.pszFile.empty());
  EXPECT_EQ(field->Binding.text, u"CLIENT.TEL[5");
  field->nReleaseReference();
}

}  // namespace
