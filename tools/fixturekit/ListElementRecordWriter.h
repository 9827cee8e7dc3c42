#pragma once
// Writer of the list-element description records of tables: the tagged
// record (619, or 602 to 704; an untagged form starts with the base
// record), the captioned record around it and the compact record of the
// hierarchical table, each item from the version that stores it.
#include <cstdint>
#include <string>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace fixture {

// The tagged form: the version, the list's record, then the element's
// items; untagged: the base record, the version, the element's items. From
// 606 the rest lies in a tail (H4 from 607, the two frames from 608, the
// skin name from 609, the margin from 610, the gauge from 611, the kind
// from 612, frame E from 613, frame F from 614, K4 from 615, S3 from 616,
// the placements from 617, S4 from 618, the last word from 619).
struct ListElementStyleDescSpec {
  int32_t version = 619;
  bool tagged = true;
  TextPairStyleDescSpec pair;
  TextStyleSpec a = TextOfColours(0xFFFFFF, 0), b = TextOfColours(0xE8FFFF, 0);
  uint32_t w1 = 1, w2 = 0, k1 = 0, w3 = 1, k2 = 0, w4 = 1;
  CaptionedFrameSpec header;
  uint32_t w5 = 0;
  int32_t h1 = 14;
  std::u16string s2;
  uint32_t h2 = 0;
  FrameStyleSpec frameD = FrameOfShape(6, 0xF2000000);
  int32_t h3 = 17, h4 = 0;
  FrameStyleSpec listFrames[2] = {FrameOfShape(1), FrameOfShape(1)};
  std::u16string skinName;
  int32_t margin = 0;
  GaugeAppearanceSpec gauge;
  KindStyleDescSpec kind;
  CaptionedFrameSpec frameE;
  FrameStyleSpec frameF = FrameOfShape(14, 0xF2000000);
  uint32_t k4 = 0xF4000000;
  std::u16string s3;
  int32_t placements[6] = {2, 0, 0, 2, 0, 0};
  uint32_t g7 = 0;
  std::u16string s4;
  uint32_t lastWord = 0;
  Bytes tailExtra;  // bytes of a later version inside the tail
};

// The version (1, or 0 without the text), the element record, the text T
// in a tail.
struct CaptionedListStyleDescSpec {
  uint32_t version = 1;
  ListElementStyleDescSpec element;
  std::u16string text;
};

// The compact record: the base record, the version (6; 8 with the layout
// word; 1 to 7), X1 (not from version 1), X2, X3, the row font and its
// colours, the selected font and its colours, the pair frame's background,
// a spare word, then the pair frame from 2, the inset record from 3, the
// kind record, the pair's word and T from 4, the two frames and the row
// backgrounds from 5, the row text colours from 6, X4 from 7, an empty
// tail from 8.
struct CompactListStyleDescSpec {
  StyleDescSpec base;
  int32_t version = 6;
  int32_t x1 = 1, x2 = 1, x3 = 0, x4 = 0;
  FontSpec rowFont = FontOfColour(0xF4000000);
  uint32_t rowText = 0xF4000000, rowBackground = 0xF4800000;
  FontSpec selectedFont = FontOfColour(0xF5800000);
  uint32_t selectedText = 0xF5800000, selectedBackground = 0xF5000000;
  uint32_t pairBackground = 0xF4800000;
  FrameStyleSpec pairFrame = FrameOfShape(5, 0xF4800000);
  InsetStyleDescSpec inset;
  KindStyleDescSpec kind;
  int32_t pairWord = 18;
  std::u16string text;
  FrameStyleSpec listFrames[2] = {FrameOfShape(1), FrameOfShape(1)};
  uint32_t backgrounds[2] = {0xF4800000, 0xF4800000}, texts[2] = {0xF4000000, 0xF4000000};
};

Bytes WriteListElementStyleDescRecord(const ListElementStyleDescSpec& spec);
Bytes WriteCaptionedListStyleDescRecord(const CaptionedListStyleDescSpec& spec);
Bytes WriteCompactListStyleDescRecord(const CompactListStyleDescSpec& spec);

}  // namespace fixture
