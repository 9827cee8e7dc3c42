// The machine's target over a repeater's row element: a name of a field
// that the element's control holds turns the element to that field, and
// the element's own name finds nothing, every reference given back.
#include <gtest/gtest.h>

#include <string>

#include "common/component/CompanionReferences.h"
#include "common/errors/CXError.h"
#include "controls/standard/edit/Edit.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/rows/RowElement.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/events/LibraryGateManager.h"
#include "vm/builtins/propertynodes/ControlTargets.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/interpreter/elements/services/ControlObjects.h"

namespace {

using namespace testkinds;

class RowElementTarget : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    CXError error;
    static GateManager manager;  // the application keeps it
    ASSERT_TRUE(bInitObjGate(&manager, &error));
    repeater_ = Make<CRepeater>(CRepeater::kControlType);
    ASSERT_NE(repeater_, nullptr);
    repeater_->SetName(u"REP");
    CRepeater* inner = Make<CRepeater>(CRepeater::kControlType);
    inner->SetName(u"DETAIL");
    price_ = Make<CEdit>(CEdit::kControlType);
    price_->SetName(u"PRIX");
    inner->Template().AddField(price_, CWindowFieldList::kAddRegister);
    price_->nReleaseReference();
    repeater_->Template().AddField(inner);
    inner->nReleaseReference();
    for (int i = 0; i < 3; ++i) repeater_->nAddRowText(u"");
  }
  void TearDown() override {
    if (repeater_) repeater_->nReleaseReference();
    ReleaseObjGateUse();
    KindsTest::TearDown();
  }
  CRepeater* repeater_ = nullptr;
  CEdit* price_ = nullptr;
};

TEST_F(RowElementTarget, TheElementTurnsToTheFieldItsControlHolds) {
  CXError* none = nullptr;
  ILanguageObject* row = repeater_->pGetElement(2, none);
  ASSERT_NE(row, nullptr);
  auto* element = static_cast<CRowElement*>(row->pFindByName(u"DETAIL", 0));
  ASSERT_NE(element, nullptr);
  void* companion = pControlElementOf(element);
  ILanguageTarget* target = pNewControlTarget(companion);
  ReleaseControlElement(companion);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->pChildNamed(u"DETAIL", kChildByNameExact), nullptr) << "its own name";
  EXPECT_EQ(target->pChildNamed(u"AUTRE", kChildByNameExact), nullptr);
  ILanguageTarget* child = target->pChildNamed(u"PRIX", kChildByNameExact);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->pGetIdentity(), static_cast<ILanguageObject*>(element));
  EXPECT_EQ(std::u16string(child->pszGetName()), u"REP[2].PRIX");
  EXPECT_EQ(element->pControl(), price_);
  child->Release();
  target->Release();
  row->nReleaseReference();
}

}  // namespace
