#include "controls/objectmodel/painting/PainterRecord.h"

bool CopyPainterRecord(PainterRecord& destination, const PainterRecord& source) noexcept {
  if (&destination == &source) return true;
  destination.words = source.words;
  try {
    destination.text = source.text;
    destination.entries.clear();
    destination.entries.reserve(source.entries.size());
    for (const PainterEntry& entry : source.entries) destination.entries.push_back(entry);
  } catch (...) {
    return false;
  }
  return true;
}
