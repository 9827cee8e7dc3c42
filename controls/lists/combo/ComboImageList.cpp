// The switch between the combo's two list kinds: a list box, or an image
// list box when the combo shows images. The new part takes the old part's
// description (its list part) and the native drop-down window.
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/imagelist/ImageListBox27.h"

CListBox* CComboBox::CreateListPart() noexcept {
  IFieldWindowPart* part = nullptr;
  const int32_t made = bImageList ? pCreateImageListBox27(&part) : CListBox::nCreate(&part);
  if (made < 0 || !part) return nullptr;
  auto* list = static_cast<CListBox*>(part);
  list->nDescWidth = nClientWidth ? nClientWidth : nDescWidth;
  list->nDescHeight = 0;
  return list;
}

void CComboBox::SetImageList(bool images) noexcept {
  if ((bImageList != 0) == images) return;
  bImageList = images ? 1 : 0;
  if (!pList) return;
  // Each kind keeps its own appearance (the image list none): the parts
  // both share are carried over without it.
  CBinaryStream saved;
  bool written = false;
  {
    CAppearanceSetAside own(pList->pAppearance);
    written = pList->bWriteDescription(saved);
  }
  pList->DeleteAll();
  SelectRow(-1);
  const bool bound = pList->hWnd() != 0;
  ReleaseListPart();
  pList = CreateListPart();
  if (!pList) return;
  InitListPart();
  // The list box's part of the description is what both kinds share; the
  // kind word before it is not the reader's.
  if (written && saved.bSetPosition(4)) {
    CAppearanceSetAside own(pList->pAppearance);
    pList->CListBox::ReadDescription(saved);
  }
  if (bound) BindListWindow();
}

void CComboBox::ReleaseListPart() noexcept {
  if (!pList) return;
  pList->Detach();
  pList->owningCombo = nullptr;
  pList->pContainerField = nullptr;
  pList->nReleaseReference();
  pList = nullptr;
}
