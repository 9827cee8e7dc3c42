#include <gtest/gtest.h>

#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/standard/edit/Edit.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace standardtest {
namespace {

using EditAppearance = StandardTest;

// A stored edit field's description is the font-frame record: read whole
// (what follows it, the field's own items, stays right) and written back
// byte for byte; once its window is made, the skin frame has the field its
// image loads through.
TEST_F(EditAppearance, AWindowDescriptionReadsTheFontFrameRecordWholeAndWritesItBack) {
  fixture::FontFrameStyleDescSpec spec;
  spec.base.name = u"EDT";
  spec.colour = 0x00C0FFEE;
  spec.inset.verticalMargin = 3;
  spec.word = 4;
  spec.skinName = u"skin.png";
  const Bytes record = Record(CEdit::kControlType, fixture::EditPart({}), u"Name", 1,
                              fixture::WriteFontFrameStyleDescRecord(spec));
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  auto* edit = dynamic_cast<CEdit*>(Load({record}));
  ASSERT_NE(edit, nullptr) << "type 2 is made by the factory from library start";
  EXPECT_EQ(Written(edit), record);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(edit->pszCaption, u"Name");
  auto* appearance = dynamic_cast<CDescAppearance*>(edit->pAppearance);
  ASSERT_NE(appearance, nullptr);
  auto* desc = dynamic_cast<CFontFrameStyleDesc*>(appearance->Description);
  ASSERT_NE(desc, nullptr) << "the edit field describes itself with the font-frame description";
  EXPECT_EQ(desc->pszName, u"EDT");
  EXPECT_EQ(desc->nColour, 0x00C0FFEEu);
  EXPECT_EQ(desc->Inset.nVerticalMargin, 3);
  EXPECT_EQ(desc->nWord, 4u);
  EXPECT_EQ(desc->SkinFrame.pszSkinName, u"skin.png");
  ASSERT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  EXPECT_EQ(desc->SkinFrame.pOwner, edit);
}

// The font a stored field describes is the font its control types in; a
// field without a font of its own keeps the control's.
TEST_F(EditAppearance, TheDescribedFontIsTheFontTheControlTypesIn) {
  fixture::FontFrameStyleDescSpec spec;
  spec.font.face = u"Courier New";
  spec.font.height = -20;
  spec.font.weight = 700;
  const Bytes record = Record(CEdit::kControlType, fixture::EditPart({}), u"Name", 1,
                              fixture::WriteFontFrameStyleDescRecord(spec));
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  auto* edit = dynamic_cast<CEdit*>(Load({record}));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  auto* desc = dynamic_cast<CFontFrameStyleDesc*>(dynamic_cast<CDescAppearance*>(edit->pAppearance)->Description);
  ASSERT_NE(desc, nullptr);
  const uint32_t font = desc->Font.hGetFont();
  EXPECT_NE(font, 0u);
  EXPECT_EQ(uint32_t(platform::ui::SendMessage(edit->hWnd(), platform::ui::WM_GETFONT, 0, 0)), font);

  CEdit plain;
  EXPECT_EQ(plain.hTextFont(), 0u) << "no description, no font of its own";
}

// The field's font (operations 102 and 103) is its description's: a written
// font is read back whole, goes to the control and keeps the colour when
// omitted; a field without a description has none.
TEST_F(EditAppearance, TheFieldsFontIsItsDescriptionsFont) {
  const Bytes record = Record(CEdit::kControlType, fixture::EditPart({}), u"Name", 1,
                              fixture::WriteFontFrameStyleDescRecord({}));
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  auto* edit = dynamic_cast<CEdit*>(Load({record}));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  platform::gdi::LogFont font{};
  font.height = -19;
  font.weight = 700;
  std::u16string(u"Verdana").copy(font.faceName, 7);
  edit->SetFont(&font, 0x0000FF, 0);
  edit->SetFont(&font, kColourOmitted, 0);
  auto* read = static_cast<FontDescription*>(edit->pGetFont());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(nFontHeight(read->logFont), -19);
  EXPECT_EQ(nFontWeight(read->logFont), 700);
  EXPECT_EQ(std::u16string(read->logFont.faceName), u"Verdana");
  EXPECT_EQ(read->colour, 0x0000FFu) << "an omitted colour keeps the last one";
  EXPECT_EQ(uint32_t(platform::ui::SendMessage(edit->hWnd(), platform::ui::WM_GETFONT, 0, 0)), edit->hTextFont());
  EXPECT_NE(edit->hTextFont(), 0u);

  CEdit plain;
  EXPECT_EQ(plain.pGetFont(), nullptr);
  plain.SetFont(&font, 0, 0);
  EXPECT_EQ(plain.hTextFont(), 0u);
}

}  // namespace
}  // namespace standardtest
