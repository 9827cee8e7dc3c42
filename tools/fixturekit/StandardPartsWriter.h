#pragma once
// Writer of the own parts of the standard kinds' field records in window
// descriptions (what follows the common part): the edit field's record as
// the writer of a version lays it, a static text's plain record, an empty
// menu, and the records the options and range kinds write of themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct EditPartSpec {
  int32_t version = 642;
  int32_t maxLength = 12, richInk = 0, multiline = 0, kind = 0;
  uint16_t valueType = 110;
  std::vector<uint32_t> settings = {2, 1, 5, 0, 1, 1, 0, 1, 0, 1};  // the 40-byte block
  std::u16string mask;  // no mask: the field takes every character
  std::u16string storage;
  std::u16string minimum = u"A", maximum = u"Z";
  uint32_t words[3] = {16, 17, 23};
  int32_t vScroll = 2, hScroll = 1;
  uint32_t rememberHistory = 1;  // the input history kept and offered
  std::u16string hint = u"Nom";
  uint32_t calendar = 0;
  std::vector<uint8_t> calendarRecord;  // with the button: the type code and the calendar's record
  std::vector<uint8_t> tail = {0};  // the colour table: no colours
  std::vector<uint8_t> currency;     // the currency options' record; empty: no conversion
};

Bytes EditPart(const EditPartSpec& spec);

// The part of an edit field as a new one has it: left aligned, its text
// selected whole when it takes the focus (what is typed then replaces
// it), no mask, limits or hint, no scroll bars (a one-line field scrolls
// its text sideways); mandatory only when asked.
EditPartSpec PlainEditSpec(bool mandatory = false);
// An edit field's appearance as a new one has it: a sunken frame round a
// white inside; its caption is drawn only when the field has one.
Bytes EditAppearanceRecord(bool captioned);
// A push button's appearance as a new one has it: a raised face, sunken
// while pressed, its caption centred both ways.
Bytes ButtonAppearanceRecord();

// A static text's record of version 9 without a display mask.
Bytes PlainStaticPart();

// An image field's record of version 1: not clickable, the whole image
// shown, no image named, the plain image settings.
Bytes PlainImagePart();

// A menu without items as a window description stores it (the window's
// main menu): the menu's version (706), its item part (version 708: name,
// identity, caption, image, state, visibility, second text, command,
// separator, checked, shortcut, a four-state appearance of version 7201,
// groups, extension), no items, its extension with its setting.
Bytes EmptyMenuRecord(const std::u16string& name, uint64_t identity);

// A check box's (or radio button's) record of version 13: its columns and
// its options of version 14, each unchecked and visible.
struct OptionsPartSpec {
  int32_t columns = 1;
  std::vector<std::u16string> captions;
  int32_t threeState = 0;
};

Bytes OptionsPart(const OptionsPartSpec& spec);

// A gauge's record of version 9: a bar without images, its bounds and value.
struct GaugePartSpec {
  double minimum = 0, maximum = 100, value = 0;
};

Bytes GaugePart(const GaugePartSpec& spec);

// A gauge's appearance record: the base description, then the version (23;
// below 16 the word is the frame kind itself), the frame kind from 16, the
// rendering records of the background and bar images, the text style, from
// 17 the sized options (the alignments from 18, then `afterAlignments`:
// no dial part and neither image set), then the three colours.
struct GaugeAppearanceSpec {
  StyleDescSpec base;
  uint32_t version = 23, frameKind = 1;
  TextStyleSpec text{.horizontal = 1, .vertical = 1};
  uint32_t continuous = 0, inverted = 1, gradient = 0, endColour = 0x00FFFFFF;
  Bytes afterAlignments = Bytes(12, 0);
  uint32_t positive = 0x00C08000, negative = 0x00C08000, fourth = 0;
};

Bytes GaugeAppearanceRecord(const GaugeAppearanceSpec& spec);
// A gauge's appearance as a new one has it: its bar inside a sunken frame,
// no caption.
Bytes SunkenGaugeAppearanceRecord();

// The appearance record, with its defaults, that the description object of
// a kind reads (the base record for kinds that make none of their own).
Bytes DefaultAppearanceRecord(uint32_t kind);

// A field group's part: its child field list (a field list record), then,
// unless the version is 0, the extension: marker, version, the sized rest
// (the two texts, scrollable, from 1202 the area's size, from 1203 the mode).
struct FieldGroupPartSpec {
  Bytes children;
  uint32_t version = 1203;
  std::u16string firstText, secondText;
  int32_t scrollable = 0, areaWidth = -1, areaHeight = -1, groupMode = 2;
};

Bytes FieldGroupPart(const FieldGroupPartSpec& spec);

// An internal window field's part (types 31 and 32) as a writer of the
// version lays it out: version, inline flag, source window, from 901 the
// independent flag and the length of the rest, the inline children's field
// list, from 902 option word A and the scroll flag, from 903 option word B,
// from 904 words D and E, from 905 two texts, from 906 word I.
struct InternalWindowPartSpec {
  int32_t version = 907;
  int32_t inlineFlag = 0;
  std::u16string source;
  int32_t independent = 0;
  Bytes children;  // a field list record, written for an inline part
  int32_t optionA = 1, scroll = 0, optionB = 0, wordD = 0, wordE = 3;
  std::u16string text1, text2;
  int32_t wordI = 0;
};

Bytes InternalWindowPart(const InternalWindowPartSpec& spec);

// A slider's record of version 6, horizontal, a plain thumb.
struct SliderPartSpec {
  int32_t minimum = 0, maximum = 100, step = 1;
};

Bytes SliderPart(const SliderPartSpec& spec);

// A spin button's record of version 3, vertical, without wrapping.
struct SpinPartSpec {
  int32_t minimum = 0, maximum = 100, step = 1;
};

Bytes SpinPart(const SpinPartSpec& spec);

// A push button's record of version 12: plain frame, no images, a kind
// (0 normal, 1 validation, 2 without key, 3 cancel, 4 help).
struct ButtonPartSpec {
  int32_t version = 12;
  std::u16string caption;
  int32_t kind = 0, toggle = 0;
};

Bytes ButtonPart(const ButtonPartSpec& spec);

// The part of a kind that keeps none of its own: an empty block.
inline Bytes EmptyKindPart() { return {0, 0, 0, 0, 0}; }

}  // namespace fixture
