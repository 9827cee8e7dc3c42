/*
 * Describes the chart functions, constants and properties to the interpreter and routes calls to
 * their bodies. Elements and Constants list the rows; the Tables constructor turns them once into
 * flat records that refer to one another by address, and nChartInfo hands those out by query
 * number. When a function is called, the handler stored in its syntax is an instance of Thunk,
 * which reaches the chart, runs the body and flushes the chart's error. Positions in the lists
 * become numbers in the records, so their order matters as much as their content.
 */
#include "charts/language/ChartElementTables.h"

#include <initializer_list>
#include <iterator>
#include <vector>

#include "charts/language/ChartFunctions.h"
#include "charts/language/ChartNames.h"
#include "charts/language/ChartTypeRecord.h"
#include "common/component/ComponentBase.h"
#include "common/containers/BuiltOnce.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace charts {

namespace {

using namespace functions;
using Handler = void (*)(CElementCallRecord*, CComponentBase*, void**);

// Signature words: results, then the parameter kinds as the function table
// gives them (their 0x8000 and 0x0200 flags kept).
enum : uint32_t {
  kNothing = 0,
  kResBool = 0x1,
  // Type codes recur across the tables: 8 and 0xC here are the integer and real types 8 and 12 of
  // ConstantRow.
  kResInt = 0x8,
  kResReal = 0xC,
  kResAnsi = 0x13,
  kResValue = 0x1F,
  kResText = 0x82,
  // A name with the 0x8000 flag and its partner without it differ in that bit alone: 0x807A is
  // 0x8000 | 0x7A. N and T are the same word under two names, as are Nn and Tn, so swapping them
  // in a row changes only how it reads.
  N = 0x807A,
  Nn = 0x7A,
  N79 = 0x79,
  // C and O share the low part 0x7C and differ above bit 15, with 2 and 1 there, so a signature
  // word needs its full 32 bits.
  C = 0x2007C,
  I = 0x8008,
  In = 0x8,
  I2 = 0x208,
  R = 0x800C,
  Rn = 0xC,
  // Both flags at once: 0x8000 | 0x0200 | 0xC gives 0x820C.
  R2 = 0x820C,
  B = 0x8001,
  Bn = 0x1,
  T = 0x807A,
  Tn = 0x7A,
  T83 = 0x8083,
  F = 0x41,
  D = 0x39,
  P = 0x807F,
  A = 0x8012,
  V = 0x1F,
  O = 0x1007C,
  K = 0x800F,
};
// Puts 6 in bits 16 to 23, giving 0x60000. The low 16 bits stay free for an element or member
// index, and function records use the top byte for their syntax count.
constexpr uint32_t kComponentWord = 6u << 16;
constexpr uint32_t kFunctionFlags = 0xC1028000;
// Marks a syntax that accepts more arguments than it declares; ChartCall::ExtraText can fetch
// those by position. The flag shares a word with the parameter count, so a count has to stay below
// 128 to leave bit 7 alone.
constexpr uint32_t kOpenList = 0x80;

// Runs a body on the chart the call reaches, answering the syntax's
// neutral result when it reaches none, and raises the chart's pending
// error afterwards.
template <Body Run, ChartReach Reach, ChartResult Result = ChartResult::kNone, bool bRaiseMissing = true>
void Thunk(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  ChartCall c(call, library, arguments, Reach);
  // The test is needed because bReachChart answers false for kNone and kCreate. Without it, font
  // declarations and chart creation would return here with a neutral result and their bodies would
  // never run.
  if (Reach == ChartReach::kByName || Reach == ChartReach::kByControl) {
    // The stack result is still written when the chart is missing, so a syntax with a result must
    // name a matching Result. Left at kNone, ReturnDefault writes nothing. Returning without a
    // flush loses no error, as there is no chart to hold one.
    if (!c.bReachChart(bRaiseMissing)) {
      c.ReturnDefault(Result);
      return;
    }
  }
  // The body writes its own result. The flush comes last so that it also picks up an error the
  // body left on the chart.
  Run(c);
  c.FlushChartError();
}

// Shorthand for the usual by-name handler, with bRaiseMissing left at true. The ChartExists rows
// spell out Thunk instead, because they need false there: a missing chart is their ordinary
// answer, not an error.
template <Body Run, ChartResult Result = ChartResult::kNone>
constexpr Handler ByName = Thunk<Run, ChartReach::kByName, Result>;
template <Body Run, ChartResult Result = ChartResult::kNone>
constexpr Handler ByControl = Thunk<Run, ChartReach::kByControl, Result>;

// The codes are held by value: a list's array lives no longer than the
// expression that made it.
struct SyntaxRow {
  // The result word goes first in the built signature and is separate from the handler's
  // ChartResult. This one describes the type to the interpreter; the other picks the value
  // returned without a chart.
  uint32_t result;
  std::vector<uint32_t> parameters;
  // Null marks a syntax that is described but has no body. It still takes its place in the list
  // and is counted in nSyntaxes, but not in nHandled.
  Handler handler = nullptr;
  // Combined with the parameter count when the record is built. The rows that set it use
  // kOpenList, and the others leave it 0.
  uint32_t countFlags = 0;
};

using Rows = std::initializer_list<SyntaxRow>;

// The two reaches of an element whose syntaxes are alike.
template <Body Run, ChartResult Result = ChartResult::kNone>
SyntaxRow Named(uint32_t result, std::initializer_list<uint32_t> parameters) {
  return {result, parameters, ByName<Run, Result>};
}
// Differs from Named in the handler's reach only. The caller still has to put C first in the
// parameters, since nothing ties the chosen reach to the declared first parameter.
template <Body Run, ChartResult Result = ChartResult::kNone>
SyntaxRow Controlled(uint32_t result, std::initializer_list<uint32_t> parameters) {
  return {result, parameters, ByControl<Run, Result>};
}
// Keeps the place of a syntax without a body. Dropping such a row would renumber the syntaxes
// after it, and dropping a whole element would renumber the functions.
SyntaxRow Absent(uint32_t result, std::initializer_list<uint32_t> parameters) { return {result, parameters}; }

// Short names for the fallback results, not for signature words: a row such as GetValue needs
// both, kReal for the answer without a chart and kResReal for the declared type.
constexpr ChartResult kBool = ChartResult::kBoolean, kInt = ChartResult::kInteger, kReal = ChartResult::kReal,
                      kText = ChartResult::kText, kValue = ChartResult::kValue;

// An element's position in the outer list is its identity: the Tables constructor derives both its
// function number and its member index from it. There are 90 elements, 0 to 89, so functions take
// the numbers 1 to 90 and the constants go on from 91. Insert nothing in the middle, and keep the
// syntaxes within an element in order, since they are written out in that order too.
std::vector<std::vector<SyntaxRow>> Elements() {
  return {
      // 0-9
      {{kNothing, {N, I}, Thunk<CreateChart, ChartReach::kCreate>}, {kNothing, {N, I, Bn}, Thunk<CreateChart, ChartReach::kCreate>}},
      {Named<SetType>(kNothing, {N, I}), Named<GetType, kInt>(kResInt, {N}), Controlled<SetType>(kNothing, {C, I}),
       Controlled<GetType, ChartResult::kIntegerTwo>(kResInt, {C})},
      {Named<SetTitlePosition>(kNothing, {N, In}), Named<SetTitleText>(kNothing, {N, Tn}),
       Named<SetTitleTextPosition>(kNothing, {N, Tn, I}), Controlled<SetTitlePosition>(kNothing, {C, In}),
       Controlled<SetTitleTextPosition>(kNothing, {C, Tn, I}), Controlled<SetTitleText>(kNothing, {C, Tn})},
      {Named<AttachToControl>(kNothing, {N, D}), Controlled<AttachToControl>(kNothing, {C, D})},
      {Absent(kNothing, {N, K, T}), Absent(kNothing, {C, K, T})},
      {Absent(kNothing, {N, P}), Absent(kNothing, {C, P})},
      {Named<AppendValue>(kNothing, {N, I, R}), Named<SetValue>(kNothing, {N, I, I, R}),
       Controlled<AppendValue>(kNothing, {C, I, R}), Controlled<SetValue>(kNothing, {C, I, I, R})},
      {Named<SetSeriesColour>(kNothing, {N, I, I}), Controlled<SetSeriesColour>(kNothing, {C, I, I})},
      {Named<SetSeriesName>(kNothing, {N, I, T83}), Controlled<SetSeriesName>(kNothing, {C, I, T83})},
      {Named<SetCategoryLabel>(kNothing, {N, I, T83}), Controlled<SetCategoryLabel>(kNothing, {C, I, T83})},
      // 10-19
      {Named<SetDisplayFlag>(kNothing, {N, I, B}), Controlled<SetDisplayFlag>(kNothing, {C, I, B})},
      {Named<SetLegendPosition>(kNothing, {N, I}), Controlled<SetLegendPosition>(kNothing, {C, I})},
      {Named<SetGrid>(kNothing, {N, B, I}), Controlled<SetGrid>(kNothing, {C, B, I})},
      {Named<SetAxisTitle>(kNothing, {N, T, I}), Controlled<SetAxisTitle>(kNothing, {C, T, I})},
      {Named<SetStep>(kNothing, {N, R}), Named<SetStepOfKind>(kNothing, {N, R, I}),
       Controlled<SetStepOfKind>(kNothing, {C, R, I}), Controlled<SetStep>(kNothing, {C, R})},
      {Named<SetSpacing>(kNothing, {N, I}), Controlled<SetSpacing>(kNothing, {C, I})},
      {Named<SetDepth>(kNothing, {N, I}), Controlled<SetDepth>(kNothing, {C, I})},
      {Named<SetLinkPoints>(kNothing, {N, B}), Controlled<SetLinkPoints>(kNothing, {C, B})},
      {Named<SetMarkerSize>(kNothing, {N, I}), Controlled<SetMarkerSize>(kNothing, {C, I})},
      {Named<AppendPair>(kNothing, {N, I, R, R}), Named<SetPair>(kNothing, {N, I, I, R, R}),
       Controlled<AppendPair>(kNothing, {C, I, R, R}), Controlled<SetPair>(kNothing, {C, I, I, R, R})},
      // 20-29
      {Absent(kNothing, {N, I}), Absent(kNothing, {C, I})},
      {Named<DrawChart>(kNothing, {N}), Controlled<DrawChart>(kNothing, {C})},
      {Absent(kNothing, {N}), Absent(kNothing, {N, B}), Absent(kNothing, {C, B}), Absent(kNothing, {C})},
      {Absent(kNothing, {N, I, T}), Absent(kNothing, {C, I, T})},
      {Named<DeleteAllData>(kNothing, {N}), Named<DeleteSeries>(kNothing, {N, I}), Named<DeleteItem>(kNothing, {N, I, I}),
       Controlled<DeleteItem>(kNothing, {C, I, I}), Controlled<DeleteSeries>(kNothing, {C, I}),
       Controlled<DeleteAllData>(kNothing, {C})},
      {Named<DeleteChart>(kNothing, {N}), Controlled<DeleteChart>(kNothing, {C})},
      {Named<ReleaseDestination>(kNothing, {N}), Controlled<ReleaseDestination>(kNothing, {C})},
      {Absent(kNothing, {N, I, I, I, I}), Absent(kNothing, {C, I, I, I, I})},
      {Absent(kNothing, {N}), Absent(kNothing, {N, I, I, I, I}), Absent(kNothing, {C}), Absent(kNothing, {C, I, I, I, I})},
      {Named<SetPointOffset>(kNothing, {N, I, I}), Named<SetDefaultOffset>(kNothing, {N, I}),
       Controlled<SetPointOffset>(kNothing, {C, I, I}), Controlled<SetDefaultOffset>(kNothing, {C, I})},
      // 30-39
      {{kNothing, {I, I, I, N}, Thunk<DeclareFont, ChartReach::kNone>},
       {kNothing, {I, I, I, N, I}, Thunk<DeclareFontWithColour, ChartReach::kNone>},
       {kNothing, {I, I, I, N, I}, Thunk<DeclareFontWithColour, ChartReach::kNone>},
       {kNothing, {I, I, I, N}, Thunk<DeclareFont, ChartReach::kNone>}},
      {Named<SetFontByNumber<kFontTitle>>(kNothing, {N, I}), Named<SetFontByValue<kFontTitle>>(kNothing, {N, F}),
       Controlled<SetFontByNumber<kFontTitle>>(kNothing, {C, I}), Controlled<SetFontByValue<kFontTitle>>(kNothing, {C, F})},
      {Named<SetFontByNumber<kFontAxis>>(kNothing, {N, I}), Named<SetFontByValue<kFontAxis>>(kNothing, {N, F}),
       Controlled<SetFontByNumber<kFontAxis>>(kNothing, {C, I}), Controlled<SetFontByValue<kFontAxis>>(kNothing, {C, F})},
      {Named<SetFontByNumber<kFontLegend>>(kNothing, {N, I}), Named<SetFontByValue<kFontLegend>>(kNothing, {N, F}),
       Controlled<SetFontByNumber<kFontLegend>>(kNothing, {C, I}),
       Controlled<SetFontByNumber<kFontLegend>>(kNothing, {C, I})},
      {Named<SetFontByNumber<kFontLabel>>(kNothing, {N, I}), Named<SetFontByValue<kFontLabel>>(kNothing, {N, F}),
       Controlled<SetFontByNumber<kFontLabel>>(kNothing, {C, I}), Controlled<SetFontByValue<kFontLabel>>(kNothing, {C, F})},
      {Named<SetXMinimum>(kNothing, {N, R}), Named<SetBounds>(kNothing, {N, R, R2}),
       Named<SetBoundsOfKind>(kNothing, {N, R, R2, I}), Controlled<SetBoundsOfKind>(kNothing, {C, R, R2, I}),
       Controlled<SetBounds>(kNothing, {C, R, R2}), Controlled<SetXMinimum>(kNothing, {C, R})},
      {{kResBool, {N}, Thunk<ChartExists, ChartReach::kByName, kBool, false>},
       {kResBool, {C}, Thunk<ChartExists, ChartReach::kByControl, kBool, false>}},
      {Named<AddToValue>(kNothing, {N, In, In, Rn}), Controlled<AddToValue>(kNothing, {C, In, In, Rn})},
      {Absent(kResBool, {N, T}), Absent(kResBool, {C, T})},
      {Named<SetFour>(kNothing, {N, I, I, R, R, R, R}), Named<AppendFour>(kNothing, {N, I, R, R, R, R}),
       Controlled<SetFour>(kNothing, {C, I, I, R, R, R, R}), Controlled<AppendFour>(kNothing, {C, I, R, R, R, R})},
      // 40-49
      {Absent(kNothing, {N, P}), Absent(kNothing, {C, P})},
      {Named<SetSmoothing>(kNothing, {N, B}), Controlled<SetSmoothing>(kNothing, {C, B})},
      {Named<SetPictureFile>(kNothing, {N, P}), Controlled<SetPictureFile>(kNothing, {C, P})},
      {Absent(kResBool, {N, T}), Absent(kResBool, {C, T})},
      {Named<SaveImage, kBool>(kResBool, {N, T}), Controlled<SaveImage, kBool>(kResBool, {C, T})},
      {Named<SetGradient>(kNothing, {N, B}), Controlled<SetGradient>(kNothing, {C, B})},
      {Named<SetOrientation<0>>(kNothing, {N}), Named<SetOrientation<1>>(kNothing, {N, I}),
       Named<SetOrientation<2>>(kNothing, {N, I, I}), Named<SetOrientation<3>>(kNothing, {N, I, I, I}),
       Controlled<SetOrientation<3>>(kNothing, {C, I, I, I}), Controlled<SetOrientation<2>>(kNothing, {C, I, I}),
       Controlled<SetOrientation<1>>(kNothing, {C, I}), Controlled<SetOrientation<0>>(kNothing, {C})},
      {Named<SetPairLabel>(kNothing, {N, I, T83}), Controlled<SetPairLabel>(kNothing, {C, I, T83})},
      {Named<SetPairColour>(kNothing, {N, I, I}), Controlled<SetPairColour>(kNothing, {C, I, I})},
      {Named<SetMask>(kNothing, {Nn, I2, Tn}), Controlled<SetMask>(kNothing, {C, I2, Tn})},
      // 50-59
      {Absent(kNothing, {Nn, In, V}), Absent(kResValue, {Nn, In}), Absent(kNothing, {C, In, V}), Absent(kResValue, {C, In})},
      {Absent(kNothing, {N, I, I, I, I}), Absent(kNothing, {C, I, I, I, I})},
      {Named<SetSeriesKind>(kNothing, {Nn, In, In}), Named<GetSeriesKind, kInt>(kResInt, {Nn, In}),
       Controlled<SetSeriesKind>(kNothing, {C, In, In}), Controlled<GetSeriesKind, kInt>(kResInt, {C, In})},
      {Absent(kNothing, {Nn, In, V}), Absent(kResValue, {Nn, In}), Absent(kNothing, {C, In, V}), Absent(kResValue, {C, In})},
      {Named<ParametersAsXml, ChartResult::kAnsiText>(kResAnsi, {Nn}),
       Controlled<ParametersAsXml, ChartResult::kAnsiText>(kResAnsi, {C})},
      {Named<ParametersFromXml, kBool>(kResBool, {Nn, A}), Controlled<ParametersFromXml, kBool>(kResBool, {C, A})},
      {Named<GetAutoRead, kBool>(kResBool, {N, I}), Named<SetAutoRead>(kNothing, {N, I, Bn}),
       Controlled<GetAutoRead, kBool>(kResBool, {C, I}), Controlled<SetAutoRead>(kNothing, {C, I, Bn})},
      {{kResBool, {N, I, In}, ByName<BindSource, kBool>, kOpenList},
       {kResBool, {C, I, In}, ByControl<BindSource, kBool>, kOpenList}},
      {Named<LinkChart, kBool>(kResBool, {Nn, Tn}), Controlled<LinkChart, kBool>(kResBool, {C, Tn})},
      {Named<HitInformationAt, kValue>(kResValue, {N, In, In, In}), Named<HitInformation, kValue>(kResValue, {N, In}),
       Controlled<HitInformationAt, kValue>(kResValue, {C, In, In, In}),
       Controlled<HitInformation, kValue>(kResValue, {C, In})},
      // 60-69
      {{kResBool, {N, In}, ByName<BindLabelSource, kBool>, kOpenList},
       {kResBool, {C, In}, ByControl<BindLabelSource, kBool>, kOpenList}},
      {Named<GetLabelAutoRead, kBool>(kResBool, {N}), Named<SetLabelAutoRead>(kNothing, {N, Bn}),
       Controlled<GetLabelAutoRead, kBool>(kResBool, {C}), Controlled<SetLabelAutoRead>(kNothing, {C, Bn})},
      {Named<ValueAtPixel, ChartResult::kRealMinusOne>(kResReal, {N, In})},
      {Named<GetColour, ChartResult::kIntegerMinusOne>(kResInt, {N, I2}),
       Named<SetColour, ChartResult::kIntegerMinusOne>(kResInt, {N, I2, In}),
       Controlled<SetColour, ChartResult::kIntegerMinusOne>(kResInt, {C, I2, In}),
       Controlled<GetColour, ChartResult::kIntegerMinusOne>(kResInt, {C, I2})},
      {Named<SetHoleSize>(kNothing, {N, I}), Controlled<SetHoleSize>(kNothing, {C, I})},
      {Named<PixelPosition, kValue>(kResValue, {N, I, I, I}), Controlled<PixelPosition, kValue>(kResValue, {C, I, I, I})},
      {Named<SetOption>(kNothing, {Nn, In, V}), Named<GetOption, kValue>(kResValue, {Nn, In}),
       Controlled<SetOption>(kNothing, {C, In, V}), Controlled<GetOption, kValue>(kResValue, {C, In})},
      {Named<SetSecondaryAxis>(kNothing, {N, I, B}), Controlled<SetSecondaryAxis>(kNothing, {C, I, B})},
      {Named<AppendThree>(kNothing, {N, Rn, Rn, Rn}), Controlled<AppendThree>(kNothing, {C, Rn, Rn, Rn})},
      {Named<SetAxisValue>(kNothing, {Nn, I2, Rn}), Controlled<SetAxisValue>(kNothing, {C, I2, Rn}),
       Controlled<GetAxisValue, kReal>(kResReal, {C, I2}), Named<GetAxisValue, kReal>(kResReal, {Nn, I2})},
      // 70-79
      {Named<AddValueMark>(kNothing, {N, Rn, In}), Controlled<AddValueMark>(kNothing, {C, Rn, In})},
      {Named<SetAxisSetting>(kNothing, {Nn, I2, In}), Controlled<SetAxisSetting>(kNothing, {C, I2, In})},
      {Named<SetExtraColour>(kNothing, {N79, Bn, In}), Named<SetExtraColourOnly>(kNothing, {N79, Bn}),
       Controlled<SetExtraColour>(kNothing, {C, Bn, In}), Controlled<SetExtraColourOnly>(kNothing, {C, Bn})},
      {Named<RemoveValueMark>(kNothing, {Nn, Rn}), Named<RemoveAllValueMarks>(kNothing, {Nn}),
       Controlled<RemoveValueMark>(kNothing, {C, Rn}), Controlled<RemoveAllValueMarks>(kNothing, {C})},
      {Named<AddAxisLabel>(kNothing, {Nn, In, Rn, Tn}), Controlled<AddAxisLabel>(kNothing, {C, In, Rn, Tn})},
      {Named<RemoveAxisLabel>(kNothing, {Nn, In, Rn}), Controlled<RemoveAxisLabel>(kNothing, {C, In, Rn}),
       Named<ClearAxisLabels>(kNothing, {Nn, In}), Named<ClearAllAxisLabels>(kNothing, {Nn}),
       Controlled<ClearAxisLabels>(kNothing, {C, In}), Controlled<ClearAllAxisLabels>(kNothing, {C})},
      {Named<SetCategoryColour>(kNothing, {N, I, I}), Controlled<SetCategoryColour>(kNothing, {C, I, I})},
      {Named<SetCategoryFlag>(kNothing, {N, I, I}), Controlled<SetCategoryFlag>(kNothing, {C, I, I})},
      {Named<AttachToObject>(kNothing, {N, O}), Controlled<AttachToObject>(kNothing, {C, O})},
      {Named<SetWaterfallColour>(kNothing, {N, I, I}), Controlled<SetWaterfallColour>(kNothing, {C, I, I})},
      // 80-89
      {Named<SetShowAxis>(kNothing, {N, I, B}), Controlled<SetShowAxis>(kNothing, {C, I, B})},
      {Named<GetValue, kReal>(kResReal, {N, I, I}), Controlled<GetValue, kReal>(kResReal, {C, I, I})},
      {Named<GetFourPart, kReal>(kResReal, {N, I, I, In}), Controlled<GetFourPart, kReal>(kResReal, {C, I, I, In})},
      {Named<GetPairPart, kReal>(kResReal, {N, I, I, In}), Controlled<GetPairPart, kReal>(kResReal, {C, I, I, In})},
      {Named<GetThreePart, kReal>(kResReal, {N, I, In}), Controlled<GetThreePart, kReal>(kResReal, {C, I, In})},
      {Named<SetNodeValue>(kNothing, {Nn, Tn, Rn}), Controlled<SetNodeValue>(kNothing, {C, Tn, Rn})},
      {Named<GetNodeValue, kReal>(kResReal, {Nn, Tn}), Controlled<GetNodeValue, kReal>(kResReal, {C, Tn})},
      {Named<SetNodeColour>(kNothing, {Nn, Tn, In}), Controlled<SetNodeColour>(kNothing, {C, Tn, In})},
      {Named<GetSetText, kText>(kResText, {Nn, Tn}), Controlled<GetSetText, kText>(kResText, {C, Tn}),
       Named<GetText, kText>(kResText, {Nn}), Controlled<GetText, kText>(kResText, {C})},
      {Named<SetXMinimumNotify>(kNothing, {Nn, Rn}), Named<SetBoundsNotify>(kNothing, {Nn, Rn, Rn}),
       Named<SetBoundsOfKindNotify>(kNothing, {Nn, Rn, Rn, In}), Controlled<SetBoundsNotify>(kNothing, {C, Rn, Rn}),
       Controlled<SetXMinimumNotify>(kNothing, {C, Rn}), Controlled<SetBoundsOfKindNotify>(kNothing, {C, Rn, Rn, In})},
  };
}

// Constants 91 to 215: their values by sequence number; a row without a
// value is a constant of type 0.
struct ConstantRow {
  // Held in each row rather than derived from its position, so the helpers in Constants must
  // produce the numbers without gaps or repeats.
  uint32_t number;
  int32_t value;
  uint32_t type;  // 8 integer, 12 real, 0 no value
};

// Yields 125 rows, for 91 to 215 inclusive. Query 24 answers with kChartConstantCount instead of
// the size of this list, so a row added here needs that constant changed as well.
std::vector<ConstantRow> Constants() {
  std::vector<ConstantRow> rows;
  // Numbers a series of integers consecutively. The parameter first is a copy, so counting it up
  // affects this call alone: run(105, {0, 1}) gives number 105 the value 0 and number 106 the
  // value 1. One value too many would collide with the start of the next run.
  auto run = [&rows](uint32_t first, std::initializer_list<int32_t> values) {
    for (int32_t value : values) rows.push_back({first++, value, 8});
  };
  // Both ends are included: none(116, 120) adds five rows and none(188, 188) adds one. These rows
  // keep the numbering continuous.
  auto none = [&rows](uint32_t first, uint32_t last) {
    for (uint32_t n = first; n <= last; ++n) rows.push_back({n, 0, 0});
  };
  run(91, {0, 1, 2, 3, 4, 5});
  run(97, {0, 1, 2, 3, 4});
  run(102, {0, 1, 2});
  run(105, {0, 1});
  run(107, {6, 7, 8, 9});
  run(111, {1, 0});
  run(113, {0, 1, 3});
  none(116, 120);
  run(121, {0});
  none(122, 146);
  // Negative values pass through uint32_t when the record is built, so -1 is stored as 0xFFFFFFFF
  // and reads back as -1 when taken as a signed word.
  run(147, {-1});
  // The one row of type 12. Its 0 is a placeholder that isn't read: the constructor stores the
  // address of kAutomaticStepValue for this type.
  rows.push_back({148, 0, 12});
  run(149, {0, 1, 2, 3, 4, 5});
  // Values may repeat, numbers may not: in the next run the numbers 157, 158, 159 and 164 all
  // stand for 2.
  run(155, {0, 1, 2, 2, 2, 3, 3, 4, 5, 2});
  run(165, {0, 1, 2, 3, 4, 5, 6, 7, -1, 23, 26, 24, 25, 0, 1, 2});
  run(181, {-10001, -10002, -20001, -20002, -1, -2, 32});
  none(188, 188);
  run(189, {17, 33, 18, 1, 0, 34, -10003, 0, 1, 2, 1, 2, 4, 0, 3, 35, 0, 1, 2, 3, 4, 36, 6, 21, 22});
  none(214, 214);
  run(215, {23});
  return rows;
}

// Lives at namespace scope because the constant's record keeps its address, not its value. A local
// variable would leave that address dangling after the tables are built.
const double kAutomaticStepValue = -2000000.0;

// Owns everything the records refer to. Function records hold the addresses of syntax lists, and
// syntaxes hold the addresses of signatures, all as plain integers, so the vectors must stay alive
// and unchanged once the constructor is done. Copying a Tables object would leave the copy's
// records referring to the original's vectors.
struct Tables {
  // One array per syntax: result word, parameter words, closing 0. The by-name DrawChart syntax
  // becomes {0, 0x807A, 0}; the leading 0 there is kNothing, so a reader can't take the first zero
  // for the end.
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<ChartSyntax>> syntaxes;
  std::vector<ChartElementRecord> functions;
  std::vector<ChartElementRecord> constants;
  std::vector<ChartElementRecord> properties;
  uint32_t nSyntaxes = 0;
  uint32_t nHandled = 0;

