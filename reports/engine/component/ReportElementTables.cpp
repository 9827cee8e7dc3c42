/*
 * Turns compact rows of functions, constants and properties into the record arrays, availability
 * bytes and names block that the report component answers with. The Tables constructor does the
 * conversion in one pass, and pTables gives the result to the exported accessors, which return
 * null when there is none. nReportInfo maps a query number to one of these addresses, a count or a
 * fixed number. Records refer to syntaxes, and syntaxes to signatures, by raw address, so the
 * vectors must stay unchanged once built. Ordinals run on through the three groups: functions 1 to
 * 36, constants 37 to 48, properties 49 to 157.
 */
#include "reports/engine/component/ReportElementTables.h"

#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "common/component/NamesBlockWriter.h"
#include "common/containers/BuiltOnce.h"
#include "reports/engine/language/ReportFunctions.h"

namespace reports {

namespace {

// Fills the upper half of the function ids and of the properties' last word. The low 16 bits are
// left for the index or property id, so 14 gives 0x0015000e.
constexpr uint32_t kComponentWord = 21u << 16;
constexpr uint32_t kConstantType = 0x0815;

// One way to call a function. The low bits of flags repeat the length of parameters, with 0x80
// added when further arguments may follow: {0x3f, 0x8, 0x45} goes with 0x83. The two are kept in
// step by hand, so a changed parameter list needs its flags changed too.
struct SyntaxRow {
  uint32_t result;
  uint32_t flags;
  // An initializer_list does not own its elements. It stays valid here because the rows are
  // namespace-scope constants, whose backing arrays live as long as they do; rows local to a
  // function would lose them on return.
  std::initializer_list<uint32_t> parameters;
};

// The index equals the row's position, and the two must stay equal: records are stored in row
// order, while ordinal and handler come from the index. The order of the syntaxes counts as well,
// since a syntax's position helps select its handler.
struct FunctionRow {
  uint32_t index;
  uint32_t flags;
  std::initializer_list<SyntaxRow> syntaxes;
};

// Index, flags, syntaxes (result, overload flags, parameters).
const FunctionRow kFunctions[] = {
    {0, 0xc1238000, {{0x1f, 0x81, {0x3f}}}},  // print a report by name, return its result value
    {1, 0xc1228000, {{0, 0x0, {}}}},  // end the current page of the report being printed
    {2, 0xc1238000, {{0, 0x0, {}}}},  // end the data of the current report: its record count becomes
    {3, 0xc1228000, {{0, 0x1, {0x26}}}},  // print a block of the current report by name
    {4, 0xc1228000, {{0, 0x81, {0x3f}}}},  // set the parameters of a report (all arguments)
    {5, 0xc1238000, {{0, 0x2, {0x26, 0x26}}}},  // link one control of the current report to another
    {6, 0xc1228000, {{0x8, 0x0, {}}}},  // state word of the print job
    {7, 0xc1228000, {{0xc, 0x0, {}}}},  // height left on the current page
    {8, 0xc1238000, {{0, 0x0, {}}}},  // cancel the current print
    {9, 0xc1228000, {{0x79, 0x0, {}}}},  // names of the reports of the current print job, tab-separated
    {10, 0xc1228000, {{0, 0x0, {}}}},  // fill the rest of the current page with the filler block
    {11, 0xc1228000, {{0, 0x1, {0xc}}}},  // print the filler block with a given height
    {12, 0xc1228000, {{0, 0x82, {0x3f, 0x45}}, {0, 0x83, {0x3f, 0x8, 0x45}}}},  // set the parameters of a report, with one or two leading opti
    {13, 0xc1228000, {{0, 0x1, {0x1}}}},  // set the print job's sequence flag to the negation of the arg
    {14, 0xc1228001, {{0x39, 0x2, {0x26, 0x7a}}, {0x39, 0x3, {0x26, 0x7a, 0xc}}, {0x39, 0x4, {0x26, 0x7a, 0xc, 0xc}}}},  // create a control by copying another control of the current r
    {15, 0xc1228001, {{0x1, 0x1, {0x7a}}}},  // whether a control or item name exists in the current report
    {16, 0xc1228001, {{0, 0x1, {0x26}}}},  // delete a control of the current report
    {17, 0xc1228001, {{0x8c, 0x2, {0x39, 0x8}}, {0x8c, 0x3, {0x39, 0x8, 0x8}}}},  // find the n-th control of a kind in the current report
    {18, 0xc3228000, {{0x1, 0x1, {0x3f}}}},  // load a report, send its page setup to the output device, ret
    {19, 0xc3228000, {{0x1, 0x1, {0x3f}}}},  // load a report, send its page setup to the output device, ret
    {20, 0xc3228698, {{0x1, 0x0, {}}, {0x1, 0x1, {0x23f}}, {0x1, 0x1, {0x8}}}},  // always true
    {21, 0xc3238600, {{0x1, 0x1, {0x39}}, {0x1, 0x2, {0x39, 0x8}}}},  // let a table control of the control library print itself
    {22, 0xc1228000, {{0x8, 0x0, {}}}},  // current column number of the current report
    {23, 0xc1228000, {{0, 0x0, {}}}},  // go to the next column
    {24, 0xc1228000, {{0, 0x81, {0x73}}}},  // hand the call's parameters to a sub-report of the current re
    {25, 0xc1228000, {{0, 0x2, {0x73, 0x3f}}}},  // set the report that a sub-report shows
    {26, 0xc1228201, {{0, 0x0, {}}}},  // open a report chain
    {27, 0xc1238200, {{0, 0x0, {}}}},  // close the report chain and print it
    {28, 0xc3228001, {{0xe, 0x1, {0x39}}, {0xe, 0x2, {0x39, 0x8}}}},  // forwarded to element 7 of the drawing component (component 6
    {29, 0xc1228200, {{0, 0x81, {0x3f}}}},  // add a report to the open report chain
    {30, 0xc1208001, {{0, 0x1, {0x8082}}}},  // set or clear the fixed print date and time
    {31, 0xc1228200, {{0x8, 0x81, {0x3f}}}},  // add a report to the print job's report group, return its num
    {32, 0xc1228200, {{0, 0x2, {0x3f, 0x79}}, {0, 0x3, {0x3f, 0x79, 0x1e}}, {0, 0x2, {0x8, 0x79}}, {0, 0x3, {0x8, 0x79, 0x1e}}}},  // set the caption (and attached object) of a report of the gro
    {33, 0xc1238200, {{0x1f, 0x1, {0x3f}}, {0x1f, 0x1, {0x8}}, {0x1f, 0x0, {}}}},  // print a report of the group by name, by number, or the last 
    {34, 0xc1238201, {{0, 0x3, {0x79, 0x79, 0x79}}}},  // print the contents of a window element (only in the manager'
    {35, 0xc1238000, {{0, 0x0, {}}}},  // restart the page numbering after the pages finished so far
};
// The count is also the answer to query 34 and the base of the constants' ordinals, so a row added
// without raising it has to stop the build.
static_assert(std::size(kFunctions) == kReportFunctionCount);

// No ordinal is stored, so the row order gives it: the first row becomes 37 and the last 48. The
// last value, 31, is the sum 1 + 2 + 4 + 8 + 16 of the five rows before it, and a further option
// bit would have to be added there too.
struct ConstantRow {
  uint32_t reference;
  uint32_t flags;
  uint32_t value;
};

const ConstantRow kConstants[] = {
    {3367, 0x01200010, 13}, {3369, 0x01200010, 12}, {3386, 0x01200210, 16}, {3391, 0x01200210, 15},
    {106, 0x03200218, 1},   {107, 0x03200218, 2},   {23, 0x03200310, 1},    {27, 0x03200310, 2},
    {26, 0x03200310, 4},    {25, 0x03200310, 8},    {22, 0x03200310, 16},   {28, 0x03200310, 31},
};
static_assert(std::size(kConstants) == kReportConstantCount);

// Ordinal and id are separate numbers. The ordinals rise by one per row from 49, while ids can be
// out of order or repeated: ordinals 89 and 124 both have id 41, and 127 and 129 both have id 78.
// Neither can be worked out from the other.
struct PropertyRow {
  uint32_t ordinal;
  uint32_t id;
  uint32_t type;
  uint32_t flags;
  // Must hold exactly 21 lower-case hex digits, as kAvailabilityRowLength says. The strings are
  // joined without separators, so one digit too few or too many would shift the rows after it.
  const char* availability;  // one hex digit per kind of report object
};

const PropertyRow kProperties[] = {
    {49, 0, 0x1f, 0x01200000, "00ccccc5ccc000cf000c0"},
    {50, 1, 0x8, 0x01200000, "0ccccccfcccc0ccf00000"},
    {51, 2, 0x7a, 0x01200000, "0cccc0cfccc000c000000"},
    {52, 3, 0xc, 0x01200000, "3ffffffcffffffff3ffcf"},
    {53, 4, 0xc, 0x01200000, "0ccccccccccccccf0ffcf"},
    {54, 5, 0x83, 0x01200000, "000c0000ccc0000f00000"},
    {55, 6, 0xc, 0x01200000, "00cccccccccccccf0ffcf"},
    {56, 7, 0xc, 0x01200000, "02cccccccccccccf0ffcf"},
    {57, 8, 0x1, 0x01200000, "00ff00f0fff0003f00000"},
    {58, 9, 0x8, 0x01200000, "00cccccfccccccc0000c0"},
    {59, 10, 0x1, 0x01200000, "0ccccccccccccccf0ffcf"},
    {60, 11, 0x1f, 0x01200001, "000000000000000000000"},
    {61, 12, 0x1f, 0x01200001, "000000000000000000000"},
    {62, 13, 0x8, 0x01200000, "00cc0000ccc000cf00000"},
    {63, 14, 0x8, 0x01200000, "0ccccccfccccccc0000c0"},
    {64, 15, 0x83, 0x01200000, "00c0000f00c000cf00000"},
    {65, 16, 0x7a, 0x01200000, "44444447444444c747747"},
    {66, 17, 0x8, 0x01200000, "00000000f0f0000300000"},
    {67, 18, 0x1, 0x01200000, "00444404444000c000000"},
    {68, 19, 0x1f, 0x01200000, "c000000000000000c0000"},
    {69, 20, 0x1f, 0x01200000, "c000000000000000c0000"},
    {70, 21, 0x79, 0x03200200, "c000000000000000c0000"},
    {71, 22, 0x8, 0x01200000, "c000000000000000c0000"},
    {72, 23, 0x8, 0x01200000, "400000000000000040000"},
    {73, 24, 0x8, 0x01200000, "400000000000000040000"},
    {74, 25, 0x79, 0x01200000, "c000000000000000c0000"},
    {75, 26, 0x1, 0x01200000, "f000000000000000f0000"},
    {76, 27, 0xc, 0x01200000, "c000000000000000c0000"},
    {77, 28, 0xc, 0x01200000, "c000000000000000c0000"},
    {78, 29, 0xc, 0x01200000, "c000000000000000c0000"},
    {79, 30, 0xc, 0x01200000, "c000000000000000c0000"},
    {80, 31, 0xc, 0x01200000, "c000000000000000c0000"},
    {81, 32, 0xc, 0x01200000, "c000000000000000c0000"},
    {82, 33, 0xc, 0x01200000, "c000000000000000c0000"},
    {83, 34, 0xc, 0x01200000, "c000000000000000c0000"},
    {84, 35, 0x8, 0x01200000, "c000000000000000c0000"},
    {85, 36, 0xc, 0x01200000, "00cc0000ccc000cf00000"},
    {86, 37, 0x79, 0x01200000, "00cc0000ccc000cf00000"},
    {87, 38, 0x1, 0x01200000, "00ff0000fff000ff00000"},
    {88, 39, 0x1, 0x01200000, "00ff0000ffc000ff00000"},
    {89, 41, 0x1, 0x01200001, "00cc0000ccc000cc00000"},
    {90, 40, 0x1, 0x01200001, "00cc0000ccc000cc00000"},
    {91, 42, 0x79, 0x01200000, "c000000000000000c0000"},
    {92, 43, 0x41, 0x01200000, "00cc0000ccc000cc00000"},
    {93, 44, 0x8, 0x01200000, "000c0000c0c0000000000"},
    {94, 45, 0x8, 0x01200000, "000c0000c0c0000000000"},
    {95, 46, 0x8, 0x01200000, "c000000000000000c0000"},
    {96, 47, 0x8, 0x01200000, "f000000000000000f0000"},
    {97, 48, 0x79, 0x01200000, "c000000000000000c0000"},
    {98, 49, 0x79, 0x01200000, "c000000000000000c0000"},
    {99, 50, 0xc, 0x01200000, "00444444444444c700040"},
    {100, 51, 0xc, 0x01200000, "00444444444444c700040"},
    {101, 52, 0xc, 0x01200000, "00444444444444c700040"},
    {102, 53, 0xc, 0x01200000, "04444444444404c700040"},
    {103, 54, 0x1, 0x01200000, "c000000000000000c0000"},
    {104, 55, 0x8, 0x01200000, "c000000000000000c0000"},
    {105, 56, 0xc, 0x01200000, "004400404400000000000"},
    {106, 57, 0x8, 0x01200000, "00cc000fccc000c000000"},
    {107, 58, 0x8, 0x01200000, "00cc000fccc000c000000"},
    {108, 59, 0x79, 0x03200200, "c000000000000000c0000"},
    {109, 60, 0x79, 0x03200200, "c000000000000000c0000"},
    {110, 61, 0x79, 0x03200200, "c000000000000000c0000"},
    {111, 62, 0x79, 0x03200200, "c000000000000000c0000"},
    {112, 63, 0x79, 0x03200200, "c000000000000000c0000"},
    {113, 65, 0xc, 0x01200000, "00444444440440c000040"},
    {114, 64, 0xc, 0x01200000, "00444444440440c000040"},
    {115, 66, 0x79, 0x01200000, "000000000000f00000000"},
    {116, 67, 0x79, 0x01200000, "000cccc0c0000cc0000c0"},
    {117, 68, 0x1, 0x01200000, "400000000000000040000"},
    {118, 69, 0x1, 0x03200200, "00cc0000ccc000cf00000"},
    {119, 70, 0x1, 0x03200200, "00cc0000cc0000cf00000"},
    {120, 71, 0x1, 0x03200200, "00cc0000cc0000cf00000"},
    {121, 72, 0x79, 0x01200000, "00ffffffff0fffff000f0"},
    {122, 73, 0x79, 0x01200000, "00000000000000f000000"},
    {123, 74, 0x8, 0x01200000, "00cc00c0ccc000c000000"},
    {124, 41, 0x1, 0x01200000, "00ff0000fff000ff00000"},
    {125, 40, 0x1, 0x01200000, "00ff0000fff000ff00000"},
    {126, 77, 0x1, 0x01200000, "f000000000000000f0000"},
    {127, 78, 0x1, 0x01200001, "700000000000000070000"},
    {128, 79, 0x1, 0x01200000, "700000000000000070000"},
    {129, 78, 0x1, 0x01200000, "700000000000000070000"},
    {130, 15, 0x83, 0x01200002, "00c000000cc000cc00000"},
    {131, 80, 0x8, 0x03200200, "f000000000000000f0000"},
    {132, 81, 0x1006f, 0x01200000, "0ccccccccccccccc000c0"},
    {133, 82, 0x8, 0x01200000, "700000000000000070000"},
    {134, 83, 0x8, 0x01200000, "c0cc00cccc0000ccc0000"},
    {135, 84, 0x1, 0x01200000, "404400444400004440000"},
    {136, 85, 0x82, 0x01200000, "0000000f0000000000000"},
    {137, 86, 0x1f, 0x03200200, "00000000000000000ff0f"},
    {138, 87, 0x18, 0x03200200, "000000000000000004404"},
    {139, 88, 0x18, 0x03200200, "000000000000000004404"},
    {140, 89, 0x83, 0x03200200, "00000000000000000cc0c"},
    {141, 90, 0x41, 0x03200000, "00000000000000000cc0c"},
    {142, 91, 0x41, 0x03200000, "00000000000000000cc0c"},
    {143, 92, 0x82, 0x01200000, "cfffffffff0fffff0ffff"},
    {144, 93, 0x1f, 0x01000000, "cccccccccc0ccccc0cccc"},
    {145, 94, 0x1f, 0x01200000, "00000000c000000000000"},
    {146, 95, 0x8, 0x01200000, "077777777707777707777"},
    {147, 96, 0x8, 0x01200000, "007777777707777707777"},
    {148, 97, 0x8, 0x01200000, "007777777707777707777"},
    {149, 98, 0x1, 0x01200200, "f00000000000000000000"},
    {150, 99, 0x2006f, 0x01200000, "00000000f000000000000"},
    {151, 100, 0x2006f, 0x01200000, "00000000f000000000000"},
    {152, 101, 0x8, 0x01200201, "c00000000000000000000"},
    {153, 102, 0x8, 0x01200000, "007777777707777707777"},
    {154, 103, 0x8, 0x01200000, "077777777707777707777"},
    {155, 104, 0x49, 0x01200000, "c00000000000400000000"},
    {156, 105, 0x2006f, 0x01200000, "c00000000000000000000"},
    {157, 106, 0x1, 0x01200000, "f00000000000000000000"},
};
// Checks the number of rows, but neither their ordinals nor the length of their strings.
static_assert(std::size(kProperties) == kReportPropertyCount);

// Element names by ordinal: functions, constants, properties.
constexpr CNumberedName kNames[] = {
    {1, u"iPrintReport"},
    {2, u"iPageBreak"},
    {3, u"iEndOfData"},
    {4, u"iPrintBlock"},
    {5, u"iInitReport"},
    {6, u"iLinkControls"},
    {7, u"iPrintState"},
    {8, u"iHeightLeft"},
    {9, u"iCancelPrint"},
    {10, u"iReportNames"},
    {11, u"iFillPage"},
    {12, u"iPrintFiller"},
    {13, u"iInitReportWithOption"},
    {14, u"iSequence"},
    {15, u"iCloneControl"},
    {16, u"iControlExists"},
    {17, u"iDeleteControl"},
    {18, u"iNthControl"},
    {19, u"iConfirmSettings"},
    {20, u"iEditSettings"},
    {21, u"iPrinterReady"},
    {22, u"iPrintTable"},
    {23, u"iColumnNumber"},
    {24, u"iNextColumn"},
    {25, u"iInitSubReport"},
    {26, u"iChangeSubReport"},
    {27, u"iChainOpen"},
    {28, u"iChainPrint"},
    {29, u"iDrawingOfControl"},
    {30, u"iChainAdd"},
    {31, u"iFixedPrintDate"},
    {32, u"iGroupAdd"},
    {33, u"iGroupCaption"},
    {34, u"iGroupPrint"},
    {35, u"iPrintWindowElement"},
    {36, u"iRestartPageNumbers"},
    {37, u"iCode13"},
    {38, u"iCode12"},
    {39, u"iCode16"},
    {40, u"iCode15"},
    {41, u"iPortrait"},
    {42, u"iLandscape"},
    {43, u"iOption1"},
    {44, u"iOption2"},
    {45, u"iOption4"},
    {46, u"iOption8"},
    {47, u"iOption16"},
    {48, u"iAllOptions"},
    {49, u"Value"},
    {50, u"BackgroundColour"},
    {51, u"ImageFile"},
    {52, u"Height"},
    {53, u"Width"},
    {54, u"Mask"},
    {55, u"X"},
    {56, u"Y"},
    {57, u"WordWrap"},
    {58, u"SortKey"},
    {59, u"Visible"},
    {60, u"Top"},
    {61, u"Left"},
    {62, u"Colour"},
    {63, u"State"},
    {64, u"Caption"},
    {65, u"Name"},
    {66, u"MaximumLength"},
    {67, u"Empty"},
    {68, u"ReportProperty19"},
    {69, u"ReportProperty20"},
    {70, u"ReportProperty21"},
    {71, u"ReportProperty22"},
    {72, u"ReportProperty23"},
    {73, u"ReportProperty24"},
    {74, u"ReportProperty25"},
    {75, u"ReportProperty26"},
    {76, u"ReportProperty27"},
    {77, u"ReportProperty28"},
    {78, u"ReportProperty29"},
    {79, u"ReportProperty30"},
    {80, u"ReportProperty31"},
    {81, u"ReportProperty32"},
    {82, u"ReportProperty33"},
    {83, u"ReportProperty34"},
    {84, u"ReportProperty35"},
    {85, u"FontSize"},
    {86, u"FontName"},
    {87, u"Bold"},
    {88, u"Italic"},
    {89, u"Strikeout"},
    {90, u"Underline"},
    {91, u"ReportProperty42"},
    {92, u"Font"},
    {93, u"TargetCurrency"},
    {94, u"SourceCurrency"},
    {95, u"ReportProperty46"},
    {96, u"ReportProperty47"},
    {97, u"ReportProperty48"},
    {98, u"ReportProperty49"},
    {99, u"InitialX"},
    {100, u"InitialY"},
    {101, u"InitialWidth"},
    {102, u"InitialHeight"},
    {103, u"ReportProperty54"},
    {104, u"ReportProperty55"},
    {105, u"LaidOutHeight"},
    {106, u"HorizontalAlignment"},
    {107, u"VerticalAlignment"},
    {108, u"ReportProperty59"},
    {109, u"ReportProperty60"},
    {110, u"ReportProperty61"},
    {111, u"ReportProperty62"},
    {112, u"ReportProperty63"},
    {113, u"PixelWidth"},
    {114, u"PixelHeight"},
    {115, u"ReportName"},
    {116, u"Link"},
    {117, u"ReportProperty68"},
    {118, u"ReportProperty69"},
    {119, u"ReportProperty70"},
    {120, u"ReportProperty71"},
    {121, u"Groups"},
    {122, u"Text1"},
    {123, u"CharacterSet"},
    {124, u"Strikeout2"},
    {125, u"Underline2"},
    {126, u"ReportProperty77"},
    {127, u"ReportProperty78"},
    {128, u"ReportProperty79"},
    {129, u"ReportProperty782"},
    {130, u"Caption2"},
    {131, u"ReportProperty80"},
    {132, u"Border"},
    {133, u"ReportProperty82"},
    {134, u"ThreeState"},
    {135, u"ReportProperty84"},
    {136, u"ReportProperty85"},
    {137, u"ReportProperty86"},
    {138, u"ReportProperty87"},
    {139, u"ReportProperty88"},
    {140, u"ReportProperty89"},
    {141, u"ReportProperty90"},
    {142, u"ReportProperty91"},
    {143, u"BlockNumbers"},
    {144, u"ReportProperty93"},
    {145, u"RowLevel"},
    {146, u"Anchoring"},
    {147, u"AnchorRight"},
    {148, u"AnchorWidth"},
    {149, u"ReportProperty98"},
    {150, u"TreePicture1"},
    {151, u"TreePicture2"},
    {152, u"ReportProperty101"},
    {153, u"AnchorDown"},
    {154, u"AnchorHeight"},
    {155, u"ClosingValue"},
    {156, u"ReportProperty105"},
    {157, u"ReportProperty106"},
};

// Query 31 hands out the address of this array and query 32 its length, which is taken from the
// array itself and so follows when an entry is added.
const char* const kTypeReferences[] = {"+:000:0:VM:Cadre", "+:061:0:PNT:Image"};
// Queries 4 and 39 test their index against the number of entries here, written there as a plain
// 3, so the two must change together.
const char16_t* const kEmptyTexts[] = {u"", u"", u""};

// Owns the memory behind the addresses in its records. A copied Tables would have records that
// still point into the original's buffers, so the object must not be copied and then outlive its
// source.
struct Tables {
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<ReportSyntax>> syntaxes;
  std::vector<ReportElementRecord> functions;
  std::vector<ReportElementRecord> constants;
  std::vector<ReportElementRecord> properties;
  std::vector<uint8_t> availability;
  std::vector<uint8_t> names;

