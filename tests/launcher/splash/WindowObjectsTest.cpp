// The window-object map, the two window classes and the creation hook.
#include "launcher/splash/WindowObjects.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace launcher {
namespace {

namespace ui = platform::ui;

// An object that answers one message and counts its deletion.
class Probe final : public CWindowObject {
 public:
  // The counter is borrowed: it must outlive the probe, since the destructor still writes to it.
  explicit Probe(int* deletions) : deletions_(deletions) {}
  bool bHandleMessage(uint32_t message, uint32_t, int32_t, int32_t* result) noexcept override {
    if (message != kAnswered) return false;
    *result = 77;
    return true;
  }
  static constexpr uint32_t kAnswered = 0x0400 + 9;

 private:
  // Private, so a Probe can only live on the heap and a test can't delete it by its own type; it
  // ends through Release().
  ~Probe() override { ++*deletions_; }
  int* deletions_;
};

// Makes distinct non-null pointers, 16 for 1, 32 for 2 and so on, with no object behind them. The
// map test only compares them.
CWindowObject* Object(uintptr_t n) { return reinterpret_cast<CWindowObject*>(n * 16); }

TEST(HwndMap, HandlesSharingABucketStayApart) {
  CHwndMap map;
  // 5 and 5 + kBucketCount leave the same remainder when divided by the bucket count, while 6
  // leaves another.
  const ui::Hwnd first = 5, sameBucket = 5 + CHwndMap::kBucketCount, other = 6;
  map.Set(first, Object(1));
  map.Set(sameBucket, Object(2));
  map.Set(other, Object(3));
  map.Set(first, Object(4));  // a second entry replaces the first
  // Four calls to Set on three different handles: a replaced entry must not be counted twice.
  EXPECT_EQ(map.nCount(), 3u);
  EXPECT_EQ(map.pFind(first), Object(4));
  EXPECT_EQ(map.pFind(sameBucket), Object(2));
  map.Remove(first);
  EXPECT_EQ(map.pFind(first), nullptr);
  // Taking one entry out of a shared bucket must leave its neighbour reachable.
  EXPECT_EQ(map.pFind(sameBucket), Object(2));
  map.Remove(first);  // removing an absent handle changes nothing
  map.Remove(sameBucket);
  map.Remove(other);
  EXPECT_EQ(map.nCount(), 0u);
}

class WindowObjects : public ui::UiTest {
 protected:
  // The class and the map have to exist before a test creates its first window.
  WindowObjects() {
    RegisterHiddenClass(nullptr);
    CreateWindowObjectMap();
  }
  ~WindowObjects() override { DestroyWindowObjectMap(); }
};

TEST_F(WindowObjects, TheHookAttachesTheWaitingObjectAndDetachesItAtDestruction) {
  int deletions = 0;
  auto* probe = new Probe(&deletions);
  const ui::Hwnd window = probe->CreateObjectWindow(0, u"", ui::WS_POPUP, {0, 0, 20, 20}, nullptr);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(probe->hWindow(), window);
  // The cast to CWindowObject* comes before the cast to a number, so the address compared is that
  // of the base class and not of Probe.
  EXPECT_EQ(ui::SendMessage(window, kMessageWindowObject, 0, 0),
            int32_t(reinterpret_cast<uintptr_t>(static_cast<CWindowObject*>(probe))));
  EXPECT_EQ(ui::SendMessage(window, Probe::kAnswered, 0, 0), 77);
  probe->DestroyObjectWindow();
  EXPECT_FALSE(ui::IsWindow(window));
  EXPECT_EQ(probe->hWindow(), 0u);
  EXPECT_EQ(WindowObjectMap()->nCount(), 0u);
  // Destroying the window detaches the object but leaves the creator's reference, so the probe can
  // still be asked for its handle above. This last Release() drops the count to 0 and deletes it.
  EXPECT_EQ(probe->Release(), 0);
  EXPECT_EQ(deletions, 1);
}

TEST_F(WindowObjects, AHiddenWindowWithoutAWaitingObjectGetsDefaultProcessing) {
  const ui::Hwnd window = Make(ui::WS_POPUP, {0, 0, 10, 10}, 0, 0, kHiddenClassName);
  ASSERT_NE(window, 0u);
  // With no object attached the query is an ordinary unknown message, and 0 is the answer.
  EXPECT_EQ(ui::SendMessage(window, kMessageWindowObject, 0, 0), 0);
  EXPECT_EQ(WindowObjectMap()->nCount(), 0u);
}

int32_t OtherProcedure(ui::Hwnd w, uint32_t m, uint32_t wp, int32_t lp) { return ui::DefaultWindowProc(w, m, wp, lp); }

TEST_F(WindowObjects, AClassRegisteredUnderAnotherProcedureIsLeftAsItIs) {
  ui::UnregisterWindowClass(kObjectClassName, nullptr);  // an earlier test's
  ui::WindowClassSpec spec{};
  spec.procedure = OtherProcedure;
  spec.className = kObjectClassName;
  // The name is taken first by a foreign procedure, so the call below finds it in use and must not
  // replace it.
  ASSERT_NE(ui::RegisterWindowClass(spec), 0);
  RegisterObjectClass(nullptr);
  ui::WindowClassSpec found{};
  ASSERT_TRUE(ui::FindWindowClass(nullptr, kObjectClassName, &found));
  EXPECT_EQ(found.procedure, OtherProcedure);
  ui::UnregisterWindowClass(kObjectClassName, nullptr);
  // With the name free again, the same call registers the launcher's own procedure.
  RegisterObjectClass(nullptr);
  ASSERT_TRUE(ui::FindWindowClass(nullptr, kObjectClassName, &found));
  EXPECT_EQ(found.procedure, ObjectWndProc);
  EXPECT_EQ(found.windowExtra, 4);
  EXPECT_TRUE(found.style & ui::CS_DBLCLKS);
}

}  // namespace
}  // namespace launcher
