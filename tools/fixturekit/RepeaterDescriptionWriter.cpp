/*
 * Joins the list box part, the table part and ready-made template fields, then adds the repeater's
 * own block.
 */
#include "tools/fixturekit/RepeaterDescriptionWriter.h"

namespace fixture {

Bytes RepeaterPart(const RepeaterPartSpec& spec) {
  constexpr uint32_t kFirstBlockVersion = 1001, kLengthWordOnly = 4;
  Bytes out = ListBoxPart(spec.list);
  Append(out, TablePart(spec.table));
  Append(out, spec.templateFields);
  AppendU32(out, kFirstBlockVersion);
  for (int32_t word : {spec.fixedBreadth, spec.itemBreadth, spec.itemLength, spec.boundedBreadth})
    AppendU32(out, uint32_t(word));
  // The length word counts its own 4 bytes and nothing follows it.
  AppendU32(out, kLengthWordOnly);
  return out;
}

}  // namespace fixture
