// The properties the field base answers: geometry, texts, state, planes,
// tab order and order number, anchoring, shortcut and remembering.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "common/text/TextCompare.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kErrStateMadeVisible = 10610;
constexpr uint32_t kErrStateOutOfRange = 10618;
// A bit added to a state to ask for the field to be shown as well; it is removed before the state
// is checked.
constexpr int32_t kStateShowBit = 0x4000;
constexpr uint32_t kPropertyState = 22, kPropertyPaintingEnabled = 131, kPropertyEditable = 212;
constexpr uint32_t kTabNotStop = uint32_t(-2);

// Sends a state-like write to the window's own thread; true when sent.
bool bSentToWindowThread(CField* field, uint32_t property, CTypedValue* value) {
  // A setter that gets true must return at once, since the write has already gone through
  // bWriteFieldProperty; the result of that write is not looked at.
  if (!field->bWindowOfOtherThread()) return false;
  bWriteFieldProperty(field, property, value, nullptr);
  return true;
}

}  // namespace

// The warnings themselves show nothing; the last one is kept.
void CField::Warn(int32_t, uint32_t code, const char16_t*) noexcept { nLastWarning = code; }

// The position as the language sees it: with nX 10, nOriginX 100 and nFrameDX 3 it is 107. The sum
// is made in 64 bits so that it cannot overflow before it is narrowed.
int32_t CField::nGetXDirect() noexcept { return Saturated(int64_t(nX) + nOriginX - nFrameDX); }
int32_t CField::nGetYDirect() noexcept { return Saturated(int64_t(nY) + nOriginY - nFrameDY); }

// The kind can be read but not written.
ILanguageObject* CField::SetProperty2(CTypedValue* value) noexcept { return nPropertyNotAvailable(value); }
ILanguageObject* CField::GetProperty2(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nGetControlType()));
  return this;
}

// Each pair only moves a text between the value and its member; a write triggers no repaint or
// other reaction here.
#define KP_TEXT_PROPERTY(number, member)                                   \
  ILanguageObject* CField::SetProperty##number(CTypedValue* value) noexcept { \
    member = TextOf(value);                                                \
    return this;                                                           \
  }                                                                        \
  ILanguageObject* CField::GetProperty##number(CTypedValue* out) noexcept {   \
    out->SetString(member.c_str());                                        \
    return this;                                                           \
  }
KP_TEXT_PROPERTY(3, pszBaseText4)
KP_TEXT_PROPERTY(7, pszBaseText7)
KP_TEXT_PROPERTY(59, pszBaseText8)
KP_TEXT_PROPERTY(79, pszNote)
#undef KP_TEXT_PROPERTY

#define KP_INT_PROPERTY(number, member)                                    \
  ILanguageObject* CField::SetProperty##number(CTypedValue* value) noexcept { \
    member = IntOf(value);                                                 \
    return this;                                                           \
  }                                                                        \
  ILanguageObject* CField::GetProperty##number(CTypedValue* out) noexcept {   \
    out->SetInt32(int32_t(member));                                        \
    return this;                                                           \
  }
KP_INT_PROPERTY(69, nMinWidth)
KP_INT_PROPERTY(70, nMinHeight)
KP_INT_PROPERTY(71, nMaxWidth)
KP_INT_PROPERTY(72, nMaxHeight)
KP_INT_PROPERTY(92, nAnchorRateX)
KP_INT_PROPERTY(93, nAnchorRateWidth)
KP_INT_PROPERTY(94, nAnchorRateY)
KP_INT_PROPERTY(95, nAnchorRateHeight)
KP_INT_PROPERTY(264, nShortcut)
#undef KP_INT_PROPERTY

