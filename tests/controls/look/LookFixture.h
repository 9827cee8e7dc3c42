/*
 * Turns a name, a rectangle and an order into the bytes of a field record, gathers such records
 * into a window specification, and gives tests a base class that reads a field's place and text
 * back from the screen. The edit, button and gauge builders share one step for name, place and
 * order, then add their own appearance and kind part before the record is written. The window must
 * be open before a rectangle or a text is asked for, as both go through the field's window handle.
 */
#pragma once
// Windows of real fields described as the packer describes a new field of
// each kind, opened on the headless display, for reading their look back.
#include <string>

#include "controls/standard/button/Button.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/gauge/Gauge.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenReading.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace look {

using fixture::Bytes;

inline fixture::FieldRecordSpec Placed(uint32_t kind, const std::u16string& name, platform::ui::Rect rect,
                                       int32_t order) {
  fixture::FieldRecordSpec record;
  record.kind = kind;
  record.base.name = name;
  record.base.x = rect.left, record.base.y = rect.top;
  record.base.width = rect.Width(), record.base.height = rect.Height();
  record.tabIndex = order;
  // The tab index counts from 0 and the order from 1: a field passed 2 gets tab index 2 and order
  // 3.
  record.order = order + 1;
  return record;
}

inline Bytes PlainEdit(const std::u16string& name, platform::ui::Rect rect, int32_t order) {
  fixture::FieldRecordSpec record = Placed(CEdit::kControlType, name, rect, order);
  record.appearance = fixture::EditAppearanceRecord(false);
  record.kindPart = fixture::EditPart(fixture::PlainEditSpec());
  return fixture::FieldRecord(record);
}

inline Bytes PlainButton(const std::u16string& name, const std::u16string& caption, platform::ui::Rect rect,
                         int32_t order) {
  fixture::FieldRecordSpec record = Placed(CButton::kControlType, name, rect, order);
  record.caption = caption;
  record.appearance = fixture::ButtonAppearanceRecord();
  record.kindPart = fixture::ButtonPart({.caption = caption});
  return fixture::FieldRecord(record);
}

inline Bytes PlainGauge(const std::u16string& name, platform::ui::Rect rect, int32_t order, double value) {
  fixture::FieldRecordSpec record = Placed(CGauge::kControlType, name, rect, order);
  record.appearance = fixture::SunkenGaugeAppearanceRecord();
  // The range is fixed at 0 to 100, so a value of 50 fills half the bar.
  record.kindPart = fixture::GaugePart({0, 100, value});
  return fixture::FieldRecord(record);
}

inline fixture::WindowSpec WindowOf(const std::u16string& title, std::vector<Bytes> fields, int32_t height = 200) {
  fixture::WindowSpec spec;
  spec.base.name = u"WIN_Look";
  spec.base.identity = 0x700;
  spec.base.width = 240, spec.base.height = height;
  spec.appearance = fixture::WriteImagePairDescRecord({});
  spec.title = title;
  // The client area gets the same size as the window record, so field rectangles should stay
  // within 240 by `height`.
  spec.clientWidth = 240, spec.clientHeight = height;
  spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Look", 0x701);
  spec.fieldList = windowfixtures::ListOf(fields);
  return spec;
}

class LookTest : public windowfixtures::FormWindowTest {
 protected:
  // The field's rectangle on the screen.
  platform::ui::Rect ScreenRect(const char16_t* name) {
    platform::ui::Rect rect{};
    platform::ui::WindowRect(Field(name)->hWnd(), &rect);
    return rect;
  }
  // The text read inside the field's frame (`inset` pixels in).
  std::string Read(const char16_t* name, int32_t inset = 3) {
    const platform::ui::Rect r = ScreenRect(name);
    // The inset comes off all four sides: a field of 160 by 24 is read over 154 by 18 pixels at
    // the default 3, which keeps the frame's lines out of the recognised text.
    return screenreading::ReadScreen({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset});
  }
};

}  // namespace look
