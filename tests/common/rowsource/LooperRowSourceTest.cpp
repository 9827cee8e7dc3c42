/*
 * Tests CControlRowSource on a looper: how it finds an attribute by name and property, what its
 * header row gives and which row objects it returns. The fixture connects property reads to the
 * fake objects and fills a looper with two rows and three attributes, two of whose names differ
 * only in case and accent. Each test opens its own source on that looper.
 */
#include <gtest/gtest.h>

#include "tests/common/rowsource/ListDoubles.h"

namespace {

// A value that is not a text gives a marker instead of an empty string, so a wrong type fails the
// comparison visibly.
std::u16string TextOf(CTypedValue value) {
  const char16_t* text = nullptr;
  return value.nLowType() == kTypeString && value.nGetTextW(&text) == 0 && text ? text : u"<not a text>";
}

FakeColumnData Attribute(const char16_t* name, uint32_t kind = kPropValue) {
  FakeColumnData data;
  data.name = name;
  data.attributeKind = kind;
  return data;
}

// A looper whose columns are its attributes: NOM carries the value,
// "Prénom" the displayed text and PRENOM the value of a second control.
class LooperRowSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gate.get = [](ILanguageObject* object, uint32_t property, CTypedValue* value, CXError*) {
      // Reverses the cast made in FakeNode::pLanguageObject, then lets the object's own type
      // answer.
      return reinterpret_cast<FakeNode*>(object)->bGet(property, value);
    };
    manager.gate = &gate;
    looper.AddColumn(Attribute(u"NOM"));
    looper.AddColumn(Attribute(u"Prénom", kPropDisplayedText));
    looper.AddColumn(Attribute(u"PRENOM"));
    looper.AddTextRow({u"Dupont", u"jean", u"Jean"});
    looper.AddTextRow({u"Martin", u"marie", u"Marie"});
    // Only the shown text changes; the cell's value stays "marie". On this row each kind of read
    // therefore gives a different text.
    looper.rows[1].cells[1].shown = u"<marie>";
  }
  void TearDown() override { ReleaseObjGate(); }

  std::u16string Read(CControlRowSource& source, const char16_t* name, uint32_t property) {
    CTypedValue value;
    return source.bReadThroughColumn(name, property, &value, &error) ? TextOf(value) : u"<failed>";
  }

  FakeGate gate;
  FakeManager manager;
  // The tests expect a control of kind 30 to be taken for a looper, and the kind 9 list in the
  // last test not to be.
  FakeList looper{30};
  CXError error;
};

TEST_F(LooperRowSourceTest, ColumnsAreAttributesFoundByNameAndProperty) {
  CControlRowSource source(&looper);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_TRUE(source.bIsLooper());
  ASSERT_TRUE(source.bFirst(&error));
  // Moves to the second row, the one whose shown text differs from its value.
  ASSERT_TRUE(source.bNext());
  struct Case {
    const char16_t* name;
    uint32_t property;
    std::u16string expected;
  } cases[] = {
      {u"prenom", kPropDisplayedText, u"<marie>"},  // case and accents ignored
      {u"PRÉNOM", kPropValue, u"Marie"},            // the attribute that carries the value
      {u"Nom", kPropDisplayedText, u"Martin"},      // no displayed-text attribute: the value one
      {u"Nom", kPropInputMask, u"<failed>"},
      {u"AGE", kPropValue, u"<failed>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(source, c.name, c.property), c.expected) << c.property;

  // A column given with its index is read through the attributes of its name.
  IControlObject* column = source.GetColumn(1);
  CTypedValue value;
  // Column 1's own cell holds the value "marie". Getting "Marie" proves that the read went to
  // column 2, the attribute of the same name that carries the value.
  ASSERT_TRUE(source.bGetColumnProperty(column, kPropValue, &value, &error, 1));
  EXPECT_EQ(TextOf(value), u"Marie");
  ASSERT_TRUE(source.bGetColumnProperty(column, kPropDisplayedText, &value, &error, 1));
  EXPECT_EQ(TextOf(value), u"<marie>");
  column->Release();
  source.Close();
  // One reference dates from the looper's creation. A higher count would mean that the source had
  // not released a column walk or object reference to the looper.
  EXPECT_EQ(looper.refs, 2);  // the source's reference only
}

TEST_F(LooperRowSourceTest, HeaderRowGivesTheAttributeName) {
  // Set to something other than the name, so the test shows that a looper's header ignores the
  // control's title.
  looper.columnData[1].title = u"Title of the control";
  CControlRowSource source(&looper);
  // Set before bOpen, so that the first row reached is the header and not "Dupont".
  source.SetHeader(true);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_TRUE(source.bFirst(&error));
  IControlObject* column = source.GetColumn(1);
  CTypedValue value;
  ASSERT_TRUE(source.bGetValue(column, 1, &value, &error, 0));
  EXPECT_EQ(TextOf(value), u"Prénom");
  column->Release();
}

TEST_F(LooperRowSourceTest, RowObjectsOfKeptRows) {
  CControlRowSource source(&looper);
  ASSERT_TRUE(source.bOpen(&manager, &error));
  ASSERT_EQ(source.nRowCount(), 2);
  for (int32_t index : {0, 1}) {
    IControlObject* row = source.GetLooperRowObject(index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(static_cast<FakeLooperRow*>(row)->index, index);
    row->Release();
  }
  // Index 2 equals the row count, the first one past the end.
  EXPECT_EQ(source.GetLooperRowObject(2), nullptr);
  EXPECT_EQ(source.GetLooperRowObject(-1), nullptr);

  // An ordinary list gives no row object even for row 0, which exists.
  FakeList list(9);
  list.AddColumn(Attribute(u"NOM"));
  list.AddTextRow({u"a"});
  CControlRowSource ofList(&list);
  ASSERT_TRUE(ofList.bOpen(&manager, &error));
  EXPECT_EQ(ofList.GetLooperRowObject(0), nullptr);
}

}  // namespace
