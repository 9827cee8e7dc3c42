#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace fixture {

namespace {

void AppendI32(Bytes& out, int32_t value) { AppendU32(out, static_cast<uint32_t>(value)); }

void AppendU64(Bytes& out, uint64_t value) {
  AppendU32(out, static_cast<uint32_t>(value));
  AppendU32(out, static_cast<uint32_t>(value >> 32));
}

void AppendText(Bytes& out, const std::u16string& text) {
  Bytes record = StringRecord(text);
  out.insert(out.end(), record.begin(), record.end());
}

void PatchU32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendBase(Bytes& out, const FieldBaseSpec& base) {
  AppendI32(out, base.version);
  AppendText(out, base.name);
  AppendU64(out, base.identity);
  for (int32_t v : {base.x, base.y, base.width, base.height, base.minWidth, base.minHeight, base.maxWidth,
                    base.maxHeight})
    AppendI32(out, v);
  AppendU32(out, base.visibility);
  for (const std::u16string* t : {&base.text5, &base.text6, &base.text9}) AppendText(out, *t);
  AppendI32(out, base.state);
  for (const std::u16string* t : {&base.toolTip, &base.text7, &base.text8}) AppendText(out, *t);
  if (base.version > 602) {
    AppendText(out, base.text2);
    AppendText(out, base.text3);
    AppendI32(out, base.integer2);
    AppendText(out, base.text4);
  }
  if (base.version > 605) AppendU32(out, 4);  // an empty extension block
}

}  // namespace

Bytes FieldRecord(const FieldRecordSpec& spec) {
  Bytes out;
  const int32_t v = spec.version;
  AppendU32(out, spec.kind);
  AppendI32(out, v);
  const size_t sizeAt = out.size();
  AppendU32(out, 0);
  out.insert(out.end(), spec.appearance.begin(), spec.appearance.end());
  AppendBase(out, spec.base);
  AppendI32(out, spec.x);
  AppendI32(out, spec.y);
  AppendText(out, spec.caption);
  AppendI32(out, spec.plane);
  AppendText(out, spec.initialValue);
  out.push_back(static_cast<uint8_t>(spec.anchorFlags));
  out.push_back(static_cast<uint8_t>(spec.anchorFlags >> 8));
  if (spec.formula) {
    AppendText(out, u"#FORMULE#=");
    AppendText(out, spec.binding);
    AppendI32(out, spec.formulaVersion);
    AppendI32(out, spec.formulaValue);
    AppendU32(out, 4);
  } else {
    AppendText(out, spec.binding);
  }
  AppendI32(out, spec.tabStop);
  if (v >= 605) AppendI32(out, spec.tabFlag2);
  AppendI32(out, spec.shortcut);
  AppendI32(out, spec.followContainer);
  AppendI32(out, spec.tabIndex);
  if (v >= 603) AppendText(out, spec.note);
  if (v >= 604) AppendI32(out, spec.order);
  if (v >= 606) AppendU64(out, 0);
  if (v >= 607)
    for (int32_t rate : spec.rates) AppendI32(out, rate);
  if (v >= 609) AppendI32(out, spec.rememberMode);
  if (v >= 610) AppendU32(out, 0);
  if (v >= 611) AppendText(out, spec.extraText);
  if (v >= 612) AppendText(out, spec.alias);
  if (v >= 613) out.insert(out.end(), spec.extraValue, spec.extraValue + 8);
  if (v >= 614) AppendU32(out, 0);
  if (v >= 616 && spec.plane != 0) {
    AppendU32(out, static_cast<uint32_t>(spec.planes.size()));
    for (int32_t plane : spec.planes) AppendI32(out, plane);
  }
  if (v >= 617) AppendU32(out, 0);
  out.insert(out.end(), spec.tail.begin(), spec.tail.end());
  PatchU32(out, sizeAt, static_cast<uint32_t>(out.size() - sizeAt));
  out.insert(out.end(), spec.kindPart.begin(), spec.kindPart.end());
  return out;
}

Bytes FieldList(const FieldListSpec& spec) {
  Bytes out;
  if (spec.sized) {
    AppendU32(out, 0xB3F4F2A7);
    AppendI32(out, spec.version);
  }
  AppendU32(out, spec.count.value_or(static_cast<uint32_t>(spec.entries.size())));
  for (const FieldListEntrySpec& entry : spec.entries) {
    if (spec.sized)
      AppendU32(out, entry.size.value_or(static_cast<uint32_t>(4 + entry.record.size() + entry.padding.size())));
    out.insert(out.end(), entry.record.begin(), entry.record.end());
    out.insert(out.end(), entry.padding.begin(), entry.padding.end());
  }
  return out;
}

}  // namespace fixture
