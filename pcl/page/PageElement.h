/*
 * Lets the driver read a page element through virtual calls alone: from the element to its style
 * with pStyle(), then to the fonts and colours with pDescription(1), or to a picture with
 * pImage(). Common C++ ABIs place virtual functions in a table in declaration order, and the
 * numbers in the comments are those places, counted from 0 in each class. Adding, removing or
 * moving a virtual function therefore shifts every later one, and calls into the caller's objects
 * would reach the wrong operation. The pointer-returning defaults are null, so each step of the
 * path needs a check before the next.
 */
#pragma once
// The page contents that the printing caller passes to the driver, one
// element at a time: its element objects, their style and the style's text
// and line description. Lengths are micrometres; colours hold red in the
// low byte, then green, then blue. The driver calls only the operations
// named here; the others keep the caller's operation order.
#include <cstdint>

class IStyleDescription;
class IElementStyle;
// Used only as a pointer here, so the type can stay incomplete; this header hands the picture on
// without looking into it.
class IPageImage;

// Element kinds the driver places.
enum PageElementKind : int32_t {
  kElementText = 0,
  kElementImage = 21,
  // Lines are a closed range, 25 to 27, so a test needs both bounds: 26 is a line as well,
  // although it has no name of its own.
  kElementLineFirst = 25,
  kElementLineLast = 27,
  kElementRectangle = 28,
  kElementBarcode = 41,
};

// Style flags.
inline constexpr uint32_t kStyleUnderline = 2;

