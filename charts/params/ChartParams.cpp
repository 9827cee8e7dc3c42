/*
 * Keeps a chart's settings block: its defaults, its reference on the host, its value marks, custom
 * labels and per-point offsets. Assign carries one block into another, which is how requested
 * settings become effective ones. The host pointer changes through SetHost alone, so that each
 * block holds a reference of its own. Marks are re-sorted after every addition or copy, while
 * labels stay in the order they were added.
 */
#include "charts/params/ChartParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace charts {

namespace {

constexpr double kLabelTolerance = 1e-05;
// Heights of the title, axis, legend, label and value fonts.
constexpr int32_t kFontHeights[kFontEntryCount] = {-16, -15, -11, -11, -11};
// The per-point table grows no further than this many slots.
constexpr uint32_t kMostPointSlots = 1u << 22;

}  // namespace

void CValueMarks::Add(double value, int32_t word) {
  m_items.push_back({value, word, 0});
  Sort();
}

// Compares exactly, unlike the labels: a mark at 0.1 + 0.2 is not found by 0.3. Erasing keeps the
// others in order, so no sort is needed.
bool CValueMarks::RemoveValue(double value) {
  const auto found = std::find_if(m_items.begin(), m_items.end(), [value](const Item& i) { return i.dValue == value; });
  if (found == m_items.end()) return false;
  m_items.erase(found);
  return true;
}

// The sort is stable, so marks of equal value stay in the order they were added and RemoveValue
// takes the oldest.
void CValueMarks::Sort() {
  std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.dValue < b.dValue; });
}

void CValueMarks::CopyFrom(const CValueMarks& source) {
  m_items = source.m_items;
  Sort();
}

// Kinds 1 and 2 share m_others, so clearing or removing labels for one also affects the other's.
std::vector<CLabelLists::Item>& CLabelLists::ListOfKind(int32_t kind) noexcept {
  return kind == 0 ? m_kind0 : kind == 3 ? m_kind3 : m_others;
}

const std::vector<CLabelLists::Item>& CLabelLists::ListOfKind(int32_t kind) const noexcept {
  return kind == 0 ? m_kind0 : kind == 3 ? m_kind3 : m_others;
}

void CLabelLists::Add(int32_t kind, const CRefString& text, double value) { ListOfKind(kind).push_back({text, value}); }

// With a label at 5.000004, removing 5 succeeds (4e-06 apart); one at 5.00002 stays. When several
// are close enough, the one added first goes, not the nearest.
bool CLabelLists::Remove(int32_t kind, double value) {
  std::vector<Item>& list = ListOfKind(kind);
  const auto found = std::find_if(list.begin(), list.end(),
                                  [value](const Item& i) { return std::fabs(i.dValue - value) < kLabelTolerance; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

void CLabelLists::ClearAll() noexcept {
  m_others.clear();
  m_kind0.clear();
  m_kind3.clear();
}

void CLabelLists::CopyFrom(const CLabelLists& source) {
  m_others = source.m_others;
  m_kind0 = source.m_kind0;
  m_kind3 = source.m_kind3;
}

ChartParams::ChartParams() {
  const uint8_t charset = nChartCharset();
  // The heights are negative, which in a GDI font record asks for a character height rather than a
  // cell height.
  for (uint32_t i = 0; i < kFontEntryCount; ++i) InitFontEntry(Fonts[i], kFontHeights[i], charset);
  InitAxisSettings(AxisSettings1);
  InitAxisSettings(AxisSettings2);
  InitChartSettings(ChartSettings);
  InitViewSettings(ViewSettings);
  aStrings[kTextValueMask] = u"999 999 999";
  aStrings[kTextPercentMask] = u"999%";
}

ChartParams::~ChartParams() { SetHost(nullptr); }

void ChartParams::SetHost(IChartHost* host) noexcept {
  if (host == pHost) return;
  // The new host is referenced before the old one is released, in case the old one holds the last
  // other reference to it. Setting the same host again returns above with the count untouched.
  if (host) host->AddRef();
  if (pHost) pHost->Release();
  pHost = host;
}

int32_t ChartParams::nPointOffset(int32_t point) const noexcept {
  const uint32_t slot = nPointSlot(point);
  return slot < anPointOffsets.size() ? anPointOffsets[slot] : 0;
}

// Grows the table with zeros up to the slot: point 3 in an empty table uses slot 6 and makes seven
// entries, and point -1 uses slot 1. Points from -2097152 to 2097151 fit below the limit of
// 4194304 slots; others are dropped silently.
void ChartParams::SetPointOffset(int32_t point, int32_t offset) {
  const uint32_t slot = nPointSlot(point);
  if (slot >= kMostPointSlots) return;
  if (slot >= anPointOffsets.size()) anPointOffsets.resize(slot + 1, 0);
  anPointOffsets[slot] = offset;
}

// TextCache is not carried over; the target keeps its own.
void ChartParams::Assign(const ChartParams& source) {
  if (&source == this) return;
  SetHost(source.pHost);
  nDestinationKind = source.nDestinationKind;
  sImageFileName = source.sImageFileName;
  nWord0 = source.nWord0;
  nWord1 = source.nWord1;
  nWord2 = source.nWord2;
  nWord3 = source.nWord3;
  nWord1548 = source.nWord1548;
  dResolutionX = source.dResolutionX;
  dResolutionY = source.dResolutionY;
  sText = source.sText;
  bDrillDown = source.bDrillDown;
  bRadialLabels = source.bRadialLabels;
  nMaxShownLevels = source.nMaxShownLevels;
  for (uint32_t i = 0; i < kTextCount; ++i) aStrings[i] = source.aStrings[i];
  std::memcpy(Fonts, source.Fonts, sizeof Fonts);
  AxisSettings1 = source.AxisSettings1;
  ChartSettings = source.ChartSettings;
  std::memcpy(adOptions, source.adOptions, sizeof adOptions);
  AxisSettings2 = source.AxisSettings2;
  anPointOffsets = source.anPointOffsets;
  bShowValues = source.bShowValues;
  bShowPercent = source.bShowPercent;
  bShowLabels = source.bShowLabels;
  bTextsForZero = source.bTextsForZero;
  // The view keeps its own doubles and floats.
  ViewSettingsRecord view = source.ViewSettings;
  // Worked on a local copy, so the target's own d8 to d24, f40 and f44 can still be read before
  // ViewSettings is overwritten.
  view.d8 = ViewSettings.d8;
  view.d16 = ViewSettings.d16;
  view.d24 = ViewSettings.d24;
  view.f40 = ViewSettings.f40;
  view.f44 = ViewSettings.f44;
  ViewSettings = view;
  sLinkedChartName = source.sLinkedChartName;
  ValueMarks.CopyFrom(source.ValueMarks);
  LabelLists.CopyFrom(source.LabelLists);
}

}  // namespace charts
