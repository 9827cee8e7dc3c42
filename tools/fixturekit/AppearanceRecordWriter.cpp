/*
 * Builds binary style records from specifications, each writer returning a fresh buffer that
 * larger writers splice into their own. Frame, font, text and image writers form the bottom layer,
 * WriteStyleDescRecord builds on them, and most of the later style records begin with its output.
 * The version in a specification decides which fields appear, so the thresholds and the order of
 * the appends are the format itself. Newer fields often sit in a part that starts with its own
 * length, opened by nBeginSized and closed by EndSized.
 */
#include "tools/fixturekit/AppearanceRecordWriter.h"

#include <cstring>
#include <optional>

namespace fixture {

namespace {

// These shapes, 23 and 27 to 29, carry two extra words for the corner size in a frame record; 30
// is outside the range.
bool IsRounded(int32_t shape) { return shape == 23 || (shape >= 27 && shape <= 29); }

// A part that begins with its own byte length: a placeholder word, filled
// in when the part ends.
size_t nBeginSized(Bytes& out) {
  // An offset is returned rather than a pointer, because later appends may move the buffer's
  // storage. Each offset must be passed to EndSized once the part is complete, or its length stays
  // zero.
  const size_t at = out.size();
  AppendU32(out, 0);
  return at;
}

// A given length stands in for the true one (records that lie about it).
void EndSized(Bytes& out, size_t at, std::optional<uint32_t> given = std::nullopt) {
  // The length counts its own four bytes: a part begun at offset 40 in a buffer that now ends at
  // 60 gets 20, and an empty part gets 4.
  const uint32_t length = given.value_or(uint32_t(out.size() - at));
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(length >> (8 * i));
}

}  // namespace

// Version 0 means a record without a version word, which then also lacks every field tested for
// below. The later fields accumulate: 603 has the caption width and the line height, and 604 adds
// the extension.
Bytes WriteCaptionedFrameRecord(const CaptionedFrameSpec& spec) {
  Bytes out = WriteFrameStyleRecord(spec.frame);
  if (spec.version != 0) AppendU32(out, spec.version);
  AppendU32(out, spec.caption);
  const Bytes style = WriteTextStyleRecord(spec.captionStyle);
  out.insert(out.end(), style.begin(), style.end());
  AppendU32(out, uint32_t(spec.position));
  for (int32_t margin : spec.margins) AppendU32(out, uint32_t(margin));
  if (spec.version >= 602) AppendU32(out, uint32_t(spec.captionWidth));
  if (spec.version >= 603) AppendU32(out, uint32_t(spec.lineHeight));
  if (spec.version >= 604) {
    // The extension's length includes its own word, as in EndSized, so an empty extension is
    // stored as 4.
    AppendU32(out, uint32_t(4 + spec.extension.size()));
    out.insert(out.end(), spec.extension.begin(), spec.extension.end());
  }
  return out;
}

// Versions below 256 have no version word and end after the seven frame and text pairs. Versions
// 256 to 258 may add a colour and flags but have no sized tail; from 259 on everything further
// goes inside the tail.
Bytes WriteStateSetDescRecord(const StateSetDescSpec& spec) {
  Bytes out;
  const uint32_t v = spec.version;
  auto append = [&out](const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };
  if (v >= 256) AppendU32(out, v), AppendU32(out, 1);
  for (int32_t word : {spec.w1, spec.w2, spec.w3}) AppendU32(out, uint32_t(word));
  append(WriteImageSettingsRecord(spec.imageA));
  append(WriteImageSettingsRecord(spec.imageB));
  AppendU32(out, uint32_t(spec.w4));
  AppendU32(out, uint32_t(spec.w5));
  // Frame and text style alternate for each of the seven states, rather than all frames coming
  // first. The comma keeps both appends inside the loop.
  for (int i = 0; i < 7; ++i) append(WriteFrameStyleRecord(spec.frames[i])), append(WriteTextStyleRecord(spec.texts[i]));
  if (v > 256) AppendU32(out, spec.colour1);
  if (v >= 258) AppendU32(out, spec.flags);
  if (v < 259) return out;
  const size_t tail = nBeginSized(out);
  AppendU32(out, uint32_t(spec.w6));
  AppendU32(out, uint32_t(spec.firstWords[0]));
  AppendU32(out, uint32_t(spec.secondWords[0]));
  if (v >= 260) AppendU32(out, spec.imageModeWord);
  // Entry 0 of both arrays was already written above for every version with a tail, so this loop
  // starts at 1 and adds the other six pairs.
  if (v >= 262)
    for (int i = 1; i < 7; ++i) AppendU32(out, uint32_t(spec.firstWords[i])), AppendU32(out, uint32_t(spec.secondWords[i]));
  if (v > 262) AppendU32(out, 0);
  if (v > 263) AppendU32(out, 0), AppendU32(out, 0);
  if (v > 264) append(StringRecord(spec.name));
  if (v >= 266) {
    AppendU32(out, uint32_t(spec.imageMode));
    // The image frame is present only for mode 3, so the mode word must come before it.
    if (spec.imageMode == 3) append(WriteImageFrameRecord(spec.imageFrame));
  }
  if (v > 266) AppendU32(out, uint32_t(spec.margin));
  if (v > 267) AppendU32(out, spec.colour2), AppendU32(out, uint32_t(spec.w7));
  if (v > 268) AppendU32(out, uint32_t(spec.w8));
  if (v >= 270) {
    AppendU32(out, spec.gradients);
    // Any nonzero value turns the gradients on. Version 270 then writes one pair, which is two
    // blocks of eleven words or 88 bytes; later versions write seven pairs, 14 blocks or 616
    // bytes.
    const int pairs = spec.gradients == 0 ? 0 : v > 270 ? 7 : 1;
    for (int g = 0; g < 2 * pairs; ++g) {
      for (int i = 0; i < 6; ++i) AppendU32(out, 0);
      AppendU32(out, uint32_t(spec.gradientWord));
      for (int i = 0; i < 4; ++i) AppendU32(out, 1000);
    }
  }
  EndSized(out, tail);
  return out;
}

Bytes WriteStyleDescRecord(const StyleDescSpec& spec) {
  Bytes out;
  // A record without a version word follows the layout of 7000, so it has neither the number nor
  // the tail. Tests below use this effective version, while the word itself depends on the version
  // given.
  const uint32_t version = spec.version == 0 ? 7000 : spec.version;
  if (spec.version != 0) AppendU32(out, spec.version);
  const Bytes name = StringRecord(spec.name);
  out.insert(out.end(), name.begin(), name.end());
  const Bytes frame = WriteCaptionedFrameRecord(spec.frame);
  out.insert(out.end(), frame.begin(), frame.end());
  if (version > 7000) AppendU32(out, uint32_t(spec.number));
  if (version < 7002) return out;
  // Version 7002 has a tail with no fixed words, so its length is 4 when nothing extra is given;
  // 7003 gives 8 and 7005 gives 12.
  const size_t tail = nBeginSized(out);
  if (version > 7002) AppendU32(out, 0);
  if (version > 7004) AppendU32(out, 0);
  out.insert(out.end(), spec.tailExtra.begin(), spec.tailExtra.end());
  EndSized(out, tail);
  return out;
}

// The version wraps the base record on both sides: 701 goes in front and the reserved word behind,
// and both are left out together.
Bytes WritePlainStyleDescRecord(const PlainStyleDescSpec& spec) {
  Bytes out;
  if (spec.versioned) AppendU32(out, 701);
  const Bytes base = WriteStyleDescRecord(spec.base);
  out.insert(out.end(), base.begin(), base.end());
  if (spec.versioned) AppendU32(out, spec.reserved);
  return out;
}

// The version word follows the base record and is written even when it is zero. Versions 3 and 4
// have a tail that holds only the extra bytes; the texts join at 5 and the flag at 6.
Bytes WriteInsetStyleDescRecord(const InsetStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  AppendU32(out, spec.version);
  if (spec.version >= 2) AppendU32(out, 0);
  Append(out, WriteFrameStyleRecord(spec.inner));
  AppendU32(out, uint32_t(spec.horizontalMargin));
  AppendU32(out, uint32_t(spec.verticalMargin));
  for (const FrameStyleSpec& frame : spec.states) Append(out, WriteFrameStyleRecord(frame));
  AppendU32(out, spec.colour);
  if (spec.version < 3) return out;
  const size_t tail = nBeginSized(out);
  if (spec.version >= 5) {
    Append(out, StringRecord(spec.firstText));
    Append(out, StringRecord(spec.secondText));
  }
  if (spec.version >= 6) AppendU32(out, uint32_t(spec.flag));
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteTaggedInsetStyleDescRecord(const TaggedInsetStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  // An untagged record is exactly the base record, and the version and inset are ignored.
  if (!spec.tagged) return out;
  AppendU32(out, 0x12345EF3);
  AppendU32(out, spec.version);
  // Up to version 900 the record stops after the version word, with neither inset nor tail.
  if (spec.version <= 900) return out;
  Append(out, WriteInsetStyleDescRecord(spec.inset));
  const size_t tail = nBeginSized(out);
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteNestedInsetStyleDescRecord(const NestedInsetStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  // The base record's version decides whether anything follows it. A base version of 0 also stops
  // here, in line with its treatment as 7000.
  if (spec.base.version < 7004) return out;
  AppendU32(out, spec.marker);
  const size_t tail = nBeginSized(out);
  // The sized part is written for every marker, but the inset goes into it only from 12025 on.
  // With a lower marker it holds just the extra bytes.
  if (spec.marker >= 12025) Append(out, WriteInsetStyleDescRecord(spec.inset));
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

// A negative version selects the form without a version word, which ends after the colour. Version
// 0 does write its word and adds the inset, and from version 1 the sized tail follows.
Bytes WriteFontFrameStyleDescRecord(const FontFrameStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  if (spec.version >= 0) AppendU32(out, uint32_t(spec.version));
  Append(out, WriteFontRecord(spec.font));
  Append(out, WriteFrameStyleRecord(spec.frame));
  AppendU32(out, spec.colour);
  if (spec.version < 0) return out;
  Append(out, WriteInsetStyleDescRecord(spec.inset));
  if (spec.version < 1) return out;
  const size_t tail = nBeginSized(out);
  AppendU32(out, spec.extraText);
  if (spec.extraText) Append(out, WriteTextStyleRecord(spec.extraStyle));
  if (spec.version >= 2) AppendU32(out, spec.word);
  if (spec.version >= 3) {
    Append(out, WriteFrameStyleRecord(spec.skin));
    AppendU32(out, 130);
    // This sized part lies inside the tail. Its length covers only its own word and the skin name,
    // while the tail's length, filled in afterwards, covers it as well.
    const size_t name = nBeginSized(out);
    Append(out, StringRecord(spec.skinName));
    EndSized(out, name);
  }
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteTextPairStyleDescRecord(const TextPairStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  // Below 2 both the version word and the inset are missing. Version 2 has both but no tail, 3 and
  // 4 have a tail without the margin, and 5 adds the margin.
  const bool versioned = spec.version >= 2;
  if (versioned) AppendU32(out, uint32_t(spec.version));
  Append(out, WriteTextStyleRecord(spec.first));
  Append(out, WriteTextStyleRecord(spec.second));
  AppendU32(out, uint32_t(spec.word));
  Append(out, WriteFrameStyleRecord(spec.frame));
  if (versioned) Append(out, WriteInsetStyleDescRecord(spec.inset));
  if (spec.version < 3) return out;
  const size_t tail = nBeginSized(out);
  if (spec.version >= 5) AppendU32(out, uint32_t(spec.margin));
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteCompositeStyleDescRecord(const CompositeStyleDescSpec& spec) {
  Bytes out = WriteFontFrameStyleDescRecord(spec.own);
  // Without parts the result is the plain font and frame record, with no marker to say that the
  // parts are absent.
  if (!spec.parts) return out;
  AppendU32(out, 6001);
  Append(out, WriteFontFrameStyleDescRecord(spec.first));
  Append(out, WriteTextPairStyleDescRecord(spec.second));
  AppendU32(out, spec.word);
  Append(out, WriteFrameStyleRecord(spec.frame));
  AppendU32(out, spec.colour);
  return out;
}

Bytes WriteTripleFrameStyleDescRecord(const TripleFrameStyleDescSpec& spec) {
  Bytes out;
  AppendU32(out, spec.version);
  // Two sized parts stand side by side here. The first is closed before the second is begun, so
  // the pair's length doesn't take in the captions.
  const size_t pair = nBeginSized(out);
  Append(out, WriteTextPairStyleDescRecord(spec.pair));
  EndSized(out, pair);
  const size_t captions = nBeginSized(out);
  for (const CaptionedFrameSpec& caption : spec.captions) Append(out, WriteCaptionedFrameRecord(caption));
  for (uint32_t colour : spec.colours) AppendU32(out, colour);
  Append(out, spec.tailExtra);
  EndSized(out, captions);
  return out;
}

Bytes WriteFontSetStyleDescRecord(const FontSetStyleDescSpec& spec) {
  Bytes out;
  if (spec.version > 1000) AppendU32(out, uint32_t(spec.version));
  Append(out, WritePlainStyleDescRecord(spec.plain));
  // Up to version 1000 the record is just the plain style, without a version word or fonts.
  if (spec.version <= 1000) return out;
  AppendU32(out, uint32_t(spec.fonts.size()));
  for (const FontSpec& font : spec.fonts) Append(out, WriteFontRecord(font));
  // The start of the tail is noted for every version, but only from 1003 on is a length word put
  // there. In 1002 the colours follow the fonts without a length, and in 1001 only the extra bytes
  // do.
  const size_t tail = out.size();
  if (spec.version >= 1003) AppendU32(out, 0);
  if (spec.version >= 1002)
    for (uint32_t colour : spec.colours) AppendU32(out, colour);
  Append(out, spec.tailExtra);
  if (spec.version >= 1003) EndSized(out, tail);
  return out;
}

Bytes WriteKindStyleDescRecord(const KindStyleDescSpec& spec) {
  const uint32_t v = spec.version;
  Bytes out = WriteStyleDescRecord(spec.base);
  // The version takes one byte here, not a word, and version 0 leaves it out. The kind byte is
  // always written.
  if (v != 0) out.push_back(spec.version);
  out.push_back(spec.kind);
  Append(out, WriteFrameStyleRecord(spec.frame));
  for (uint32_t colour : spec.firstColours) AppendU32(out, colour);
  Append(out, WriteTextStyleRecord(spec.text));
  if (v != 0)
    for (uint32_t colour : spec.secondColours) AppendU32(out, colour);
  // Version 16 has this word but ends right after it; from 17 on the word is followed by the sized
  // tail.
  if (v >= 16) AppendU32(out, spec.word);
  if (v <= 16) return out;
  const size_t tail = nBeginSized(out);
  Append(out, WriteFrameStyleRecord(spec.secondFrame));
  Append(out, WriteTextStyleRecord(spec.secondText));
  for (uint32_t word : spec.tailWords) AppendU32(out, word);
  Append(out, WriteImageSettingsRecord(spec.image));
  if (v >= 18) AppendU32(out, spec.secondWord);
  if (v >= 19) AppendU32(out, spec.colour);
  if (v >= 20) Append(out, StringRecord(spec.text2));
  if (v >= 21) {
    AppendU32(out, spec.textColour);
    for (uint32_t word : spec.reserved) AppendU32(out, word);
    AppendU32(out, spec.thirdWord);
  }
  if (v >= 22) AppendU32(out, spec.lastWord);
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteImageSetStyleDescRecord(const ImageSetStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  Append(out, WriteImageSettingsRecord(spec.first));
  Append(out, WriteImageSettingsRecord(spec.second));
  AppendU32(out, spec.framesWord);
  AppendU32(out, spec.colour);
  // The word just written tells whether the frames follow: only the value 2 brings both, and any
  // other value ends the record.
  if (spec.framesWord != 2) return out;
  Append(out, WriteFrameStyleRecord(spec.frame));
  Append(out, WriteFrameStyleRecord(spec.secondFrame));
  return out;
}

Bytes WriteTextBoxStyleDescRecord(const TextBoxStyleDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  // Text needs the mark: an unmarked record drops its text and its extra bytes. A marked one with
  // empty text still gets a marker, but the value that goes without a tail.
  const bool text = spec.marked && !spec.text.empty();
  if (spec.marked) AppendU32(out, text ? 0xFBADC0DF : 0xFBADC0DE);
  for (uint32_t word : spec.words) AppendU32(out, word);
  if (!text) return out;
  const size_t tail = nBeginSized(out);
  Append(out, StringRecord(spec.text));
  Append(out, spec.tailExtra);
  EndSized(out, tail);
  return out;
}

Bytes WriteImagePairDescRecord(const ImagePairDescSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  // The braces build the three parts from left to right into a temporary list that lives until the
  // loop ends, so the references stay valid.
  for (const Bytes& part : {WriteImageSettingsRecord(spec.first), WriteFrameStyleRecord(spec.frame),
                            WriteImageSettingsRecord(spec.second)})
    out.insert(out.end(), part.begin(), part.end());
  AppendU32(out, spec.word);
  return out;
}

Bytes WriteImageSettingsRecord(const ImageSettingsSpec& spec) {
  Bytes out;
  if (spec.version != 0) AppendU32(out, spec.version);
  // Version 0 has no version word and ten words, 40 bytes in all. The eleventh word arrives with
  // version 10, the zooms and two tail words with 11, and four more tail words with 12.
  const int words = spec.version >= 10 ? 11 : 10;
  for (int i = 0; i < words; ++i) AppendU32(out, spec.words[i]);
  if (spec.version < 11) return out;
  for (double zoom : {spec.zoomX, spec.zoomY}) {
    uint64_t bits;
    // Copying the bytes takes the double's bit pattern without converting its value. The low half
    // goes first: 1.0 is 0x3FF0000000000000, so the words are 0 and then 0x3FF00000.
    std::memcpy(&bits, &zoom, 8);
    AppendU32(out, uint32_t(bits));
    AppendU32(out, uint32_t(bits >> 32));
  }
  const int tail = spec.version >= 12 ? 6 : 2;
  for (int i = 0; i < tail; ++i) AppendU32(out, spec.tail[i]);
  return out;
}

Bytes WriteFontRecord(const FontSpec& spec) {
  Bytes out;
  for (int32_t word : {spec.height, spec.width, spec.escapement, spec.orientation, spec.weight})
    AppendU32(out, uint32_t(word));
  out.insert(out.end(), spec.flags, spec.flags + 8);
  if (spec.oldFace) {
    // The old form stores the face in a fixed 32-byte field filled with zeros. At most 31
    // characters are copied, each cut to its low byte, so the last byte is always zero and ends
    // the name.
    Bytes face(32, 0);
    for (size_t i = 0; i < spec.face.size() && i < 31; ++i) face[i] = uint8_t(spec.face[i]);
    out.insert(out.end(), face.begin(), face.end());
  } else {
    const Bytes face = StringRecord(spec.face, true);
    out.insert(out.end(), face.begin(), face.end());
  }
  AppendU32(out, spec.colour);
  return out;
}

Bytes WriteTextStyleRecord(const TextStyleSpec& spec) {
  Bytes out;
  if (spec.version != 0) AppendU32(out, spec.version);
  for (uint32_t word : {spec.background, spec.richText, spec.horizontal, spec.vertical}) AppendU32(out, word);
  const Bytes font = WriteFontRecord(spec.font);
  out.insert(out.end(), font.begin(), font.end());
  // The version tested is the text style's own; the font record embedded before this point has
  // none. Version 601 adds one word, and 602 adds three more after it.
  if (spec.version >= 601) AppendU32(out, spec.multiLine);
  if (spec.version >= 602)
    for (uint32_t word : {spec.effect, spec.effectColour, spec.effectColour2}) AppendU32(out, word);
  return out;
}

Bytes WriteImageFrameRecord(const ImageFrameSpec& spec) {
  Bytes out;
  AppendU32(out, spec.version);
  for (int32_t word : {spec.left, spec.right, spec.top, spec.bottom}) AppendU32(out, uint32_t(word));
  for (int32_t word : spec.tiling) AppendU32(out, uint32_t(word));
  for (int32_t word : spec.parts) AppendU32(out, uint32_t(word));
  return out;
}

Bytes WriteFrameStyleRecord(const FrameStyleSpec& spec) {
  Bytes out;
  // Version 0 writes no version word and follows the layout of 600, so the record ends after the
  // colours, the width and any corner words.
  const uint32_t version = spec.version == 0 ? 600 : spec.version;
  if (spec.version != 0) AppendU32(out, spec.version);
  AppendU32(out, uint32_t(spec.shape));
  for (uint32_t word : {spec.background, spec.frameColour, spec.secondColour, uint32_t(spec.width)})
    AppendU32(out, word);
  if (IsRounded(spec.shape)) {
    AppendU32(out, uint32_t(spec.cornerWidth));
    AppendU32(out, uint32_t(spec.cornerHeight));
  }
  if (version < 602) return out;
  const size_t extension = nBeginSized(out);
  // Image data needs both shape 24 and version 603. An older version with that shape still writes
  // its extension, but without the name and image frame.
  if (spec.shape == 24 && version >= 603) {
    out.insert(out.end(), spec.imageName.begin(), spec.imageName.end());
    // The name has no length in front, so this zero byte marks its end.
    out.push_back(0);
    const Bytes frame = WriteImageFrameRecord(spec.imageFrame);
    out.insert(out.end(), frame.begin(), frame.end());
    if (version >= 604) AppendU32(out, uint32_t(spec.stateCount));
  }
  if (version >= 605) {
    // The first word tells whether a sub-record follows. The stored size counts its own word, so a
    // sub-record of 12 bytes is written with 16.
    if (spec.subRecord) {
      AppendU32(out, 1);
      AppendU32(out, 0);  // the skipped word
      AppendU32(out, uint32_t(spec.subRecord->size() + 4));
      out.insert(out.end(), spec.subRecord->begin(), spec.subRecord->end());
    } else {
      AppendU32(out, 0);
    }
  }
  if (version >= 609 && spec.shape == 30) {
    AppendU32(out, uint32_t(spec.payload.size()));
    out.insert(out.end(), spec.payload.begin(), spec.payload.end());
  }
  out.insert(out.end(), spec.unknownTail.begin(), spec.unknownTail.end());
  // This is the one call that may pass a given length. It changes only the stored number, and the
  // bytes of the extension stay as written.
  EndSized(out, extension, spec.extensionLength);
  return out;
}

}  // namespace fixture
