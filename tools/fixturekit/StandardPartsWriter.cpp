/*
 * Builds the stored parts of single controls, such as edits, buttons, gauges and menus, and the
 * appearance records that go with them. Each part is a fixed sequence of words and texts, with
 * spec fields set among constants, so position alone gives a value its meaning. Extensions are
 * collected in a buffer of their own and then passed through Sized, because their length comes
 * first. DefaultAppearanceRecord picks an appearance writer by control kind and mostly hands it a
 * default spec.
 */
#include "tools/fixturekit/StandardPartsWriter.h"

#include <bit>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/ListElementRecordWriter.h"

namespace fixture {

namespace {

// Takes unsigned words, so signed spec fields are cast at the call; a negative value keeps its
// two's complement bits.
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

void PutReal(Bytes& out, double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  // Low half first: 1.0 has the bits 0x3FF0000000000000 and is stored as the words 0 and
  // 0x3FF00000.
  Put(out, {uint32_t(bits), uint32_t(bits >> 32)});
}

// An option of version 14: caption, state, check value (unchecked), visible,
// stored text, three-state switch, then its sized extension.
Bytes OptionRecord(std::u16string_view caption) {
  Bytes out;
  PutText(out, caption);
  Put(out, {14, 0, 0, 1});
  PutText(out, u"");
  Put(out, {0});
  Bytes extension;
  Put(extension, {0});
  PutText(extension, u"");  // description
  PutText(extension, u"");  // image
  Put(extension, {1, 0, 0});
  PutText(extension, u"");  // groups
  // The extension is sized per option, so each option in a list carries its own length.
  Append(out, Sized(extension));
  return out;
}

}  // namespace

Bytes OptionsPart(const OptionsPartSpec& spec) {
  Bytes out;
  // The caption count must match the option records that follow; with no captions it is 0 and the
  // list is empty.
  Put(out, {13, uint32_t(spec.columns), uint32_t(spec.captions.size())});
  for (const std::u16string& caption : spec.captions) Append(out, OptionRecord(caption));
  PutText(out, u"");
  Put(out, {spec.threeState ? 0u : 1u, 1});  // the switch stored negated; one row spread
  // Aligned columns, two reserved, word 8, second rect, value by text,
  // reserved, spread rows, reserved, option style, skip hidden.
  Bytes extension;
  // Eleven words, 44 bytes, so Sized puts 48 in front. A word added here changes the length
  // without further edits.
  Put(extension, {1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1});
  Append(out, Sized(extension));
  return out;
}

Bytes GaugePart(const GaugePartSpec& spec) {
  Bytes out;
  Put(out, {9});
  PutText(out, u"");  // background image
  PutText(out, u"");  // bar image
  Put(out, {0, 0});   // shown text, direction
  // Maximum goes before minimum, as in the slider and spin parts; the edit part stores its two
  // limits the other way round.
  PutReal(out, spec.maximum);
  PutReal(out, spec.minimum);
  PutReal(out, spec.value);
  // Image source, shown text, hidden at zero, bar renderer, dial words, dial count.
  Bytes extension;
  Put(extension, {0, 0, 1, 0, 0, 0, 16});
  Append(out, Sized(extension));
  Put(out, {0, 0, 1});  // orientation, symmetric, bar image follows the bar
  return out;
}

Bytes GaugeAppearanceRecord(const GaugeAppearanceSpec& spec) {
  Bytes out = WriteStyleDescRecord(spec.base);
  Put(out, {spec.version});
  // This word sits in the middle of the record, so a wrong version shifts what comes after it.
  if (spec.version >= 16) Put(out, {spec.frameKind});
  // Two image settings records, both with default values; the spec has no say in them.
  Append(out, WriteImageSettingsRecord({}));
  Append(out, WriteImageSettingsRecord({}));
  Append(out, WriteTextStyleRecord(spec.text));
  if (spec.version >= 17) {
    Bytes options;
    Put(options, {spec.continuous, spec.inverted, 0, spec.gradient, spec.endColour});
    // Repeats the alignments already stored in the text style above. The options are then 28 bytes
    // and their length word 32, against 24 in version 17, before afterAlignments is added.
    if (spec.version >= 18) Put(options, {spec.text.horizontal, spec.text.vertical});
    Append(options, spec.afterAlignments);
    Append(out, Sized(options));
  }
  // These three words close the record in all versions, behind the sized options and not inside
  // them.
  Put(out, {spec.positive, spec.negative, spec.fourth});
  return out;
}

Bytes SunkenGaugeAppearanceRecord() {
  // Starts from the default gauge and changes just the frame shape and the caption, so it follows
  // any change of the defaults.
  GaugeAppearanceSpec gauge;
  gauge.base.frame.frame.shape = 5;
  gauge.base.frame.caption = 0;
  return GaugeAppearanceRecord(gauge);
}

Bytes FieldGroupPart(const FieldGroupPartSpec& spec) {
  Bytes out = spec.children;
  // Version 0 means the children alone, without marker, version word or sized rest.
  if (spec.version == 0) return out;
  Put(out, {0xDB3450A5, spec.version});
  Bytes rest;
  PutText(rest, spec.firstText);
  PutText(rest, spec.secondText);
  Put(rest, {uint32_t(spec.scrollable)});
  // The added items go at the end of the sized rest. A version below 1202 stores two texts and the
  // scroll word, and 1203 has both additions.
  if (spec.version >= 1202) Put(rest, {uint32_t(spec.areaWidth), uint32_t(spec.areaHeight)});
  if (spec.version >= 1203) Put(rest, {uint32_t(spec.groupMode)});
  Append(out, Sized(rest));
  return out;
}

Bytes InternalWindowPart(const InternalWindowPartSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version), uint32_t(spec.inlineFlag)});
  PutText(out, spec.source);
  if (spec.version >= 901) Put(out, {uint32_t(spec.independent)});
  Bytes rest;
  // Children are stored just when the inline flag is set; otherwise they are ignored even if the
  // spec holds some.
  if (spec.inlineFlag) Append(rest, spec.children);
  if (spec.version >= 902) Put(rest, {uint32_t(spec.optionA), uint32_t(spec.scroll)});
  if (spec.version >= 903) Put(rest, {uint32_t(spec.optionB)});
  if (spec.version >= 904) Put(rest, {uint32_t(spec.wordD), uint32_t(spec.wordE)});
  // The comma joins both writes under the one test, so the two texts appear together or not at
  // all.
  if (spec.version >= 905) PutText(rest, spec.text1), PutText(rest, spec.text2);
  if (spec.version >= 906) Put(rest, {uint32_t(spec.wordI)});
  // Before 901 the children follow bare. From 901 the rest has a length, so version 901 without
  // inline children still ends with the word 4.
  Append(out, spec.version >= 901 ? Sized(rest) : rest);
  return out;
}

