// The picture operations of the language (adjustments, flips, resize,
// rotation) as the machine calls them: the element table of the loaded
// kp200pnt.so hands out the handler of a syntax, which runs on a real
// execution context. The destination's picture is a picture of the loaded
// component, whose pixel lock does none of these operations; a
// destination that does them gives its own lock, which records its calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/component/DrawingInterfaces.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "drawing/pictures/PictureInterface.h"
#include "tests/drawing/DrawingDestination.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

using drawing_fixtures::Destination;

// Runs the picture operation handlers against two kinds of pixel lock and checks the values they
// pass on. Without a lock of its own, a Destination leads the handler to the lock of the
// component's picture; with a RecordingLock, the test sees each request as a list of integers.
// Call builds the stack frame and argument block, runs the handler and turns its result into 1, 0
// or -1. Tests change the variables whose addresses they pass, so a later Call sees the new
// values. Reference counts on the lock and on m_picture must balance.
constexpr uint32_t kComponent = 61;
// Element indexes.
constexpr uint32_t kAdjust = 28, kResize = 29, kFlip = 30, kMirror = 31, kRotate = 32, kAdjustOnce = 33,
                   kAdjustFirst = 34, kAdjustThird = 36;

// The lock of a destination that does the operations: it records what it
// is asked and answers `answer` (Resize: the picture it is given).
class RecordingLock final : public IPictureLock {
 public:
  int32_t AddRef() noexcept override { return ++references; }
  // Nothing is deleted at zero: the lock lives on the test's stack, and the count is there only to
  // be compared.
  int32_t Release() noexcept override { return --references; }
  int32_t DrawPoint(PicturePoint) noexcept override { return 0; }
  bool bLock() noexcept override { return true; }
  bool Unlock() noexcept override { return true; }
  bool bGetLockedPixel(PicturePoint point, uint8_t* out) noexcept override {
    corner = point;
    // Blue 0x30, green 0x20, red 0x10. Packed as 0xBBGGRR this is the fill 0x302010 that the
    // rotation test expects.
    const uint8_t bgra[4] = {0x30, 0x20, 0x10, 255};
    std::memcpy(out, bgra, 4);
    return true;
  }
  bool bSetLockedPixel(PicturePoint, const uint8_t*) noexcept override { return false; }
  int32_t FitSize(PictureSize*, int32_t, int32_t, int32_t) noexcept override { return 0; }
  int32_t Adjust(int32_t a, int32_t b, int32_t c) noexcept override { return Record({a, b, c}); }
  int32_t Flip(int32_t direction) noexcept override { return Record({direction}); }
  int32_t AdjustOnce() noexcept override { return Record({}); }
  IPicture* Resize(int32_t width, int32_t height, int32_t a, int32_t b) noexcept override {
    Record({width, height, a, b});
    // The extra reference goes to the caller along with the picture. If it were not given back,
    // the release in TearDown would not reach 0.
    if (resized) resized->AddRef();
    return resized;
  }
  int32_t Rotate(double angle, uint32_t fill, int32_t a, int32_t b, int32_t x, int32_t y,
                 int32_t c) noexcept override {
    // Kept apart because the recorded lists hold integers, which would lose a fraction.
    this->angle = angle;
    return Record({int32_t(fill), a, b, x, y, c});
  }

  int32_t Record(std::vector<int32_t> values) {
    // A call without values still adds an empty list, so calls.size() counts it.
    calls.push_back(std::move(values));
    return answer;
  }

  int32_t references = 1;
  int32_t answer = 1;
  IPicture* resized = nullptr;
  double angle = 0;
  // Starts outside the picture, so a pixel that was never asked for can't look like a real corner.
  PicturePoint corner{-1, -1};
  std::vector<std::vector<int32_t>> calls;
};

