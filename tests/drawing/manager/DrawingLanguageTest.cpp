// The drawing functions as the machine calls them: its element table loads
// kp200pnt.so and hands out the handler of a function's syntax, which runs
// with the machine's call record on a real execution context and draws on
// a destination that began drawing through the component's own element.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/drawing/DrawingDestination.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

using drawing_fixtures::Destination;
using drawing_fixtures::kBlue;
using drawing_fixtures::kRed;

constexpr uint32_t kComponent = 61;
// These indexes count from 0, as the machine's table does.
constexpr uint32_t kBeginDrawing = 7, kEndDrawing = 8, kRectangle = 13, kDrawText = 19, kPolygon = 20, kSetFont = 21,
                   kPixelColour = 37, kPixelOpacity = 38;  // element indexes

using Value = std::variant<int32_t, std::u16string, IDrawingDestination*>;

class DrawingLanguageTest : public MachineComponentManagerTest {
 protected:
  // Each step needs the one before: the base class sets up the machine, the source reads from it
  // and the table reads from the source.
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
  }
  void TearDown() override {
    // Table and source are dropped by hand, in reverse order. Left to their destructors they would
    // outlive the machine that the base class takes down here.
    m_table.reset();
    m_source.reset();
    MachineComponentManagerTest::TearDown();
  }

  // Runs syntax `syntax` of the element with the values on the stack (the
  // declared parameters also in the argument block); the library's error
  // code after it, the call's result in *result when asked.
  uint32_t Call(uint32_t element, uint32_t syntax, const std::vector<Value>& values, CTypedValue* result = nullptr) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), element, &library, &record, &error)) << error.nCode;
    // EXPECT does not leave the function, so the missing record is caught here. ~0u matches none
    // of the error codes the tests expect.
    if (!record) return ~0u;
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    EXPECT_NE(overload.handler, 0u) << element << "/" << syntax;
    if (!overload.handler) return ~0u;
    CExecContext& c = m_harness.context;
    // This slot lies below the arguments and receives the call's result.
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    std::vector<int32_t> numbers;
    // The block keeps addresses of elements of this vector and of `destinations`. Reserving room
    // for all values prevents a reallocation that would leave those addresses dangling.
    numbers.reserve(values.size());
    std::vector<IDrawingDestination*> destinations;
    destinations.reserve(values.size());
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
      if (const auto* number = std::get_if<int32_t>(&values[i])) {
        EXPECT_TRUE(c.bPushInt32(*number, nullptr));
        numbers.push_back(*number);
        // Values beyond the declared parameters exist only on the stack. That is how a polygon
        // passes its variable number of points, and it keeps them out of the block.
        if (i < nSyntaxParameterCount(overload)) block[i] = &numbers.back();
      } else if (const auto* destination = std::get_if<IDrawingDestination*>(&values[i])) {
        // A placeholder that keeps the stack positions in step with the values; the destination
        // itself travels in the block.
        EXPECT_TRUE(c.bPushInt32(0, nullptr));
        destinations.push_back(*destination);
        block[i] = &destinations.back();
      } else {
        // A text goes on the stack only, and its entry in the block stays null.
        EXPECT_TRUE(c.bPushString(std::get<std::u16string>(values[i]).c_str(), nullptr));
      }
    }
    CElementCallRecord call{&c, kComponent, element, syntax, uint32_t(values.size()), 0, 0};
    // Clears the error of an earlier call, so that the code read below belongs to this one.
    library->pGetError()->Reset();
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    const uint32_t code = library->pGetError()->bIsError() ? library->pGetError()->nCode : 0;
    CXError read;
    // The result lies just under the arguments: with two values it is at index -3 from the top. It
    // has to be read before the slots are popped.
    if (result) c.m_pStackTop[-int32_t(values.size()) - 1].bGetValueInto(result, 0, &c, &read);
    // One more than the values, to remove the result slot too and leave the stack as it was found.
    c.PopN(uint32_t(values.size()) + 1);
    return code;
  }
  void Begin(Destination& destination) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    ASSERT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), kBeginDrawing, &library, &record, &error));
    IDrawingDestination* given = &destination;
    // Like every argument, the destination is passed as the address of a variable that holds the
    // pointer.
    void* block[1] = {&given};
    CElementCallRecord call{&m_harness.context, kComponent, kBeginDrawing, 0, 1, 0, 0};
    reinterpret_cast<ElementHandlerFn>(pElementSyntaxes(*record)[0].handler)(&call, library, block);
  }

  // Runs the syntax with the argument block as the machine prepares it
  // from the stack; the library's error code after it.
  uint32_t CallPrepared(uint32_t element, uint32_t syntax,
                        const std::vector<std::variant<int32_t, std::u16string, CFontDesc*>>& values) {
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), element, &library, &record, &error)) << error.nCode;
    if (!record) return ~0u;
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    CExecContext& c = m_harness.context;
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    for (const auto& value : values) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        EXPECT_TRUE(c.bPushInt32(*number, nullptr));
      } else if (const auto* font = std::get_if<CFontDesc*>(&value)) {
        EXPECT_TRUE(c.bPushEmpty(nullptr));
        // The slot stores the raw bytes of a pointer to the counted base, so the conversion must
        // be made before its address is taken.
        ICountedObject* object = *font;
        c.m_pStackTop[-1].SetRaw(kTypeFont, &object, sizeof object, 1);  // the slot owns it
      } else {
        EXPECT_TRUE(c.bPushString(std::get<std::u16string>(value).c_str(), nullptr));
      }
    }
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    // The first argument lies `values.size()` slots below the top, just above the result slot. An
    // answer of 1 means that the block is ready.
    EXPECT_EQ(c.PrepareElementArguments(c.m_pStackTop - values.size(), overload, kComponent, block.data(), 0), 1);
    CElementCallRecord call{&c, kComponent, element, syntax, uint32_t(values.size()), 0, 0};
    library->pGetError()->Reset();
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    const uint32_t code = library->pGetError()->bIsError() ? library->pGetError()->nCode : 0;
    // Only after the handler has run, as the block may point at temporaries made while preparing
    // the arguments.
    c.ReleaseCallTemporaries();
    c.PopN(uint32_t(values.size()) + 1);
    return code;
  }

  int32_t Answer(uint32_t element, uint32_t syntax, const std::vector<Value>& values) {
    CTypedValue result;
    Call(element, syntax, values, &result);
    // Stays in place when the result is not an integer, so a missing answer differs from 0 and
    // from -1, which are both real answers.
    int32_t value = -12345;  // no integer answered
    if (result.nType() == kTypeInt32) result.nGetInt32(&value);
    return value;
  }

  CInterpreterHarness m_harness;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
};

