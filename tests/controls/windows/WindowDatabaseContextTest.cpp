// The database context a window's code works with: the parent's context
// used in common and counted, or the copy the database engine's manager
// makes for a window that asks for a context of its own; what the window
// counted it gives back when it goes or is given another context.
#include <gtest/gtest.h>

#include "common/component/ComponentManager.h"
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/support/CountedContextFace.h"

namespace {

using windowfixtures::WindowOpening;

// The engine's manager: copies the context it is given into `copy`, or
// refuses with an error.
class CopyingManager final : public IDatabaseManager {
 public:
  // Only counts. The manager is a plain member of ManagerComponents, so letting it go must not
  // destroy it.
  void Release() noexcept override { ++releases; }
  // The source and the flags are recorded before the refusal is decided, so a test can read them
  // after a refused call as well. A refusal fills the error and returns null; a success leaves the
  // error untouched.
  IDatabaseContextFace* pDuplicateContext(IDatabaseContextFace* source, uint32_t flags, CXError* error) noexcept override {
    sources.push_back(source);
    options = flags;
    if (refuse) {
      error->nCode = 70230;
      error->nLevel = kErrorLevelError;
      return nullptr;
    }
    // Set to 1, not raised by one: the copy starts out with the single use that belongs to the
    // window, and giving it back must bring the count to 0.
    copy.uses = 1;
    return &copy;
  }
  uintptr_t nPumpingMessages() noexcept override { return 0; }
  CountedContextFace copy;
  std::vector<IDatabaseContextFace*> sources;
  uint32_t options = 0;
  bool refuse = false;
  int releases = 0;
};

class ManagerComponents final : public IComponentManager {
 public:
  // Class, component and name must all match; another request gets null, without an error being
  // filled in.
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    if (classId != kClassDatabaseManager || component != kDatabaseComponent || name != std::u16string(kDatabaseManagerName))
      return nullptr;
    ++handedOut;
    // Converted to the interface before it becomes a void pointer: the caller can only cast back
    // to the interface type, and the address has to be right for that type.
    return static_cast<IDatabaseManager*>(&manager);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CopyingManager manager;
  int handedOut = 0;
};

class WindowDatabaseContext : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    pTheApplication()->SetComponentManager(&components);
  }
  // A window opened below a parent window that works with `shared`.
  CWindow* OpenedBelowParent(bool independent, bool opens = true) {
    parent = Loaded(windowfixtures::BasicWindow(7121));
    parent->SetDatabaseContext(&shared);
    fixture::WindowSpec spec = windowfixtures::BasicWindow(7121);
    spec.independentContext = independent;
    CWindow* window = Loaded(spec);
    // The parent and the code context have to be in place before the system window is created,
    // because the opening takes the database context from the parent.
    window->pParentWindow = parent;
    window->pCodeContext = &context;
    // `opens` is the result the opening should have. The window is returned in both cases, so a
    // test can look at what a stopped opening left behind.
    EXPECT_EQ(window->CreateSystemWindow(false), opens);
    return window;
  }
  ManagerComponents components;
  CountedContextFace shared;
  CWindow* parent = nullptr;
};

TEST_F(WindowDatabaseContext, AWindowUsesItsParentsContextAndGivesItsUseBackWhenItGoes) {
  CWindow* window = OpenedBelowParent(false);
  EXPECT_EQ(window->pDatabaseContext, &shared);
  EXPECT_EQ(window->pGetDefaultDataSource(), &shared) << "its fields work with it too";
  EXPECT_EQ(window->bOwnsContextUse, 1u);
  EXPECT_EQ(shared.uses, 1);
  EXPECT_EQ(components.handedOut, 0) << "no copy is asked for";
  window->ReleaseContextUse();
  EXPECT_EQ(shared.uses, 0);
  EXPECT_EQ(shared.releasedBy, std::vector<void*>{&context}) << "told which code context lets it go";
  EXPECT_EQ(window->pDatabaseContext, nullptr);
  // The context pointer is null by now, so a second call has nothing to give back and the record
  // of releases stays at one entry.
  window->ReleaseContextUse();
  EXPECT_EQ(shared.releasedBy.size(), 1u) << "a use is given back once";
}