// x and y move the field; the anchoring reference follows the move.
ILanguageObject* CField::SetProperty8(CTypedValue* value) noexcept {
  // Undoes the sum of nGetXDirect. With nX 10, nOriginX 100 and nFrameDX 3, writing 127 gives old
  // 110 and v 130, so the field moves to nX 30 and nBaseX grows by 20. Old must be read before
  // MoveTo changes nX.
  const int64_t old = int64_t(nX) + nOriginX;
  const int64_t v = int64_t(IntOf(value)) + nFrameDX;
  MoveTo(Saturated(v - nOriginX), nY);
  constexpr uint32_t kPlacedKind = 28;
  // Kind 28 keeps its reference position when it is moved.
  if (nGetControlType() != kPlacedKind) nBaseX = Saturated(int64_t(nBaseX) + (v - old));
  return this;
}

ILanguageObject* CField::SetProperty9(CTypedValue* value) noexcept {
  // Same steps as for x, with the vertical origin and frame offset.
  const int64_t old = int64_t(nY) + nOriginY;
  const int64_t v = int64_t(IntOf(value)) + nFrameDY;
  MoveTo(nX, Saturated(v - nOriginY));
  constexpr uint32_t kPlacedKind = 28;
  if (nGetControlType() != kPlacedKind) nBaseY = Saturated(int64_t(nBaseY) + (v - old));
  return this;
}

ILanguageObject* CField::SetProperty10(CTypedValue* value) noexcept {
  // Without a system window the write is ignored; the described height is written through property
  // 33.
  if (!hWnd()) return this;
  const int32_t height = IntOf(value), old = nHeight;
  ResizeTo(nWidth, height);
  // The reference grows by the change that really took place, not by the one asked for. If nHeight
  // is 20 and 50 is written but ResizeTo stops at 40, nBaseHeight grows by 20.
  nBaseHeight = Saturated(int64_t(nBaseHeight) + nHeight - old);
  return this;
}

ILanguageObject* CField::SetProperty11(CTypedValue* value) noexcept {
  if (!hWnd()) return this;
  const int32_t width = IntOf(value), old = nWidth;
  ResizeTo(width, nHeight);
  // As for the height, nWidth is read again after the resize.
  nBaseWidth = Saturated(int64_t(nBaseWidth) + nWidth - old);
  return this;
}

ILanguageObject* CField::SetProperty22(CTypedValue* value) noexcept {
  // Comes first so that neither the showing nor the state change runs on a thread that does not
  // own the window.
  if (bSentToWindowThread(this, kPropertyState, value)) return this;
  int32_t state = IntOf(value);
  // 0x4001 shows the field and leaves state 1 to be checked. The showing happens before the check,
  // so it stands even when the remaining state is refused.
  if (state & kStateShowBit) {
    Warn(1, kErrStateMadeVisible, u"");
    ShowField(true);
    state &= ~kStateShowBit;
  }
  if (bRangeAccepts(state)) SetState(state);
  else {
    // The digits and sign are plain ASCII, so widening them one by one gives a correct UTF-16
    // text.
    const std::string digits = std::to_string(state);
    Warn(1, kErrStateOutOfRange, std::u16string(digits.begin(), digits.end()).c_str());
    RefuseValue(kPropertyState);
  }
  return this;
}

ILanguageObject* CField::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(nState);
  return this;
}

ILanguageObject* CField::SetProperty24(CTypedValue* value) noexcept {
  SetModified(BoolOf(value));
  return this;
}

// The described state, taken by the field's window when it is made.
ILanguageObject* CField::SetProperty29(CTypedValue* value) noexcept {
  const int32_t state = IntOf(value);
  // A state out of range is dropped without the warning that property 22 gives.
  if (bRangeAccepts(state)) nBaseInt1 = state;
  return this;
}

void CField::SetModified(bool on) noexcept {
  byPaintState = uint8_t((byPaintState & ~kModifiedMark) | (on ? kModifiedMark : 0));
  // Setting the mark also sets it on the window, but clearing it stays local, since other fields
  // of the window may still be modified. The comparison with this keeps a field that is its own
  // window from calling itself without end.
  if (on && pWindow && pWindow != this) pWindow->SetModified(true);
}

