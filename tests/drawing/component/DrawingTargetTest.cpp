// Drawing targets and the gate's target forms: the mode rules, bitmap
// targets of each kind (their depth, pixels and size), the bitmap lent
// and given back, and a surface drawing into a bitmap target it owns.
#include <gtest/gtest.h>

#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingFactory.h"
#include "drawing/component/DrawingGate.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/BitmapTarget.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace {

using namespace platform::gdi;

// Checks which modes are accepted, then what a target hands out, and finally how the gate and the
// surface pass targets around. A target is reached in two ways: as an owner, which counts
// references and knows its size, and through QueryTarget as the inner interface that gives the
// device context, the bitmap and the pixels. Surfaces draw into whatever target they hold, and the
// tests read the result from the pixels or through bGetPixel. Reference counts returned by
// Release, and live object and device context counts taken before and after, show who owns what.
// The last test uses a stand-alone owner to feed chosen answers to bVectorFlag.
TEST(DrawingTargetTest, ModeRulesOfDeviceContextAndBitmapForms) {
  // Adding 8 to a mode changes nothing in these rows: 8 answers like 0, 10 like 2, 11 like 3 and
  // 12 like 4. No mode here is accepted for a bitmap and refused for a device context.
  struct Row {
    uint32_t mode;
    bool dc;
    bool bitmap;
  } const rows[] = {{0, true, true},   {1, true, true},    {2, true, true},   {3, true, false},
                    {4, false, false}, {5, false, false},  {6, true, false},  {7, true, false},
                    {8, true, true},   {10, true, true},   {11, true, false}, {12, false, false},
                    {16, false, false}, {17, true, false}, {0x20, false, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(bDcModeAccepted(row.mode), row.dc) << row.mode;
    EXPECT_EQ(bBitmapModeAccepted(row.mode), row.bitmap) << row.mode;
  }
}

TEST(DrawingTargetTest, BitmapKindsGiveTheirDepthAndPixels) {
  struct Row {
    int32_t kind;
    int32_t depth;  // 0: whatever the screen has
    // Whether GetBits gives a pointer to the pixels; the 24-bit kind is expected to give none.
    bool bits;
  } const rows[] = {{kBitmapKind24, 24, false}, {kBitmapKindAlpha, 32, true}, {kBitmapKindScreenSection, 0, true}};
  for (const Row& row : rows) {
    CBitmapTarget* target = CBitmapTarget::pCreate(5, 3, row.kind);
    ASSERT_NE(target, nullptr);
    // QueryTarget adds no reference: inner is never released, yet the target's single Release at
    // the end of the loop returns 0.
    IDrawingTarget* inner = target->QueryTarget();
    EXPECT_EQ(inner->GetOwner(), static_cast<ITargetOwner*>(target));
    EXPECT_EQ(inner->GetHandle(), inner->GetDrawDC());
    EXPECT_EQ(inner->GetBits() != nullptr, row.bits) << row.kind;
    EXPECT_EQ(target->bHasAlpha(), row.kind == kBitmapKindAlpha);
    int32_t width = 0, height = 0;
    target->GetSize(&width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    const Hdc dc = inner->GetDrawDC();
    // Read before the lock, since afterwards the device context no longer has this bitmap
    // selected.
    const Hgdi bitmap = CurrentObject(dc, OBJ_BITMAP);
    // The lock returns the target's own bitmap, not a copy, and takes it out of the device
    // context, because GDI lets a bitmap be selected into only one at a time.
    EXPECT_EQ(inner->LockBitmap(), bitmap);
    EXPECT_NE(CurrentObject(dc, OBJ_BITMAP), bitmap) << "lent: selected out";
    BitmapRecord record{};
    // The call returns the number of bytes it wrote, so a full record proves that the handle is a
    // bitmap.
    ASSERT_EQ(ObjectInfo(bitmap, sizeof record, &record), int32_t(sizeof record));
    if (row.depth) {
      EXPECT_EQ(record.bitsPixel, row.depth);
    }
    // Needed before any further drawing: until then, output to this device context would miss the
    // target's bitmap.
    inner->UnlockBitmap();
    EXPECT_EQ(CurrentObject(dc, OBJ_BITMAP), bitmap) << "selected again";
    EXPECT_EQ(target->Release(), 0);
  }
  // Another kind: a bitmap compatible with the screen.
  CBitmapTarget* screen = CBitmapTarget::pCreate(4, 4, 7);
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->LockBitmap(), 0u);
  screen->UnlockBitmap();
  EXPECT_EQ(screen->Release(), 0);
}

TEST(DrawingTargetTest, ASurfaceDrawsIntoTheBitmapTargetItHolds) {
  // Both counts are taken before the target exists, so its bitmap and device context must be gone
  // for them to match again.
  const size_t objects = LiveObjectCount(), dcs = LiveDcCount();
  CBitmapTarget* target = CBitmapTarget::pCreate(8, 8, kBitmapKindAlpha);
  ASSERT_NE(target, nullptr);
  // The target is used here and below only while the surface keeps it alive; pixels ends with it
  // too.
  auto* pixels = static_cast<uint32_t*>(target->GetBits());
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  ASSERT_TRUE(surface->bAttachTarget(target));  // the surface takes the reference
  ITargetOwner* owner = surface->GetTarget();
  EXPECT_EQ(owner, static_cast<ITargetOwner*>(target));
  EXPECT_EQ(owner->Release(), 1) << "GetTarget added a reference";
  const PenDesc red{56, kPenSolid, 1, 0x0000FF};
  // A hollow brush leaves the inside alone, so only the outline is drawn: columns 1 to 4 and rows
  // 1 to 3.
  surface->DrawRectangle({nullptr, 24, kBrushHollow, 6, 0, 255}, &red, {1, 1, 3, 2});
  uint8_t bgra[4] = {};
  ASSERT_TRUE(surface->bGetPixel({4, 3}, bgra)) << "a 32-bit target's rows are known to the surface";
  EXPECT_EQ(bgra[2], 255) << "red at the far corner: width + 1 by height + 1";
  // Rows are stored bottom-up, so (4, 3) is element (8 - 1 - 3) * 8 + 4 = 36. The red value
  // 0x0000FF is held there as 0xFF0000.
  EXPECT_EQ(pixels[(8 - 1 - 3) * 8 + 4] & 0xFFFFFF, 0xFF0000u);
  // The pixel just right of the outline still has the zero a new section starts with.
  EXPECT_EQ(pixels[(8 - 1 - 3) * 8 + 5] & 0xFFFFFF, 0u);
  // The surface held the target's last reference, so this one call also frees the bitmap and its
  // device context.
  EXPECT_EQ(surface->Release(), 0);
  EXPECT_EQ(LiveObjectCount(), objects) << "the bitmap went with the target";
  EXPECT_EQ(LiveDcCount(), dcs);
}

TEST(DrawingTargetTest, TheGateMakesTargetsAndDeviceColours) {
  // The factory is not reference counted like the objects it makes: it is ended with Destroy.
  auto* gate = static_cast<IDrawingObjectFactory*>(pQueryDrawingObject(kDrawingFactoryClass));
  ASSERT_NE(gate, nullptr);
  const Hdc dc = CreateMemoryDc(0);
  EXPECT_EQ(gate->pCreateDcTarget(dc, 4), nullptr);
  EXPECT_EQ(gate->pCreateDcTarget(dc, 12), nullptr) << "12 is 4";
  ITargetOwner* owner = gate->pCreateDcTarget(dc, 8);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->QueryTarget()->GetDrawDC(), dc);
  EXPECT_EQ(owner->bQueryFormatA(), 0);
  EXPECT_EQ(owner->pQueryDocument(), nullptr);
  EXPECT_EQ(owner->CreatePicture(), nullptr);
  // Starting from 0 shows that GetSize really writes its -1 for a target over a device context,
  // which has no size of its own.
  int32_t width = 0, height = 0;
  owner->GetSize(&width, &height);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  EXPECT_EQ(owner->Release(), 0);
  // The test created this device context and deletes it itself, after the target over it is gone.
  DeleteDc(dc);

  const int32_t size[2] = {6, 2};
  // Mode 3 is refused here although a device context target accepts it, as the mode table shows.
  EXPECT_EQ(gate->pCreateBitmapTarget(size, kBitmapKindAlpha, 3), nullptr);
  // The mode is a valid one, so it is the null size that makes this fail.
  EXPECT_EQ(gate->pCreateBitmapTarget(nullptr, kBitmapKindAlpha, 0), nullptr);
  ITargetOwner* bitmap = gate->pCreateBitmapTarget(size, kBitmapKindAlpha, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_NE(bitmap->QueryTarget()->GetBits(), nullptr);
  bitmap->GetSize(&width, &height);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bitmap->AddRef(), 2);
  EXPECT_EQ(bitmap->Release(), 1);
  EXPECT_EQ(bitmap->Release(), 0);

  // The two special colours both become 0xFFFFFFFF, while an ordinary one passes through
  // unchanged.
  const uint32_t omitted = kOmitted, none = kNoColour, plain = 0x123456;
  EXPECT_EQ(gate->nDeviceColour(&omitted), 0xFFFFFFFFu);
  EXPECT_EQ(gate->nDeviceColour(&none), 0xFFFFFFFFu);
  EXPECT_EQ(gate->nDeviceColour(&plain), 0x123456u);
  gate->Destroy();
}

