// What elements and controls do besides their records: the factory, the
// value core, the reset before a run and the properties they answer.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ReportElements.h"
#include "reports/controls/ValueText.h"
#include "reports/engine/component/ReportErrors.h"

namespace reports {

namespace {

// One colour value stands for default. SetColourProperty stores it for a default, and ColourAnswer
// turns it back into -1 for the caller, so both must use the same constant.
constexpr uint32_t kColourDefault = 0xFF000000u;
// A caller passes this number to get back the colour from the description. It works for the
// background colour and for the text colour.
constexpr int32_t kDescribedColour = -3;
constexpr int32_t kBoldWeight = 700;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kStateVisibleBit = 0x4000;
constexpr int32_t kStateHiddenBit = 0x2;

// The two results of a property call are separate. The returned true means the pair was
// recognised, while *done says whether the request succeeded. A refused value therefore returns
// true with *done false, and a false return leaves *done untouched so that another handler can try
// the pair.
bool Done(bool* done, bool answer) {
  *done = answer;
  return true;
}

// Only the letters a to z are folded, so names that differ in the case of an accented letter count
// as different. The size check first keeps b[i] in range.
bool SameNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Three kinds of input are told apart. 0xFF000000 or -1 sets the default, -3 restores the
// described colour together with its default flag, and any other number is taken as the colour
// itself. For example, 255 stores 0x000000FF and clears *isDefault.
void SetColourProperty(const CTypedValue& value, uint32_t described, int32_t describedDefault, uint32_t* colour,
                       int32_t* isDefault) {
  const int32_t given = nIntegerOf(value);
  if (uint32_t(given) == kColourDefault || given == -1) {
    *colour = kColourDefault;
    *isDefault = 1;
  } else if (given == kDescribedColour) {
    *colour = describedDefault ? kColourDefault : described;
    *isDefault = describedDefault;
  } else {
    *colour = uint32_t(given);
    *isDefault = 0;
  }
}

// Both 0xFF000000 and 0xFFFFFFFF are answered as -1, which SetColourProperty reads as the default
// again, so an answer can be passed back in unchanged.
int32_t ColourAnswer(uint32_t colour) { return colour == kColourDefault || colour == 0xFFFFFFFFu ? -1 : int32_t(colour); }

// A face name that fills all 32 places has no terminator, so the index limit is needed as well as
// the test for zero.
std::u16string FaceOf(const platform::gdi::LogFont& font) {
  std::u16string face;
  for (size_t i = 0; i < 32 && font.faceName[i]; ++i) face.push_back(font.faceName[i]);
  return face;
}

// The counterpart of SplitNumbers for the block numbers: {3, 7} becomes "3,7". An empty list gives
// an empty text, which SplitNumbers reads back as a single 0.
std::u16string JoinNumbers(const std::vector<int32_t>& numbers) {
  std::u16string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) text += u",";
    text += NumberText(numbers[i]);
  }
  return text;
}

// Each comma-separated item read as a long integer (0 when it has none).
std::vector<int32_t> SplitNumbers(const std::u16string& text) {
  std::vector<int32_t> numbers;
  size_t start = 0;
  // The test is <= and not <, so a last empty item still counts: "3, 7," gives 3, 7 and 0, and an
  // empty text gives one 0. Setting start to comma + 1 ends the loop, because comma is the text
  // size at the last item.
  while (start <= text.size()) {
    size_t comma = text.find(u',', start);
    if (comma == std::u16string::npos) comma = text.size();
    std::u16string item = text.substr(start, comma - start);
    size_t i = 0;
    while (i < item.size() && (item[i] == u' ' || item[i] == u'\t')) ++i;
    // Blanks and one sign may stand before the digits, and reading stops at the first other
    // character. So " -12mm" gives -12 and "x5" gives 0.
    bool negative = i < item.size() && item[i] == u'-';
    if (negative || (i < item.size() && item[i] == u'+')) ++i;
    int64_t number = 0;
    while (i < item.size() && item[i] >= u'0' && item[i] <= u'9' && number < INT32_MAX) number = number * 10 + (item[i++] - u'0');
    numbers.push_back(int32_t(negative ? -number : number));
    start = comma + 1;
  }
  return numbers;
}

void SetReal(CTypedValue* result, double number) { SetRealValue(result, number); }

double PixelsPerMillimetre() { return nScreenResolution() / 25.4; }

}  // namespace