// The text and line description of a style.
class IStyleDescription {
 public:
  // Holds place 0. Without it pszFaceName() would move from 1 to 0, and so on down the class. The
  // same goes for every SlotN function below, whose number is its place.
  virtual void Slot0() noexcept {}
  // 1
  virtual const char16_t* pszFaceName() noexcept { return nullptr; }
  virtual void Slot2() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  // 5
  virtual uint32_t nTextColour() noexcept { return 0; }
  // 6
  virtual uint32_t nLineColour() noexcept { return 0; }
  // Places 7 to 12 keep dSizeInPoints() at 13. The size is a double, while CPrinterFont takes
  // whole points in a uint8_t, so a size such as 10.5 has to be converted on the way.
  virtual void Slot7() noexcept {}
  virtual void Slot8() noexcept {}
  virtual void Slot9() noexcept {}
  virtual void Slot10() noexcept {}
  virtual void Slot11() noexcept {}
  virtual void Slot12() noexcept {}
  // 13
  virtual double dSizeInPoints() noexcept { return 0; }
  virtual void Slot14() noexcept {}
  // 15
  virtual int32_t nFontStyle() noexcept { return 0; }
  // Places 16 to 18 keep nWeightCode() at 19. Its default of 0 is not a weight in itself;
  // nFontWeightFromStyle() turns it into 400.
  virtual void Slot16() noexcept {}
  virtual void Slot17() noexcept {}
  virtual void Slot18() noexcept {}
  // 19
  virtual uint32_t nWeightCode() noexcept { return 0; }
  // Eleven placeholders, 20 to 30, bring nFlags() to 31. Its result is a set of bits, so test it
  // with a mask: 6 & kStyleUnderline is 2, which means underlined, while 6 == kStyleUnderline is
  // false.
  virtual void Slot20() noexcept {}
  virtual void Slot21() noexcept {}
  virtual void Slot22() noexcept {}
  virtual void Slot23() noexcept {}
  virtual void Slot24() noexcept {}
  virtual void Slot25() noexcept {}
  virtual void Slot26() noexcept {}
  virtual void Slot27() noexcept {}
  virtual void Slot28() noexcept {}
  virtual void Slot29() noexcept {}
  virtual void Slot30() noexcept {}
  // 31
  virtual uint32_t nFlags() noexcept { return 0; }
 protected:
  // Protected and not virtual: deleting through this pointer does not compile, and no destructor
  // entry takes a place in the table. The object has to be freed through its own type.
  ~IStyleDescription() = default;
};
// A style: operation 17 with 1 gives its description.
class IElementStyle {
 public:
  // Seventeen placeholders, 0 to 16, put pDescription() at 17, the one operation of a style that
  // has a name here.
  virtual void Slot0() noexcept {}
  virtual void Slot1() noexcept {}
  virtual void Slot2() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  virtual void Slot6() noexcept {}
  virtual void Slot7() noexcept {}
  virtual void Slot8() noexcept {}
  virtual void Slot9() noexcept {}
  virtual void Slot10() noexcept {}
  virtual void Slot11() noexcept {}
  virtual void Slot12() noexcept {}
  virtual void Slot13() noexcept {}
  virtual void Slot14() noexcept {}
  virtual void Slot15() noexcept {}
  virtual void Slot16() noexcept {}
  // 17
  virtual IStyleDescription* pDescription(int32_t which) noexcept { (void)which; return nullptr; }
 protected:
  ~IElementStyle() = default;
};
// One element of the page.
class IPageElement {
 public:
  // Places 0 to 6 come before nKind() at 7. Its default of -1 matches no PageElementKind, so an
  // element that does not override it is not taken for text, which is 0.
  virtual void Slot0() noexcept {}
  virtual void Slot1() noexcept {}
  virtual void Slot2() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  virtual void Slot6() noexcept {}
  // 7
  virtual int32_t nKind() noexcept { return -1; }
  // Places 8 to 10 lead to the position at 11 and 13. It is in micrometres while CPrinterJob takes
  // dots: 25400 micrometres are one inch, or 300 dots.
  virtual void Slot8() noexcept {}
  virtual void Slot9() noexcept {}
  virtual void Slot10() noexcept {}
  // 11
  virtual int32_t nLeft() noexcept { return 0; }
  virtual void Slot12() noexcept {}
  // 13
  virtual int32_t nTop() noexcept { return 0; }
  virtual void Slot14() noexcept {}
  virtual void Slot15() noexcept {}
  virtual void Slot16() noexcept {}
  // 17
  virtual int32_t nSecondX() noexcept { return 0; }
  virtual void Slot18() noexcept {}
  // 19
  virtual int32_t nSecondY() noexcept { return 0; }
  virtual void Slot20() noexcept {}
  // 21
  virtual int32_t nLineWidth() noexcept { return 0; }
  // Nineteen placeholders, 22 to 40, keep pStyle() at 41.
  virtual void Slot22() noexcept {}
  virtual void Slot23() noexcept {}
  virtual void Slot24() noexcept {}
  virtual void Slot25() noexcept {}
  virtual void Slot26() noexcept {}
  virtual void Slot27() noexcept {}
  virtual void Slot28() noexcept {}
  virtual void Slot29() noexcept {}
  virtual void Slot30() noexcept {}
  virtual void Slot31() noexcept {}
  virtual void Slot32() noexcept {}
  virtual void Slot33() noexcept {}
  virtual void Slot34() noexcept {}
  virtual void Slot35() noexcept {}
  virtual void Slot36() noexcept {}
  virtual void Slot37() noexcept {}
  virtual void Slot38() noexcept {}
  virtual void Slot39() noexcept {}
  virtual void Slot40() noexcept {}
  // 41
  virtual IElementStyle* pStyle() noexcept { return nullptr; }
  // Places 42 to 54 keep pszText() at 55. Its default is null rather than an empty string, so
  // check it before measuring or converting the text.
  virtual void Slot42() noexcept {}
  virtual void Slot43() noexcept {}
  virtual void Slot44() noexcept {}
  virtual void Slot45() noexcept {}
  virtual void Slot46() noexcept {}
  virtual void Slot47() noexcept {}
  virtual void Slot48() noexcept {}
  virtual void Slot49() noexcept {}
  virtual void Slot50() noexcept {}
  virtual void Slot51() noexcept {}
  virtual void Slot52() noexcept {}
  virtual void Slot53() noexcept {}
  virtual void Slot54() noexcept {}
  // 55
  virtual const char16_t* pszText() noexcept { return nullptr; }
  virtual void Slot56() noexcept {}
  virtual void Slot57() noexcept {}
  virtual void Slot58() noexcept {}
  // 59
  virtual int32_t nWidth() noexcept { return 0; }
  virtual void Slot60() noexcept {}
  // 61
  virtual int32_t nHeight() noexcept { return 0; }
  // Places 62 to 80 keep pImage() at 81.
  virtual void Slot62() noexcept {}
  virtual void Slot63() noexcept {}
  virtual void Slot64() noexcept {}
  virtual void Slot65() noexcept {}
  virtual void Slot66() noexcept {}
  virtual void Slot67() noexcept {}
  virtual void Slot68() noexcept {}
  virtual void Slot69() noexcept {}
  virtual void Slot70() noexcept {}
  virtual void Slot71() noexcept {}
  virtual void Slot72() noexcept {}
  virtual void Slot73() noexcept {}
  virtual void Slot74() noexcept {}
  virtual void Slot75() noexcept {}
  virtual void Slot76() noexcept {}
  virtual void Slot77() noexcept {}
  virtual void Slot78() noexcept {}
  virtual void Slot79() noexcept {}
  virtual void Slot80() noexcept {}
  // 81
  virtual IPageImage* pImage() noexcept { return nullptr; }
  // Places 82 to 105 lead to the displayed size at 106 and 108. These are separate operations from
  // nWidth() at 59 and nHeight() at 61, so overriding one pair leaves the other at 0.
  virtual void Slot82() noexcept {}
  virtual void Slot83() noexcept {}
  virtual void Slot84() noexcept {}
  virtual void Slot85() noexcept {}
  virtual void Slot86() noexcept {}
  virtual void Slot87() noexcept {}
  virtual void Slot88() noexcept {}
  virtual void Slot89() noexcept {}
  virtual void Slot90() noexcept {}
  virtual void Slot91() noexcept {}
  virtual void Slot92() noexcept {}
  virtual void Slot93() noexcept {}
  virtual void Slot94() noexcept {}
  virtual void Slot95() noexcept {}
  virtual void Slot96() noexcept {}
  virtual void Slot97() noexcept {}
  virtual void Slot98() noexcept {}
  virtual void Slot99() noexcept {}
  virtual void Slot100() noexcept {}
  virtual void Slot101() noexcept {}
  virtual void Slot102() noexcept {}
  virtual void Slot103() noexcept {}
  virtual void Slot104() noexcept {}
  virtual void Slot105() noexcept {}
  // 106
  virtual int32_t nDisplayedWidth() noexcept { return 0; }
  virtual void Slot107() noexcept {}
  // 108
  virtual int32_t nDisplayedHeight() noexcept { return 0; }
  // Keeps pBarcodeDescription() at 110, the last place. That pointer is untyped, so the compiler
  // cannot check the cast its user makes.
  virtual void Slot109() noexcept {}
  // 110
  virtual void* pBarcodeDescription() noexcept { return nullptr; }
 protected:
  // Not virtual, as in the other two interfaces; a virtual one would add to the table.
  ~IPageElement() = default;
};