// The gate's surfaces: over a device context (none without one), over a
// new bitmap, and over a device context with a measuring companion; the
// surface holds the only reference to its targets.
TEST(DrawingTargetTest, TheGateMakesSurfacesOverTargets) {
  const size_t objects = LiveObjectCount(), dcs = LiveDcCount();
  auto* gate = static_cast<IDrawingObjectFactory*>(pQueryDrawingObject(kDrawingFactoryClass));
  ASSERT_NE(gate, nullptr);
  const int32_t size[2] = {4, 3};
  // Mode 4 is what is refused, not the missing device context: mode 8 below succeeds with the same
  // 0.
  EXPECT_EQ(gate->pCreateSurfaceOnDc(0, 4), nullptr);
  EXPECT_EQ(gate->pCreateSurfaceOnDc(0, 12), nullptr) << "12 is 4";
  EXPECT_EQ(gate->pCreateSurfaceOnBitmap(size, kBitmapKindAlpha, 3), nullptr);
  EXPECT_EQ(gate->pCreateSurfaceOnBitmap(nullptr, kBitmapKindAlpha, 0), nullptr);
  EXPECT_EQ(gate->pCreateSurfaceWithMeasuring(0, 0, 4), nullptr);

  auto* bare = static_cast<CDrawingSurface*>(gate->pCreateSurfaceOnDc(0, 8));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetTarget(), nullptr) << "no device context: no target";
  EXPECT_EQ(bare->Release(), 0);

  auto* onBitmap = static_cast<CDrawingSurface*>(gate->pCreateSurfaceOnBitmap(size, kBitmapKindAlpha, 2));
  ASSERT_NE(onBitmap, nullptr);
  ITargetOwner* owner = onBitmap->GetTarget();
  ASSERT_NE(owner, nullptr);
  int32_t width = 0, height = 0;
  owner->GetSize(&width, &height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(owner->Release(), 1) << "the surface holds the only reference";
  // This device context belongs to the bitmap target, so onBitmap has to outlive every surface
  // made over it.
  const Hdc dc = onBitmap->pTarget()->GetDrawDC();

  // A surface over the bitmap's device context draws into its pixels.
  auto* onDc = static_cast<CDrawingSurface*>(gate->pCreateSurfaceWithMeasuring(dc, dc, 1));
  ASSERT_NE(onDc, nullptr);
  EXPECT_EQ(onDc->pTarget()->GetDrawDC(), dc);
  // Width 2 and height 1 fill just (0, 0) and (1, 0) with green.
  onDc->DrawRectangle({nullptr, 24, kBrushSolid, 6, 0x00FF00, 255}, nullptr, {0, 0, 2, 1});
  uint8_t bgra[4] = {};
  // Read through the other surface, which shows that both share the same pixels; byte 1 is green.
  ASSERT_TRUE(onBitmap->bGetPixel({1, 0}, bgra));
  EXPECT_EQ(bgra[1], 255);
  ASSERT_TRUE(onBitmap->bGetPixel({2, 0}, bgra));
  EXPECT_EQ(bgra[1], 0) << "the fill stops at its width";
  // Released before onBitmap, whose device context it draws on.
  EXPECT_EQ(onDc->Release(), 0) << "its target and companion go with it";
  EXPECT_EQ(onBitmap->Release(), 0);
  gate->Destroy();
  EXPECT_EQ(LiveObjectCount(), objects);
  EXPECT_EQ(LiveDcCount(), dcs);
}