class PictureOperationsLanguageTest : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    CXError error;
    m_gate = static_cast<IDrawingObjectFactory*>(
        m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &error));
    ASSERT_NE(m_gate, nullptr) << error.nCode;
    m_picture = m_gate->pCreatePicture();
    ASSERT_NE(m_picture, nullptr);
    // A 2 x 2 24-bit bitmap: rows of 6 bytes and 2 of padding.
    std::string bmp(70, '\0');
    // Copied to bytes 2 to 53; the 16 pixel bytes from 54 on stay zero, which makes the picture
    // all black.
    const int32_t header[13] = {70, 0, 54, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0};
    bmp[0] = 'B';
    bmp[1] = 'M';
    std::memcpy(&bmp[2], header, sizeof header);
    const PictureMemory memory{0, bmp.data(), uint32_t(bmp.size())};
    ASSERT_TRUE(m_picture->bLoadFromMemory(&memory, 0, &error));
  }
  void TearDown() override {
    if (m_picture) EXPECT_EQ(m_picture->Release(), 0);
    if (m_gate) m_gate->Destroy();
    m_table.reset();
    m_source.reset();
    MachineComponentManagerTest::TearDown();
  }

  // Runs the syntax with the argument block (one slot each on the stack);
  // the call's boolean result, -1 when there is none.
  int32_t Call(uint32_t element, uint32_t syntax, std::vector<void*> arguments) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), element, &library, &record, &error)) << error.nCode;
    if (!record) return -1;
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    // The pushes follow the caller's list and the pop follows the syntax, so the two counts must
    // agree or the stack is left uneven.
    EXPECT_EQ(nSyntaxParameterCount(overload), arguments.size());
    if (!overload.handler) return -1;
    CExecContext& c = m_harness.context;
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    // Zeros only hold the places; the real values are reached through the argument block.
    for (size_t i = 0; i < arguments.size(); ++i) EXPECT_TRUE(c.bPushInt32(0, nullptr));
    // Only after the pushes, since from here on arguments.size() is the block size and no longer
    // the number of arguments. This is also why count is taken from the syntax.
    arguments.resize(kArgumentBlockSize, nullptr);
    const uint32_t count = uint32_t(nSyntaxParameterCount(overload));
    CElementCallRecord call{&c, kComponent, element, syntax, count, 0, 0};
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, arguments.data());
    CTypedValue result;
    CXError read;
    // With four arguments the result is at top[-5], under them, and five slots are popped.
    c.m_pStackTop[-int32_t(count) - 1].bGetValueInto(&result, 0, &c, &read);
    c.PopN(count + 1);
    int32_t answer = -1;
    if (result.nType() == kTypeBoolean) result.nGetInt32(&answer);
    return answer;
  }

  CInterpreterHarness m_harness;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
  IDrawingObjectFactory* m_gate = nullptr;
  IPicture* m_picture = nullptr;
};

TEST_F(PictureOperationsLanguageTest, OperationsOnTheComponentsOwnPictureAnswerFalse) {
  Destination destination;
  destination.working = m_picture;
  IDrawingDestination* d = &destination;
  int32_t a = 1, b = 2, c = 3, w = 4, h = 5;
  double angle = 90;
  // Without this the destination itself refuses a turn, as the rotation test shows, and the 0 for
  // kRotate would say nothing about the lock.
  destination.turns = true;
  EXPECT_EQ(Call(kAdjust, 0, {&d, &a, &b, &c}), 0);
  EXPECT_EQ(Call(kFlip, 0, {&d}), 0);
  EXPECT_EQ(Call(kMirror, 0, {&d}), 0);
  EXPECT_EQ(Call(kAdjustOnce, 0, {&d}), 0);
  EXPECT_EQ(Call(kAdjustThird, 0, {&d, &a}), 0);
  EXPECT_EQ(Call(kResize, 0, {&d, &w, &h}), 0) << "the lock makes no picture";
  EXPECT_EQ(Call(kRotate, 0, {&d, &angle}), 0);
  // The block entry is the address of a null pointer, not a null entry.
  IDrawingDestination* none = nullptr;
  EXPECT_EQ(Call(kFlip, 0, {&none}), 0) << "no destination";
  // A refused operation must not hand the destination any picture.
  EXPECT_TRUE(destination.givenBack.empty());
}