// The type decides the class, and only the kinds listed here become a CLinkedControl. The type is
// set after construction because the constructor does not take it, so constructor code must not
// rely on nType(). Returns nullptr when there is no memory.
CReportControl* pCreateControl(uint16_t type, CReportDefinition* definition, CReportBlockElement* container) noexcept {
  CReportControl* control = nullptr;
  switch (type) {
    case kControlValue: case kControlItem: case kControlImage: case kControlRtf: case kControlSpecial:
    case kControlChart: case kControlDrawing: case kControlBarcode: case kControlCheckBox: case kControlDualText:
    case kControlFileText:
      control = new (std::nothrow) CLinkedControl(definition, container);
      break;
    default:
      control = new (std::nothrow) CReportControl(definition, container);
      break;
  }
  if (control) control->SetType(type);
  return control;
}

// Answers from the type and not from the class of the object. This list must stay equal to the one
// in pCreateControl, otherwise a plain control would accept a link or a linked one would refuse
// it.
bool CReportControl::bIsLinked() const noexcept {
  switch (nType()) {
    case kControlValue: case kControlItem: case kControlImage: case kControlRtf: case kControlSpecial:
    case kControlChart: case kControlDrawing: case kControlBarcode: case kControlCheckBox: case kControlDualText:
    case kControlFileText:
      return true;
    default:
      return false;
  }
}

// Puts the control into its starting state. The values go through AssignValue, so the conversion
// by maskType applies and a control named in copyToName receives the starting value as well.
void CReportControl::Reset() noexcept {
  CReportElement::Reset();
  fontNumber = 0;
  switch (nType()) {
    // A text control takes its caption as its value again, which undoes a value set through
    // kPairValue.
    case kControlText: AssignValue([this] { CTypedValue v; v.SetUnicodeString(caption.c_str()); return v; }()); break;
    case kControlValue: case kControlItem: case kControlSpecial: {
      // These two subtypes leave the switch before the assignment, so their value outlives the
      // reset.
      if (nType() == kControlSpecial && (subtype == 15 || subtype == 16)) break;
      CTypedValue zero;
      // The empty value depends on maskType: 0 and 2 start with an empty text, the others with the
      // number 0. With maskType 1, AssignCore then turns that 0 into a real 0.
      if (maskType == 0 || maskType == 2) zero.SetUnicodeString(u"");
      else zero.SetInt32(0);
      AssignValue(zero);
      break;
    }
    case kControlImage: {
      CTypedValue name;
      name.SetUnicodeString(imageFile.c_str());
      AssignValue(name);
      break;
    }
    case kControlCheckBox: {
      CTypedValue zero;
      zero.SetInt32(0);
      AssignValue(zero);
      break;
    }
    default: break;
  }
}

// Returns a reference, so the kinds without a caption need an object that outlives the call. That
// is why the empty text is static.
const std::u16string& CReportControl::pszGetCaption() const noexcept {
  static const std::u16string empty;
  if (nType() == kControlImage || nType() == kControlRtf || nType() == kControlChart) return empty;
  return caption;
}

// A text control shows its caption even when its value has been set to something else. The other
// kinds show the text of their value.
std::u16string CReportControl::DisplayText() const {
  if (nType() == kControlText) return caption;
  return TextOf(value);
}

// groupNames is a comma-separated list and each item is compared as a whole, without regard to the
// case of a to z. Blanks are not trimmed: in "A, B" the second item is " B" and does not match
// "B".
bool CReportControl::bInGroup(const std::u16string& name) const {
  if (groupNames.empty()) return false;
  size_t start = 0;
  while (start <= groupNames.size()) {
    size_t comma = groupNames.find(u',', start);
    if (comma == std::u16string::npos) comma = groupNames.size();
    if (SameNoCase(groupNames.substr(start, comma - start), name)) return true;
    start = comma + 1;
  }
  return false;
}

