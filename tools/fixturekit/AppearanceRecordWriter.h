#pragma once
// Writer of the appearance records of control descriptions: the frame
// style record (versions 600 to 701, unversioned records of the oldest
// writers) and the nine-part image frame record, each item from the version
// that stores it. Knobs damage a record on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct ImageFrameSpec {
  uint32_t version = 701;
  int32_t left = 30, right = 30, top = 20, bottom = 50;
  int32_t tiling[3] = {1, 1, 1};
  int32_t parts[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

struct FrameStyleSpec {
  // 0: the unversioned oldest form, whose first word is the shape.
  uint32_t version = 609;
  int32_t shape = 0;
  uint32_t background = 0xFF000000, frameColour = 0xF1000000, secondColour = 0xF3000000;
  int32_t width = 1;
  int32_t cornerWidth = 4, cornerHeight = 4;
  std::string imageName;  // UTF-8, written zero-terminated
  ImageFrameSpec imageFrame;
  int32_t stateCount = 4;
  // A sub-record after the marker: the skipped word, then its bytes.
  std::optional<Bytes> subRecord;
  Bytes payload;  // shape 30, version 609 and later
  Bytes unknownTail;  // bytes of a later version inside the extension
  // Damage: an extension length other than the true one.
  std::optional<uint32_t> extensionLength;
};

// The font record: five int32 metrics, eight bytes of flags, the face name
// (a string record even when empty, or the older 32 bytes of 8-bit text),
// then the text colour.
struct FontSpec {
  int32_t height = -11, width = 0, escapement = 0, orientation = 0, weight = 400;
  uint8_t flags[8] = {0, 0, 0, 1, 0, 0, 0, 0};
  std::u16string face = u"Tahoma";
  bool oldFace = false;  // the 32-byte form
  uint32_t colour = 0;
};

// The text style record: versions 601 and 602, or 0 for the oldest form
// without a version word.
struct TextStyleSpec {
  uint32_t version = 601;
  uint32_t background = 0xFF000000, richText = 0, horizontal = 0, vertical = 0;
  FontSpec font;
  uint32_t multiLine = 0;
  uint32_t effect = 0, effectColour = 0x808080, effectColour2 = 0;
};

// The image settings record: version 12 (words 1-11, two doubles, words
// 16-21), or 11, 10 and the oldest form without version word (words 1-10).
struct ImageSettingsSpec {
  uint32_t version = 12;  // 0: no version word
  uint32_t words[11] = {1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0x00FF00FF};
  double zoomX = 1.0, zoomY = 1.0;
  uint32_t tail[6] = {0, 0, 10, 1, 0, 0};
};

// The captioned frame record: the frame style record, then the caption part
// (version 604, 603, 602, or 0 for the form of version 601 without word).
struct CaptionedFrameSpec {
  FrameStyleSpec frame;
  uint32_t version = 604;
  uint32_t caption = 1;
  TextStyleSpec captionStyle;
  int32_t position = 0;
  int32_t margins[4] = {0, 0, 0, 0};
  int32_t captionWidth = 0, lineHeight = -1;
  Bytes extension;  // bytes a later version keeps after the length word
};

Bytes WriteCaptionedFrameRecord(const CaptionedFrameSpec& spec);
Bytes WriteImageSettingsRecord(const ImageSettingsSpec& spec);

// The base record of appearance descriptions: version 7005 (or 7000 to
// 7004, or 0 for the oldest form starting with the name), the name as a
// string record, the captioned frame, the number, then the tail.
struct StyleDescSpec {
  uint32_t version = 7005;
  std::u16string name;
  CaptionedFrameSpec frame;
  int32_t number = 1;
  Bytes tailExtra;  // bytes of a later version inside the tail
};

// The static text's description: the word 701, the base record and a
// reserved word; without the word (version 700) the base record alone.
struct PlainStyleDescSpec {
  bool versioned = true;
  StyleDescSpec base;
  uint32_t reserved = 0;
};

// The scroll bar's description: the base record, the version (6, or 0 to
// 100), a reserved word from 2, the inner frame, two margins, three state
// frames, a colour, then from 3 a tail (two texts from 5, the flag from 6).
struct InsetStyleDescSpec {
  StyleDescSpec base;
  uint32_t version = 6;
  FrameStyleSpec inner;
  int32_t horizontalMargin = 0, verticalMargin = 0;
  FrameStyleSpec states[3];
  uint32_t colour = 0xF4000000;
  std::u16string firstText, secondText;
  int32_t flag = 1;
  Bytes tailExtra;  // bytes of a later version inside the tail
};

// The internal window field's description: the base record, then (unless
// untagged, the form of version 900) the tag 0x12345EF3, the version (901;
// 900 ends there), the inset record and an empty tail.
struct TaggedInsetStyleDescSpec {
  StyleDescSpec base;
  bool tagged = true;
  uint32_t version = 901;
  InsetStyleDescSpec inset;
  Bytes tailExtra;
};

// The menu's description: the base record, then (from base version 7004)
// the marker 12025 and a tail holding the inset record (below 12025 the
// tail holds no inset record).
struct NestedInsetStyleDescSpec {
  StyleDescSpec base;
  uint32_t marker = 12025;
  InsetStyleDescSpec inset;
  Bytes tailExtra;
};

// Records with one or two values other than the defaults.
inline FrameStyleSpec FrameOfShape(int32_t shape, uint32_t background = 0xFF000000) {
  FrameStyleSpec frame;
  frame.shape = shape, frame.background = background;
  return frame;
}
inline FontSpec FontOfColour(uint32_t colour) {
  FontSpec font;
  font.colour = colour;
  return font;
}
inline TextStyleSpec TextOfColours(uint32_t background, uint32_t text) {
  TextStyleSpec style;
  style.background = background, style.font.colour = text;
  return style;
}

// The edit field's description: the base record, the version (3, or 0 to
// 2; -1 writes the older form without it, which also lacks the inset
// record), the font, the content frame, a colour, the inset record, then
// from 1 a tail (the extra text flag and its style, from 2 a word, from 3
// the skin frame, the word 130 and a tail holding the skin's image name).
struct FontFrameStyleDescSpec {
  StyleDescSpec base;
  int32_t version = 3;
  FontSpec font = FontOfColour(0xF4000000);
  FrameStyleSpec frame = FrameOfShape(5);
  uint32_t colour = 0xF4800000;
  InsetStyleDescSpec inset;
  uint32_t extraText = 0;
  TextStyleSpec extraStyle;
  uint32_t word = 0;
  FrameStyleSpec skin = FrameOfShape(1, 0xF2000000);
  std::u16string skinName;
  Bytes tailExtra;  // bytes of a later version inside the tail
};

// The list's description: the base record, the version (5, or 2 to 102;
// 1 writes the older form without it, which also lacks the inset record),
// the pair's two text styles and word, a frame, the inset record, then
// from 3 a tail (the margin from 5).
struct TextPairStyleDescSpec {
  StyleDescSpec base;
  int32_t version = 5;
  TextStyleSpec first = TextOfColours(0xF4800000, 0);
  TextStyleSpec second = TextOfColours(0xF5000000, 0xF5800000);
  int32_t word = 15;
  FrameStyleSpec frame = FrameOfShape(5);
  InsetStyleDescSpec inset;
  int32_t margin = 0;
  Bytes tailExtra;
};

// The repeater's description: its own edit field record, then (unless
// without parts) the word 6001, the edit field record of the first part,
// the list record of the second, a word, a frame and a colour.
struct CompositeStyleDescSpec {
  FontFrameStyleDescSpec own;
  bool parts = true;
  FontFrameStyleDescSpec first;
  TextPairStyleDescSpec second;
  uint32_t word = 0;
  FrameStyleSpec frame = FrameOfShape(14, 0xF2000000);
  uint32_t colour = 0xF4000000;
};

// The tree view's description: the version (800; below it the reader
// stops), a tail holding the list's record, a tail holding three captioned
// frames and six colours.
struct TripleFrameStyleDescSpec {
  uint32_t version = 800;
  TextPairStyleDescSpec pair;
  CaptionedFrameSpec captions[3];
  uint32_t colours[6] = {0xF4800000, 0xF4800000, 0xF4800000, 0xF5000000, 0xF4000000, 0xF4000000};
  Bytes tailExtra;  // bytes of a later version inside the second tail
};

// The chart field's description: the version (1003, or 1001 and 1002;
// 1000 writes the older form, the image field's record alone), the image
// field's record, the font count and the fonts, then the seven colours,
// in a tail from 1003.
struct FontSetStyleDescSpec {
  int32_t version = 1003;
  PlainStyleDescSpec plain;
  std::vector<FontSpec> fonts = std::vector<FontSpec>(5);
  uint32_t colours[7] = {0xFBADC0DE, 0xFBADC0DE, 0xFBADC0DE, 0xFBADC0DE, 0xFBADC0DE, 0xFBADC0DE, 0xFBADC0DE};
  Bytes tailExtra;
};

// The window's description: the base record, image settings, a frame
// style, image settings, a word.
struct ImagePairDescSpec {
  StyleDescSpec base;
  ImageSettingsSpec first, second;
  FrameStyleSpec frame;
  uint32_t word = 0;
};

// The seven-state description record (tag 271), from the version that
// stores each field: 255 (no tag), 256 to 271.
struct StateSetDescSpec {
  uint32_t version = 271;
  int32_t w1 = 2, w2 = 1, w3 = 1, w4 = 1, w5 = 1;
  ImageSettingsSpec imageA, imageB;
  FrameStyleSpec frames[7];
  TextStyleSpec texts[7];
  uint32_t colour1 = 0xF6000000, flags = 1;
  int32_t w6 = 0;
  int32_t firstWords[7] = {}, secondWords[7] = {1, 1, 1, 1, 1, 1, 1};
  uint32_t imageModeWord = 0;
  std::u16string name;
  int32_t imageMode = 0;
  ImageFrameSpec imageFrame;
  int32_t margin = 0;
  uint32_t colour2 = 0xF6000000;
  int32_t w7 = 120, w8 = 0;
  uint32_t gradients = 0;
  int32_t gradientWord = 0;  // the single word of every gradient written
};

// The radio button's description: the base record, the version byte (23,
// or 16 to 22 and 10; 0 writes the older form without it), the kind byte,
// a frame, two colours, a text style, then from 10 two more colours, from
// 16 a word, and from 17 a tail (a frame, a text style, four words, image
// settings, from 18 a word, from 19 a colour, from 20 a text, from 21 a
// colour, 16 reserved bytes and a word, from 22 the last word).
struct KindStyleDescSpec {
  StyleDescSpec base;
  uint8_t version = 23;
  uint8_t kind = 3;
  FrameStyleSpec frame;
  uint32_t firstColours[2] = {0xF4000000, 0xF4800000};
  TextStyleSpec text;
  uint32_t secondColours[2] = {0xF1000000, 0xF3000000};
  uint32_t word = 1;
  FrameStyleSpec secondFrame = FrameOfShape(1, 0xF5000000);
  TextStyleSpec secondText;
  uint32_t tailWords[4] = {};
  ImageSettingsSpec image;
  uint32_t secondWord = 1, colour = 0xF5800000;
  std::u16string text2;
  uint32_t textColour = 0xFF000001;
  uint32_t reserved[4] = {};
  uint32_t thirdWord = 0, lastWord = 2;
  Bytes tailExtra;
};

// The slider's description: the base record, two image settings, a word
// (2 when the two frames follow), a colour, two frames.
struct ImageSetStyleDescSpec {
  StyleDescSpec base;
  ImageSettingsSpec first, second;
  uint32_t framesWord = 2;
  uint32_t colour = 0xF4000000;
  FrameStyleSpec frame, secondFrame = FrameOfShape(3);
};

// The spin button's description: the base record, the marker (0xFBADC0DF
// when a text follows, 0xFBADC0DE otherwise; unmarked: the older form
// without it), four words, then the text in a tail.
struct TextBoxStyleDescSpec {
  StyleDescSpec base;
  bool marked = true;
  uint32_t words[4] = {0xF2000000, 0xF3000000, 0xF1000000, 0xF4000000};
  std::u16string text;
  Bytes tailExtra;
};

Bytes WriteKindStyleDescRecord(const KindStyleDescSpec& spec);
Bytes WriteImageSetStyleDescRecord(const ImageSetStyleDescSpec& spec);
Bytes WriteTextBoxStyleDescRecord(const TextBoxStyleDescSpec& spec);
Bytes WriteStateSetDescRecord(const StateSetDescSpec& spec);
Bytes WriteStyleDescRecord(const StyleDescSpec& spec);
Bytes WritePlainStyleDescRecord(const PlainStyleDescSpec& spec);
Bytes WriteInsetStyleDescRecord(const InsetStyleDescSpec& spec);
Bytes WriteTaggedInsetStyleDescRecord(const TaggedInsetStyleDescSpec& spec);
Bytes WriteNestedInsetStyleDescRecord(const NestedInsetStyleDescSpec& spec);
Bytes WriteFontFrameStyleDescRecord(const FontFrameStyleDescSpec& spec);
Bytes WriteTextPairStyleDescRecord(const TextPairStyleDescSpec& spec);
Bytes WriteTripleFrameStyleDescRecord(const TripleFrameStyleDescSpec& spec);
Bytes WriteCompositeStyleDescRecord(const CompositeStyleDescSpec& spec);
Bytes WriteFontSetStyleDescRecord(const FontSetStyleDescSpec& spec);
Bytes WriteImagePairDescRecord(const ImagePairDescSpec& spec);
Bytes WriteFontRecord(const FontSpec& spec);
Bytes WriteTextStyleRecord(const TextStyleSpec& spec);
Bytes WriteImageFrameRecord(const ImageFrameSpec& spec);
Bytes WriteFrameStyleRecord(const FrameStyleSpec& spec);

}  // namespace fixture
