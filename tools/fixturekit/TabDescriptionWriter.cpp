#include "tools/fixturekit/TabDescriptionWriter.h"

#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace fixture {

Bytes TabPanePart(const TabPaneSpec& spec) {
  Bytes part;
  if (spec.version != 600) AppendU32(part, uint32_t(spec.version));
  Append(part, StringRecord(spec.caption));
  Append(part, StringRecord(spec.imageName));
  AppendU32(part, uint32_t(spec.state));
  if (spec.version > 600) Append(part, StringRecord(spec.text));
  if (spec.version > 601) AppendU32(part, uint32_t(spec.visibility));
  Append(part, spec.fieldList);
  return part;
}

Bytes TabPart(const TabPartSpec& spec) {
  const int32_t v = spec.version;
  Bytes part;
  for (int32_t word : {v, spec.tabHeight, spec.widthsFollowCaptions, spec.orientation, spec.tabsPerRow,
                       int32_t(spec.panes.size())})
    AppendU32(part, uint32_t(word));
  for (const Bytes& pane : spec.panes) Append(part, pane);
  const size_t blockAt = part.size();
  if (v >= 602) AppendU32(part, 0);
  if (v >= 603) AppendU32(part, 0);
  if (v >= 604) AppendU32(part, 0);
  if (v >= 605) AppendU32(part, uint32_t(spec.style));
  if (v >= 606) {
    for (int32_t word : {0, 1, 1, 1}) AppendU32(part, uint32_t(word));
    Append(part, StringRecord(u""));
    Append(part, StringRecord(u""));
    AppendU32(part, 0);
    AppendU32(part, 0);
    Append(part, spec.colourTable);
  }
  if (v >= 602) {
    const uint32_t length = uint32_t(part.size() - blockAt);
    for (int i = 0; i < 4; ++i) part[blockAt + size_t(i)] = uint8_t(length >> (8 * i));
  }
  return part;
}

Bytes TabAppearanceRecord(const TabAppearanceSpec& spec) {
  const int32_t v = spec.version;
  // The tab shows no caption of its own.
  StyleDescSpec base;
  base.frame.caption = 0;
  Bytes part = WriteStyleDescRecord(base);
  if (v != 600) AppendU32(part, uint32_t(v));
  AppendU32(part, uint32_t(spec.horizontalMargin));
  AppendU32(part, uint32_t(spec.verticalMargin));
  Append(part, WriteTextStyleRecord({}));
  Append(part, WriteTextStyleRecord({}));
  FrameStyleSpec body, tab;
  body.shape = 6, tab.shape = 1;
  body.background = tab.background = 0xF2000000;
  Append(part, WriteFrameStyleRecord(body));
  Append(part, WriteFrameStyleRecord(tab));
  AppendU32(part, spec.background);
  if (v > 600) Append(part, StringRecord(spec.topImage));
  for (int32_t after : {601, 602, 603, 604})
    if (v > after) AppendU32(part, 0);
  const size_t sizeAt = part.size();
  if (v >= 605) AppendU32(part, 0);
  if (v > 605) {
    Append(part, WriteImageSettingsRecord({}));
    Append(part, WriteImageSettingsRecord({}));
  }
  if (v > 606) AppendU32(part, 0);
  if (v >= 608)
    for (const std::u16string& image : spec.images) Append(part, StringRecord(image));
  if (v > 608) {
    AppendU32(part, 0xFF000001);
    Append(part, StringRecord(u""));
  }
  if (v >= 610) AppendU32(part, 1);
  if (v > 610) {
    Append(part, StringRecord(u""));
    AppendU32(part, 5);
    Append(part, StringRecord(u""));
    AppendU32(part, 5);
  }
  if (v > 611) AppendU32(part, uint32_t(spec.focusFlag));
  if (v > 612) {
    Append(part, StringRecord(u""));
    AppendU32(part, 5);
  }
  if (v > 613) AppendU32(part, uint32_t(spec.tabSpacing));
  Append(part, spec.tail);
  if (v >= 605) {
    const uint32_t length = uint32_t(part.size() - sizeAt);
    for (int i = 0; i < 4; ++i) part[sizeAt + size_t(i)] = uint8_t(length >> (8 * i));
  }
  return part;
}

namespace {

void PatchSize(Bytes& part, size_t at) {
  const uint32_t length = uint32_t(part.size() - at);
  for (int i = 0; i < 4; ++i) part[at + size_t(i)] = uint8_t(length >> (8 * i));
}

}  // namespace

Bytes ContainerPanePart(const ContainerPaneSpec& spec) {
  Bytes part;
  AppendU32(part, 601);
  const size_t sizeAt = part.size();
  AppendU32(part, 0);
  Append(part, StringRecord(spec.caption));
  Append(part, StringRecord(spec.imageName));
  AppendU32(part, uint32_t(spec.state));
  Append(part, StringRecord(spec.text));
  AppendU32(part, uint32_t(spec.visibility));
  Append(part, spec.fieldList);
  Append(part, spec.tail);
  PatchSize(part, sizeAt);
  return part;
}

Bytes PaneContainerPart(const PaneContainerSpec& spec) {
  Bytes part;
  AppendU32(part, uint32_t(spec.version));
  const size_t blockAt = part.size();
  for (int32_t word : {0, spec.headerHeight, int32_t(spec.panes.size()), spec.imageStates, spec.animate, spec.stretch})
    AppendU32(part, uint32_t(word));
  Append(part, StringRecord(u""));
  AppendU32(part, 0);
  for (const Bytes& pane : spec.panes) Append(part, pane);
  PatchSize(part, blockAt);
  return part;
}

}  // namespace fixture
