#pragma once
// CFieldGroup: the language's object of a named group of a window's fields
// (control type 58). It keeps no member list: each operation asks its
// window for the group's current members, so reading a property asks the
// members and setting one gives it to every member. An object made by the
// factory has no window and answers 0 or empty to everything.
#include <cstdint>
#include <string>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

class CXError;
class CWindow;

class CFieldGroup final : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 58;
  static constexpr uint32_t kKindNameMessage = kTypeNameFieldGroup;

  // A group of a window: the window holds the one reference it starts with.
  CFieldGroup(CWindow* window, const char16_t* name) noexcept;
  // The factory's creator: no window, an empty name.
  static int32_t nCreate(IFieldWindowPart** out) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nTypeNameMessage() noexcept override { return kKindNameMessage; }
  // The window is going: the object answers as one without a window.
  void ForgetWindow() noexcept { window_ = nullptr; }

  int32_t nMemberCount() noexcept;
  int32_t nState() noexcept;
  bool bVisible() noexcept;
  // The member at position n once the members are sorted by the integer
  // value of property p (equal keys keep no defined order); null outside.
  ILanguageObject* pMemberByOrder(int32_t n, uint32_t property) noexcept;
  // The language's indexing: the member at a 1-based position in creation
  // order, with one reference; null and error 10055 outside the group.
  ILanguageObject* pMemberAt(int32_t number, CXError* error) noexcept;
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override { return pMemberAt(number, error); }

  int32_t nGetTypeDirect() noexcept override { return int32_t(kControlType); }
  int32_t nGetStateDirect() noexcept override { return nState(); }
  int32_t bGetVisibleDirect() noexcept override { return bVisible() ? 1 : 0; }
  ILanguageObject* GetProperty26(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty24(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty6(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // Greyed (state 3 or 4) and active or greyed (state 0 or 4).
  ILanguageObject* GetProperty211(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty212(CTypedValue* out) noexcept override;
  // The properties given to every member.
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty6(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty18(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty19(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty24(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty80(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty112(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty113(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty114(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty115(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty116(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty117(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty118(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty119(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty120(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty121(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty132(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty211(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty212(CTypedValue* value) noexcept override;

 private:
  ~CFieldGroup() override = default;
  ILanguageObject* GiveToMembers(uint32_t property, CTypedValue* value) noexcept;
  ILanguageObject* ReadFromMembers(uint32_t property, CTypedValue* out) noexcept;
  std::u16string Name();

  CWindow* window_;
};
