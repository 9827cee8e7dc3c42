#include "controls/lists/imagelist/ImageListCompanions.h"

#include "controls/lists/imagelist/ImageListBox27.h"

CImageListPainter::CImageListPainter(CImageListBox27* list) noexcept : CFieldPainter(list), rows_(list) {}

void CImageListPainter::Paint(CPaintContext& context) noexcept { rows_.Paint(context); }

CImageListHandler::CImageListHandler(CImageListBox27* list) noexcept : CListBoxHandler(list) {}
