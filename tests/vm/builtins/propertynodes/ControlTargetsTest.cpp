// A control's target finds its children by name through the library's gate:
// the gate's answer of the object itself under its own name finds nothing,
// while an object that answers itself under a new name (a row element that
// took on a field of its control) is the child.
#include "vm/builtins/propertynodes/ControlTargets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/component/LanguageCompanion.h"
#include "common/values/CTypedValue.h"
#include "tests/component/support/GateDoubles.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

constexpr uint32_t kNameProperty = 0;

// A control as the machine sees it: its companion stands for the object.
class CFakeControl final : public ILanguageCompanion {
 public:
  explicit CFakeControl(std::u16string controlName) : name(std::move(controlName)) {}
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return uint32_t(++refs); }
  uint32_t nReleaseReference() noexcept override { return uint32_t(--refs); }
  ILanguageObject* pObject() noexcept override { return reinterpret_cast<ILanguageObject*>(this); }

  std::u16string name;
  int refs = 1;
};

CFakeControl* Control(ILanguageObject* object) { return reinterpret_cast<CFakeControl*>(object); }

struct SAnswer {
  const char* what;
  bool selfAnswer;       // the gate answers the object asked, else the other control
  bool renames;          // the object asked takes the other control's name
  bool noAnswer;         // the gate finds nothing
  const char16_t* found; // name of the target found; null: none
  int nameReads;         // of the object asked, the found target's own included
};

void PrintTo(const SAnswer& answer, std::ostream* os) { *os << answer.what; }

class ControlTargetsTest : public ::testing::Test {
 protected:
  ControlTargetsTest() {
    gate.value = [](ILanguageObject* object, uint32_t property, CTypedValue* out) {
      if (property == kNameProperty) out->SetString(Control(object)->name.c_str());
    };
    gate.companionOf = [](ILanguageObject* object) -> void* {
      Control(object)->nAddReference();
      return static_cast<ILanguageCompanion*>(Control(object));
    };
    manager.gate = &gate;
    bound = bInitObjGate(&manager, nullptr);
  }
  ~ControlTargetsTest() override {
    if (bound) ReleaseObjGateUse();
  }

  FakeGate gate;
  FakeManager manager;
  bool bound = false;
  CFakeControl element{u"REP[2].C"};
  CFakeControl field{u"PRIX"};
};

class ControlTargetAnswers : public ControlTargetsTest, public ::testing::WithParamInterface<SAnswer> {};

TEST_P(ControlTargetAnswers, ChildByName) {
  const SAnswer& answer = GetParam();
  ASSERT_TRUE(bound);
  int asked = 0;
  gate.find = [&](const char16_t* name, ILanguageObject* parent) -> ILanguageObject* {
    ++asked;
    EXPECT_EQ(std::u16string(name), u"PRIX");
    EXPECT_EQ(parent, element.pObject());
    if (answer.noAnswer) return nullptr;
    if (!answer.selfAnswer) return field.pObject();
    if (answer.renames) element.name = u"REP[2].PRIX";
    return element.pObject();
  };
  ILanguageTarget* target = pNewControlTarget(&element);
  ASSERT_NE(target, nullptr);
  int nameReads = 0;
  gate.value = [&](ILanguageObject* object, uint32_t property, CTypedValue* out) {
    if (property != kNameProperty) return;
    nameReads += object == element.pObject();
    out->SetString(Control(object)->name.c_str());
  };
  ILanguageTarget* child = target->pChildNamed(u"PRIX", kChildByNameExact);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(nameReads, answer.nameReads);
  if (!answer.found) {
    EXPECT_EQ(child, nullptr);
  } else {
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::u16string(child->pszGetName()), answer.found);
    EXPECT_EQ(child->pGetIdentity(), answer.selfAnswer ? element.pObject() : field.pObject());
    child->Release();
  }
  target->Release();
  EXPECT_EQ(element.refs, 1);
  EXPECT_EQ(field.refs, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ControlTargetAnswers,
                         ::testing::Values(SAnswer{"another control", false, false, false, u"PRIX", 0},
                                           SAnswer{"itself under its own name", true, false, false, nullptr, 1},
                                           SAnswer{"itself turned to the field", true, true, false, u"REP[2].PRIX", 2},
                                           SAnswer{"nothing", false, false, true, nullptr, 0}));

TEST_F(ControlTargetsTest, AnEmptyNameAsksNothing) {
  int asked = 0;
  gate.find = [&](const char16_t*, ILanguageObject*) -> ILanguageObject* {
    ++asked;
    return field.pObject();
  };
  ILanguageTarget* target = pNewControlTarget(&element);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->pChildNamed(u"", kChildByNameExact), nullptr);
  EXPECT_EQ(target->pChildNamed(nullptr, kChildByNameExact), nullptr);
  EXPECT_EQ(asked, 0);
  target->Release();
  EXPECT_EQ(element.refs, 1);
}

}  // namespace