  Tables() {
    // A temporary list. The parameter words are copied into signatures, so nothing in the finished
    // records refers to it after the constructor returns.
    const std::vector<std::vector<SyntaxRow>> elements = Elements();
    // Saves regrowth of the outer vector. The addresses taken below belong to the inner vectors'
    // buffers, which keep their place when a vector is moved.
    signatures.reserve(kChartSyntaxCount);
    uint32_t index = 0;
    for (const std::vector<SyntaxRow>& element : elements) {
      // The reference is good until the next emplace_back on syntaxes, which may move the inner
      // vectors. It is used only within this pass of the loop.
      std::vector<ChartSyntax>& list = syntaxes.emplace_back();
      for (const SyntaxRow& syntax : element) {
        std::vector<uint32_t>& signature = signatures.emplace_back();
        signature.push_back(syntax.result);
        signature.insert(signature.end(), syntax.parameters.begin(), syntax.parameters.end());
        // Closes the signature and has to come before data() is taken below: a later push_back
        // could reallocate the buffer and leave a stale address in the syntax.
        signature.push_back(0);
        // The last word joins the count with its flag: BindSource declares three parameters and
        // gets 3 | 0x80 = 0x83, while DrawChart gets 1. A row made by Absent stores 0 as its
        // handler address.
        list.push_back({reinterpret_cast<uintptr_t>(syntax.handler), {0, 0, 0},
                        reinterpret_cast<uintptr_t>(signature.data()),
                        uint32_t(syntax.parameters.size()) | syntax.countFlags});
        ++nSyntaxes;
        // The comparison adds 1 for a syntax with a handler and 0 for one without.
        nHandled += syntax.handler != nullptr;
      }
      // Runs after the inner loop, when the list has its final size and address. Element 21,
      // DrawChart, has two syntaxes, so it gets number 22 and the word 2 << 24 | 6 << 16 | 21 =
      // 0x02060015.
      functions.push_back({index + 1, index + 1, 0, 0, kFunctionFlags, 1,
                           uint32_t(list.size()) << 24 | kComponentWord | index,
                           reinterpret_cast<uintptr_t>(list.data())});
      ++index;
    }
    // The vector returned by Constants is kept alive until the loop ends, and each record copies
    // what it needs from the row.
    for (const ConstantRow& row : Constants()) {
      // A double doesn't fit in a 32-bit word, so a real constant is stored by address and an
      // integer by value. Another real constant would need a variable of its own, because type 12
      // always leads to kAutomaticStepValue here.
      const uint32_t value = row.type == 12 ? uint32_t(reinterpret_cast<uintptr_t>(&kAutomaticStepValue))
                                            : uint32_t(row.value);
      // The type sits above a low byte of 6: an integer gives 8 << 8 | 6 = 0x806, a real 0xC06,
      // and a row without a value just 6.
      constants.push_back({row.number, row.number, 0, 0, 0x01000010, 0, value, row.type << 8 | 6});
    }
    // Uses the codes of the signature words in decimal: 121 is 0x79, 31 is 0x1F, and 8 and 1 are
    // kResInt and kResBool. The entries pair by position with kPropertyMembers.
    static constexpr uint32_t kPropertyTypes[kChartPropertyCount] = {8, 121, 31, 31, 31, 31, 8, 121, 1};
    // Not the same as the position, because 6 is left out: the seventh property has member 7 and
    // gets the word 0x60007. Take the member from this array, not from the loop index.
    static constexpr uint32_t kPropertyMembers[kChartPropertyCount] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
    for (uint32_t i = 0; i < kChartPropertyCount; ++i)
      properties.push_back({kFirstPropertyNumber + i, 0, 0, 0, 0x01000000, 0, kPropertyTypes[i],
                            kComponentWord | kPropertyMembers[i]});
  }
};

// The first caller triggers the build and later ones share the result. Null has to be expected,
// and every user in this code tests for it before reading a table.
const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

// Query 13: three rows of nine availability bytes.
constexpr uint8_t kAvailability[27] = {0, 0x0C, 0, 0, 0x0C, 0, 0, 0x0C, 0, 0, 0x0C, 0, 0, 4, 0, 0, 4, 0,
                                       0, 4,    0, 0, 4,    0, 0, 0x0C, 0};
constexpr uint32_t kLinkRecords[6] = {0x0001082D, 0, 0x0002082D, 0, 0, 0};

}  // namespace

