#pragma once
// The language object of one row of a list box or of a combo box's list,
// LIST[n]: it holds the owner field and the row, and answers the row's
// value, text, state and selection by asking the list; a row the list no
// longer has reads empty and writes nothing.
#include <cstdint>

#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

class CField;
class CListBox;
class CXError;

class CListRowObject : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 52;
  static constexpr uint32_t kTypeNameMessage = 742;
  // The row `number` - 1 of the owner's list, with one reference for the
  // caller; the list's error (10038, or 10060 for an empty list) and null
  // for a number outside its rows. The object keeps a reference on the
  // owner, which holds the list.
  static CListRowObject* pMake(CField* owner, CListBox* list, int32_t number, CXError* error) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nTypeNameMessage() noexcept override { return kTypeNameMessage; }

  // The owner's full name followed by "[n]".
  void GetFullName(char16_t** text) noexcept override;
  // 1: the row's value; a write sets the row's text.
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  // 10: the row's height, in 96-dpi pixels scaled to the list's window; a
  // value of 0 or less is refused. Read through the height query.
  ILanguageObject* SetProperty10(CTypedValue* value) noexcept override;
  int32_t nGetHeightDirect() noexcept override;
  // 22: the list's row state (4 greyed, 5 the second flag, 0 neither).
  // The row's own text (20) and background (21) colours.
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  // 46 and 96: the row's text as the list shows it (read only).
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty96(CTypedValue* out) noexcept override { return GetProperty46(out); }
  // 122: whether the row is selected; a write selects or unselects it.
  ILanguageObject* GetProperty122(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty122(CTypedValue* value) noexcept override;
  // The row's visibility (73, and the visible query): false once hidden;
  // a write hides or shows the row.
  int32_t bGetVisibleDirect() noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  // The font properties: the row's own font, else the rows' style's.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  // 211: true when greyed; a write greys the row or makes it active.
  ILanguageObject* GetProperty211(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty211(CTypedValue* value) noexcept override;

 protected:
  CListRowObject(CField* owner, CListBox* list, int32_t row) noexcept;
  ~CListRowObject() override;

 private:
  CField* owner_;
  CListBox* list_;
  int32_t row_;
};
