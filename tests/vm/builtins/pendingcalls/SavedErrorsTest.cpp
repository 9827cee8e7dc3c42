/*
 * Checks that saving an error stores a copy of it with two handle pairs, and that freeing the list
 * returns the handles through a hook which the fixture replaces with a recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/builtins/pendingcalls/SavedErrors.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> gFreed;
void RecordFreed(int32_t id, int32_t value) noexcept { gFreed.emplace_back(id, value); }

class SavedErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole hook table is kept so that TearDown can restore it for later tests.
    m_saved = InterpreterHooks();
    InterpreterHooks().FreeRegisteredHandle = RecordFreed;
    gFreed.clear();
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(SavedErrorsTest, FreeingGivesBackEveryHandleAndEmptiesTheList) {
  CSavedErrorList list;
  CXError error;
  error.nCode = 42;
  error.AssignText(&error.pszMessage, u"kept aside");
  ASSERT_TRUE(bSaveError(list, error, {3, 30}, {4, 40}));
  error.nCode = 43;
  ASSERT_TRUE(bSaveError(list, error, {0, 50}, {5, 60}));  // id 0: nothing to give back
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].pError->nCode, 42) << "a copy taken when saved";
  EXPECT_EQ(std::u16string(list[1].pError->pszMessage), u"kept aside");
  FreeSavedErrors(list);
  EXPECT_TRUE(list.empty());
  // Handles come back in the order saved, first pair before second; {0, 50} is absent because its
  // id is 0.
  EXPECT_EQ(gFreed, (std::vector<std::pair<int32_t, int32_t>>{{3, 30}, {4, 40}, {5, 60}}));
  FreeSavedErrors(list);  // an empty list frees nothing
  EXPECT_EQ(gFreed.size(), 3u);
}

}  // namespace