// Stores a value in this control alone, converted as maskType demands. AssignValue adds the copy
// to another control.
void CReportControl::AssignCore(const CTypedValue& given) noexcept {
  // The old value has to be saved before the next line overwrites it. It is kept only when one of
  // the two flags for repeated values is set.
  if (hideRepeated || groupHideRepeated) previousValue = value;
  value = given;
  valueChanged = 1;
  bool converted = false;
  switch (maskType) {
    case 0:
      // With maskType 0 the value becomes text only if there is no maskText. With a maskText it
      // keeps the type it was given.
      if (maskText.empty()) value.SetUnicodeString(TextOf(given).c_str()), converted = true;
      break;
    case 2:
    case 3:
      value.SetUnicodeString(TextOf(given).c_str());
      converted = true;
      break;
    case 1:
    case 4: {
      double number = 0;
      bNumberOf(given, &number);
      // maskType 1 and 4 end with a real number whatever type came in, so an integer 5 is stored
      // as 5.0.
      SetRealValue(&value, number);
      converted = true;
      break;
    }
    case 5:
      // A value that is already numeric keeps its type here. Only others, such as a text, become a
      // 64-bit integer, and the fraction is cut off.
      if (!bIsNumeric(given)) value.SetInt64(int64_t(dRealOf(given))), converted = true;
      break;
    default:
      break;
  }
  // After a conversion previousValue may still have another type than value, for example a number
  // beside a text when maskType is 2. It is then converted as well, so that the two can be
  // compared. An empty previousValue is left empty.
  if (converted && !bIsEmptyValue(previousValue) && previousValue.nLowType() != value.nLowType()) {
    if (value.nLowType() == kTypeReal64) {
      SetRealValue(&previousValue, dRealOf(previousValue));
    } else {
      previousValue.SetUnicodeString(TextOf(previousValue).c_str());
    }
  }
}

// The other control gets the value as given, not as converted here, and applies its own maskType.
// It is called through AssignCore and not AssignValue, so a copy goes one step only: two controls
// that name each other do not call each other without end.
void CReportControl::AssignValue(const CTypedValue& given) noexcept {
  AssignCore(given);
  if (!copyToName.empty() && pDefinition())
    if (CReportControl* other = pDefinition()->pFindControl(copyToName); other && other != this) other->AssignCore(given);
}

// Handles the properties every element has; CReportControl::bSetPair passes on the pairs it does
// not know. The name can be read but not set, so kPairName returns false like an unknown pair.
bool CReportElement::bSetPair(uint16_t pair, const CTypedValue& value, CXError* error, bool* done) noexcept {
  switch (pair) {
    case kPairBackgroundColour: {
      // SetColourProperty needs a place for the default flag, but colourIsDefault belongs to the
      // description and must keep its value for a later -3. The result therefore goes into a local
      // copy.
      int32_t isDefault = colourIsDefault;
      SetColourProperty(value, describedColour, colourIsDefault, &backgroundColour, &isDefault);
      return Done(done, true);
    }
    case kPairImageFile: imageFile = TextOf(value); return Done(done, true);
    // Height and width move the bottom and right edges, while the top left corner stays where it
    // is.
    case kPairHeight: rect.bottom = rect.top + dRealOf(value); return Done(done, true);
    case kPairWidth: rect.right = rect.left + dRealOf(value); return Done(done, true);
    case kPairVisible: visible = bBooleanOf(value) ? 1 : 0; return Done(done, true);
    case kPairState: {
      const int32_t state = nIntegerOf(value);
      // The visible bit wins over the hidden one: 0x4002 shows the element, 0x2 hides it. A state
      // with neither bit, such as 1, changes nothing but still counts as done.
      if (state == 0 || (state & kStateVisibleBit)) visible = 1;
      else if (state & kStateHiddenBit) visible = 0;
      return Done(done, true);
    }
    case kPairName: return false;
    default: return false;
  }
}

bool CReportElement::bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept {
  switch (pair) {
    case kPairBackgroundColour: result->SetInt32(ColourAnswer(backgroundColour)); return Done(done, true);
    case kPairImageFile: result->SetUnicodeString(imageFile.c_str()); return Done(done, true);
    case kPairHeight: SetReal(result, rect.Height()); return Done(done, true);
    case kPairWidth: SetReal(result, rect.Width()); return Done(done, true);
    case kPairVisible: result->SetBoolean(visible ? 1 : 0); return Done(done, true);
    // Answers 0 or 2, the numbers that bSetPair understands as visible and hidden.
    case kPairState: result->SetInt32(visible ? 0 : 2); return Done(done, true);
    case kPairName: result->SetUnicodeString(Name().c_str()); return Done(done, true);
    case kPairDescribedHeight: SetReal(result, describedRect.Height()); return Done(done, true);
    default: return false;
  }
}