// Described geometry: in the container's coordinates for the language.
ILanguageObject* CField::SetProperty30(CTypedValue* value) noexcept {
  // Stored relative to the origin: with nOriginX 100, writing 150 stores 50, and the getter adds
  // the 100 back.
  nDescX = nBaseX = Saturated(int64_t(IntOf(value)) - nOriginX);
  // Writing one coordinate also puts the other reference back to its described value, so shifts
  // that property 9 added to nBaseY are lost.
  nBaseY = nDescY;
  return this;
}
ILanguageObject* CField::GetProperty30(CTypedValue* out) noexcept {
  out->SetInt32(Saturated(int64_t(nDescX) + nOriginX));
  return this;
}
ILanguageObject* CField::SetProperty31(CTypedValue* value) noexcept {
  nDescY = nBaseY = Saturated(int64_t(IntOf(value)) - nOriginY);
  // Likewise drops the shifts that property 8 added to nBaseX.
  nBaseX = nDescX;
  return this;
}
ILanguageObject* CField::GetProperty31(CTypedValue* out) noexcept {
  out->SetInt32(Saturated(int64_t(nDescY) + nOriginY));
  return this;
}
ILanguageObject* CField::SetProperty32(CTypedValue* value) noexcept {
  nDescWidth = nBaseWidth = IntOf(value);
  // Sizes need no origin, but here too the other dimension's reference returns to its described
  // value.
  nBaseHeight = nDescHeight;
  return this;
}
ILanguageObject* CField::GetProperty32(CTypedValue* out) noexcept {
  out->SetInt32(nDescWidth);
  return this;
}
ILanguageObject* CField::SetProperty33(CTypedValue* value) noexcept {
  nDescHeight = nBaseHeight = IntOf(value);
  nBaseWidth = nDescWidth;
  return this;
}
ILanguageObject* CField::GetProperty33(CTypedValue* out) noexcept {
  out->SetInt32(nDescHeight);
  return this;
}

ILanguageObject* CField::SetProperty36(CTypedValue* value) noexcept {
  // Must be read before the planes change; only the comparison with the later answer tells whether
  // the field has to appear or vanish.
  const bool before = bExistsInPlane(nShownPlaneOfHolder(), 0);
  // A number, or a text without a comma, names a single plane and clears the extra ones; a text
  // such as "1,3" goes to SetPlanes as a list.
  if (value->nLowType() == kTypeInt32 || TextOf(value).find(u',') == std::u16string::npos) {
    nPlane = IntOf(value);
    pExtraPlanes.clear();
  } else {
    SetPlanes(TextOf(value));
  }
  const bool now = bExistsInPlane(nShownPlaneOfHolder(), 0);
  // Without a system window only the planes are stored. A field entering the shown plane appears
  // only if it is marked visible; one leaving it is hidden.
  if (hWnd() && now != before) {
    if (now && bVisible) ShowField(true);
    else if (before) ShowField(false);
  }
  return this;
}

ILanguageObject* CField::GetProperty36(CTypedValue* out) noexcept {
  // The type of the answer varies: an integer for a single plane, a text once there are extra
  // ones.
  if (pExtraPlanes.empty()) out->SetInt32(nPlane);
  else out->SetString(PlanesText().c_str());
  return this;
}

ILanguageObject* CField::SetProperty47(CTypedValue* value) noexcept {
  SetAnchorFlags(uint32_t(IntOf(value)));
  return this;
}
ILanguageObject* CField::GetProperty47(CTypedValue* out) noexcept {
  // Only the low four bits are reported: flags 0x35 read as 5.
  out->SetInt32(wAnchorFlags & 0xF);
  return this;
}

ILanguageObject* CField::SetProperty65(CTypedValue* value) noexcept {
  // Bit 0 is the tab stop and bit 1 the second flag, so 2 clears the stop and sets the flag.
  // Higher bits are ignored, and the getter rebuilds the same sum from 0 to 3.
  const int32_t flags = IntOf(value);
  SetTabStop(flags & 1);
  bTabFlag2 = (flags & 2) ? 1 : 0;
  return this;
}
ILanguageObject* CField::GetProperty65(CTypedValue* out) noexcept {
  out->SetInt32(int32_t((bTabStop ? 1 : 0) + 2 * (bTabFlag2 ? 1 : 0)));
  return this;
}