TEST_F(DrawingLanguageTest, APolygonOfSeparateArgumentsDrawsOrRaisesItsError) {
  Destination destination;
  EXPECT_EQ(Call(kPolygon, 0, {3, 1, 1, 6, 1, 6, 6}), 0u) << "no destination: nothing";
  Begin(destination);
  destination.refreshes.clear();
  // A square with a blue fill and a red line.
  EXPECT_EQ(Call(kPolygon, 0, {4, 1, 1, 6, 1, 6, 6, 1, 6, int32_t(kBlue), int32_t(kRed)}), 0u);
  // (3, 3) lies inside the square, (1, 1) is a corner on its line and (8, 8) is outside, so fill,
  // outline and background are each checked once.
  EXPECT_EQ(destination.At(3, 3), kBlue);
  EXPECT_EQ(destination.At(1, 1), kRed);
  EXPECT_EQ(destination.At(8, 8), 0xFFFFFFu);
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}}));

  // The first value is the number of points. The row of 129 brings all 258 coordinates, so only
  // the limit can refuse it. A count of -1 is refused as too large, with the same code.
  struct Row {
    const char* what;
    std::vector<Value> values;
    uint32_t error;
  } const rows[] = {
      {"129 points", [] {
         std::vector<Value> v{129};
         for (int i = 0; i < 258; ++i) v.push_back(1);
         return v;
       }(), 610007},
      {"one argument short", {2, 1, 1, 2}, 610007},
      {"a text as the first x", {1, u"one", 1}, 610008},
      {"a huge count", {-1, 1, 1}, 610007},
  };
  for (const Row& row : rows) {
    destination.refreshes.clear();
    EXPECT_EQ(Call(kPolygon, 0, row.values), row.error) << row.what;
    EXPECT_TRUE(destination.refreshes.empty()) << "nothing drawn: " << row.what;
  }
  // Together with the count this puts 257 values on the stack. The x alternates between 2 and 8,
  // and y moves from 2 to 8 after 64 points.
  std::vector<Value> most{128};
  for (int i = 0; i < 128; ++i) {
    most.push_back(i % 2 ? 8 : 2);
    most.push_back(i < 64 ? 2 : 8);
  }
  EXPECT_EQ(Call(kPolygon, 0, most), 0u) << "128 points draw";
  EXPECT_EQ(destination.refreshes.size(), 1u);
  // Ends drawing before the local destination goes out of scope.
  Call(kEndDrawing, 0, {});
}