// Handles the properties of a control and leaves the rest to the element. A refused request raises
// its error and returns true with *done false, so the pair is not tried elsewhere.
bool CReportControl::bSetPair(uint16_t pair, const CTypedValue& given, CXError* error, bool* done) noexcept {
  switch (pair) {
    case kPairValue: AssignValue(given); return Done(done, true);
    case kPairBackgroundColour:
      SetColourProperty(given, describedControlColour, describedControlColourIsDefault, &controlColour,
                        &controlColourIsDefault);
      // The control has a colour of its own beside the element's backgroundColour. Both are set
      // here so that they agree after each change.
      backgroundColour = controlColourIsDefault ? kColourDefault : controlColour;
      return Done(done, true);
    case kPairImageFile:
      imageFile = TextOf(given);
      // For an image control the file name is also the value. It is written directly, so
      // previousValue stays as it is and copyToName is not served.
      if (nType() == kControlImage) value.SetUnicodeString(imageFile.c_str()), valueChanged = 1;
      return Done(done, true);
    case kPairMask: mask = given; return Done(done, true);
    case kPairLeft: case kPairLeftAgain: {
      if (!pContainer()) {
        RaiseReportError(error, kErrLeftWithoutBlock);
        return Done(done, false);
      }
      // The width is taken before the left edge moves, since it is computed from both edges.
      // Moving from 10 to 20 with a width of 30 gives a right edge of 50. The top is handled the
      // same way below.
      const double width = rect.Width();
      rect.left = dRealOf(given);
      rect.right = rect.left + width;
      return Done(done, true);
    }
    case kPairTop: case kPairTopAgain: {
      const double top = dRealOf(given);
      // The check comes before rect is touched, so a refused position leaves the control as it
      // was.
      if (top < 0) {
        RaiseReportError(error, kErrNegativeTop);
        return Done(done, false);
      }
      const double height = rect.Height();
      rect.top = top;
      rect.bottom = top + height;
      return Done(done, true);
    }
    case kPairWordWrap: wordWrap = bBooleanOf(given) ? 1 : 0; return Done(done, true);
    case kPairSortKey: sortKey = nIntegerOf(given); return Done(done, true);
    case kPairTextColour: {
      const int32_t colour = nIntegerOf(given);
      textColour = colour == kDescribedColour ? describedTextColour : uint32_t(colour);
      return Done(done, true);
    }
    case kPairCaption:
      if (nType() == kControlImage || nType() == kControlRtf || nType() == kControlChart || nType() == kControlBarcode) {
        RaiseReportError(error, kErrPropertyOfOneKind, Name().c_str());
        return Done(done, false);
      }
      caption = TextOf(given);
      // A new caption becomes the value too, without the conversion by maskType that AssignCore
      // would do.
      value.SetUnicodeString(caption.c_str());
      valueChanged = 1;
      return Done(done, true);
    case kPairMaximumLength: maximumLength = nIntegerOf(given); return Done(done, true);
    // Points become a negative font height in pixels, which in a LOGFONT means the height of the
    // characters without internal leading. 12 points at 96 dpi give 12 * 96 / 72 = 16, stored as
    // -16.
    case kPairFontSize: font.height = -nMulDiv(nIntegerOf(given), nScreenResolution(), 72); return Done(done, true);
    case kPairFontName: {
      // faceName has 32 places, so at most 31 characters are taken and one zero remains. Clearing
      // the whole array first removes the tail of a longer old name.
      const std::u16string face = TextOf(given).substr(0, 31);
      std::fill(std::begin(font.faceName), std::end(font.faceName), u'\0');
      std::copy(face.begin(), face.end(), font.faceName);
      return Done(done, true);
    }
    case kPairBold: font.weight = bBooleanOf(given) ? kBoldWeight : kNormalWeight; return Done(done, true);
    case kPairItalic: font.italic = bBooleanOf(given) ? 1 : 0; return Done(done, true);
    case kPairUnderline: font.underline = bBooleanOf(given) ? 1 : 0; return Done(done, true);
    case kPairStrikeout: font.strikeOut = bBooleanOf(given) ? 1 : 0; return Done(done, true);
    case kPairTargetCurrency: targetCurrency = int16_t(nIntegerOf(given)); return Done(done, true);
    case kPairSourceCurrency: sourceCurrency = int16_t(nIntegerOf(given)); return Done(done, true);
    case kPairHorizontalAlignment: {
      double n = 0;
      // Callers count from 0 and the field from 1, so 0, 1 and 2 are stored as 1, 2 and 3. A value
      // that is no number gives 1, and a number such as 1.5 or 7 is ignored though the call counts
      // as done.
      if (!bNumberOf(given, &n)) horizontalAlignment = 1;
      else if (n >= 0 && n <= 2 && n == int32_t(n)) horizontalAlignment = int32_t(n) + 1;
      return Done(done, true);
    }
    case kPairVerticalAlignment: {
      double n = 0;
      // Two numberings are accepted for the same three positions: 1 and 8 both store 5. Any other
      // number leaves the alignment unchanged, and a value that is no number gives 4.
      if (!bNumberOf(given, &n)) verticalAlignment = 4;
      else if (n == 0 || n == 4) verticalAlignment = 4;
      else if (n == 1 || n == 8) verticalAlignment = 5;
      else if (n == 2 || n == 16) verticalAlignment = 6;
      return Done(done, true);
    }
    case kPairSubReportName:
      RaiseReportError(error, kErrPropertyOfSubReport, Name().c_str());
      return Done(done, false);
    case kPairLink:
      if (!bIsLinked()) {
        RaiseReportError(error, kErrPropertyOfLinkedControl, Name().c_str());
        return Done(done, false);
      }
      link = TextOf(given);
      return Done(done, true);
    case kPairGroups: groupNames = TextOf(given); return Done(done, true);
    case kPairText1:
      if (nType() != kControlDualText) {
        RaiseReportError(error, kErrPropertyOfDualText, Name().c_str());
        return Done(done, false);
      }
      text1 = TextOf(given);
      return Done(done, true);
    case kPairCharacterSet: font.charSet = uint8_t(nIntegerOf(given)); return Done(done, true);
    case kPairThreeState: threeState = nIntegerOf(given); return Done(done, true);
    case kPairBlockNumbers: blockNumbers = SplitNumbers(TextOf(given)); return Done(done, true);
    case kPairRowLevel: case kPairAnchoring: case kPairAnchorRight: case kPairAnchorWidth: case kPairAnchorDown:
    case kPairAnchorHeight: {
      double n = 0;
      // These properties take numbers or texts that read as numbers. Anything else fails through
      // *done without raising an error.
      if (!bIsNumeric(given) && !bNumberOf(given, &n)) return Done(done, false);
      const int32_t number = nIntegerOf(given);
      if (pair == kPairRowLevel) rowLevel = number;
      else if (pair == kPairAnchoring) anchoringFlags = number;
      else if (pair == kPairAnchorRight) anchoringRates[0] = number;
      else if (pair == kPairAnchorWidth) anchoringRates[1] = number;
      else if (pair == kPairAnchorDown) anchoringRates[2] = number;
      else anchoringRates[3] = number;
      return Done(done, true);
    }
    default:
      return CReportElement::bSetPair(pair, given, error, done);
  }
}