ILanguageObject* CField::SetProperty74(CTypedValue* value) noexcept {
  nDescWord = BoolOf(value) ? 1 : 0;
  return this;
}
ILanguageObject* CField::GetProperty74(CTypedValue* out) noexcept {
  // Only exactly 1 reads as true, unlike property 265, where anything but 0 does.
  out->SetBoolean(nDescWord == 1);
  return this;
}
ILanguageObject* CField::SetProperty73(CTypedValue* value) noexcept {
  ShowField(BoolOf(value));
  return this;
}

ILanguageObject* CField::SetProperty76(CTypedValue* value) noexcept {
  // The language counts from 1 and nTabIndex from 0: 3 becomes 2, while 0 and negative numbers
  // become 0.
  const int32_t position = std::max(0, Saturated(int64_t(IntOf(value)) - 1));
  // A field that is not a tab stop has no position: the write is ignored and the getter answers
  // -1.
  if (!bTabStop) return this;
  // Until the field is fully made and in a container, the position is only noted; afterwards the
  // container must do the move, as the other fields' positions depend on it.
  if (!hWnd() || bCreating() || !pContainer) {
    nTabIndex = position;
    return this;
  }
  pContainer->MoveInTabOrder(this, position);
  return this;
}
ILanguageObject* CField::GetProperty76(CTypedValue* out) noexcept {
  out->SetInt32(bTabStop ? Saturated(int64_t(nTabIndex) + 1) : -1);
  return this;
}

ILanguageObject* CField::SetProperty77(CTypedValue* value) noexcept {
  const int32_t order = IntOf(value);
  // The container is asked to make the change and nOrder is not touched here; without a container
  // the write has no effect.
  if (order != nOrder && pContainer) pContainer->SetOrderNumber(this, order);
  return this;
}
ILanguageObject* CField::GetProperty77(CTypedValue* out) noexcept {
  out->SetInt32(nOrder);
  return this;
}

// A hidden field's area in the window that holds it: what lies there shows.
void CField::InvalidateAreaInHolder() noexcept {
  // A window has no holder to repaint, and a field without a window has nowhere to map its area
  // to.
  if (!pWindow || pWindow == this) return;
  // The area is the client size placed at the field's corner in window coordinates: a corner at
  // (30, 40) with a client area of 100 by 20 gives right 130 and bottom 60.
  const platform::ui::Point origin = FieldPointToWindow({0, 0});
  const platform::ui::Rect area{origin.x, origin.y, Saturated(int64_t(origin.x) + nClientWidth),
                                Saturated(int64_t(origin.y) + nClientHeight)};
  pWindow->Invalidate(&area, kInvalidateBufferedAlt);
}

ILanguageObject* CField::SetProperty131(CTypedValue* value) noexcept {
  if (bSentToWindowThread(this, kPropertyPaintingEnabled, value)) return this;
  const bool enabled = BoolOf(value);
  constexpr uint8_t kPaintDisabledByLanguage = 0x80;
  // The 0x80 bit records that the language itself disabled painting. Enabling while it is clear
  // returns here, so a suspension set by other code is not lifted by this property. A repeated
  // write of the same value does nothing either.
  if (!enabled == bool(byPaintState & kPaintDisabledByLanguage)) return this;
  byPaintState = uint8_t((byPaintState & ~(kPaintSuspended | kPaintDisabledByLanguage)) |
                         (enabled ? 0 : kPaintSuspended | kPaintDisabledByLanguage));
  // Only enabling calls for a repaint, and the bits are already cleared by then. A window repaints
  // itself, a visible field its own area, and a hidden one the part of the window it lies on.
  if (enabled && hWnd()) {
    if (nGetControlType() == control_types::kWindow) Invalidate(nullptr, 1);
    else if (bVisible) Invalidate(nullptr, kInvalidateBufferedAlt);
    else InvalidateAreaInHolder();
  }
  return this;
}
ILanguageObject* CField::GetProperty131(CTypedValue* out) noexcept {
  // Reads the general suspension bit, so the answer can be false although the language never
  // disabled painting.
  out->SetBoolean(!(byPaintState & kPaintSuspended));
  return this;
}