Bytes SliderPart(const SliderPartSpec& spec) {
  Bytes out;
  Put(out, {6, uint32_t(spec.maximum), uint32_t(spec.minimum), 0, uint32_t(spec.step), 1, 1});
  PutText(out, u"");  // track picture
  Put(out, {1});
  PutText(out, u"");  // thumb picture
  Put(out, {2, 300, 300, 1});  // thumb mode, repeat delay and interval, thumb kind
  Bytes extension;
  Put(extension, {0, 0, 0});
  // Three zero words and the length word make 16 bytes.
  Append(out, Sized(extension));
  return out;
}

Bytes SpinPart(const SpinPartSpec& spec) {
  constexpr uint32_t kUpArrow = 0, kDownArrow = 2;
  Bytes out;
  Put(out, {kUpArrow, kDownArrow, uint32_t(spec.maximum), uint32_t(spec.minimum), uint32_t(spec.step), 300, 50, 1,
            3, 0, 0});
  PutText(out, u"");  // description
  Bytes rest;
  Put(rest, {0});  // no wrapping
  // A single word, stored behind the length 8.
  Append(out, Sized(rest));
  return out;
}

Bytes ButtonPart(const ButtonPartSpec& spec) {
  constexpr uint32_t kOtherStateWord = 2, kStates = 1;
  Bytes out;
  Put(out, {uint32_t(spec.version), 0, kOtherStateWord, 0});
  FrameStyleSpec frame;
  frame.shape = 1;
  Append(out, WriteFrameStyleRecord(frame));
  PutText(out, spec.caption);
  PutText(out, u"");
  Put(out, {kStates});
  PutText(out, u"");
  Put(out, {kStates});
  // Versions end at different points: below 4 the part stops here, version 4 adds the kind, and
  // from 5 a sized rest follows. The toggle is therefore stored from version 5 on.
  if (spec.version < 4) return out;
  Put(out, {uint32_t(spec.kind)});
  if (spec.version < 5) return out;
  Bytes rest;
  Put(rest, {uint32_t(spec.toggle), 0, 1, 0, 0});
  PutText(rest, u"");
  PutText(rest, u"");
  Put(rest, {0, 0});
  Append(out, Sized(rest));
  return out;
}

