#include <gtest/gtest.h>

#include <string>

#include "common/errors/ModuleMessages.h"
#include "vm/Source/ExecContext.h"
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
  object->arraySearches[0].key = 3;
  object->stringIterationOverflow.resize(20);
  EXPECT_TRUE(object->bInit(0, 0));
  EXPECT_EQ(object->stringIterations[4].position, 0);
  EXPECT_EQ(object->arraySearches[0].key, 0u);
  object->Term(0, 0);
  EXPECT_EQ(object->stringIterationOverflow.capacity(), 0u);
}

// An array's search state is made on first use (nothing found yet: -1) and
// found again by the array; five arrays fill the inline entries, the sixth
// goes to the overflow array, which starts with room for 10.
TEST(VMLibraryObject, KeepsOneSearchStatePerArray) {
  Object object(pNewVMLibraryObject());
  EXPECT_EQ(object->pArraySearchState(0), nullptr) << "key 0 marks a free entry";
  SIterationEntry* entries[6] = {};
  for (uintptr_t array = 1; array <= 6; ++array) {
    entries[array - 1] = object->pArraySearchState(array);
    ASSERT_NE(entries[array - 1], nullptr);
    EXPECT_EQ(entries[array - 1]->position, -1);
    entries[array - 1]->position = int32_t(array) * 10;
  }
  EXPECT_EQ(entries[4], &object->arraySearches[4]);
  ASSERT_EQ(object->arraySearchOverflow.size(), 1u);
  EXPECT_EQ(object->arraySearchOverflow.capacity(), 10u);
  EXPECT_EQ(entries[5], &object->arraySearchOverflow[0]);
  EXPECT_EQ(object->pArraySearchState(3)->position, 30);
  EXPECT_EQ(object->pArraySearchState(6)->position, 60);
  EXPECT_EQ(object->arraySearchOverflow.size(), 1u) << "no second entry for an array";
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
