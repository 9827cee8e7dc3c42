/*
 * Writes table list-element records by nesting: the captioned record holds an element record,
 * which in turn holds style, font and frame records made by other writers. Each version test adds
 * items after those of earlier versions, so the order of the tests is the stored order. Whatever
 * grows with the version is mostly kept in tails, whose length word is computed from content built
 * beforehand. The compact record is built separately and appends its versioned items directly.
 */
#include "tools/fixturekit/ListElementRecordWriter.h"

namespace fixture {

namespace {

// A tail: its length (itself included), then its content.
void AppendTail(Bytes& out, const Bytes& content) {
  AppendU32(out, uint32_t(content.size() + 4));
  Append(out, content);
}

// Builds only the content; the caller puts the length in front. Versions are cumulative, so 612
// also carries what 607 to 611 brought.
Bytes ElementTail(const ListElementStyleDescSpec& spec) {
  const int32_t v = spec.version;
  Bytes tail;
  if (v >= 607) AppendU32(tail, uint32_t(spec.h4));
  if (v >= 608)
    for (const FrameStyleSpec& frame : spec.listFrames) Append(tail, WriteFrameStyleRecord(frame));
  if (v >= 609) Append(tail, StringRecord(spec.skinName));
  if (v >= 610) AppendU32(tail, uint32_t(spec.margin));
  // The gauge and kind records get a length of their own inside the outer tail, while the frames
  // around them are appended bare.
  if (v >= 611) AppendTail(tail, GaugeAppearanceRecord(spec.gauge));
  if (v >= 612) AppendTail(tail, WriteKindStyleDescRecord(spec.kind));
  if (v >= 613) Append(tail, WriteCaptionedFrameRecord(spec.frameE));
  if (v >= 614) Append(tail, WriteFrameStyleRecord(spec.frameF));
  if (v >= 615) AppendU32(tail, spec.k4);
  if (v >= 616) Append(tail, StringRecord(spec.s3));
  if (v >= 617) {
    AppendU32(tail, 14022);
    Bytes placements;
    for (int32_t placement : spec.placements) AppendU32(placements, uint32_t(placement));
    AppendU32(placements, spec.g7);
    // Six placements and g7 make 28 bytes, so the length word here is 32.
    AppendTail(tail, placements);
  }
  if (v >= 618) Append(tail, StringRecord(spec.s4));
  if (v >= 619) AppendU32(tail, spec.lastWord);
  Append(tail, spec.tailExtra);
  return tail;
}

void AppendFont(Bytes& out, const FontSpec& font, uint32_t text, uint32_t background) {
  Append(out, WriteFontRecord(font));
  AppendU32(out, text);
  AppendU32(out, background);
}

}  // namespace

Bytes WriteListElementStyleDescRecord(const ListElementStyleDescSpec& spec) {
  Bytes out;
  if (spec.tagged) {
    AppendU32(out, uint32_t(spec.version));
    Append(out, WriteTextPairStyleDescRecord(spec.pair));
  } else {
    // The untagged form takes just the base of the pair; the pair's other fields are not stored,
    // and the version comes after the base instead of in front.
    Append(out, WriteStyleDescRecord(spec.pair.base));
    AppendU32(out, uint32_t(spec.version));
  }
  Append(out, WriteTextStyleRecord(spec.a));
  Append(out, WriteTextStyleRecord(spec.b));
  // The last of these seven words is fixed at 1 and has no field in the spec.
  for (uint32_t word : {spec.w1, spec.w2, spec.k1, spec.w3, spec.k2, spec.w4, 1u}) AppendU32(out, word);
  Append(out, WriteCaptionedFrameRecord(spec.header));
  AppendU32(out, spec.w5);
  AppendU32(out, uint32_t(spec.h1));
  Append(out, StringRecord(spec.s2));
  AppendU32(out, spec.h2);
  Append(out, WriteFrameStyleRecord(spec.frameD));
  if (spec.version >= 604) AppendU32(out, uint32_t(spec.h3));
  // Version 606 already has the tail, though none of its items: without tailExtra it is the length
  // word 4 alone. Below 606 tailExtra is not written.
  if (spec.version >= 606) AppendTail(out, ElementTail(spec));
  return out;
}

Bytes WriteCaptionedListStyleDescRecord(const CaptionedListStyleDescSpec& spec) {
  Bytes out;
  AppendU32(out, spec.version);
  Append(out, WriteListElementStyleDescRecord(spec.element));
  // Version 0 still writes a tail, an empty one of length 4, and ignores the text. From version 1
  // an empty text is stored as a string record.
  AppendTail(out, spec.version > 0 ? StringRecord(spec.text) : Bytes{});
  return out;
}

Bytes WriteCompactListStyleDescRecord(const CompactListStyleDescSpec& spec) {
  const int32_t v = spec.version;
  Bytes out = WriteStyleDescRecord(spec.base);
  AppendU32(out, uint32_t(v));
  if (v != 1) AppendU32(out, uint32_t(spec.x1));
  AppendU32(out, uint32_t(spec.x2));
  AppendU32(out, uint32_t(spec.x3));
  AppendFont(out, spec.rowFont, spec.rowText, spec.rowBackground);
  AppendFont(out, spec.selectedFont, spec.selectedText, spec.selectedBackground);
  AppendU32(out, spec.pairBackground);
  AppendU32(out, 0xFBADC0DE);
  if (v >= 2) Append(out, WriteFrameStyleRecord(spec.pairFrame));
  if (v >= 3) Append(out, WriteInsetStyleDescRecord(spec.inset));
  if (v >= 4) {
    Append(out, WriteKindStyleDescRecord(spec.kind));
    AppendU32(out, uint32_t(spec.pairWord));
    Append(out, StringRecord(spec.text));
  }
  if (v >= 5) {
    // Both frames come first, then both backgrounds; they are not interleaved by row.
    for (const FrameStyleSpec& frame : spec.listFrames) Append(out, WriteFrameStyleRecord(frame));
    for (uint32_t colour : spec.backgrounds) AppendU32(out, colour);
  }
  if (v >= 6)
    for (uint32_t colour : spec.texts) AppendU32(out, colour);
  if (v >= 7) AppendU32(out, uint32_t(spec.x4));
  // No content, so just the length word 4.
  if (v >= 8) AppendTail(out, {});
  return out;
}

}  // namespace fixture