TEST_F(PictureOperationsLanguageTest, TheDestinationsLockGetsEachOperationsValues) {
  Destination destination;
  RecordingLock lock;
  destination.lock = &lock;
  IDrawingDestination* d = &destination;
  int32_t a = 7, b = -8, c = 9;
  const struct {
    const char* why;
    uint32_t element, syntax;
    std::vector<void*> arguments;
    std::vector<int32_t> recorded;
  } rows[] = {
      {"three values", kAdjust, 0, {&d, &a, &b, &c}, {7, -8, 9}},
      {"the first value", kAdjustFirst, 0, {&d, &a}, {7, 0, 0}},
      {"the third value", kAdjustThird, 0, {&d, &b}, {0, 0, -8}},
      {"first flip", kFlip, 0, {&d}, {1}},
      {"second flip", kMirror, 0, {&d}, {2}},
      {"single adjustment", kAdjustOnce, 0, {&d}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    lock.calls.clear();
    EXPECT_EQ(Call(row.element, row.syntax, row.arguments), 1);
    // Stops before calls[0] is read from an empty list.
    ASSERT_EQ(lock.calls.size(), 1u);
    EXPECT_EQ(lock.calls[0], row.recorded);
  }
  lock.answer = 0;
  EXPECT_EQ(Call(kFlip, 0, {&d}), 0) << "the lock's refusal";
  EXPECT_EQ(lock.references, 1) << "every lock taken is given back";
}

TEST_F(PictureOperationsLanguageTest, AnAdjustmentIntoATargetGivesItASeparateCopy) {
  Destination source, target;
  source.picture = m_picture;
  IDrawingDestination* s = &source;
  IDrawingDestination* t = &target;
  int32_t a = 1, b = 2, c = 3;
  // Syntax 1 adds the target as the last argument; the result goes there and the source gets
  // nothing back.
  EXPECT_EQ(Call(kAdjust, 1, {&s, &a, &b, &c, &t}), 1);
  ASSERT_EQ(target.givenBack.size(), 1u);
  EXPECT_NE(target.givenBack[0], static_cast<void*>(m_picture)) << "a copy, not the source's picture";
  EXPECT_TRUE(source.givenBack.empty());
  Destination empty;
  IDrawingDestination* e = &empty;
  EXPECT_EQ(Call(kAdjustFirst, 1, {&e, &a, &t}), 0) << "no picture to copy";
}

TEST_F(PictureOperationsLanguageTest, ResizeKeepsProportionsForModesFiveAndSeven) {
  Destination destination;  // 10 x 10
  RecordingLock lock;
  lock.resized = m_picture;
  destination.lock = &lock;
  IDrawingDestination* d = &destination;
  int32_t w = 20, h = 40;
  const struct {
    int32_t mode;
    std::vector<int32_t> asked;
  } rows[] = {
      {-1, {20, 40, 1, 0}}, {5, {20, 20, 1, 0}}, {7, {40, 40, 1, 0}}, {0x10005, {20, 20, 1, 0}}, {3, {20, 40, 1, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    lock.calls.clear();
    destination.givenBack.clear();
    int32_t mode = row.mode;
    EXPECT_EQ(row.mode == -1 ? Call(kResize, 0, {&d, &w, &h}) : Call(kResize, 1, {&d, &w, &h, &mode}), 1);
    ASSERT_EQ(lock.calls.size(), 1u);
    EXPECT_EQ(lock.calls[0], row.asked);
    // The destination receives the very picture the lock answered, once per call.
    EXPECT_EQ(destination.givenBack, std::vector<void*>{m_picture});
  }
  lock.resized = nullptr;
  EXPECT_EQ(Call(kResize, 0, {&d, &w, &h}), 0) << "no picture made";
}

TEST_F(PictureOperationsLanguageTest, ResizeOverTheBackgroundDrawsTheImageAtTheNewSize) {
  Destination destination;
  destination.working = m_picture;
  destination.background = 0x00FF00;
  destination.keepsGiven = true;
  IDrawingDestination* d = &destination;
  int32_t w = 6, h = 3, mode = 4;
  // The component's own lock makes no resized picture, so this success comes from drawing over the
  // background instead.
  EXPECT_EQ(Call(kResize, 1, {&d, &w, &h, &mode}), 1);
  ASSERT_EQ(destination.givenBack.size(), 1u);
  // Read after the handler has returned, so the destination must still keep the picture alive
  // here.
  auto* resized = static_cast<IPicture*>(destination.givenBack[0]);
  EXPECT_NE(resized, m_picture);
  EXPECT_EQ(resized->nCellWidth(), 6);
  EXPECT_EQ(resized->nCellHeight(), 3);
  for (int32_t side : {0, -5, 100000}) {
    SCOPED_TRACE(side);
    // The argument block points at w and h, so this alone changes the size the next call sees.
    // They are set back to 6 x 3 after the loop.
    w = h = side;
    Call(kResize, 1, {&d, &w, &h, &mode});  // answers as it may, without harm
  }
  w = 6;
  h = 3;
  destination.background.reset();
  destination.givenBack.clear();
  EXPECT_EQ(Call(kResize, 1, {&d, &w, &h, &mode}), 0) << "no background: the component's lock, no picture";
}

TEST_F(PictureOperationsLanguageTest, RotationAroundTheMiddleOrAGivenCentre) {
  Destination destination;  // 10 x 10
  RecordingLock lock;
  destination.lock = &lock;
  IDrawingDestination* d = &destination;
  double zero = 0.0, angle = 30.0, x = 2.9, y = -1.5;
  int32_t option = 5;
  // The destination does not turn yet, so the answer 1 also shows that a zero angle is settled
  // before the destination is asked.
  EXPECT_EQ(Call(kRotate, 0, {&d, &zero}), 1) << "no turn: nothing asked";
  EXPECT_TRUE(lock.calls.empty());
  EXPECT_EQ(Call(kRotate, 1, {&d, &angle, &option}), 0) << "the destination refuses";
  EXPECT_TRUE(lock.calls.empty());
  destination.turns = true;
  EXPECT_EQ(Call(kRotate, 0, {&d, &angle}), 1);
  ASSERT_EQ(lock.calls.size(), 1u);
  EXPECT_EQ(lock.angle, -30.0);
  // The angle reaches the lock negated. In a 10 x 10 destination the middle is 4, 4, and the fill
  // is read from the pixel at 9, 9.
  EXPECT_EQ(lock.calls[0], (std::vector<int32_t>{0x302010, 1, 1, 4, 4, 1})) << "the bottom-right colour, the middle";
  EXPECT_EQ(lock.corner.x, 9);
  EXPECT_EQ(lock.corner.y, 9);
  EXPECT_EQ(Call(kRotate, 3, {&d, &angle, &x, &y, &option}), 1);
  // Truncation goes toward zero: 2.9 becomes 2 and -1.5 becomes -1, where rounding down would give
  // -2. The list is not cleared between these calls, so this one is entry 1.
  EXPECT_EQ(lock.calls[1], (std::vector<int32_t>{0x302010, 1, 1, 2, -1, 1})) << "the centre truncated";
  double huge = 1e300;
  EXPECT_EQ(Call(kRotate, 2, {&d, &angle, &huge, &huge}), 1);
  // Index 3 is the centre's x. Converting 1e300 straight to int32_t is undefined in C++, so the
  // value has to be limited first.
  EXPECT_EQ(lock.calls[2][3], INT32_MAX) << "held to the integers";
}

}  // namespace
