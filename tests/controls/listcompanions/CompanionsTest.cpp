/*
 * Drives a field's painter and handler companions, and the context they paint with, through
 * windows, memory device contexts and recording doubles. The Companions fixture registers a
 * creator for a field kind of its own, so the field builds counting companions; tests call these
 * directly or send window messages, then read the counts and the last event. The paint context is
 * tried on a bitmap, on a borrowed surface and through a fake gate that the PaintContextGate
 * fixture installs in the application. Creators, the component manager and the call counter
 * outlive a single test, so fixtures withdraw what they installed and the counter is zeroed before
 * use.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/colours/Colours.h"

#include "common/component/ComponentManager.h"
#include "controls/lists/companions/CompanionField.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/support/DrawingStubs.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;
using namespace testkinds;

// Draws nothing and only tallies, so the repaint tests judge by recorded flags and the window's
// update region, not by pixels.
class CCountingPainter final : public CFieldPainter {
 public:
  using CFieldPainter::CFieldPainter;
  void Paint(CPaintContext&) noexcept override { ++paints; }
  bool bAllowInteraction() noexcept override { return allow; }
  void InteractionEnded() noexcept override { ++ended; }
  int paints = 0, ended = 0;
  // The answer given when the handler asks whether an interaction may begin; a test clears it to
  // have the interaction refused.
  bool allow = true;
};

// Keeps a copy of the event, which can still be read once the message has been answered. Key,
// button and timer events share that one copy, so a test has to check it before it sends the next
// message.
class CCountingHandler final : public CFieldHandler {
 public:
  using CFieldHandler::CFieldHandler;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override {
    last = event;
    ++keys;
    return keyAnswer;
  }
  int32_t OnButtonDown(CFieldEvent& event) noexcept override {
    last = event;
    ++presses;
    return 0;
  }
  int32_t OnTimer(CFieldEvent& event) noexcept override {
    last = event;
    return 0;
  }
  CFieldEvent last;
  int keys = 0, presses = 0;
  // Handed back by OnKeyDown as the result of the key message.
  int32_t keyAnswer = 0;
};

// The same number serves for registering the creator, for making the field and for the field's own
// answer in nGetControlType, so the three agree.
constexpr uint32_t kHandledKind = 5;

class CHandledField final : public CCompanionField {
 public:
  uint32_t nGetControlType() noexcept override { return kHandledKind; }
  // The cast is unchecked: it holds because pMakeOwnPainter and pMakeOwnHandler below make exactly
  // these types. The companion has to exist, since the pointer is dereferenced at once.
  CCountingPainter& Painter() { return *static_cast<CCountingPainter*>(pPainter()); }
  CCountingHandler& Handler() { return *static_cast<CCountingHandler*>(pHandler()); }

 protected:
  // The function is noexcept, so an allocation that threw would end the program; with nothrow, a
  // lack of memory comes back as a null pointer instead.
  CFieldPainter* pMakeOwnPainter() noexcept override { return new (std::nothrow) CCountingPainter(this); }
  CFieldHandler* pMakeOwnHandler() noexcept override { return new (std::nothrow) CCountingHandler(this); }
};

class Companions : public KindsTest {
 protected:
  // The creator is registered before a field of that kind is made, and the top-level window is
  // opened before the field's window, which needs its handle as parent.
  void SetUp() override {
    KindsTest::SetUp();
    SetKindCreator(kHandledKind, nCreateFieldOfKind<CHandledField>);
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 120, 100}));
    field_ = Make<CHandledField>(kHandledKind);
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 40, field_->nDescHeight = 20;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // Works off the messages and the first paint that creation left behind, so that a repaint
    // found pending later stems from the test's own call.
    ui::RunUntilIdle();
  }
  // The window lets go of its fields first; field_ stays usable after that through the reference
  // the fixture holds and gives up next. The creator is withdrawn before the base fixture closes
  // down.
  void TearDown() override {
    window_->ClearFields();
    field_->nReleaseReference();
    window_->nReleaseReference();
    SetKindCreator(kHandledKind, nullptr);
    KindsTest::TearDown();
  }
  // Whether the field's window waits for a repaint.
  bool bPending() {
    ui::Rect box{};
    return ui::UpdateRect(field_->hWnd(), &box, false);
  }
  CTestWindow* window_ = nullptr;
  CHandledField* field_ = nullptr;
};

// Properties 1 and 5 repaint without flags, 159 does not, and 4 does so only when flag 1 asks for
// it. A plain repaint is recorded as 1. The recorded word is compared only in rows whose flags are
// not 4.
TEST_F(Companions, PropertyChangesRepaintByTheRule) {
  struct Row {
    uint32_t property, flags;
    bool repaint;
    uint32_t recorded;
  } rows[] = {
      {4, 0, false, 0}, {4, 1, true, 1}, {159, 0, false, 0}, {1, 0, true, 1}, {5, 0, true, 1}, {1, 4, true, 0x100001},
  };
  for (const Row& row : rows) {
    ui::RunUntilIdle();
    // A change that does not invalidate leaves this field alone, so the value of the former row
    // has to be cleared for 0 to mean "nothing happened".
    field_->nLastInvalidateFlags = 0;
    field_->Painter().OnPropertyChange(row.property, row.flags);
    // Either trace counts as a repaint: flags recorded on the field, or an update region waiting
    // on its window.
    const bool invalidated = field_->nLastInvalidateFlags != 0 || bPending();
    EXPECT_EQ(invalidated, row.repaint) << row.property << "/" << row.flags;
    if (row.flags != 4) EXPECT_EQ(field_->nLastInvalidateFlags, row.recorded) << row.property;
  }
}

// State 3 and a pure move (state -1 with kMoveToPosition) leave the window visible, state 2 hides
// it. The hiding call comes last because the window would stay hidden for the checks after it.
TEST_F(Companions, StateChangesHideOrRepaint) {
  field_->Painter().OnStateChange(3, 0);
  EXPECT_TRUE(ui::IsWindowVisible(field_->hWnd()));
  field_->Painter().OnStateChange(-1, CFieldPainter::kMoveToPosition);
  EXPECT_TRUE(ui::IsWindowVisible(field_->hWnd()));
  field_->Painter().OnStateChange(2, 0);
  EXPECT_FALSE(ui::IsWindowVisible(field_->hWnd()));
}

// With a null owner the changes are swallowed and nInvalidate answers 0. GetPointRects needs no
// owner: it turns each point into an empty rectangle, so {3, 4} gives left = right = 3 and top =
// bottom = 4.
TEST_F(Companions, APainterWithoutOwnerIgnoresEverything) {
  CCountingPainter lone(nullptr);
  lone.OnPropertyChange(1, 5);
  lone.OnStateChange(0, 1);
  EXPECT_EQ(lone.nInvalidate(nullptr, 1), 0);
  EXPECT_FALSE(lone.bOwnerWindowOnOtherThread());
  EXPECT_STREQ(reinterpret_cast<const char*>(lone.pszClassName()), reinterpret_cast<const char*>(u"KelvaraObject"));
  ui::Rect a{}, b{};
  lone.GetPointRects({3, 4}, {7, 9}, &a, &b);
  EXPECT_EQ(a.left, 3); EXPECT_EQ(a.right, 3); EXPECT_EQ(a.top, 4); EXPECT_EQ(a.bottom, 4);
  EXPECT_EQ(b.left, 7); EXPECT_EQ(b.bottom, 9);
}

// Shape 30 needs a background even with nothing drawn and sizes of 0. For shape 23 the border must
// be drawn, and its two sizes must be equal and large enough: 5/5 passes, while 4/4 and 5/6 fail.
// Shape 24 is refused even at 9/9.
TEST(FrameBackground, WideDrawnBordersOrShapeThirty) {
  struct Row {
    FrameStyleFacts facts;
    bool needs;
  } rows[] = {
      {{30, false, 0, 0}, true}, {{23, true, 5, 5}, true}, {{27, true, 5, 5}, true}, {{29, true, 6, 6}, true},
      {{23, true, 4, 4}, false}, {{23, false, 5, 5}, false}, {{23, true, 5, 6}, false}, {{24, true, 9, 9}, false},
  };
  for (const Row& row : rows) EXPECT_EQ(bFrameNeedsBackground(row.facts), row.needs) << row.facts.shape;
}

// SendMessage returns only after the window has handled the message, so the handler's counts and
// last event can be read on the next line.
TEST_F(Companions, TheHandlerRoutesMessagesOfItsMap) {
  const ui::Hwnd window = field_->hWnd();
  EXPECT_EQ(ui::SendMessage(window, ui::WM_GETDLGCODE, 0, 0), 7);
  EXPECT_EQ(ui::SendMessage(window, ui::WM_CTLCOLOREDIT, 0, int32_t(window)), 0) << "its own window";
  // The coordinates travel as two signed 16-bit halves: the low word 0xFFFE becomes x = -2, the
  // high word 20 becomes y. The button word 0x8 | 0x4 says that Ctrl and Shift are both held; the
  // single modifier then names Shift, and the mask names both.
  EXPECT_EQ(ui::SendMessage(window, ui::WM_LBUTTONDOWN, 0x8 | 0x4, (20 << 16) | 0xFFFE), 0);
  EXPECT_EQ(field_->Handler().presses, 1);
  EXPECT_EQ(field_->Handler().last.x, -2);
  EXPECT_EQ(field_->Handler().last.y, 20);
  EXPECT_EQ(field_->Handler().last.modifier, CFieldEvent::kShift);
  EXPECT_EQ(field_->Handler().last.modifiers, CFieldEvent::kShift | CFieldEvent::kCtrl);
  EXPECT_EQ(ui::SendMessage(window, ui::WM_TIMER, 42, 0), 0);
  EXPECT_EQ(field_->Handler().last.x, 42);
  field_->Handler().keyAnswer = 0;
  // Bit 29 of the second word reports Alt. With just one modifier key held the single modifier
  // names it and the combined mask stays 0.
  EXPECT_EQ(ui::SendMessage(window, ui::WM_KEYDOWN, 'A', 0x20000000), 0);
  EXPECT_EQ(field_->Handler().keys, 1);
  EXPECT_EQ(field_->Handler().last.modifier, CFieldEvent::kAlt);
  EXPECT_EQ(field_->Handler().last.modifiers, 0u);
  EXPECT_EQ(field_->Handler().last.x, int32_t('A'));
  EXPECT_EQ(ui::SendMessage(window, kMsgSetProperty65, 2, 0), 0);
  CTypedValue tabFlags;
  field_->GetProperty65(&tabFlags);
  // Starts at a value the message does not set, so a failed conversion would show.
  int32_t flags = -1;
  tabFlags.nGetInt32(&flags);
  EXPECT_EQ(flags, 2) << "the message sets the tab flags";
}

// Alt wins over Shift and Shift over Ctrl for the single modifier. The mask is filled only from
// two keys on: 0x6000000 is Ctrl with Shift and 0xA000000 is Shift with Alt, which puts Shift at
// 0x2000000, Ctrl at 0x4000000 and Alt at 0x8000000, together 0xE000000.
TEST(FieldEvents, ModifiersFollowTheirOrder) {
  struct Row {
    bool ctrl, shift, alt;
    uint32_t modifier, modifiers;
  } rows[] = {
      {false, false, false, 0, 0},
      {true, false, false, CFieldEvent::kCtrl, 0},
      {true, true, false, CFieldEvent::kShift, 0x6000000},
      {true, true, true, CFieldEvent::kAlt, 0xE000000},
      {false, true, true, CFieldEvent::kAlt, 0xA000000},
  };
  for (const Row& row : rows) {
    CFieldEvent event;
    event.SetModifiers(row.ctrl, row.shift, row.alt);
    EXPECT_EQ(event.modifier, row.modifier);
    EXPECT_EQ(event.modifiers, row.modifiers);
  }
  EXPECT_EQ(CFieldEvent::Pointer(0x8, 0).modifier, CFieldEvent::kCtrl);
}

// Counted by both functions below, so the test can tell a call that was refused from one that ran
// and happened to answer 0.
int32_t gCalls = 0;
int32_t Doubler(CField*, int32_t argument) noexcept {
  ++gCalls;
  return argument * 2;
}
// Answers 7, never 0, so an answer of 0 also shows that it did not run.
int32_t Unregistered(CField*, int32_t) noexcept {
  ++gCalls;
  return 7;
}

// The argument must lie above 0x10000: 0x10001 is doubled to 0x20002, 0x10000 is refused. The
// comparison is unsigned, as 0xC0000000 is negative as an int32_t and still passes; doubled it is
// -2147483648, which just fits. Two accepted calls make the final count.
TEST_F(Companions, CrossThreadCallsRunOnlyRegisteredFunctionsAboveTheFloor) {
  RegisterFieldCall(Doubler);
  const ui::Hwnd window = field_->hWnd();
  // The message word is 32 bits wide, so the function's address is passed in that width.
  const auto doubler = uint32_t(reinterpret_cast<uintptr_t>(&Doubler));
  const auto unregistered = uint32_t(reinterpret_cast<uintptr_t>(&Unregistered));
  gCalls = 0;
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, doubler, 0x10001), 0x20002);
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, doubler, 0x10000), 0);
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, doubler, int32_t(0xC0000000u)), int32_t(0x80000000u))
      << "a word of the upper half, as a high address is";
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, 0x10000, 0x20000), 0);
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, unregistered, 0x20000), 0);
  EXPECT_EQ(ui::SendMessage(window, kMsgRunOnFieldThread, 0x12345678, 0x20000), 0) << "never a stray address";
  EXPECT_EQ(gCalls, 2);
}

// The handler has no opinion of its own: the same request succeeds or fails with the painter's
// allow, and the end is passed on to InteractionEnded. Asking for painter 1 returns the one
// already made rather than a second.
TEST_F(Companions, InteractionsAskThePainter) {
  EXPECT_TRUE(field_->pHandler()->bBeginInteraction(1, 2));
  field_->Painter().allow = false;
  EXPECT_FALSE(field_->pHandler()->bBeginInteraction(1, 2));
  field_->pHandler()->EndInteraction();
  EXPECT_EQ(field_->Painter().ended, 1);
  EXPECT_EQ(field_->pCreatePainter(1), field_->pPainter());
  EXPECT_EQ(field_->pCreatePainter(3), nullptr);
  EXPECT_EQ(field_->pCreateEventHandler(2), nullptr);
}

TEST_F(Companions, TheRectangleMessageKeepsSizesInTheirLimitsOnlyForTheLibrarysOwnSenders) {
  field_->nMaxWidth = 30;
  // Width is 100 - 10 = 90 and height 5 - 10 = -5, so one rectangle tests both limits: the width
  // is cut to nMaxWidth 30 and the negative height raised to 0.
  ui::Rect forged{10, 10, 100, 5}, rect{10, 10, 100, 5};
  ui::SendMessage(field_->hWnd(), kMsgAdjustRect, 0, int32_t(reinterpret_cast<uintptr_t>(&forged)));
  EXPECT_EQ(forged.Width(), 90) << "an address no sender of the library registered is never touched";
  // Only an address on this list is followed. It is a local variable's address, so it is taken off
  // again as soon as the synchronous send is over.
  LivePrivateRequests().Add(&rect);
  ui::SendMessage(field_->hWnd(), kMsgAdjustRect, 0, int32_t(reinterpret_cast<uintptr_t>(&rect)));
  LivePrivateRequests().Remove(&rect);
  EXPECT_EQ(rect.Width(), 30);
  EXPECT_EQ(rect.Height(), 0);
}

// A surface that counts its references and records its fills.
class CRecordingSurface final : public CSurfaceStub {
 public:
  // Counting never deletes: the surface is a member or a local of the test, so it can reach 0 and
  // still be read.
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  void SaveState() noexcept override { ++saves; }
  void RestoreState() noexcept override { ++restores; }
  // Origin and size are stored as edges, which lets the tests compare left, top, right and bottom
  // directly.
  void Clip(const DrawRect& r, int32_t mode) noexcept override {
    clip = {r.x, r.y, r.x + r.width, r.y + r.height};
    clipMode = mode;
  }
  void DrawRectangle(const BrushDesc& brush, const PenDesc* pen, const DrawRect& r) noexcept override {
    fill = {r.x, r.y, r.x + r.width, r.y + r.height};
    colour = brush.colour;
    opacity = brush.alpha;
    withPen = pen != nullptr;
  }
  // Starts at 1 for the reference its first holder receives, because the fake gate hands the
  // surface out without calling AddRef.
  int references = 1, saves = 0, restores = 0, clipMode = 0;
  ui::Rect clip{}, fill{};
  uint32_t colour = 0, opacity = 0;
  bool withPen = false;
};

struct MemoryDc {
  MemoryDc() {
    dc = gdi::CreateMemoryDc(0);
    bitmap = gdi::CreateBitmap(40, 40, 1, 32, nullptr);
    old = gdi::SelectObject(dc, bitmap);
  }
  ~MemoryDc() {
    // GDI does not delete a bitmap while it is selected into a device context, so the former one
    // goes back in first.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDc(dc);
  }
  ui::Hdc dc;
  gdi::Hgdi bitmap, old;
};

// Offsets are added to each rectangle: {0, 0, 5, 5} at offset 10/20 clips to 10, 20, 15, 25. A
// fill of {0, 0, 2, 2} covers x 10 and 11, which is why the pixel at x = 12 stays 0.
TEST(PaintContext, ClipsAndFillsAtItsOffsets) {
  MemoryDc memory;
  CPaintContext context;
  context.dc = memory.dc;
  context.xOffset = 10, context.yOffset = 20;
  const int32_t saved = context.nClipTo({0, 0, 5, 5}, 0);
  ui::Rect box{};
  gdi::ClipBox(memory.dc, &box);
  EXPECT_EQ(box.left, 10); EXPECT_EQ(box.top, 20); EXPECT_EQ(box.right, 15); EXPECT_EQ(box.bottom, 25);
  context.RestoreClip(saved, 0);
  context.FillColour(0x0000FF, {0, 0, 2, 2});
  EXPECT_EQ(gdi::GetPixel(memory.dc, 10, 20) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(gdi::GetPixel(memory.dc, 12, 20) & 0xFFFFFF, 0u);
  context.FillColour(CPaintContext::kTransparent, {0, 0, 2, 2});
  context.FillColour(CPaintContext::kTransparentAlt, {0, 0, 2, 2});
  EXPECT_EQ(gdi::GetPixel(memory.dc, 10, 20) & 0xFFFFFF, 0x0000FFu) << "transparent draws nothing";
  // A system colour code fills with its own system colour.
  for (const uint32_t code : {kColourButtonFace, kColourButtonShadow, kColourInfoBackground}) {
    context.FillColour(code, {0, 0, 2, 2});
    EXPECT_EQ(gdi::GetPixel(memory.dc, 10, 20) & 0xFFFFFF, nColourToRgb(code)) << std::hex << code;
  }
  // Lies beyond the 40 x 40 bitmap, whereas a null rectangle stands for no restriction and counts
  // as visible.
  const ui::Rect outside{100, 100, 110, 110};
  EXPECT_TRUE(context.bRectVisible(nullptr));
  EXPECT_FALSE(context.bRectVisible(&outside));
}

// The offsets 3/4 apply here too: {1, 1, 6, 3} reaches the surface with left 4, top 5 and right 9,
// fully opaque and without a pen. The clip {0, 0, 2, 2} arrives as left 3 and bottom 6.
TEST(PaintContext, WithoutADeviceContextItFillsThroughTheSurface) {
  CRecordingSurface surface;
  CPaintContext context;
  context.xOffset = 3, context.yOffset = 4;
  context.borrowed = &surface;
  context.FillColour(0x123456, {1, 1, 6, 3});
  EXPECT_EQ(surface.fill.left, 4); EXPECT_EQ(surface.fill.top, 5); EXPECT_EQ(surface.fill.right, 9);
  EXPECT_EQ(surface.colour, 0x123456u);
  EXPECT_EQ(surface.opacity, 255u);
  const int32_t saved = context.nClipTo({0, 0, 2, 2}, CPaintContext::kClipSaveSurface | CPaintContext::kClipSurface);
  EXPECT_EQ(saved, 0) << "no device context, no saved state";
  EXPECT_EQ(surface.saves, 1);
  EXPECT_EQ(surface.clip.left, 3); EXPECT_EQ(surface.clip.bottom, 6);
  EXPECT_EQ(surface.clipMode, 2) << "the clip is narrowed";
  EXPECT_FALSE(surface.withPen);
}

// The gate "MainPnt": it makes recording surfaces and counts its holders.
class CFakeDrawingGate final : public CDrawingGateStub {
 public:
  // Gives back a holder instead of deleting, since the gate is a member of the manager.
  void Destroy() noexcept override { --holders; }
  ISurface* pCreateSurfaceOnDc(uint32_t dc, uint32_t flags) noexcept override {
    ++single;
    lastFlags = flags;
    lastDc = dc;
    return &surface;
  }
  ISurface* pCreateSurfaceWithMeasuring(uint32_t, uint32_t, uint32_t) noexcept override {
    ++pairs;
    return &surface;
  }
  ISurface* pCreateSurfaceOnBitmap(const int32_t* size, int32_t kind, uint32_t) noexcept override {
    lastKind = uint32_t(kind);
    lastWidth = size[0];
    return &surface;
  }
  CRecordingSurface surface;
  int holders = 0, single = 0, pairs = 0, lastWidth = 0;
  // lastKind starts at a kind no test asks for, so the expected 3 can only come from a call.
  uint32_t lastFlags = 0, lastKind = 99;
  ui::Hdc lastDc = 0;
};

class CFakeManager final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    // Class, component and name must all match; the name is compared by content, not by address.
    if (classId != kDrawingFactoryClass || component != kDrawingComponentNumber ||
        name != std::u16string(u"MainPnt"))
      return nullptr;
    ++gate.holders;
    // The conversion to the interface has to happen before the pointer becomes void*, where its
    // type is lost: a base class may lie at another address than the gate itself.
    return static_cast<IDrawingObjectFactory*>(&gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CFakeDrawingGate gate;
};

class PaintContextGate : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(&manager);
  }
  // The manager is a member of this fixture, so the application has to forget it before it is
  // destroyed.
  void TearDown() override {
    pTheApplication()->SetComponentManager(nullptr);
    EXPECT_EQ(manager.gate.holders, 0) << "the gate is given back after each use";
    KindsTest::TearDown();
  }
  CFakeManager manager;
};

// The first request makes the surface and later ones return it. A copy shares it with a reference
// of its own (1 to 2, and back to 1 at its end) but starts with surfaceFlags and secondDc at 0.
TEST_F(PaintContextGate, TheSurfaceIsMadeOnceAndSharedByCopies) {
  CRecordingSurface& surface = manager.gate.surface;
  {
    CPaintContext context;
    context.dc = ui::Hdc(0x40);
    context.secondDc = ui::Hdc(0x40);
    context.surfaceFlags = 9;
    EXPECT_EQ(context.pGetDrawingInterface(), &surface);
    EXPECT_EQ(context.pGetDrawingInterface(), &surface);
    EXPECT_EQ(manager.gate.single, 1) << "the same second context is no pair";
    EXPECT_EQ(manager.gate.lastFlags, 9u);
    {
      CPaintContext copy(context);
      EXPECT_EQ(surface.references, 2);
      EXPECT_EQ(copy.pGetDrawingInterface(), &surface);
      EXPECT_EQ(copy.surfaceFlags, 0u);
      EXPECT_EQ(copy.secondDc, ui::Hdc(0));
    }
    EXPECT_EQ(surface.references, 1);
    EXPECT_EQ(context.pCreateBufferSurface({16, 8}, 3, 0), &surface);
    EXPECT_EQ(manager.gate.lastKind, 3u);
    EXPECT_EQ(manager.gate.lastWidth, 16);
  }
  EXPECT_EQ(surface.references, 0) << "the owner released its surface";
  // A second device context that differs from the first takes the gate's other path, the one for
  // pairs.
  CPaintContext pair;
  pair.dc = ui::Hdc(0x40);
  pair.secondDc = ui::Hdc(0x44);
  pair.pGetDrawingInterface();
  EXPECT_EQ(manager.gate.pairs, 1);
  // The pair was handed the surface while the count stood at 0. Setting it to 1 gives the pair's
  // release at the end of the test a reference to take back.
  surface.references = 1;
}

// A plain TEST without a fixture, so no application exists. Each request that needs the gate then
// answers null.
TEST(PaintContext, WithoutTheDrawingComponentNothingIsMade) {
  CApplication* application = pTheApplication();
  ASSERT_EQ(application, nullptr) << "no application: no gate";
  CPaintContext context;
  EXPECT_EQ(context.pGetDrawingInterface(), nullptr);
  EXPECT_EQ(context.pCreateBufferSurface({4, 4}, 3, 0), nullptr);
  EXPECT_EQ(context.pCreateImage(nullptr, 0, 0), nullptr);
  EXPECT_EQ(context.pImportImage(nullptr), nullptr);
}

}  // namespace