  Tables() {
    // One slot per syntax, so the outer vector does not regrow while it is filled. The stored
    // addresses point into the buffers of the inner vectors, which stay in place when an inner
    // vector is moved; this is why syntaxes can grow without a reserve.
    signatures.reserve(kReportSyntaxCount);
    for (const FunctionRow& function : kFunctions) {
      std::vector<ReportSyntax>& list = syntaxes.emplace_back();
      // Restarts at 0 for each function, so a handler is found by function index and by place
      // among its syntaxes: function index 14 asks for positions 0, 1 and 2.
      uint32_t position = 0;
      for (const SyntaxRow& syntax : function.syntaxes) {
        std::vector<uint32_t>& signature = signatures.emplace_back();
        // A signature is the result, the parameters and a closing 0. The second syntax of function
        // index 14 gives 0x39, 0x26, 0x7a, 0xc, 0. A result of 0 is stored as well, so function
        // index 1 gives 0, 0, and the first word must not be taken for the end.
        signature.push_back(syntax.result);
        signature.insert(signature.end(), syntax.parameters);
        signature.push_back(0);
        // The signature's address is taken after its last insertion, because a growing vector may
        // move its buffer. A null handler is stored as 0 and the syntax still keeps its place, so
        // the positions of the others do not change.
        list.push_back({reinterpret_cast<uintptr_t>(pReportHandler(function.index, position++)), {0, 0, 0},
                        reinterpret_cast<uintptr_t>(signature.data()), syntax.flags});
      }
      // The address of list is taken only after the inner loop, when the list no longer grows. The
      // id packs three numbers: function index 32 with four syntaxes gives 4 << 24 | 21 << 16 |
      // 32, which is 0x04150020. The syntax count must stay below 256 to fit the top byte. The
      // ordinal is the index plus one, so this function has ordinal 33 in kNames.
      functions.push_back({function.index + 1, 0, 0, 0, function.flags, 1,
                           uint32_t(list.size()) << 24 | kComponentWord | function.index,
                           reinterpret_cast<uintptr_t>(list.data())});
    }
    // Continues after the last function, so the row with reference 3367 gets ordinal 37, the one
    // named iCode13. Moving a row would give its constant another name.
    uint32_t ordinal = kReportFunctionCount + 1;
    for (const ConstantRow& constant : kConstants)
      constants.push_back({ordinal++, constant.reference, 0, 0, constant.flags, 0, constant.value, kConstantType});
    for (const PropertyRow& property : kProperties) {
      // The id field carries the value type here, and the property id goes into the last word:
      // ordinal 143, with id 92, stores 0x82 and 0x0015005c. The ordinal comes from the row and is
      // not counted, unlike that of the constants.
      properties.push_back({property.ordinal, 0, 0, 0, property.flags, 0, property.type, kComponentWord | property.id});
      // Each digit becomes one byte: '5' gives 5 and 'c' gives 12. The value for row r and object
      // kind k, both counted from 0, lies at r * 21 + k. Kind 7 of ordinal 50, the second row, is
      // therefore byte 28 and holds 15. An upper-case digit would give a wrong value, as letters
      // are measured from 'a'.
      for (const char* digit = property.availability; *digit; ++digit)
        availability.push_back(uint8_t(*digit <= '9' ? *digit - '0' : *digit - 'a' + 10));
    }
    // The count is 36 + 12 + 109 = 157, which is also the last ordinal in kNames. A new element
    // needs an entry there besides its row and its raised count.
    names = CNamesBlockWriter::SealSameInEveryColumn(kReportFunctionCount + kReportConstantCount + kReportPropertyCount,
                                                     kNames);
  }
};

// The result can be null, and the functions below test for that before they touch a member.
const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

// Gives the start of the elements as an integer, the form in which nReportInfo returns an address.
// It is the address of the vector's buffer, not of the vector, and ends being valid when the
// vector grows.
template <typename T>
uintptr_t Address(const std::vector<T>* list) noexcept {
  return list ? reinterpret_cast<uintptr_t>(list->data()) : 0;
}

}  // namespace

// The record of function index n lies at n. No length comes with the pointer, so callers take it
// from kReportFunctionCount, and the memory stays owned by the tables.
const ReportElementRecord* ReportFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

// The record of the constant with ordinal n lies at n - 37.
const ReportElementRecord* ReportConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

// The record of the property with ordinal n lies at n - 49, and its availability row starts at
// byte (n - 49) * 21 of ReportAvailabilityRows.
const ReportElementRecord* ReportPropertyTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->properties.data() : nullptr;
}

