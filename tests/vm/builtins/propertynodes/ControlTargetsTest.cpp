// A control's target finds its children by name by asking the object
// itself, through its companion, with the search's own flag: the object's
// answer is the child, even the object itself (a row element that took on
// a field of its control), and nothing is asked for an empty name.
#include "vm/builtins/propertynodes/ControlTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "common/component/LanguageCompanion.h"
#include "common/values/CTypedValue.h"
#include "tests/component/support/GateDoubles.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

constexpr uint32_t kNameProperty = 0;

// A control as the machine sees it: its companion stands for the object
// and answers a child by name with the test's function.
class CFakeControl final : public ILanguageCompanion {
 public:
  explicit CFakeControl(std::u16string controlName) : name(std::move(controlName)) {}
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return uint32_t(++refs); }
  uint32_t nReleaseReference() noexcept override { return uint32_t(--refs); }
  ILanguageObject* pObject() noexcept override { return reinterpret_cast<ILanguageObject*>(this); }
  ILanguageObject* pFindByName(const char16_t* childName, uint32_t kind) noexcept override {
    return find ? find(childName, kind) : nullptr;
  }

  std::u16string name;
  int refs = 1;
  std::function<ILanguageObject*(const char16_t*, uint32_t)> find;
};

CFakeControl* Control(ILanguageObject* object) { return reinterpret_cast<CFakeControl*>(object); }

struct SAnswer {
  const char* what;
  uint32_t flag;         // the search's flag, passed on as the kind
  bool selfAnswer;       // the object answers itself (turned to the child), else the other control
  bool noAnswer;         // the object finds nothing
  const char16_t* found; // name of the target found; null: none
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
  element.find = [&](const char16_t* name, uint32_t kind) -> ILanguageObject* {
    ++asked;
    EXPECT_EQ(std::u16string(name), u"PRIX");
    EXPECT_EQ(kind, answer.flag);
    if (answer.noAnswer) return nullptr;
    if (!answer.selfAnswer) return field.pObject();
    element.name = u"REP[2].PRIX";
    return element.pObject();
  };
  gate.find = [](const char16_t*, ILanguageObject*) -> ILanguageObject* {
    ADD_FAILURE() << "the gate's search under a parent always uses kind 1";
    return nullptr;
  };
  ILanguageTarget* target = pNewControlTarget(&element);
  ASSERT_NE(target, nullptr);
  ILanguageTarget* child = target->pChildNamed(u"PRIX", answer.flag);
  EXPECT_EQ(asked, 1);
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

INSTANTIATE_TEST_SUITE_P(
    Answers, ControlTargetAnswers,
    ::testing::Values(SAnswer{"another control, flag 0", kChildByNameExact, false, false, u"PRIX"},
                      SAnswer{"another control, flag 4", kChildByNameWide, false, false, u"PRIX"},
                      SAnswer{"another control, flag 2", kChildByNameSecond, false, false, u"PRIX"},
                      SAnswer{"itself turned to the field", kChildByNameExact, true, false, u"REP[2].PRIX"},
                      SAnswer{"nothing, flag 0", kChildByNameExact, false, true, nullptr},
                      SAnswer{"nothing, flag 4", kChildByNameWide, false, true, nullptr}));

TEST_F(ControlTargetsTest, AnEmptyNameAsksNothing) {
  int asked = 0;
  element.find = [&](const char16_t*, uint32_t) -> ILanguageObject* {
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
