/*
 * Declares the handlers behind the chart calls, with one shared signature so that a table can hold
 * them as plain function pointers. Arguments and results travel through the ChartCall, whose
 * argument numbers start at 0 after the chart itself. Setters such as SetType write to the chart's
 * requested parameters, those such as SetValue to its series list, and a refused value leaves a
 * code in the chart's nLastError. CreateChart raises its error on the call instead, since a failed
 * creation leaves no chart to hold it.
 */
#pragma once
// The bodies of the chart functions of the language, one per syntax shape,
// named by element number. Each works on the chart its call reached (the
// call's chart is null when the first argument reached none, and the body
// then answers its neutral result); the table binds them to the syntaxes.
#include "charts/language/ChartCall.h"

namespace charts::functions {

using Body = void (*)(ChartCall&);

// Elements 0-29.
void CreateChart(ChartCall& c);          // 0
void SetType(ChartCall& c);              // 1
// Reads the effective parameters while SetType writes the requested ones, so the answer can differ
// from the type last set.
void GetType(ChartCall& c);
void SetTitlePosition(ChartCall& c);     // 2
void SetTitleText(ChartCall& c);
// Position -1 changes the text and leaves the position to the rule for texts.
void SetTitleTextPosition(ChartCall& c);
void AttachToControl(ChartCall& c);      // 3
void AppendValue(ChartCall& c);          // 6
void SetValue(ChartCall& c);
void SetSeriesColour(ChartCall& c);      // 7
void SetSeriesName(ChartCall& c);        // 8
void SetCategoryLabel(ChartCall& c);     // 9
// A flag number outside 0 to 3 is ignored and sets no error.
void SetDisplayFlag(ChartCall& c);       // 10
void SetLegendPosition(ChartCall& c);    // 11
void SetGrid(ChartCall& c);              // 12
void SetAxisTitle(ChartCall& c);         // 13
void SetStep(ChartCall& c);              // 14
void SetStepOfKind(ChartCall& c);
void SetSpacing(ChartCall& c);           // 15
void SetDepth(ChartCall& c);             // 16
void SetLinkPoints(ChartCall& c);        // 17
void SetMarkerSize(ChartCall& c);        // 18
void AppendPair(ChartCall& c);           // 19
void SetPair(ChartCall& c);
void DrawChart(ChartCall& c);            // 21
void DeleteAllData(ChartCall& c);        // 24
// -1 resets the series but keeps them, -2 removes all data, and another number removes the whole
// group of series that makes up that item.
void DeleteSeries(ChartCall& c);
// A second argument of -1 resets the item's series in place; another value removes them from the
// list, which renumbers nothing below them.
void DeleteItem(ChartCall& c);
void DeleteChart(ChartCall& c);          // 25
void ReleaseDestination(ChartCall& c);   // 26
void SetDefaultOffset(ChartCall& c);     // 29
void SetPointOffset(ChartCall& c);

// Elements 30-59.
void DeclareFont(ChartCall& c);          // 30
void DeclareFontWithColour(ChartCall& c);
// Only the declaration is visible here, so the source that defines the template must instantiate
// it for each Entry used elsewhere, or the link fails.
template <uint32_t Entry>
void SetFontByNumber(ChartCall& c);      // 31-34
template <uint32_t Entry>
void SetFontByValue(ChartCall& c);
void SetXMinimum(ChartCall& c);          // 35
void SetBounds(ChartCall& c);
void SetBoundsOfKind(ChartCall& c);
void ChartExists(ChartCall& c);          // 36
void AddToValue(ChartCall& c);           // 37
void AppendFour(ChartCall& c);           // 39
void SetFour(ChartCall& c);
void SetSmoothing(ChartCall& c);         // 41
void SetPictureFile(ChartCall& c);       // 42
void SaveImage(ChartCall& c);            // 44
void SetGradient(ChartCall& c);          // 45
// Count is part of the function's type-level identity: each value gives its own function of the
// Body type, so a table entry selects the variant without passing it at run time.
template <uint32_t Count>
void SetOrientation(ChartCall& c);       // 46
void SetPairLabel(ChartCall& c);         // 47
void SetPairColour(ChartCall& c);        // 48
void SetMask(ChartCall& c);              // 49
void SetSeriesKind(ChartCall& c);        // 52
void GetSeriesKind(ChartCall& c);
void ParametersAsXml(ChartCall& c);      // 54
void ParametersFromXml(ChartCall& c);    // 55
void GetAutoRead(ChartCall& c);          // 56
void SetAutoRead(ChartCall& c);
void BindSource(ChartCall& c);           // 57
void LinkChart(ChartCall& c);            // 58
void HitInformationAt(ChartCall& c);     // 59
void HitInformation(ChartCall& c);

// Elements 60-89.
void BindLabelSource(ChartCall& c);      // 60
void GetLabelAutoRead(ChartCall& c);     // 61
void SetLabelAutoRead(ChartCall& c);
void ValueAtPixel(ChartCall& c);         // 62
void GetColour(ChartCall& c);            // 63
void SetColour(ChartCall& c);
void SetHoleSize(ChartCall& c);          // 64
void PixelPosition(ChartCall& c);        // 65
void SetOption(ChartCall& c);            // 66
void GetOption(ChartCall& c);
void SetSecondaryAxis(ChartCall& c);     // 67
void AppendThree(ChartCall& c);          // 68
void SetAxisValue(ChartCall& c);         // 69
void GetAxisValue(ChartCall& c);
void AddValueMark(ChartCall& c);         // 70
void SetAxisSetting(ChartCall& c);       // 71
void SetExtraColour(ChartCall& c);       // 72
void SetExtraColourOnly(ChartCall& c);
void RemoveValueMark(ChartCall& c);      // 73
void RemoveAllValueMarks(ChartCall& c);
void AddAxisLabel(ChartCall& c);         // 74
void RemoveAxisLabel(ChartCall& c);      // 75
void ClearAxisLabels(ChartCall& c);
void ClearAllAxisLabels(ChartCall& c);
void SetCategoryColour(ChartCall& c);    // 76
void SetCategoryFlag(ChartCall& c);      // 77
void AttachToObject(ChartCall& c);       // 78
void SetWaterfallColour(ChartCall& c);   // 79
void SetShowAxis(ChartCall& c);          // 80
void GetValue(ChartCall& c);             // 81
void GetFourPart(ChartCall& c);          // 82
void GetPairPart(ChartCall& c);          // 83
void GetThreePart(ChartCall& c);         // 84
void SetNodeValue(ChartCall& c);         // 85
void GetNodeValue(ChartCall& c);         // 86
void SetNodeColour(ChartCall& c);        // 87
void GetSetText(ChartCall& c);           // 88
void GetText(ChartCall& c);
void SetXMinimumNotify(ChartCall& c);    // 89
void SetBoundsNotify(ChartCall& c);
void SetBoundsOfKindNotify(ChartCall& c);

}  // namespace charts::functions