// A target owner of another component that answers the format queries.
class AnsweringOwner final : public CTargetBase {
 public:
  AnsweringOwner(int32_t a, int32_t b, bool document) : m_a(a), m_b(b), m_document(document) {}
  int32_t bQueryFormatA() noexcept override { return m_a; }
  int32_t bQueryFormatB() noexcept override { return m_b; }
  // The object's own address serves merely as a pointer that is not null.
  void* pQueryDocument() noexcept override { return m_document ? this : nullptr; }
  // This owner has no device context, bitmap or pixels, since the test only asks questions and
  // never draws.
  Hdc GetHandle() noexcept override { return 0; }
  Hgdi LockBitmap() noexcept override { return 0; }
  void UnlockBitmap() noexcept override {}
  void* GetBits() noexcept override { return nullptr; }
  Hdc GetDrawDC() noexcept override { return 0; }
  void ReleaseDrawDC(Hdc) noexcept override {}
  void GetSize(int32_t*, int32_t*) noexcept override {}

 private:
  int32_t m_a, m_b;
  bool m_document;
};

TEST(DrawingTargetTest, TheVectorFlagFollowsTheOwnersFirstAnswer) {
  EXPECT_FALSE(bVectorFlag(nullptr, 1));
  // Rows 1 and 3 have the same b and options but differ in the flag, so a non-zero a overrides b.
  // With a at 0, a non-zero b is enough alone. With both at 0 the flag needs a document and option
  // 1 together, as the last three rows show.
  struct Row {
    int32_t a, b;
    bool document;
    uint32_t options;
    bool flag;
  } const rows[] = {{1, 1, true, 0, false}, {1, 0, false, 1, true},  {0, 1, false, 0, true},
                    {0, 0, true, 0, false}, {0, 0, true, 1, true},   {0, 0, false, 1, false}};
  for (const Row& row : rows) {
    CDrawingSurface* surface = CDrawingSurface::pCreate();
    // The surface takes over the new owner's only reference, so releasing the surface ends both.
    surface->bAttachTarget(new AnsweringOwner(row.a, row.b, row.document));
    EXPECT_EQ(bVectorFlag(surface, row.options), row.flag) << row.a << row.b << row.document << row.options;
    EXPECT_EQ(surface->Release(), 0);
  }
  CDrawingSurface* ours = CDrawingSurface::pCreate();
  // Option 1 is set in the check below, yet without a document from the target the flag stays
  // false.
  ours->bAttachTarget(CBitmapTarget::pCreate(2, 2, kBitmapKindAlpha));
  EXPECT_FALSE(bVectorFlag(ours, 1)) << "this component's targets answer none";
  EXPECT_EQ(ours->Release(), 0);
}

}  // namespace
