/*
 * Describes the component to the machine: its functions and constants, what each syntax takes and
 * returns, and which handler runs it. Elements lists the functions in readable form, Build
 * flattens that list into records that point into one another, and pTables does this once and
 * keeps the result. nDrawingInfo answers numbered queries with the address or length of a table,
 * the names block and the colour type records included. Order carries meaning, because name
 * numbers and element indices come from positions in the lists.
 */
#include "drawing/elements/ElementTables.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "drawing/component/DrawingLibrary.h"
#include "drawing/component/DrawingModule.h"
#include "drawing/elements/ColourTypeRecords.h"
#include "drawing/elements/DrawingHandlers.h"
#include "drawing/elements/DrawingNames.h"
#include "drawing/elements/PictureHandlers.h"
#include "drawing/elements/PixelArrayHandler.h"
#include "drawing/elements/PixelHandlers.h"
#include "drawing/elements/PolygonHandler.h"
#include "drawing/elements/TextHandlers.h"
#include "drawing/elements/WholeImageHandlers.h"

namespace {

// Type codes of the signatures.
enum : uint32_t {
  // Zero also closes a signature, so this code can stand only in the result place; as a parameter
  // it could not be told from the end.
  kNone = 0,
  kBool = 0x1,
  kInt = 0x8,
  kReal = 0xC,
  kBegin = 0xE,
  kBuffer = 0x1C,
  kSaved = 0x1F,
  kFont = 0x41,
  kOther = 0x42,
  kPoints = 0x64,
  kPixels = 0x70,
  kName = 0x7A,
  kOutput = 0x7F,
  // This code and kCentre are kInt and kReal with 0x8000 added.
  kAdjust = 0x8008,
  kCentre = 0x800C,
  kText = 0x8083,
  kDestination = 0x1007C,
  // This and the next two codes share the low half 0x006F and differ in the high half: 1, 2 and 3,
  // the numbers that the colour, icon and TIFF entries carry in kTypeDescriptors.
  kColourType = 0x1006F,
  kIconType = 0x2006F,
  kTiffType = 0x3006F,
  kAbsentA = 0x208,
  kAbsentB = 0x1039,
};

// Both marks are ORed onto the parameter count in a syntax's flags, so a count has to stay below
// 0x80. The open polygon syntax becomes 5 | 0x80 = 0x85, an absent one with five parameters 0x105.
constexpr uint32_t kOpenList = 0x80;
constexpr uint32_t kAbsentMark = 0x100;  // absent syntaxes of elements 3, 4, 5 and 7

// One way of calling a function. `parameters` holds neither the result nor the closing zero, which
// Build adds. A syntax may have no handler, as those of element 2; its null pointer then goes into
// the table.
struct Syntax {
  uint32_t result;
  std::vector<uint32_t> parameters;
  DrawingHandler handler = nullptr;
  uint32_t extraFlags = 0;
};

// One function. It holds no number of its own, since its place in the list supplies that.
struct Element {
  uint32_t flags;
  std::vector<Syntax> syntaxes;
};

std::vector<uint32_t> Ints(size_t count) { return std::vector<uint32_t>(count, kInt); }

// Syntaxes of `from` to `to` integers, all with the same handler.
std::vector<Syntax> IntSyntaxes(size_t from, size_t to, DrawingHandler handler = nullptr) {
  std::vector<Syntax> out;
  // Both ends are included: 8 to 10 gives three syntaxes, of eight, nine and ten integers.
  for (size_t n = from; n <= to; ++n) out.push_back({kNone, Ints(n), handler});
  return out;
}

// The save syntaxes: to a destination (text or buffer result) or an
// object of another kind (false).
std::vector<Syntax> SaveSyntaxes(DrawingHandler withName, DrawingHandler withOption) {
  // The refusing syntaxes return kBool where the others return kSaved, and one handler serves both
  // lengths. JPEG has more syntaxes than these four and is spelled out in Elements.
  return {{kSaved, {kDestination, kOutput}, withName}, {kSaved, {kDestination, kOutput, kInt}, withOption},
          {kBool, {kOther, kOutput}, SaveRefusedHandler}, {kBool, {kOther, kOutput, kInt}, SaveRefusedHandler}};
}

// Place tells the handler which function was called: elements 35, 36 and 37 pass 0, 1 and 2 and
// are otherwise declared alike.
template <uint32_t Place>
std::vector<Syntax> AdjustSyntaxes() {
  return {{kBool, {kDestination, kAdjust}, AdjustValueHandler<Place, 2>},
          {kBool, {kDestination, kAdjust, kDestination}, AdjustValueHandler<Place, 3>}};
}

// Needed only while Build runs: signatures and handler addresses are copied out, and no record
// points into this list.
std::vector<Element> Elements() {
  // A template argument must be known at compile time, so the loop cannot form the handler from n
  // and picks it here.
  const DrawingHandler copyHandlers[9] = {CopyImageHandler<2>, CopyImageHandler<3>, CopyImageHandler<4>,
                                          CopyImageHandler<5>, CopyImageHandler<6>, CopyImageHandler<7>,
                                          CopyImageHandler<8>, CopyImageHandler<9>, CopyImageHandler<10>};
  std::vector<Syntax> copy;
  // n counts the integers after the two destinations: n = 3 gives five parameters and
  // copyHandlers[3], which is CopyImageHandler<5>.
  for (size_t n = 0; n <= 8; ++n) {
    std::vector<uint32_t> parameters{kDestination, kDestination};
    parameters.insert(parameters.end(), n, kInt);
    copy.push_back({kBool, parameters, copyHandlers[n]});
  }
  // Entries stand in name order, the tenth being DrawLine, name 10. Inserting one shifts the names
  // of all that follow, and an entry added at the end would take 48, the first constant's number.
  // Where a handler's template argument is a parameter count, it has to agree with the list beside
  // it, or the handler reads past its arguments or ignores some. FlipImageHandler differs: its 1
  // and 2 both go with a single parameter.
  return {
      {0xC3228018, {{kNone, {kName, kPixels}, ImageToPixelsHandler<false, 2>},
                    {kNone, {kName, kPixels, kInt}, ImageToPixelsHandler<false, 3>},
                    {kNone, {kBuffer, kPixels, kInt}, ImageToPixelsHandler<true, 3>},
                    {kNone, {kBuffer, kPixels}, ImageToPixelsHandler<true, 2>}}},
      {0xC1028200, {{kColourType, {kSaved}}, {kColourType, {kSaved, kAbsentA}}, {kColourType, {kSaved, kAbsentA, kInt}},
                    {kColourType, {kSaved, kAbsentA, kInt, kInt}}}},
      {0xC1228200, {{kColourType, {kColourType, kInt, kInt, kInt, kInt}, nullptr, kAbsentMark}}},
      {0xC1228200, {{kNone, {kColourType, kInt, kInt, kBool}, nullptr, kAbsentMark},
                    {kNone, {kColourType, kInt, kInt}, nullptr, kAbsentMark},
                    {kNone, {kColourType, kInt}, nullptr, kAbsentMark}}},
      {0xC1228200, {{kNone, {kColourType, kInt}, nullptr, kAbsentMark},
                    {kNone, {kColourType, kInt, kReal}, nullptr, kAbsentMark}}},
      {0xC1228200, {{kNone, {kDestination, kDestination, kReal}}, {kNone, {kDestination, kDestination}}}},
      {0xC1228200, {{kNone, {kColourType, kInt, kReal, kBool}, nullptr, kAbsentMark},
                    {kNone, {kColourType, kInt, kReal}, nullptr, kAbsentMark},
                    {kNone, {kColourType, kInt}, nullptr, kAbsentMark},
                    {kNone, {kColourType}, nullptr, kAbsentMark}}},
      {0xC1028000, {{kBegin, {kDestination}, BeginDrawingHandler<1>}, {kBegin, {kDestination, kInt}, BeginDrawingHandler<2>},
                    {kBegin, {kDestination}, BeginDrawingHandler<1>}}},
      {0xC1028000, {{kNone, {}, EndDrawingHandler}, {kNone, {kDestination}, EndDrawingOnHandler},
                    {kNone, {kOther}, NothingHandler}}},
      {0xC1028000, {{kNone, Ints(4), LineHandler<4>}, {kNone, Ints(5), LineHandler<5>}, {kNone, Ints(6), LineHandler<6>}}},
      {0xC1228000, {{kNone, Ints(2), PointHandler<2>}, {kNone, Ints(3), PointHandler<3>}, {kNone, Ints(4), PointHandler<4>}}},
      {0xC1028000, {{kNone, Ints(1), PenHandler<1>}, {kNone, Ints(2), PenHandler<2>}, {kNone, Ints(3), PenHandler<3>},
                    {kNone, Ints(4), PenHandler<4>}}},
      {0xC1028000, {{kNone, Ints(1), BrushHandler<1>}, {kNone, Ints(2), BrushHandler<2>},
                    {kNone, Ints(3), BrushHandler<3>}, {kNone, Ints(4), BrushHandler<4>}}},
      {0xC1028000, {{kNone, Ints(4), RectangleHandler<4>}, {kNone, Ints(5), RectangleHandler<5>},
                    {kNone, Ints(6), RectangleHandler<6>}}},
      {0xC1028000, {{kNone, Ints(4), EllipseHandler<4>}, {kNone, Ints(5), EllipseHandler<5>},
                    {kNone, Ints(6), EllipseHandler<6>}}},
      {0xC1028200, IntSyntaxes(8, 10, SegmentHandler)},
      {0xC1028200, IntSyntaxes(8, 10, SegmentHandler)},
      {0xC1028200, IntSyntaxes(8, 9, SegmentHandler)},
      {0xC1228200, IntSyntaxes(2, 4, FillAreaHandler)},
      {0xC1028000, {{kNone, {kInt, kInt, kText}, DrawTextHandler<3>}, {kNone, {kInt, kInt, kText, kInt}, DrawTextHandler<4>},
                    {kNone, {kInt, kInt, kText, kInt, kBool}, DrawTextHandler<5>}}},
      {0xC1028000, {{kNone, Ints(5), PolygonArgumentsHandler, kOpenList}, {kNone, {kPoints}, PolygonArrayHandler<1>},
                    {kNone, {kPoints, kInt}, PolygonArrayHandler<2>},
                    {kNone, {kPoints, kInt, kInt}, PolygonArrayHandler<3>}}},
      {0xC1028000, {{kNone, {kName}, SetFontHandler<1>}, {kNone, {kName, kInt}, SetFontHandler<2>},
                    {kNone, {kName, kInt, kInt}, SetFontHandler<3>}, {kNone, {kName, kInt, kInt, kInt}, SetFontHandler<4>},
                    {kNone, {kFont}, SetFontFromDescriptionHandler}}},
      {0xC1228000, {{kNone, {kInt}, RasterModeHandler}}},
      {0xC1228200, {{kNone, Ints(6), GradientHandler<6>}, {kNone, Ints(7), GradientHandler<7>},
                    {kNone, Ints(8), GradientHandler<8>}, {kNone, Ints(9), GradientHandler<9>},
                    {kNone, Ints(10), GradientHandler<10>}, {kNone, Ints(11), GradientHandler<11>}}},
      {0xC1028000, SaveSyntaxes(SaveBitmapHandler<2>, SaveBitmapHandler<3>)},
      {0xC1028000, {{kSaved, {kDestination, kOutput}, SaveJpegHandler<2>},
                    {kSaved, {kDestination, kOutput, kInt}, SaveJpegHandler<3>},
                    {kSaved, {kDestination, kOutput}, SaveJpegHandler<2>},
                    {kSaved, {kDestination, kOutput, kInt}, SaveJpegHandler<3>},
                    {kSaved, {kDestination, kOutput, kInt, kInt}, SaveJpegHandler<4>},
                    {kBool, {kOther, kOutput}, SaveRefusedHandler},
                    {kBool, {kOther, kOutput, kInt}, SaveRefusedHandler}}},
      {0xC3028000, SaveSyntaxes(SaveGifHandler<2>, SaveGifHandler<3>)},
      {0xC1028200, SaveSyntaxes(SavePngHandler<2>, SavePngHandler<3>)},
      {0xC1228200, {{kBool, {kDestination, kInt, kInt, kInt}, AdjustImageHandler<4>},
                    {kBool, {kDestination, kInt, kInt, kInt, kDestination}, AdjustImageHandler<5>}}},
      {0xC1228000, {{kBool, {kDestination, kInt, kInt}, ResizeImageHandler<3>},
                    {kBool, {kDestination, kInt, kInt, kInt}, ResizeImageHandler<4>}}},
      {0xC1228000, {{kBool, {kDestination}, FlipImageHandler<1>}}},
      {0xC1228000, {{kBool, {kDestination}, FlipImageHandler<2>}}},
      {0xC1228000, {{kBool, {kDestination, kReal}, RotateImageHandler<false>},
                    {kBool, {kDestination, kReal, kInt}, RotateImageHandler<false>},
                    {kBool, {kDestination, kReal, kCentre, kCentre}, RotateImageHandler<true>},
                    {kBool, {kDestination, kReal, kCentre, kCentre, kInt}, RotateImageHandler<true>}}},
      {0xC1228000, {{kBool, {kDestination}, AdjustOnceHandler}}},
      {0xC1228200, AdjustSyntaxes<0>()},
      {0xC1228200, AdjustSyntaxes<1>()},
      {0xC1228200, AdjustSyntaxes<2>()},
      {0xC1228000, {{kInt, {kDestination, kInt, kInt}, PixelColourHandler}, {kInt, {kInt, kInt}, PixelColourHereHandler}}},
      {0xC1228000,
       {{kInt, {kDestination, kInt, kInt}, PixelOpacityHandler}, {kInt, {kInt, kInt}, PixelOpacityHereHandler}}},
      {0xC3228618, {{kColourType, {}}, {kColourType, Ints(1)}, {kColourType, Ints(2)}, {kColourType, Ints(3)},
                    {kColourType, Ints(4)}}},
      {0xC3228618, {{kColourType, {kAbsentB}}}},
      {0xC3228618, {{kColourType, {kBegin, kInt, kInt, kInt}}}},
      {0xC3228218, {{kNone, {kDestination, kReal}, NothingHandler}}},
      {0xC1228000, copy},
      {0xC3228600, {{kSaved, {kIconType, kOutput}}}},
      {0xC3228600, {{kSaved, {kPixels, kOutput}}, {kSaved, {kTiffType, kOutput}}}},
      {0xC3228600, {{kNone, {kInt, kInt, kText}, FormattedTextHandler<3>},
                    {kNone, {kInt, kInt, kText, kInt}, FormattedTextHandler<4>},
                    {kNone, {kInt, kInt, kText, kInt, kInt}, FormattedTextHandler<5>}}},
  };
}

// `id` does not end up in the record's id field: Build writes it to word4 and puts `value` into
// id.
struct Constant {
  uint32_t id;
  uint32_t flags;
  uint32_t value;
};

// The position gives the name number: entry 11, with value 4, is 48 + 11 = 59, resizeMode4. Too
// many entries do not compile, but too few would leave zeroed constants at the end.
constexpr Constant kConstants[kConstantCount] = {
    {3844, 0x03200010, 1}, {3845, 0x03200010, 2}, {3846, 0x03200010, 4},        {3847, 0x03200010, 7},
    {3848, 0x03200010, 8}, {3899, 0x01000010, 0}, {3900, 0x01200010, 1},        {4026, 0x00200210, 1},
    {4027, 0x00200210, 0}, {4085, 0x00200210, 2}, {4087, 0x01200210, 3},        {4088, 0x01200210, 4},
    {4089, 0x01200210, 5}, {4090, 0x01200210, 6}, {4091, 0x01200210, 7},        {4141, 0x03200618, 0},
    {4142, 0x03200618, 1}, {4143, 0x03200618, 3}, {4144, 0x03200618, 2},        {4302, 0x03200610, 0x200000},
    {4444, 0x01000010, 1}, {4445, 0x01000010, 8},
};
constexpr uint32_t kConstantTypeWord = 0x083D;

// The icon's name is written in UTF-8 bytes. A hex escape swallows any hex digit after it; here
// the letter n ends it.
const char* const kTypeDescriptors[kTypeDescriptorCount] = {
    "+:061:0:PNT:Image", "+:061:1:PNT:Couleur", "+:061:2:PNT:Ic\xC3\xB4ne", "+:061:3:PNT:Tiff",
    "+:061:4:PNT:Palette"};

// The built tables: the signatures and syntaxes stay where the records point.
struct Tables {
  // The records hold raw addresses into these vectors. Moving the whole struct keeps the buffers
  // and so the addresses; a copy's records would still point into the original.
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<DrawingSyntax> syntaxes;
  std::vector<DrawingElementRecord> functions;
  std::vector<DrawingElementRecord> constants;
};

Tables Build() {
  Tables tables;
  const std::vector<Element> elements = Elements();
  size_t syntaxCount = 0;
  for (const Element& element : elements) syntaxCount += element.syntaxes.size();
  tables.signatures.reserve(syntaxCount);
  // This reservation is required: records keep the address of their first syntax, and a vector
  // that grew would leave earlier records pointing at freed memory.
  tables.syntaxes.reserve(syntaxCount);
  for (uint32_t index = 0; index < elements.size(); ++index) {
    const Element& element = elements[index];
    const size_t first = tables.syntaxes.size();
    for (const Syntax& syntax : element.syntaxes) {
      // Result, parameters, closing zero: DrawLine with four integers becomes 0, 8, 8, 8, 8, 0.
      std::vector<uint32_t> signature{syntax.result};
      signature.insert(signature.end(), syntax.parameters.begin(), syntax.parameters.end());
      signature.push_back(0);
      tables.signatures.push_back(std::move(signature));
      DrawingSyntax entry{};
      entry.handler = reinterpret_cast<uintptr_t>(syntax.handler);
      // Taken from the stored vector, because the local one has been moved from.
      entry.signature = reinterpret_cast<uintptr_t>(tables.signatures.back().data());
      entry.flags = uint32_t(syntax.parameters.size()) | syntax.extraFlags;
      tables.syntaxes.push_back(entry);
    }
    DrawingElementRecord record{};
    record.name = index + 1;
    record.flags = element.flags;
    record.word20 = 1;
    // The syntax count fills the top byte, the component number the next and the zero-based index
    // the low half. DrawLine, with three syntaxes at index 9, has 0x03 on top and 0x0009 below.
    // More than 255 syntaxes would not fit.
    record.id = uint32_t(element.syntaxes.size()) << 24 | kDrawingComponent << 16 | index;
    // An element's syntaxes lie side by side, so this address and the count in id suffice to walk
    // them. Each element needs at least one, as `first` could otherwise index past the end.
    record.word28 = reinterpret_cast<uintptr_t>(&tables.syntaxes[first]);
    tables.functions.push_back(record);
  }
  for (uint32_t i = 0; i < kConstantCount; ++i) {
    DrawingElementRecord record{};
    record.name = kFirstConstantName + i;
    record.word4 = kConstants[i].id;
    record.flags = kConstants[i].flags;
    record.id = kConstants[i].value;
    // In a function record word28 is an address, here a fixed word, so a reader must know which
    // table a record came from.
    record.word28 = kConstantTypeWord;
    tables.constants.push_back(record);
  }
  return tables;
}

// Owned by the library: given back when it unloads.
const Tables* pTables() noexcept {
  // Initialised once, even when several threads call. A failed build is remembered as well: the
  // pointer stays null and no later call tries again.
  static const std::unique_ptr<const Tables> tables = []() -> std::unique_ptr<const Tables> {
    try {
      return std::make_unique<const Tables>(Build());
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }();
  return tables.get();
}

}  // namespace

// Null when memory ran out during the build; the constants behave alike, as both tables come from
// the same build.
const DrawingElementRecord* FunctionTable() noexcept { return pTables() ? pTables()->functions.data() : nullptr; }

const DrawingElementRecord* ConstantTable() noexcept { return pTables() ? pTables()->constants.data() : nullptr; }

const char* const* TypeDescriptorTable() noexcept { return kTypeDescriptors; }

// Zero answers an unknown query as well as a table that could not be built. No query uses `index`.
// The addresses stay owned by the component, so the caller must not free them.
uintptr_t nDrawingInfo(uint32_t query, uint32_t index) noexcept {
  switch (query) {
    case 13:
      return 0;
    case 23:
      return reinterpret_cast<uintptr_t>(ConstantTable());
    case 24:
      return kConstantCount;
    case 29:
      return reinterpret_cast<uintptr_t>(ColourTypeRecords());
    case 30:
      return kColourTypeRecordCount;
    case 31:
      return reinterpret_cast<uintptr_t>(TypeDescriptorTable());
    case 32:
      return kTypeDescriptorCount;
    case 33:
      return reinterpret_cast<uintptr_t>(FunctionTable());
    case 34:
      // A fixed number that does not show whether the table was built; query 33 giving 0 does. It
      // has to match the length of the list in Elements.
      return kFunctionCount;
    case 40:
      // Address and size are fetched by separate queries and still belong together, because the
      // block is built only once.
      return reinterpret_cast<uintptr_t>(DrawingNamesBlock().data());
    case 41:
      return DrawingNamesBlock().size();
    default:
      return 0;
  }
}