// The address stays valid because the vector isn't changed after construction. It comes without a
// length; readers get that separately from query 34.
const ChartElementRecord* ChartFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const ChartElementRecord* ChartConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

const ChartElementRecord* ChartPropertyTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->properties.data() : nullptr;
}

// Addresses and counts come back through the same integer type, so the caller must know from the
// query number which one it holds. The second parameter is unnamed and has no effect.
uintptr_t nChartInfo(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case 13: return reinterpret_cast<uintptr_t>(kAvailability);
    case 14:
    case 38: return 3;
    case 23: return reinterpret_cast<uintptr_t>(ChartConstantTable());
    // This count, like those of queries 34 and 36, is a compile-time constant and not the size of
    // a built vector. It is answered even when the table query gives null, so a reader has to
    // check the address before walking the rows.
    case 24: return kChartConstantCount;
    case 29: return reinterpret_cast<uintptr_t>(ChartRegistrationRecord());
    // The machine reads the type descriptors at 31 and their count at 32.
    case 30:
    case 32: return 1;
    case 31: return reinterpret_cast<uintptr_t>(ChartTypeDescriptors());
    case 33: return reinterpret_cast<uintptr_t>(ChartFunctionTable());
    case 34: return kChartFunctionCount;
    case 35: return reinterpret_cast<uintptr_t>(ChartPropertyTable());
    case 36: return kChartPropertyCount;
    case 37: return reinterpret_cast<uintptr_t>(kLinkRecords);
    case 40: return reinterpret_cast<uintptr_t>(ChartNamesBlock().data());
    case 41: return ChartNamesBlock().size();
    // An unlisted query gets 0, which is also what a table query answers when the tables are null.
    default: return 0;
  }
}

// With true it counts the syntaxes that have a handler, with false all of them; the difference is
// the number of rows made by Absent. It answers 0 when there are no tables.
uint32_t nChartSyntaxesBuilt(bool bHandled) noexcept {
  const Tables* tables = pTables();
  return tables ? (bHandled ? tables->nHandled : tables->nSyntaxes) : 0;
}

}  // namespace charts
