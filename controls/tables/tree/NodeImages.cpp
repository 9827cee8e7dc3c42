// The images of a tree's nodes: each node keeps the names of its image
// for the collapsed (or leaf) state and for the expanded state, new nodes
// take the table's default names (properties 145 and 146), and the table
// loads each named image once and shares it among its nodes.
#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

// A name that stands for no image file: none at all, the default
// picture, or caption markup.
bool bNamesAFile(const std::u16string& name) noexcept {
  return !name.empty() && name != CHierarchicalTable::kNoImageName && !CHierarchicalTable::bIsMarkupImage(name);
}

// The texts that name an image in properties 145 and 146.
bool bImageNameType(uint8_t type) noexcept {
  return (type >= 16 && type <= 23) || type == 30 || type == 81 || type == 110 || type == 134;
}

// The expanded image for an expanded node with children, else the collapsed one.
int32_t nShownImage(const CTreeNode& node) noexcept {
  return node.lastChild && node.bExpanded() ? CHierarchicalTable::kExpandedImage : CHierarchicalTable::kCollapsedImage;
}

}  // namespace

CHierarchicalTable::~CHierarchicalTable() {
  for (auto& [name, image] : nodeImages_) ReleaseImageObject(image);
}

CImageInterface* CHierarchicalTable::pLoadNodeImage(const std::u16string& name) noexcept {
  if (!bNamesAFile(name)) return nullptr;
  for (auto& [known, image] : nodeImages_)
    if (known == name) return image;
  CImageInterface* image = nullptr;
  LoadImageFile(name.c_str(), &image, nullptr, nullptr);
  try {
    nodeImages_.emplace_back(name, image);
  } catch (...) {
    ReleaseImageObject(image);
  }
  return image;
}

bool CHierarchicalTable::bSetNodeImages(int32_t row, const std::u16string* collapsed,
                                        const std::u16string* expanded) noexcept {
  CTreeNode* node = pRowTreeNode(row);
  if (!node) return false;
  try {
    if (collapsed) node->imageNames[kCollapsedImage] = *collapsed;
    if (expanded) node->imageNames[kExpandedImage] = *expanded;
  } catch (...) {
    return false;
  }
  for (int32_t slot : {kCollapsedImage, kExpandedImage}) {
    node->TakeImage(slot, pLoadNodeImage(node->imageNames[slot]));
    WidenForMarkupImage(node->imageNames[slot]);
  }
  InvalidateFromRow(row);
  return true;
}

bool CHierarchicalTable::bIsMarkupImage(const std::u16string& name) noexcept {
  return name.find(kMarkupEscape) != std::u16string::npos;
}

// A markup image wider than the place of node images widens it, unless
// it is wider than the table itself, and the table is drawn again.
void CHierarchicalTable::WidenForMarkupImage(const std::u16string& name) noexcept {
  if (!bIsMarkupImage(name) || !hWnd()) return;
  CCaptionRenderer renderer(&Appearance().styles[CTableAppearance::kCellsStyle], name);
  int32_t width = 0, height = 0;
  MeasureCaption(renderer, hWnd(), &width, &height);
  if (width <= nodeImageWidth || width > nClientWidth) return;
  nodeImageWidth = width;
  Invalidate(nullptr, 0);
}

const std::u16string& CHierarchicalTable::NodeImageName(int32_t row) noexcept {
  static const std::u16string none;
  const CTreeNode* node = pRowTreeNode(row);
  return node ? node->imageNames[nShownImage(*node)] : none;
}

CImageInterface* CHierarchicalTable::pNodeImage(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return node ? node->images[nShownImage(*node)] : nullptr;
}

// A default name whose file did not load gives the new node none (the
// default picture).
void CHierarchicalTable::GiveDefaultImages(int32_t row) noexcept {
  static const std::u16string none;
  const auto given = [this](const std::u16string& name) -> const std::u16string& {
    return !bNamesAFile(name) || pLoadNodeImage(name) ? name : none;
  };
  const std::u16string& collapsed = given(defaultCollapsedImage);
  const std::u16string& expanded = given(defaultExpandedImage);
  if (!collapsed.empty() || !expanded.empty()) bSetNodeImages(row, &collapsed, &expanded);
}

void CHierarchicalTable::SetDefaultImage(std::u16string& name, CTypedValue* value) noexcept {
  const uint8_t type = value ? value->nLowType() : kTypeEmpty;
  try {
    if (!value || value->bIsNull()) name = kNoImageName;
    else if (bImageNameType(type)) name = CTableColumn::TextOf(*value);
  } catch (...) {
    return;
  }
  pLoadNodeImage(name);
}

void CHierarchicalTable::GetDefaultImage(const std::u16string& name, CTypedValue* out) noexcept {
  out->SetString(name == kNoImageName ? u"" : name.c_str());
}

ILanguageObject* CHierarchicalTable::SetProperty145(CTypedValue* value) noexcept {
  SetDefaultImage(defaultCollapsedImage, value);
  return this;
}
ILanguageObject* CHierarchicalTable::GetProperty145(CTypedValue* out) noexcept {
  GetDefaultImage(defaultCollapsedImage, out);
  return this;
}
ILanguageObject* CHierarchicalTable::SetProperty146(CTypedValue* value) noexcept {
  SetDefaultImage(defaultExpandedImage, value);
  return this;
}
ILanguageObject* CHierarchicalTable::GetProperty146(CTypedValue* out) noexcept {
  GetDefaultImage(defaultExpandedImage, out);
  return this;
}