// The default data source climbs from a field to its window: a list box of
// the window reads its data file through the window's context.
TEST_F(WindowDatabaseContext, TheWindowsFieldsWorkWithItsContext) {
  CWindow* window = OpenedBelowParent(false);
  CField* field = window->pFindField(u"EDT_Name");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->pGetParent(), static_cast<ILanguageObject*>(window));
  EXPECT_EQ(field->pGetDefaultDataSource(), &shared);
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(CListBox::nCreate(&part), 0);
  auto* list = static_cast<CListBox*>(pFieldOfInterface(part));
  window->AddField(list);
  EXPECT_EQ(list->pFieldDatabaseContext(), static_cast<IDatabaseContextFace*>(&shared));
  list->nReleaseReference();
  EXPECT_EQ(window->pGetParent(), nullptr) << "a window climbs no further";
  window->ReleaseContextUse();
}

TEST_F(WindowDatabaseContext, TheFieldsOfAWindowWithAContextOfItsOwnWorkOnTheCopy) {
  CWindow* window = OpenedBelowParent(true);
  CField* field = window->pFindField(u"BTN_OK");
  ASSERT_NE(field, nullptr);
  // The climb from the field ends at its own window, so it meets the copy and not the parent's
  // context.
  EXPECT_EQ(field->pGetDefaultDataSource(), &components.manager.copy);
  window->SetDatabaseContext(nullptr);
}

TEST_F(WindowDatabaseContext, AWindowWithAContextOfItsOwnWorksOnTheManagersCopy) {
  CWindow* window = OpenedBelowParent(true);
  ASSERT_EQ(window->pDatabaseContext, &components.manager.copy);
  EXPECT_EQ(window->bOwnsContextUse, 1u);
  EXPECT_EQ(components.manager.sources, std::vector<IDatabaseContextFace*>{&shared}) << "the parent's context copied";
  // 31 is 1 + 2 + 4 + 8 + 16, the five lowest flag bits together.
  EXPECT_EQ(components.manager.options, 31u) << "settings, state and open files";
  EXPECT_EQ(components.manager.releases, 1) << "the manager is let go";
  EXPECT_EQ(shared.uses, 0) << "the parent's context is not counted";
  EXPECT_EQ(parent->pDatabaseContext, &shared);
  // Setting another context, here none, also ends the counted use: the copy's count goes from 1 to
  // 0 and the ownership bit is cleared.
  window->SetDatabaseContext(nullptr);
  EXPECT_EQ(components.manager.copy.uses, 0) << "the copy is given back";
  EXPECT_EQ(window->bOwnsContextUse, 0u);
}

TEST_F(WindowDatabaseContext, ARefusedCopyLeavesTheEnginesErrorPending) {
  // Set before the opening, since the copy is asked for while the system window is being created.
  components.manager.refuse = true;
  CWindow* window = OpenedBelowParent(true, false);
  EXPECT_FALSE(window->hWnd()) << "the opening stops";
  EXPECT_EQ(window->pDatabaseContext, &shared) << "the window keeps the context it had";
  // The context is kept but not counted. With the bit at 0 the window has no use to give back
  // later, which matches a count that was never raised.
  EXPECT_EQ(window->bOwnsContextUse, 0u);
  EXPECT_EQ(windowfixtures::TakePendingCode(), 70230u);
  EXPECT_EQ(components.manager.releases, 1);
}

TEST_F(WindowDatabaseContext, TheCountedUseIsGivenBackWhenTheWindowIsDestroyed) {
  CWindow* window = OpenedBelowParent(false);
  window->pCodeContext = nullptr;
  // The window was loaded after its parent, so it is the last entry. It leaves the list because
  // the test destroys and releases it itself; the teardown would otherwise do both a second time
  // on a freed object.
  windows.erase(windows.end() - 1);
  window->DestroyOwnWindow();
  window->nReleaseReference();
  // Nothing here calls ReleaseContextUse: the count falls from 1 to 0 through the destruction
  // alone, and exactly one release is recorded.
  EXPECT_EQ(shared.uses, 0);
  EXPECT_EQ(shared.releasedBy.size(), 1u);
}

}  // namespace
