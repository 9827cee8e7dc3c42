#include "tools/fixturekit/ComboDescriptionWriter.h"

#include <initializer_list>

namespace fixture {

namespace {

void Words(Bytes& out, std::initializer_list<int32_t> words) {
  for (int32_t word : words) AppendU32(out, uint32_t(word));
}

}  // namespace

Bytes ComboPart(const ComboPartSpec& spec) {
  const int32_t v = spec.version;
  Bytes part;
  AppendU32(part, uint32_t(v));
  const size_t lengthAt = part.size();
  if (v >= 4) AppendU32(part, 0);
  Append(part, spec.listRecord);
  Words(part, {spec.buttonWidth, spec.editable, spec.legacyDropHeight, spec.autoComplete});
  if (v >= 3) Words(part, {spec.dropUsesListWidth, spec.nullWhenNoRow, spec.imageList, 0});
  if (spec.editable) Append(part, spec.editRecord);
  if (v >= 4) Append(part, StringRecord(spec.popupWindow));
  if (v >= 5) Words(part, {spec.keepDropSize, spec.rememberDropSize});
  if (v >= 6) Words(part, {spec.inputHistory});
  if (v >= 7) Words(part, {spec.rowValueIsText});
  if (v >= 8) Words(part, {spec.selectionHistory});
  if (v >= 9) Words(part, {spec.fullScreenDrop});
  if (v >= 10) Words(part, {0});
  if (v >= 11) Words(part, {spec.extraOption});
  if (v >= 4) {
    const uint32_t length = uint32_t(part.size() - lengthAt);
    for (int i = 0; i < 4; ++i) part[lengthAt + size_t(i)] = uint8_t(length >> (8 * i));
  }
  return part;
}

}  // namespace fixture