// Writes the fixed head, then the items that depend on kind or on a presence word, and last a
// sized extension. The spec's tail goes inside that extension.
Bytes EditPart(const EditPartSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version), uint32_t(spec.maxLength), uint32_t(spec.richInk), uint32_t(spec.multiline),
            uint32_t(spec.kind)});
  // Two bytes, not four: after the five words above the settings start at offset 22, so later
  // words are not aligned to 4.
  AppendU16(out, spec.valueType);
  for (uint32_t word : spec.settings) Put(out, {word});
  Put(out, {0});
  PutText(out, spec.mask);
  // Just kinds 2, 3 and 5 carry this text; for other kinds nothing marks its place, so a reader
  // has to go by the kind stored above.
  if (spec.kind == 2 || spec.kind == 3 || spec.kind == 5) PutText(out, spec.storage);
  // A presence word: 1 announces the currency bytes that follow, 0 means that there are none.
  Put(out, {spec.currency.empty() ? 0u : 1u});
  Append(out, spec.currency);
  Put(out, {0});  // numeric empty is not null
  PutText(out, spec.minimum);
  PutText(out, spec.maximum);
  Bytes extension;
  Put(extension, {0, spec.words[0], spec.words[1], 0, spec.rememberHistory, 1, 0, spec.words[2], uint32_t(spec.vScroll),
                  uint32_t(spec.hScroll)});
  PutText(extension, spec.hint);
  Put(extension, {0, 0, 0, 0, spec.calendar});
  // Depends on the calendar word just written, the last of the five; a nonzero word promises this
  // record.
  if (spec.calendar) Append(extension, spec.calendarRecord);
  Put(extension, {33, 0, 35, 36, 37, 0, 0});
  PutText(extension, u"");
  Put(extension, {0, 42});
  PutText(extension, u"option");
  // Added before Sized runs, so the extension's length covers the tail too.
  extension.insert(extension.end(), spec.tail.begin(), spec.tail.end());
  const Bytes sized = Sized(extension);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

EditPartSpec PlainEditSpec(bool mandatory) {
  // Fields not set here keep the defaults of EditPartSpec, among them version and kind.
  EditPartSpec edit;
  edit.maxLength = 0;
  // The last of the ten settings carries the mandatory switch; the others are fixed.
  edit.settings = {0, 1, 5, 0, 1, 1, 0, 1, 0, mandatory ? 1u : 0u};
  edit.vScroll = edit.hScroll = 2;
  edit.rememberHistory = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  return edit;
}

Bytes EditAppearanceRecord(bool captioned) {
  FontFrameStyleDescSpec edit;
  // The caption word is set in both cases, so the result does not depend on the default of the
  // spec.
  edit.base.frame.caption = captioned ? 1 : 0;
  return WriteFontFrameStyleDescRecord(edit);
}

Bytes ButtonAppearanceRecord() {
  // Indexed by state: 0, 2 and 5 get shape 6, the others 4. The loop below must run over the same
  // seven states.
  constexpr int32_t kStateShapes[7] = {6, 4, 6, 4, 4, 6, 4};
  StateSetDescSpec button;
  for (int state = 0; state < 7; ++state) {
    button.frames[state].shape = kStateShapes[state];
    button.frames[state].background = 0xF2000000;
    button.texts[state].horizontal = button.texts[state].vertical = 1;
  }
  return WriteStateSetDescRecord(button);
}

Bytes PlainStaticPart() {
  Bytes body;
  // Version, four words, the caption text option, no mask, two last words.
  Put(body, {9, 0, 0, 0, 0, 0, 0, 0, 0});
  return Sized(body);
}