// The rows follow each other without padding or end marks, 109 * 21 = 2289 bytes in all.
const uint8_t* ReportAvailabilityRows() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->availability.data() : nullptr;
}

// The result is a number or an address depending on the query, and the caller must know which. An
// unknown query, an index out of range and missing tables all give 0. The index matters for
// queries 4 and 39 alone.
uintptr_t nReportInfo(uint32_t query, uint32_t index) noexcept {
  const Tables* tables = pTables();
  switch (query) {
    case 0: return 13;
    case 1: return 21;
    case 2: return kReportElementCount;
    case 3: return 1;
    case 4:
    // The index is unsigned, so this one comparison covers both ends of the array; from 3 on the
    // answer is 0.
    case 39: return index < 3 ? reinterpret_cast<uintptr_t>(kEmptyTexts[index]) : 0;
    case 13: return reinterpret_cast<uintptr_t>(ReportAvailabilityRows());
    // This is the length of one row, not of the table; the number of rows is the answer to query
    // 36.
    case 14: return kAvailabilityRowLength;
    case 23: return reinterpret_cast<uintptr_t>(ReportConstantTable());
    // The counts are constants and are given even when the tables are missing, so a caller has to
    // test the address before it goes by the count.
    case 24: return kReportConstantCount;
    case 31: return reinterpret_cast<uintptr_t>(kTypeReferences);
    case 32: return std::size(kTypeReferences);
    case 33: return reinterpret_cast<uintptr_t>(ReportFunctionTable());
    case 34: return kReportFunctionCount;
    case 35: return reinterpret_cast<uintptr_t>(ReportPropertyTable());
    case 36: return kReportPropertyCount;
    // The names block is a run of bytes whose length is the answer to query 41. The test of tables
    // comes first because a member's address may not be formed from a null pointer; without tables
    // both queries give 0.
    case 40: return tables ? Address(&tables->names) : 0;
    case 41: return tables ? tables->names.size() : 0;
    default: return 0;
  }
}

}  // namespace reports
