#pragma once
// Check-box and radio-button records as a window description holds them,
// and the fields a window's field list makes of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "controls/standard/options/RadioButton.h"
#include "controls/windows/events/EventCode.h"
#include "tests/controls/standard/StandardFixture.h"

namespace optionstest {

using standardtest::Bytes;
using standardtest::Put;
using standardtest::PutText;
using testkinds::NoPendingError;
using testkinds::TakePendingCode;
using testkinds::bOpenTopLevel;

struct OptionSpec {
  std::u16string caption = u"Option";
  int32_t state = 0, check = 2, visible = 1;
  std::u16string storedText;
  int32_t threeState = 0, reserved = 0;
  std::u16string description, image;
  int32_t setting = 1, height = 0;
  std::u16string groups;
};

// The option's record as version 14 writes it.
inline Bytes OptionRecord(const OptionSpec& spec) {
  Bytes out;
  PutText(out, spec.caption);
  Put(out, {14, uint32_t(spec.state), uint32_t(spec.check), uint32_t(spec.visible)});
  PutText(out, spec.storedText);
  Put(out, {uint32_t(spec.threeState)});
  Bytes extension;
  Put(extension, {uint32_t(spec.reserved)});
  PutText(extension, spec.description);
  PutText(extension, spec.image);
  Put(extension, {uint32_t(spec.setting), uint32_t(spec.height), 0});
  PutText(extension, spec.groups);
  const Bytes sized = standardtest::Sized(extension);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

struct CheckBoxSpec {
  int32_t version = 13;
  int32_t columns = 1;
  std::vector<OptionSpec> options;
  int32_t threeState = 0;
  int32_t spreadSingleRow = 1, alignColumns = 1, reserved1 = 0, reserved2 = 0, secondRect = 0, byText = 0,
          reserved3 = 1, spreadRows = 1, reserved4 = 0, optionStyle = 1, skipHidden = 1;
  // The option count written, when it is not the options' number.
  std::optional<int32_t> count;
};

// The kind's part of the record, holding what its version holds.
inline Bytes CheckBoxPart(const CheckBoxSpec& spec) {
  Bytes out;
  const int32_t v = spec.version;
  Put(out, {uint32_t(v), uint32_t(spec.columns),
            uint32_t(spec.count.value_or(int32_t(spec.options.size())))});
  for (const OptionSpec& option : spec.options) {
    const Bytes record = OptionRecord(option);
    out.insert(out.end(), record.begin(), record.end());
  }
  PutText(out, u"");
  Put(out, {spec.threeState ? 0u : 1u});
  if (v >= 3) Put(out, {uint32_t(spec.spreadSingleRow)});
  if (v < 4) return out;
  Bytes extension;
  if (v >= 5) Put(extension, {uint32_t(spec.alignColumns)});
  if (v >= 6) Put(extension, {uint32_t(spec.reserved1), uint32_t(spec.reserved2)});
  if (v >= 8) Put(extension, {1});
  if (v >= 9) Put(extension, {uint32_t(spec.secondRect), uint32_t(spec.byText)});
  if (v >= 10) Put(extension, {uint32_t(spec.reserved3)});
  if (v >= 11) Put(extension, {uint32_t(spec.spreadRows), uint32_t(spec.reserved4)});
  if (v >= 12) Put(extension, {uint32_t(spec.optionStyle)});
  if (v >= 13) Put(extension, {uint32_t(spec.skipHidden)});
  const Bytes sized = standardtest::Sized(extension);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

inline std::vector<OptionSpec> Captions(std::initializer_list<const char16_t*> captions) {
  std::vector<OptionSpec> out;
  for (const char16_t* caption : captions) {
    OptionSpec option;
    option.caption = caption;
    out.push_back(option);
  }
  return out;
}

class OptionsTest : public standardtest::StandardTest {
 protected:
  // A field of the kind read from a description (field size 120 x 24
  // unless the record says otherwise).
  // One field record of the kind at (10, 10) of a size, a tab stop of a rank
  // (0 the first).
  static Bytes SizedRecord(uint32_t kind, const Bytes& part, int32_t width, int32_t height, int32_t rank = 0,
                           const Bytes& appearance = {}) {
    fixture::FieldRecordSpec record;
    record.kind = kind;
    record.base.name = u"CHOICE";
    record.base.identity = 0x0000000300000009ull;
    record.tabStop = 1;
    record.tabIndex = rank;  // as the field list numbers the tab order
    record.order = rank + 1;
    if (rank) record.base.name += char16_t(u'0' + rank);
    record.base.x = 10, record.base.y = 10, record.base.width = width, record.base.height = height;
    record.caption = u"Title";
    record.appearance = appearance.empty() ? fixture::DefaultAppearanceRecord(kind) : appearance;
    record.kindPart = part;
    return fixture::FieldRecord(record);
  }
  template <class Kind>
  Kind* LoadKind(uint32_t kind, const CheckBoxSpec& spec, int32_t width = 200, int32_t height = 100) {
    return dynamic_cast<Kind*>(Load({SizedRecord(kind, CheckBoxPart(spec), width, height)}));
  }
};

}  // namespace optionstest
