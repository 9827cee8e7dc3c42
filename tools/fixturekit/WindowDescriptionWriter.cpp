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

namespace fixture {

namespace {

void AppendZeros(Bytes& out, int words) {
  for (int i = 0; i < words; ++i) AppendU32(out, 0);
}

void AppendBytes(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Items 6 to 63 of the window part (the sized part from item 6 on).
Bytes SizedItems(const WindowSpec& s) {
  const int32_t v = s.version;
  Bytes out;
  AppendI32(out, s.openPosition);
  for (const std::u16string* t : {&s.title, &s.imageName, &s.imageName2}) AppendText(out, *t);
  for (uint32_t flag : {s.statusBar, s.titleBar, s.systemMenu, s.minimizeBox, s.maximizeBox, s.scrollBars})
    AppendU32(out, flag);
  AppendU32(out, 0);
  AppendText(out, u"");
  AppendZeros(out, 4);
  AppendU32(out, s.independentContext);
  AppendText(out, s.groups);
  AppendU32(out, s.resizable);
  AppendI32(out, s.borderStyle);
  AppendI32(out, s.imageMode);
  AppendU32(out, s.imageFrame.empty() ? 0 : 1);
  AppendBytes(out, s.imageFrame);
  AppendU32(out, 0);
  AppendI32(out, s.valueB);
  AppendU32(out, s.helpText.empty() ? 0 : 1);
  if (!s.helpText.empty()) AppendText(out, s.helpText);
  AppendU32(out, 0);
  AppendU32(out, s.showCountdown);
  if (v >= 7006) {
    AppendI32(out, s.clientWidth);
    AppendI32(out, s.clientHeight);
  }
  if (v >= 7007) AppendI32(out, s.countdownDelay);
  if (v >= 7008) AppendText(out, s.countdownButton);
  if (v >= 7009) AppendI32(out, s.valueC);
  if (v >= 7010) {
    AppendText(out, s.stringB);
    // Read only while the sized part goes on: a part of length 0 has none.
    if (s.sizedLength.value_or(1) != 0) AppendText(out, u"");
  }
  if (v >= 7012) AppendU32(out, 0);
  AppendU32(out, s.pairs.empty() ? 0 : 1);
  if (!s.pairs.empty()) {
    AppendU32(out, static_cast<uint32_t>(s.pairs.size() / 2));
    for (int32_t word : s.pairs) AppendI32(out, word);
  }
  AppendU32(out, 0);
  if (v >= 7015) {
    AppendU32(out, static_cast<uint32_t>(s.namedRecordVersions.size()));
    for (int32_t version : s.namedRecordVersions) {
      AppendText(out, u"record");
      AppendI32(out, version);
      AppendU32(out, 4);
    }
  }
  if (v >= 7016) {
    AppendI32(out, s.handheldMode);
    AppendU32(out, s.doneButton);
  }
  if (v >= 7017) AppendU32(out, 0);
  if (v >= 7018) AppendU32(out, 0);
  if (v >= 7019) AppendZeros(out, 4);
  if (v >= 7020) AppendI32(out, s.valueG);
  if (v >= 7022) AppendU32(out, 0);
  if (v >= 7023) AppendText(out, s.stringC);
  if (v >= 7024) {
    AppendText(out, s.stringD);
    AppendText(out, s.stringE);
  }
  if (v >= 7025) AppendZeros(out, 2);
  if (v >= 7026) AppendU32(out, s.moveCursorToDefault);
  if (v >= 7027) AppendU32(out, 0);
  if (v >= 7028) AppendZeros(out, 4);
  if (v >= 7029) AppendText(out, s.stringF);
  if (v >= 7030) AppendI32(out, s.valueH);
  if (v >= 7031) AppendU32(out, 0);
  if (v >= 7032)
    for (int32_t side : s.descRect) AppendI32(out, side);
  if (v >= 7033) AppendU32(out, 0);
  if (v >= 7034) {
    AppendU32(out, s.styles[0]);
    AppendU32(out, s.styles[1]);
  }
  if (v >= 7035) AppendU32(out, 0);
  if (v >= 7112) AppendZeros(out, 2);
  if (v >= 7113) AppendU32(out, 0);
  if (v >= 7114) AppendU32(out, 0);
  if (v >= 7117) AppendI32(out, s.valueA);
  if (v >= 7118) AppendI32(out, s.item57);
  if (v >= 7120) AppendU32(out, s.noDefaultBackground);
  if (v >= 7121) {
    AppendI32(out, s.valueI);
    AppendText(out, s.stringG);
  }
  if (v >= 7122) AppendI32(out, s.zoom);
  if (v >= 7123) {
    AppendU32(out, 12);
    AppendZeros(out, 2);
  }
  if (v >= 7124) {
    AppendU32(out, 8);
    AppendU32(out, 0);
  }
  if (v >= 7125) AppendI32(out, s.valueF);
  AppendBytes(out, s.sizedTail);
  return out;
}

}  // namespace

Bytes WindowDescription(const WindowSpec& s) {
  Bytes rest;  // everything after the packed flag
  AppendBase(rest, s.base);
  AppendBytes(rest, s.appearance);
  const Bytes sized = SizedItems(s);
  if (s.version >= 7006) AppendU32(rest, s.sizedLength.value_or(static_cast<uint32_t>(4 + sized.size())));
  AppendBytes(rest, sized);
  AppendBytes(rest, s.mainMenu);
  AppendU32(rest, static_cast<uint32_t>(s.popups.size()));
  for (const Bytes& popup : s.popups) AppendBytes(rest, popup);
  if (s.version == 7116) AppendI32(rest, s.valueA);
  AppendBytes(rest, s.fieldList);

  Bytes out;
  AppendU32(out, s.kind);
  AppendU32(out, s.format);
  AppendI32(out, s.version);
  const bool packed = s.packed || s.version == 7001;
  if (s.version >= 7002) AppendU32(out, packed ? 1 : 0);
  if (packed) {
    out.push_back(0);  // a stored block
    AppendU32(out, static_cast<uint32_t>(rest.size()));
  }
  AppendBytes(out, rest);
  return out;
}

}  // namespace fixture
