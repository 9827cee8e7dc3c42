// A field's context menu name as the language sets it: a popup menu of the
// window by name or by identifier, the marks for no menu, and a refusal of
// a menu the window has not got.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;

using ContextMenuName = FormWindowTest;

constexpr uint32_t kContextMenuProperty = 6;

TEST_F(ContextMenuName, AMenuOfTheWindowIsKeptByNameOrIdentifierAndAnUnknownOneRefused) {
  Opened();
  CField* field = Field(u"EDT_First");
  struct Row {
    const char16_t* given;
    const char16_t* kept;
    uint32_t warning;  // 0: accepted
  } rows[] = {
      {u"MENU_Context", u"MENU_Context", 0},
      {u"+MENU_Context", u"+MENU_Context", 0},
      {u"MENU_Context+", u"MENU_Context+", 0},
      {u"<NO CONTEXT MENU>", u"<NO CONTEXT MENU>", 0},
      {u"<NO FAA MENU>", u"<NO FAA MENU>", 0},
      {u"1282", u"MENU_Context", 0},  // its identifier, 0x502
      {u"", u"", 0},
      {u"MENU_Form", u"", 10623},  // the main menu is no popup menu
      {u"MENU_Other", u"", 10623},
      {u"1283", u"", 10622},
      {u"67010", u"", 10622},  // above 16 bits
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.given, row.given + std::char_traits<char16_t>::length(row.given)));
    field->pszBaseText9 = u"MENU_Before";
    field->nLastWarning = 0;
    CTypedValue given;
    given.SetString(row.given);
    CXError* error = pNewControlsError();
    EXPECT_EQ(bSetProperty(field, kContextMenuProperty, &given, error), row.warning == 0)
        << "a refused name is no success";
    error->Release();
    CTypedValue read;
    field->GetProperty6(&read);
    const char16_t* text = nullptr;
    ASSERT_EQ(read.nGetTextW(&text), 0);
    EXPECT_EQ(std::u16string(text), row.kept);
    EXPECT_EQ(field->nLastWarning, row.warning);
    if (CXError* pending = pTakePendingError()) pending->Release();
  }
  // A null value frees the name.
  CTypedValue none;
  none.SetString(u"MENU_Context");
  none.SetMarkerBits(kTypeNullBit);
  field->SetProperty6(&none);
  EXPECT_EQ(field->pszBaseText9, u"");
}

}  // namespace