TEST_F(DrawingLanguageTest, PixelColourAndOpacityAnswerThroughTheStack) {
  Destination destination;
  // The two answers differ on purpose: without a destination the colour is 0 and the opacity is
  // -1.
  EXPECT_EQ(Answer(kPixelColour, 1, {1, 1}), 0) << "no destination";
  EXPECT_EQ(Answer(kPixelOpacity, 1, {1, 1}), -1) << "no destination";
  Begin(destination);
  EXPECT_EQ(Call(kRectangle, 1, {2, 2, 5, 5, int32_t(kBlue)}), 0u);
  struct Row {
    // The last two rows lie just outside the picture, to the right and above, and answer 0. White
    // inside it answers 0xFFFFFF, so the two cases stay distinct.
    int32_t x, y, colour;
  } const rows[] = {{3, 3, int32_t(kBlue)}, {0, 0, 0xFFFFFF}, {9, 9, 0xFFFFFF}, {10, 0, 0}, {0, -1, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(Answer(kPixelColour, 1, {row.x, row.y}), row.colour) << row.x << ", " << row.y;
    // Syntax 0 names its destination as the first argument, while syntax 1 reads the one being
    // drawn on; both must agree.
    EXPECT_EQ(Answer(kPixelColour, 0, {&destination, row.x, row.y}), row.colour) << row.x << ", " << row.y;
  }
  EXPECT_EQ(Answer(kPixelColour, 0, {static_cast<IDrawingDestination*>(nullptr), 3, 3}), 0);
  EXPECT_EQ(Answer(kPixelOpacity, 1, {3, 3}), 255) << "no picture to read: opaque";
  destination.window = 7;
  EXPECT_EQ(Answer(kPixelOpacity, 0, {&destination, 3, 3}), 255) << "the surface's answer";
  EXPECT_EQ(Answer(kPixelOpacity, 0, {static_cast<IDrawingDestination*>(nullptr), 3, 3}), -1);
  Call(kEndDrawing, 0, {});
}

TEST_F(DrawingLanguageTest, TextAndFontTakeTheirArgumentsAsTheMachinePreparesThem) {
  Destination destination(60);
  Begin(destination);
  EXPECT_EQ(CallPrepared(kSetFont, 2, {u"Tahoma", 30, 8}), 0u);
  EXPECT_EQ(CallPrepared(kDrawText, 1, {5, 5, u"W\r\nW", int32_t(kRed)}), 0u);
  // Top and bottom start crossed over, so the first red pixel sets both. Bottom is the last red
  // row itself, not one past it.
  int red = 0, top = 60, bottom = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (destination.At(x, y) == kRed) ++red, top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GT(red, 20) << "the text is drawn in red";
  // 30 points are 40 pixels, so a capital W is more than 20 rows high. At the 12-point size it
  // could not be.
  EXPECT_GT(bottom - top, 20) << "in the 30-point font";
  EXPECT_LT(bottom, 50) << "its first line only";
  Call(kEndDrawing, 0, {});
}

TEST_F(DrawingLanguageTest, AFontDescriptionSetsTheFontAndThePenOfLaterText) {
  Destination destination(60);
  Begin(destination);
  // Not deleted in the test: CallPrepared puts it in a stack slot that owns it.
  auto* description = new CFontDesc;
  std::u16string(u"Tahoma").copy(description->szFace, 31);
  // copy() adds no terminator, so the zero is written after the six letters of the name.
  description->szFace[6] = 0;
  description->nSize = 30;
  // nMinus3 holds the text colour; the text drawn below is given none and must come out blue.
  description->nMinus3 = int32_t(kBlue);
  EXPECT_EQ(CallPrepared(kSetFont, 4, {description}), 0u);
  EXPECT_EQ(CallPrepared(kDrawText, 0, {5, 5, u"W"}), 0u);
  int blue = 0, top = 60, bottom = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (destination.At(x, y) == kBlue) ++blue, top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GT(blue, 20) << "text without a colour takes the description's";
  EXPECT_GT(bottom - top, 20) << "in the 30-point font";
  Call(kEndDrawing, 0, {});
}

}  // namespace
