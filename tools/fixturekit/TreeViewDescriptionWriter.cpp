#include "tools/fixturekit/TreeViewDescriptionWriter.h"

namespace fixture {

Bytes TreeViewPart(const TreeViewPartSpec& spec) {
  Bytes out;
  AppendU32(out, spec.version);
  AppendU32(out, uint32_t(spec.setting));
  if (spec.version == 0) return out;
  const size_t blockAt = out.size();
  AppendU32(out, 0);
  if (spec.version >= 2) {
    for (int32_t word : {spec.editableTexts, spec.checkBoxes, spec.multiLineTexts, spec.selectionMode})
      AppendU32(out, uint32_t(word));
  }
  if (spec.version >= 3) AppendU32(out, 0);
  if (spec.version >= 4) AppendU32(out, 0), AppendU32(out, 0);
  if (spec.version >= 5) {
    AppendU32(out, 0);
    Append(out, StringRecord(spec.levelSources));
    Append(out, StringRecord(u""));
    AppendU32(out, 0);
    Append(out, StringRecord(u""));
    Append(out, StringRecord(u""));
  }
  if (spec.version >= 6) AppendU32(out, uint32_t(spec.checkBoxOption));
  if (spec.version >= 7) AppendU32(out, uint32_t(spec.storedSetting));
  Append(out, spec.newerItems);
  const uint32_t length = uint32_t(out.size() - blockAt);
  for (int i = 0; i < 4; ++i) out[blockAt + size_t(i)] = uint8_t(length >> (8 * i));
  return out;
}

}  // namespace fixture
