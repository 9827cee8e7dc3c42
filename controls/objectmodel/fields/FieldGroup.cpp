/*
 * Lets code treat the fields of a named group as one object: setters pass a value on to the
 * members, and most getters ask the window for the group's answer. The object keeps no member
 * list; the group's name is looked up in window_ at each request, so changes in membership count
 * at once. Without a window, setters do nothing and getters give 0, false or another fixed value.
 * Property methods return this object even when the members could not be reached. Exceptions are
 * caught inside, because the methods are noexcept.
 */
#include "controls/objectmodel/fields/FieldGroup.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr int32_t kOutOfMemory = int32_t(0x8007000E);

}  // namespace

CFieldGroup::CFieldGroup(CWindow* window, const char16_t* name) noexcept : window_(window) {
  SetName(name ? name : u"");
}

// The new group has no window and an empty name, so it has no members yet. On failure *out is
// null.
int32_t CFieldGroup::nCreate(IFieldWindowPart** out) noexcept {
  *out = new (std::nothrow) CFieldGroup(nullptr, u"");
  return *out ? 0 : kOutOfMemory;
}

// Making the copy can throw, so callers do it inside their try blocks.
std::u16string CFieldGroup::Name() {
  const char16_t* name = pszGetName();
  return name ? name : u"";
}

int32_t CFieldGroup::nMemberCount() noexcept {
  try {
    return window_ ? int32_t(window_->CollectGroup(Name().c_str()).size()) : 0;
  } catch (...) {
    return 0;
  }
}

int32_t CFieldGroup::nState() noexcept {
  try {
    return window_ ? window_->nGroupState(Name().c_str()) : 0;
  } catch (...) {
    return 0;
  }
}

bool CFieldGroup::bVisible() noexcept {
  try {
    return window_ && window_->bGroupVisible(Name().c_str());
  } catch (...) {
    return false;
  }
}

// Sorts the members by the property's integer value, lowest first, and gives the one at n, counted
// from 0: keys 30, 10 and 20 with n 0 give the member with 10. Members with equal keys come in no
// fixed order. Unlike pMemberAt, it adds no reference.
ILanguageObject* CFieldGroup::pMemberByOrder(int32_t n, uint32_t property) noexcept {
  if (!window_) return nullptr;
  try {
    const std::u16string name = Name();
    // The count is fixed before any member code runs, so a group that grows meanwhile can't
    // prolong the loop. If it shrinks, the missing places become null members with key 0, and the
    // result may be one of them.
    const size_t count = window_->CollectGroup(name.c_str()).size();
    std::vector<std::pair<ILanguageObject*, int32_t>> keyed;
    keyed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      // The members' code may change the group while their keys are read.
      const std::vector<ILanguageObject*> members = window_->CollectGroup(name.c_str());
      ILanguageObject* member = i < members.size() ? members[i] : nullptr;
      CTypedValue key;
      key.SetInt32(0);
      if (member) bGetPropertyThroughTable(member, property, &key);
      keyed.emplace_back(member, IntOf(&key));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return n >= 0 && size_t(n) < keyed.size() ? keyed[size_t(n)].first : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// Numbers count from 1. The member comes with a reference added, which the caller must release.
// Null comes with an error for a number out of range, but without one when the lookup itself
// throws.
ILanguageObject* CFieldGroup::pMemberAt(int32_t number, CXError* error) noexcept {
  try {
    const std::vector<ILanguageObject*> members =
        window_ ? window_->CollectGroup(Name().c_str()) : std::vector<ILanguageObject*>();
    if (number >= 1 && size_t(number) <= members.size()) {
      ILanguageObject* member = members[size_t(number - 1)];
      member->nAddReference();
      return member;
    }
    constexpr int32_t kIndexArgument = 1;
    // For number 4 in a group of three, the error names argument 1, the value 4 and the range 1 to
    // 3.
    RaiseControlsError(error, kErrArgumentOutOfRange, kIndexArgument, number, 1, int32_t(members.size()));
  } catch (...) {
  }
  return nullptr;
}

ILanguageObject* CFieldGroup::GiveToMembers(uint32_t property, CTypedValue* value) noexcept {
  try {
    if (window_ && value) window_->SetGroupProperty(Name().c_str(), property, value);
  } catch (...) {
  }
  return this;
}

ILanguageObject* CFieldGroup::ReadFromMembers(uint32_t property, CTypedValue* out) noexcept {
  try {
    // A value the window can't give for the group reads as 0, so out is always set.
    if (!window_ || !window_->bGetGroupProperty(Name().c_str(), property, out)) out->SetInt32(0);
  } catch (...) {
    out->SetInt32(0);
  }
  return this;
}

ILanguageObject* CFieldGroup::GetProperty26(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(kControlType));
  return this;
}

ILanguageObject* CFieldGroup::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bVisible());
  return this;
}

