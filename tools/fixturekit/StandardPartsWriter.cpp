#include "tools/fixturekit/StandardPartsWriter.h"

#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace fixture {

namespace {

void Put(Bytes& out, std::initializer_list<uint32_t> words) {
  for (uint32_t word : words) AppendU32(out, word);
}

void PutText(Bytes& out, std::u16string_view text) {
  const Bytes record = StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

// A sized record: its length word counts itself and what follows.
Bytes Sized(const Bytes& body) {
  Bytes out;
  AppendU32(out, uint32_t(body.size() + 4));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

Bytes EditPart(const EditPartSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version), uint32_t(spec.maxLength), uint32_t(spec.richInk), uint32_t(spec.multiline),
            uint32_t(spec.kind)});
  AppendU16(out, spec.valueType);
  for (uint32_t word : spec.settings) Put(out, {word});
  Put(out, {0});
  PutText(out, spec.mask);
  if (spec.kind == 2 || spec.kind == 3 || spec.kind == 5) PutText(out, spec.storage);
  Put(out, {0, 0});  // no currency conversion, numeric empty is not null
  PutText(out, spec.minimum);
  PutText(out, spec.maximum);
  Bytes extension;
  Put(extension, {0, spec.words[0], spec.words[1], 0, 1, 1, 0, spec.words[2], uint32_t(spec.vScroll),
                  uint32_t(spec.hScroll)});
  PutText(extension, spec.hint);
  Put(extension, {0, 0, 0, 0, spec.calendar});
  if (!spec.calendar) {
    Put(extension, {33, 0, 35, 36, 37, 0, 0});
    PutText(extension, u"");
    Put(extension, {0, 42});
    PutText(extension, u"option");
  }
  extension.insert(extension.end(), spec.tail.begin(), spec.tail.end());
  const Bytes sized = Sized(extension);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

Bytes PlainStaticPart() {
  Bytes body;
  // Version, four words, the caption text option, no mask, two last words.
  Put(body, {9, 0, 0, 0, 0, 0, 0, 0, 0});
  return Sized(body);
}

Bytes EmptyMenuRecord(const std::u16string& name, uint64_t identity) {
  Bytes out;
  Put(out, {706});
  PutText(out, name);
  Put(out, {uint32_t(identity), uint32_t(identity >> 32), 708});
  PutText(out, u"");  // caption
  PutText(out, u"");  // image
  Put(out, {0, 1});   // state, visible
  PutText(out, u"");  // second text
  AppendU16(out, 0);  // command
  Put(out, {0, 0, 0, 7201});  // separator, checked, shortcut; the appearance
  TextStyleSpec style;
  style.background = 0xFF000001;
  style.horizontal = 2;
  style.font.colour = 0xFF000001;
  for (int i = 0; i < 2; ++i) {
    const Bytes record = WriteTextStyleRecord(style);
    out.insert(out.end(), record.begin(), record.end());
  }
  Put(out, {0});      // derive flag
  PutText(out, u"");  // groups
  Put(out, {12, 0, 0xFFFFFFFF});  // the item's extension
  Put(out, {0, 8, 0});            // no items; the menu's extension with its setting
  return out;
}

}  // namespace fixture
