#include <gtest/gtest.h>

#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/ThreadLocal.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// A bare window object that may name another class for its windows, and
// may make a second object's window while its own is being created.
class CProbeObject final : public CWindowObject {
 public:
  const char16_t* pszWindowClassName() noexcept override { return className; }
  bool bUsesLibraryClass(int32_t, int32_t) noexcept override { return libraryClass; }
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override {
    return message == ui::WM_CREATE && nested ? &OnCreate : nullptr;
  }
  static int32_t OnCreate(CWindowObject* object, uint32_t, int32_t) {
    auto* self = static_cast<CProbeObject*>(object);
    self->nested->nCreateWindow(u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
    self->slotInside = platform::GetThreadSlotValue(nCreationSlot());
    return 0;
  }

  const char16_t* className = kFieldClassName;
  bool libraryClass = true;
  CProbeObject* nested = nullptr;
  void* slotInside = nullptr;
};

class WindowObjects : public KindsTest {};

TEST_F(WindowObjects, AWindowOfTheLibraryClassReachesItsObjectUntilItIsDestroyed) {
  auto* object = new CProbeObject;
  object->AddReference();
  object->SetReleaseOnDestroy(true);
  EXPECT_EQ(object->nCreateWindow(u"", ui::WS_POPUP, 0, 0, 50, 40, 0, 0, nullptr), 0u);
  const ui::Hwnd window = object->hWnd();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(pObjectFromHwnd(window), object);
  EXPECT_EQ(ui::SendMessage(window, kMsgQueryObject, 0, 0), int32_t(reinterpret_cast<uintptr_t>(object)));
  EXPECT_EQ(ui::WindowWord(window, ui::GWL_WNDPROC), uint32_t(reinterpret_cast<uintptr_t>(&FieldWndProc)));
  EXPECT_EQ(object->pPreviousProcedure(), nullptr) << "\"KelvaraObject\" passes on to the default procedure";
  EXPECT_EQ(platform::GetThreadSlotValue(nCreationSlot()), nullptr);
  EXPECT_EQ(object->nWindowReferences(), 2);
  ui::DestroyWindow(window);
  EXPECT_EQ(pObjectFromHwnd(window), nullptr);
  EXPECT_EQ(object->hWnd(), 0u);
  EXPECT_EQ(object->nWindowReferences(), 1) << "the release-on-destroy flag gave one back";
  object->Release();
}

TEST_F(WindowObjects, AnObjectNamingASystemClassPassesItsMessagesToThatClass) {
  ui::WindowClassSpec statics{};
  ASSERT_TRUE(ui::FindWindowClass(nullptr, u"STATIC", &statics));
  for (bool libraryClass : {true, false}) {
    auto* object = new CProbeObject;
    object->className = u"STATIC";
    object->libraryClass = libraryClass;
    object->nCreateWindow(u"text", ui::WS_POPUP, 0, 0, 50, 20, 0, 0, nullptr);
    ASSERT_NE(object->hWnd(), 0u) << libraryClass;
    EXPECT_EQ(object->pPreviousProcedure(), statics.procedure) << libraryClass;
    EXPECT_EQ(pObjectFromHwnd(object->hWnd()), object);
    EXPECT_EQ(ui::WindowTextOf(object->hWnd()), u"text");  // WM_GETTEXT went on to the class
    object->Release();
  }
}

TEST_F(WindowObjects, NestedCreationsAttachEachObjectToItsOwnWindow) {
  auto* inner = new CProbeObject;
  auto* outer = new CProbeObject;
  outer->nested = inner;
  outer->nCreateWindow(u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
  ASSERT_NE(outer->hWnd(), 0u);
  ASSERT_NE(inner->hWnd(), 0u);
  EXPECT_NE(outer->hWnd(), inner->hWnd());
  EXPECT_EQ(pObjectFromHwnd(outer->hWnd()), outer);
  EXPECT_EQ(pObjectFromHwnd(inner->hWnd()), inner);
  EXPECT_NE(outer->slotInside, nullptr) << "the outer creation's record is back after the inner one";
  EXPECT_EQ(platform::GetThreadSlotValue(nCreationSlot()), nullptr);
  inner->Release();
  outer->Release();
}

TEST_F(WindowObjects, AttachAndDetachSubclassAnExistingWindow) {
  const ui::Hwnd window = ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP, 0, 0, 5, 5, 0, 0, nullptr, nullptr);
  const uint32_t own = ui::WindowWord(window, ui::GWL_WNDPROC);
  auto* object = new CProbeObject;
  object->Attach(window);
  EXPECT_EQ(pObjectFromHwnd(window), object);
  EXPECT_EQ(ui::WindowWord(window, ui::GWL_WNDPROC), uint32_t(reinterpret_cast<uintptr_t>(&FieldWndProc)));
  object->Detach();
  EXPECT_EQ(pObjectFromHwnd(window), nullptr);
  EXPECT_EQ(ui::WindowWord(window, ui::GWL_WNDPROC), own);
  object->Release();
  EXPECT_TRUE(ui::IsWindow(window)) << "a detached object leaves the window alone";
  ui::DestroyWindow(window);
}

TEST_F(WindowObjects, OnlyTheLibrarysOwnProceduresCountAsItsOwn) {
  const uintptr_t field = reinterpret_cast<uintptr_t>(&FieldWndProc);
  struct Row {
    uintptr_t address;
    bool library;
  } rows[] = {
      {field, true},
      {reinterpret_cast<uintptr_t>(&HookWndProc), true},
      {reinterpret_cast<uintptr_t>(&DefaultWndProc), true},
      {field ^ (uintptr_t(1) << 24), false},  // the same bits 2 to 23
      {field ^ 1, false},
      {field + 4, false},
      {reinterpret_cast<uintptr_t>(&ui::DefaultWindowProc), false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(bIsLibraryProcedure(reinterpret_cast<ui::WindowProc>(row.address)), row.library) << row.address;
}

TEST_F(WindowObjects, TheHookClassIsRegisteredOnceWithItsProcedure) {
  ui::WindowClassSpec spec{};
  ASSERT_TRUE(ui::FindWindowClass(nullptr, kHookClassName, &spec));
  EXPECT_EQ(spec.procedure, &HookWndProc);
  EXPECT_TRUE(bRegisterWindowClass(kHookClassName, HookWndProc, ControlsModuleHandle()));
  EXPECT_FALSE(bRegisterWindowClass(kHookClassName, FieldWndProc, ControlsModuleHandle()));
}

TEST(WindowObjectsEnd, TheLibrarysEndDestroysItsWindowsAndUnregistersItsClasses) {
  void* const module = reinterpret_cast<void*>(0x7702);
  ASSERT_EQ(nStartControlsLibrary(module), 1);
  auto* object = new CProbeObject;
  object->nCreateWindow(u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
  const ui::Hwnd window = object->hWnd();
  ASSERT_NE(window, 0u);
  nEndControlsLibrary();
  EXPECT_FALSE(ui::IsWindow(window));
  ui::WindowClassSpec spec{};
  EXPECT_FALSE(ui::FindWindowClass(module, kHookClassName, &spec));
  EXPECT_FALSE(ui::FindWindowClass(module, kFieldClassName, &spec));
  EXPECT_EQ(pHwndMap(), nullptr);
  object->Release();
}

}  // namespace

namespace {

// An object whose window refuses to be created.
class CRefusedObject final : public CWindowObject {
 public:
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override {
    return message == ui::WM_CREATE ? &Refuse : nullptr;
  }
  static int32_t Refuse(CWindowObject*, uint32_t, int32_t) { return -1; }
};

TEST_F(WindowObjects, AFailedCreationGivesBackTheWindowsReferenceAndLeavesNoEntry) {
  for (bool heldElsewhere : {true, false}) {
    auto* object = new CRefusedObject;
    object->SetReleaseOnDestroy(true);  // its only reference goes to its window
    if (heldElsewhere) object->AddReference();
    object->nCreateWindow(u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
    EXPECT_EQ(platform::GetThreadSlotValue(nCreationSlot()), nullptr);
    if (!heldElsewhere) continue;  // freed once the call was done: the sanitizer sees no use after it
    EXPECT_EQ(object->hWnd(), 0u);
    EXPECT_EQ(object->nWindowReferences(), 1);
    object->Release();
  }
}

}  // namespace