ILanguageObject* CFieldGroup::SetProperty73(CTypedValue* value) noexcept {
  try {
    if (window_) window_->SetGroupVisible(Name().c_str(), BoolOf(value));
  } catch (...) {
  }
  return this;
}

ILanguageObject* CFieldGroup::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(nState());
  return this;
}

// A text holding a decimal number gives that number.
ILanguageObject* CFieldGroup::SetProperty22(CTypedValue* value) noexcept {
  int32_t number = 0;
  if (value->nGetInt32(&number) != 0) {
    std::string digits;
    try {
      // Spaces are dropped and characters beyond ASCII become '?', which ends the number: "1 2"
      // gives 12, and "3é" gives 3.
      for (char16_t c : TextOf(value))
        if (c != u' ') digits += c < 0x80 ? char(c) : '?';
    } catch (...) {
    }
    // from_chars leaves the number untouched when it finds no digits or the value doesn't fit, so
    // it must start at 0 for such texts to give 0.
    number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
  }
  CTypedValue state;
  state.SetInt32(number);
  // Members receive an integer whatever type the caller passed.
  return GiveToMembers(22, &state);
}

ILanguageObject* CFieldGroup::GetProperty24(CTypedValue* out) noexcept {
  bool any = false;
  try {
    any = window_ && window_->bGroupHasProperty24(Name().c_str());
  } catch (...) {
  }
  out->SetBoolean(any);
  return this;
}

// Reading gives an empty text whatever the members hold, although setting this property does reach
// them.
ILanguageObject* CFieldGroup::GetProperty6(CTypedValue* out) noexcept {
  out->SetString(u"");
  return this;
}

ILanguageObject* CFieldGroup::GetProperty20(CTypedValue* out) noexcept { return ReadFromMembers(20, out); }
ILanguageObject* CFieldGroup::GetProperty21(CTypedValue* out) noexcept { return ReadFromMembers(21, out); }

// This and GetProperty212 split one state into two flags: kReadOnlyGreyed sets only this one,
// kActive only the other, and kGreyed both.
ILanguageObject* CFieldGroup::GetProperty211(CTypedValue* out) noexcept {
  const int32_t state = nState();
  out->SetBoolean(state == CField::kReadOnlyGreyed || state == CField::kGreyed);
  return this;
}

ILanguageObject* CFieldGroup::GetProperty212(CTypedValue* out) noexcept {
  const int32_t state = nState();
  out->SetBoolean(state == CField::kActive || state == CField::kGreyed);
  return this;
}

// These setters hand the value to the members unchanged. Properties 22 and 73 are written out
// above because they convert it first.
#define KP_GROUP_SETTER(id) \
  ILanguageObject* CFieldGroup::SetProperty##id(CTypedValue* value) noexcept { return GiveToMembers(id, value); }
KP_GROUP_SETTER(1)
KP_GROUP_SETTER(6)
KP_GROUP_SETTER(16)
KP_GROUP_SETTER(18)
KP_GROUP_SETTER(19)
KP_GROUP_SETTER(20)
KP_GROUP_SETTER(21)
KP_GROUP_SETTER(24)
KP_GROUP_SETTER(80)
KP_GROUP_SETTER(112)
KP_GROUP_SETTER(113)
KP_GROUP_SETTER(114)
KP_GROUP_SETTER(115)
KP_GROUP_SETTER(116)
KP_GROUP_SETTER(117)
KP_GROUP_SETTER(118)
KP_GROUP_SETTER(119)
KP_GROUP_SETTER(120)
KP_GROUP_SETTER(121)
KP_GROUP_SETTER(132)
KP_GROUP_SETTER(211)
KP_GROUP_SETTER(212)
#undef KP_GROUP_SETTER