// The reading side of bSetPair. Where a field is stored in another form than the caller uses, such
// as font size and alignment, the conversion is undone here.
bool CReportControl::bGetPair(uint16_t pair, CTypedValue* result, CXError* error, bool* done) noexcept {
  switch (pair) {
    case kPairValue: *result = value; return Done(done, true);
    case kPairBackgroundColour:
      result->SetInt32(controlColourIsDefault ? -1 : ColourAnswer(controlColour));
      return Done(done, true);
    case kPairWidth: SetReal(result, rect.Width()); return Done(done, true);
    case kPairMask: *result = mask; return Done(done, true);
    case kPairLeft: case kPairLeftAgain: SetReal(result, rect.left); return Done(done, true);
    case kPairTop: case kPairTopAgain: SetReal(result, rect.top); return Done(done, true);
    case kPairWordWrap: result->SetInt32(wordWrap ? 1 : 0); return Done(done, true);
    case kPairSortKey: result->SetInt32(sortKey); return Done(done, true);
    case kPairTextColour: result->SetInt32(int32_t(textColour)); return Done(done, true);
    case kPairCaption:
      if (nType() == kControlImage || nType() == kControlRtf || nType() == kControlChart || nType() == kControlBarcode) {
        RaiseReportError(error, kErrPropertyOfOneKind, Name().c_str());
        return Done(done, false);
      }
      result->SetUnicodeString(caption.c_str());
      return Done(done, true);
    case kPairMaximumLength: result->SetInt32(maximumLength); return Done(done, true);
    case kPairEmpty: result->SetBoolean(bIsEmptyValue(value) ? 1 : 0); return Done(done, true);
    case kPairFontSize: {
      const int32_t dpi = nScreenResolution();
      // Reverses the conversion in bSetPair: -16 at 96 dpi gives 12 points. A height that is not
      // negative is answered as stored, and a resolution of 0 gives 1 instead of a division by
      // zero.
      result->SetInt32(font.height < 0 ? (dpi ? -nMulDiv(font.height, 72, dpi) : 1) : font.height);
      return Done(done, true);
    }
    case kPairFontName: result->SetUnicodeString(FaceOf(font).c_str()); return Done(done, true);
    // Only a weight of exactly 700 counts as bold, so a font described with 600 answers false.
    case kPairBold: result->SetBoolean(font.weight == kBoldWeight); return Done(done, true);
    case kPairItalic: result->SetBoolean(font.italic != 0); return Done(done, true);
    case kPairUnderline: result->SetBoolean(font.underline != 0); return Done(done, true);
    case kPairStrikeout: result->SetBoolean(font.strikeOut != 0); return Done(done, true);
    case kPairTargetCurrency: result->SetInt32(targetCurrency); return Done(done, true);
    case kPairSourceCurrency: result->SetInt32(sourceCurrency); return Done(done, true);
    case kPairDescribedLeft: SetReal(result, describedRect.left); return Done(done, true);
    case kPairDescribedTop: SetReal(result, describedRect.top); return Done(done, true);
    case kPairDescribedWidth: SetReal(result, describedRect.Width()); return Done(done, true);
    case kPairLaidOutHeight: SetReal(result, rect.Height()); return Done(done, true);
    case kPairHorizontalAlignment:
      // Outside 1 to 3 the result is not written, so the caller keeps what it held before although
      // the call counts as done. The vertical alignment behaves the same way outside 4 to 6.
      if (horizontalAlignment >= 1 && horizontalAlignment <= 3) result->SetInt32(horizontalAlignment - 1);
      return Done(done, true);
    case kPairVerticalAlignment:
      if (verticalAlignment >= 4 && verticalAlignment <= 6) result->SetInt32(verticalAlignment - 4);
      return Done(done, true);
    // The rectangle is in millimetres. The pixel count is cut and not rounded: 10 mm at 96 dpi are
    // 37.8 pixels and give 37.
    case kPairPixelHeight: SetReal(result, double(int32_t(rect.Height() * PixelsPerMillimetre()))); return Done(done, true);
    case kPairPixelWidth: SetReal(result, double(int32_t(rect.Width() * PixelsPerMillimetre()))); return Done(done, true);
    case kPairSubReportName:
      RaiseReportError(error, kErrPropertyOfSubReport, Name().c_str());
      return Done(done, false);
    case kPairLink:
      if (!bIsLinked()) {
        RaiseReportError(error, kErrPropertyOfLinkedControl, Name().c_str());
        result->SetUnicodeString(u"");
        return Done(done, true);
      }
      result->SetUnicodeString(link.c_str());
      return Done(done, true);
    case kPairGroups: result->SetUnicodeString(groupNames.c_str()); return Done(done, true);
    case kPairText1:
      if (nType() != kControlDualText) {
        RaiseReportError(error, kErrPropertyOfDualText, Name().c_str());
        return Done(done, false);
      }
      result->SetUnicodeString(text1.c_str());
      return Done(done, true);
    case kPairCharacterSet: result->SetInt32(font.charSet); return Done(done, true);
    case kPairThreeState: result->SetInt32(threeState); return Done(done, true);
    case kPairBlockNumbers: result->SetUnicodeString(JoinNumbers(blockNumbers).c_str()); return Done(done, true);
    case kPairRowLevel: result->SetInt32(rowLevel); return Done(done, true);
    case kPairAnchoring: result->SetInt32(anchoringFlags); return Done(done, true);
    case kPairAnchorRight: result->SetInt32(anchoringRates[0]); return Done(done, true);
    case kPairAnchorWidth: result->SetInt32(anchoringRates[1]); return Done(done, true);
    case kPairAnchorDown: result->SetInt32(anchoringRates[2]); return Done(done, true);
    case kPairAnchorHeight: result->SetInt32(anchoringRates[3]); return Done(done, true);
    default:
      return CReportElement::bGetPair(pair, result, error, done);
  }
}

}  // namespace reports
