#include "tools/fixturekit/TreeTableDescriptionWriter.h"

namespace fixture {

Bytes TreeTablePart(const TreeTablePartSpec& spec) {
  Bytes out;
  AppendU32(out, spec.version);
  const size_t blockAt = out.size();
  AppendU32(out, 0);
  if (spec.version >= 1) AppendU32(out, uint32_t(spec.treeColumn));
  if (spec.version >= 2) AppendU32(out, uint32_t(spec.storedSetting));
  if (spec.version >= 3) out.insert(out.end(), spec.colourTable.begin(), spec.colourTable.end());
  out.insert(out.end(), spec.newerItems.begin(), spec.newerItems.end());
  const uint32_t length = uint32_t(out.size() - blockAt);
  for (int i = 0; i < 4; ++i) out[blockAt + size_t(i)] = uint8_t(length >> (8 * i));
  return out;
}

}  // namespace fixture
