// Chart data from outside: the first bytes choose a series, a label kind
// and a display mask, the rest is a text (UTF-16) read as the values of a
// series (values separated by ";"), as a category label and its date, and
// as a number mask; the pie's shares and the label texts are made of the
// values read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "charts/render/NumberMask.h"
#include "charts/series/SeriesList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int32_t series = 1 + data[0] % 8;
  const uint16_t labelKind = data[1] & 1 ? charts::kLabelDate : charts::kLabelText;
  const bool bPercent = data[2] & 1;
  std::u16string text((size - 3) / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data + 3, text.size() * 2);

  charts::CChartSeriesList list;
  if (!list.bReady()) return 0;
  charts::SourceDescription description;
  description.sText1 = text;
  int32_t error = 0;
  list.SetSource(series, description, &error);
  list.Refresh(nullptr);
  const size_t cut = text.find(u'|');
  const std::u16string mask = cut == std::u16string::npos ? u"999 999,99" : text.substr(0, cut);
  double total = 0;
  for (int32_t point = list.nFirstPoint; point <= list.nLastPoint && point - list.nFirstPoint < 256; ++point) {
    double value = 0;
    if (!list.GetValue(series, point, &value)) continue;
    total += value < 0 ? -value : value;
    (void)charts::ValueText(value, bPercent ? u"999%" : mask);
  }
  (void)charts::ValueText(total, mask);
  list.pLabels->nLabelKind = labelKind;
  list.pLabels->SetLabel(1, text.c_str());
  charts::LabelDate date;
  list.pLabels->GetLabelDate(1, &date);
  (void)list.pLabels->FindLabel(text.c_str());
  return 0;
}