ILanguageObject* CField::SetProperty212(CTypedValue* value) noexcept {
  if (bSentToWindowThread(this, kPropertyEditable, value)) return this;
  const bool on = BoolOf(value);
  // Greying is kept while editability changes: writing true turns kReadOnlyGreyed into kGreyed,
  // and writing false turns kActive into kReadOnly. Any state that is not greyed ends as kActive
  // or kReadOnly.
  const bool greyed = nState == kReadOnlyGreyed || nState == kGreyed;
  SetState(greyed ? (on ? kGreyed : kReadOnlyGreyed) : (on ? kActive : kReadOnly));
  return this;
}
ILanguageObject* CField::GetProperty212(CTypedValue* out) noexcept {
  // kGreyed counts as editable, matching what the setter stores for true on a greyed field.
  out->SetBoolean(nState == kActive || nState == kGreyed);
  return this;
}

ILanguageObject* CField::SetProperty265(CTypedValue* value) noexcept {
  nRememberMode = BoolOf(value) ? 1 : 0;
  return this;
}
ILanguageObject* CField::GetProperty265(CTypedValue* out) noexcept {
  out->SetBoolean(nRememberMode != 0);
  return this;
}

// Looks for the name among the comma-separated pieces of the note. Spaces are not trimmed, so "A,
// B" holds "A" and " B".
bool CField::bInNoteList(const char16_t* name) noexcept {
  if (!name) return false;
  size_t start = 0;
  // Equality is allowed so that an empty last piece is compared too: "A,B," gives "A", "B" and "",
  // the last from start 4, where substr is still valid.
  while (start <= pszNote.size()) {
    size_t end = pszNote.find(u',', start);
    if (end == std::u16string::npos) end = pszNote.size();
    if (nCompareText(pszNote.substr(start, end - start).c_str(), name, 1) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool CField::bMatchesAlias(const char16_t* name) noexcept {
  constexpr int32_t kNameComparison = 3;
  if (!name || pszAlias.empty()) return false;
  std::u16string_view given(name);
  // The leading colon of an alias reference is skipped, unless the stored alias begins with one
  // itself.
  if (!given.empty() && given.front() == u':' && pszAlias.front() != u':') given.remove_prefix(1);
  const size_t length = pszAlias.size();
  // The alias must be the whole name or be followed by a dot: for the alias "CITY", ":CITY.X"
  // passes and "CITYX" does not. The size test comes first so that given[length] is read only when
  // it exists.
  if (given.size() < length || (given.size() > length && given[length] != u'.')) return false;
  // The part of the view has no terminating null of its own, hence the copy before the comparison.
  return nCompareText(std::u16string(given.substr(0, length)).c_str(), pszAlias.c_str(), kNameComparison) == 0;
}

bool CField::bHiddenByContainer(int32_t mode) noexcept {
  // Mode 1 asks the direct container alone; any other mode also asks the containers further out.
  if (mode == 1) return pContainer && pContainer->bHidesField(this);
  CField* member = this;
  CWindowFieldList* list = pContainer;
  // Each round asks one container about the member, then goes on with the field that owns that
  // container. The climb ends at the window or where no owner or container is left; the depth
  // limit ends it even if the nesting were circular, and the answer is then false.
  for (int depth = 0; list && depth < kDeepestNesting; ++depth) {
    if (list->bHidesField(member)) return true;
    member = list->pOwnerField();
    if (!member || member == pWindow) return false;
    list = member->pContainer;
  }
  return false;
}
