#include <gtest/gtest.h>

#include <string>

#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/startup/components/VmLibraryFactory.h"

namespace {

struct Released {
  void operator()(CVMLibraryObject* object) const { object->Release(); }
};
using Object = std::unique_ptr<CVMLibraryObject, Released>;

TEST(VMLibraryObject, AnswersTheProtocolOperations) {
  Object object(pNewVMLibraryObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Kind(), 7u);
  EXPECT_EQ(object->InterfaceVersion(), 2u);
  EXPECT_EQ(object->ElementCount(), 1541u);
  EXPECT_EQ(object->Reserved11(), 1u);
  ASSERT_NE(object->pGetError(), nullptr);
  ASSERT_NE(object->pGetError()->pszModule, nullptr);
  EXPECT_EQ(std::u16string(object->pGetError()->pszModule), u"kp200vm.dll") << "reports as the machine";
  EXPECT_TRUE(object->bSetValue(1, 77));
  EXPECT_EQ(object->owner(), 77u);
  EXPECT_FALSE(object->bSetValue(2, 5));
  int manager;
  object->SetManager(&manager);
  EXPECT_EQ(object->manager(), &manager);
}

TEST(VMLibraryObject, InitClearsAndTermFreesTheIterationTables) {
  Object object(pNewVMLibraryObject());
  object->stringIterations[4].position = 9;
  object->stringIterationOverflow.resize(20);
  EXPECT_TRUE(object->bInit(0, 0));
  EXPECT_EQ(object->stringIterations[4].position, 0);
  object->Term(0, 0);
  EXPECT_EQ(object->stringIterationOverflow.capacity(), 0u);
}

TEST(VMLibraryObject, SavesAndRestoresTheStateOfTheCurrentCall) {
  Object object(pNewVMLibraryObject());
  CExecContext context;
  context.m_nState = kStateReturn;
  ComponentCall call{reinterpret_cast<uintptr_t>(&context), 2, 0, 0};
  EXPECT_EQ(object->pSetContext(&call), nullptr);
  EXPECT_EQ(object->pCurrentCall(), &call);
  const auto* kept = reinterpret_cast<const int32_t*>(object->Query(0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, kStateReturn);
  EXPECT_EQ(object->Query(1), 0u);
  context.m_nState = kStateStopped;
  object->Action(0, 0);
  EXPECT_EQ(context.m_nState, kStateReturn);
  EXPECT_EQ(object->pSetContext(nullptr), &call) << "answers the previous record";
}

// The call's own stop goes with the saved state; one asked from outside
// meanwhile stays, the run flag down.
TEST(VMLibraryObject, KeepsAStopAskedWhileTheStateWasSaved) {
  struct SCase {
    const char* pszName;
    int32_t nAsked;  // asked from outside after the call's own error; 0 none
    int32_t nState;  // after the restore
  } const cases[] = {
      {"nothing asked", 0, kStateRunning},
      {"a stop", kStateStopped, kStateStopped},
      {"a restart", kStateRestart, kStateRestart},
      {"a resume", kStateRunning, kStateRunning},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    Object object(pNewVMLibraryObject());
    CExecContext context;
    ComponentCall call{reinterpret_cast<uintptr_t>(&context), 2, 0, 0};
    object->pSetContext(&call);
    ASSERT_NE(object->Query(0), 0u);
    context.RaiseState(kStateStopped);
    if (c.nAsked) context.AskState(c.nAsked);
    if (c.nAsked == kStateRunning) context.RaiseState(kStateStopped);
    object->Action(0, 0);
    EXPECT_EQ(context.m_nState, c.nState);
    EXPECT_EQ(context.m_bRun, c.nState == kStateRunning);
    object->pSetContext(nullptr);
  }
}

TEST(VMLibraryObject, ListsElementNamesOnceIgnoringCase) {
  Object object(pNewVMLibraryObject());
  EXPECT_EQ(std::u16string(object->pszNextName()), u"") << "nothing before a listing";
  object->StartListing(nNormaliseListingKinds(-130));
  EXPECT_EQ(object->nListingKinds(), kListingAllKinds);
  EXPECT_TRUE(object->bCollectName(nullptr, u"Fenetre", true));
  EXPECT_FALSE(object->bCollectName(nullptr, u"FENETRE", true));
  EXPECT_TRUE(object->bCollectName(u"Projet", u"Proc", true));
  EXPECT_EQ(std::u16string(object->pszNextName()), u"Fenetre");
  EXPECT_EQ(std::u16string(object->pszNextName()), u"Projet.Proc");
  EXPECT_EQ(std::u16string(object->pszNextName()), u"");
}

TEST(VMLibraryObject, NormalisesTheKindsOfAListing) {
  EXPECT_EQ(nNormaliseListingKinds(-130), 0x77Eu);
  EXPECT_EQ(nNormaliseListingKinds(0), 0u);
  EXPECT_EQ(nNormaliseListingKinds(1), 0x77Fu);
  EXPECT_EQ(nNormaliseListingKinds(2), 2u);
}

TEST(VMLibraryObject, IsWhatTheMachineHandsOutForClass60) {
  CComponentBase* made = pNewVmLibraryObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ElementCount(), 1541u);
  made->Release();
}

}  // namespace
