#include "controls/lists/imagelist/ImageListCompanions.h"

#include "controls/lists/imagelist/ImageListBox27.h"

CImageListPainter::CImageListPainter(CImageListBox27* list) noexcept
    : CFieldPainter(list), list_(list), rows_(list) {}

// A row is not painted before its row event has run.
void CImageListPainter::Paint(CPaintContext& context) noexcept {
  if (list_->bRunPendingRowEvents()) rows_.Paint(context);
}

CImageListHandler::CImageListHandler(CImageListBox27* list) noexcept : CListBoxHandler(list) {}