Bytes PlainImagePart() {
  Bytes out;
  // Version, clickable, the source rectangle's origin and size (-1: all).
  Put(out, {1, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF});
  PutText(out, u"");
  Append(out, WriteImageSettingsRecord({}));
  return out;
}

Bytes EmptyMenuRecord(const std::u16string& name, uint64_t identity) {
  Bytes out;
  Put(out, {706});
  PutText(out, name);
  // The 64-bit identity goes in as two words, low half first, followed by the word 708.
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
  // The same style is stored twice, as two full records.
  for (int i = 0; i < 2; ++i) {
    const Bytes record = WriteTextStyleRecord(style);
    out.insert(out.end(), record.begin(), record.end());
  }
  Put(out, {0});      // derive flag
  PutText(out, u"");  // groups
  // 12 and the 8 below are lengths written by hand that count themselves: three words here, two
  // there. Adding a word to either means raising its number.
  Put(out, {12, 0, 0xFFFFFFFF});  // the item's extension
  Put(out, {0, 8, 0});            // no items; the menu's extension with its setting
  return out;
}

namespace {

// The plain table's captioned list description with the constructor's
// frames and pair word.
Bytes PlainTableAppearanceRecord() {
  CaptionedListStyleDescSpec table;
  ListElementStyleDescSpec& element = table.element;
  element.pair.word = 18;
  // Pointers, so the loop changes the two frames in the spec itself and not copies of them.
  for (CaptionedFrameSpec* frame : {&element.pair.base.frame, &element.header}) {
    frame->frame.shape = 6;
    frame->position = 3;
  }
  element.header.frame.background = 0xF2000000;
  element.header.captionStyle.horizontal = element.header.captionStyle.vertical = 1;
  // Written with the default versions, 1 for the captioned record and 619 in the tagged form for
  // the element.
  return WriteCaptionedListStyleDescRecord(table);
}

}  // namespace

// Maps a control kind to the record its appearance is stored in. Empty braces stand for the
// default spec of the writer called; kinds not named here get the base style record.
Bytes DefaultAppearanceRecord(uint32_t kind) {
  enum : uint32_t { kEdit = 2, kStatic = 3, kButton = 4, kRadio = 6, kList = 7, kImage = 8, kTable = 9, kGauge = 10,
                    kSpin = 11, kSlider = 12, kScrollBar = 18, kTreeView = 19, kRepeater = 30, kInternalWindow = 31,
                    kInline = 32, kChart = 33, kTreeTable = 35, kTableCombo = 70 };
  switch (kind) {
    case kEdit: return WriteFontFrameStyleDescRecord({});
    case kButton: return WriteStateSetDescRecord({});
    case kGauge: return GaugeAppearanceRecord({});
    case kRadio: return WriteKindStyleDescRecord({});
    case kSpin: {
      // The buttons take this frame's shape: the face filled, as a new
      // description has it.
      TextBoxStyleDescSpec spin;
      spin.base.frame.frame.shape = 1;
      return WriteTextBoxStyleDescRecord(spin);
    }
    case kSlider: return WriteImageSetStyleDescRecord({});
    case kStatic:
    case kImage: return WritePlainStyleDescRecord({});
    case kScrollBar: return WriteInsetStyleDescRecord({});
    case kList:
    // Both kinds share one record form; the table combo takes the list's appearance and not the
    // table's.
    case kTableCombo: {
      TextPairStyleDescSpec list;
      list.base.frame.caption = 0;  // the lists draw no caption
      return WriteTextPairStyleDescRecord(list);
    }
    case kTreeView: return WriteTripleFrameStyleDescRecord({});
    case kTable: return PlainTableAppearanceRecord();
    case kRepeater: return WriteCompositeStyleDescRecord({});
    // The compact record in its default version 6, so without X4 and the closing tail.
    case kTreeTable: return WriteCompactListStyleDescRecord({});
    case kChart: return WriteFontSetStyleDescRecord({});
    case kInternalWindow:
    case kInline: return WriteTaggedInsetStyleDescRecord({});
    default: return WriteStyleDescRecord({});
  }
}

}  // namespace fixture
