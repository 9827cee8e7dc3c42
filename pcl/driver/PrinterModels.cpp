#include "pcl/driver/PrinterModels.h"

#include <iterator>

#include "common/strings/CRefString.h"

namespace {

constexpr PrinterModel kModels[] = {
    {28, u"", u"Universal PCL"},
    {29, u"", u"Universal PCL No Font"},
    {14, u"HP", u"DeskJet 350"},
    {20, u"HP", u"DeskJet 460"},
    {20, u"HP", u"DeskJet 5550"},
    {20, u"HP", u"DeskJet 5551"},
    {2, u"HP", u"DeskJet 600"},
    {10, u"HP", u"DeskJet 63x"},
    {10, u"HP", u"DeskJet 65x"},
    {3, u"HP", u"DeskJet 66x"},
    {3, u"HP", u"DeskJet 67x"},
    {3, u"HP", u"DeskJet 68x"},
    {3, u"HP", u"DeskJet 6xx"},
    {3, u"HP", u"OfficeJet 500"},
    {3, u"HP", u"OfficeJet 600"},
    {3, u"HP", u"PSC 300"},
    {3, u"HP", u"OfficeJet 700"},
    {3, u"HP", u"e-printer e20"},
    {4, u"HP", u"DeskJet 61x"},
    {4, u"HP", u"DeskJet 64x"},
    {4, u"HP", u"DeskJet 69x"},
    {5, u"HP", u"DeskJet 81x"},
    {5, u"HP", u"DeskJet 83x"},
    {5, u"HP", u"DeskJet 84x"},
    {5, u"HP", u"DeskJet 88x"},
    {5, u"HP", u"DeskJet 895"},
    {5, u"HP", u"OfficeJet T"},
    {5, u"HP", u"OfficeJet R"},
    {5, u"HP", u"PSC 5"},
    {15, u"HP", u"DeskJet 825"},
    {15, u"HP", u"DeskJet 845"},
    {6, u"HP", u"DeskJet 85x"},
    {6, u"HP", u"DeskJet 87x"},
    {6, u"HP", u"OfficeJet PRO 1150"},
    {7, u"HP", u"DeskJet 890"},
    {7, u"HP", u"OfficeJet PRO 117"},
    {8, u"HP", u"DeskJet 91x"},
    {8, u"HP", u"DeskJet 920"},
    {8, u"HP", u"DeskJet 93x"},
    {8, u"HP", u"DeskJet 94x"},
    {8, u"HP", u"DeskJet 95x"},
    {8, u"HP", u"DeskJet 97x"},
    {8, u"HP", u"DeskJet 1120"},
    {8, u"HP", u"DeskJet 1125"},
    {8, u"HP", u"DeskJet 3810"},
    {8, u"HP", u"DeskJet 3816"},
    {8, u"HP", u"DeskJet 3820"},
    {8, u"HP", u"DeskJet 3822"},
    {8, u"HP", u"PSP 1000"},
    {8, u"HP", u"PSP 1100"},
    {8, u"HP", u"DeskJet 1220"},
    {8, u"HP", u"DeskJet 1280"},
    {8, u"HP", u"DeskJet 9300"},
    {8, u"HP", u"OfficeJet K"},
    {8, u"HP", u"OfficeJet V"},
    {8, u"HP", u"OfficeJet G"},
    {8, u"HP", u"PSC 750"},
    {8, u"HP", u"PSC 900"},
    {8, u"HP", u"OfficeJet 5100"},
    {8, u"HP", u"HP 2000C"},
    {9, u"HP", u"DeskJet 96x"},
    {9, u"HP", u"DeskJet 98x"},
    {9, u"HP", u"DeskJet 99x"},
    {9, u"HP", u"DeskJet 6122"},
    {9, u"HP", u"DeskJet 6127"},
    {9, u"HP", u"PSP 1215"},
    {9, u"HP", u"PSP 1218"},
    {9, u"HP", u"PSP 1115"},
    {9, u"HP", u"PSP 1315"},
    {9, u"HP", u"Business Inkjet 22xx"},
    {9, u"HP", u"CP 1160"},
    {9, u"HP", u"CP 1700"},
    {9, u"HP", u"DeskJet 450"},
    {9, u"HP", u"OfficeJet d"},
    {9, u"HP", u"OfficeJet 7100"},
    {19, u"HP", u"DeskJet 5100"},
    {19, u"HP", u"DeskJet 5400"},
    {19, u"HP", u"DeskJet 5600"},
    {19, u"HP", u"DeskJet 5700"},
    {19, u"HP", u"DeskJet 5800"},
    {19, u"HP", u"DeskJet 5900"},
    {19, u"HP", u"DeskJet 6500"},
    {19, u"HP", u"DeskJet 6600"},
    {19, u"HP", u"DeskJet 6800"},
    {19, u"HP", u"DeskJet 9600"},
    {19, u"HP", u"DeskJet 9800"},
    {19, u"HP", u"Business Inkjet 1000"},
    {19, u"HP", u"Business Inkjet 1100"},
    {19, u"HP", u"Business Inkjet 1200"},
    {19, u"HP", u"Photosmart 7150"},
    {19, u"HP", u"Photosmart 7350"},
    {19, u"HP", u"Photosmart 7345"},
    {19, u"HP", u"Photosmart 7550"},
    {19, u"HP", u"Photosmart 7960"},
    {19, u"HP", u"Photosmart 7760"},
    {19, u"HP", u"Photosmart 7660"},
    {19, u"HP", u"Photosmart 7260"},
    {19, u"HP", u"Photosmart 7268"},
    {19, u"HP", u"Photosmart 7400"},
    {19, u"HP", u"Photosmart 7800"},
    {19, u"HP", u"Photosmart 8000"},
    {19, u"HP", u"Photosmart 8100"},
    {19, u"HP", u"Photosmart 8400"},
    {19, u"HP", u"Photosmart 8700"},
    {19, u"HP", u"Photosmart 8200"},
    {19, u"HP", u"Photosmart 320"},
    {19, u"HP", u"Photosmart 370"},
    {19, u"HP", u"Photosmart 380"},
    {19, u"HP", u"Photosmart 330"},
    {19, u"HP", u"Photosmart 420"},
    {19, u"HP", u"PSC 1500"},
    {19, u"HP", u"PSC 1600"},
    {19, u"HP", u"PSC 2100"},
    {19, u"HP", u"PSC 2150"},
    {19, u"HP", u"PSC 2200"},
    {19, u"HP", u"PSC 2300"},
    {19, u"HP", u"PSC 2350"},
    {19, u"HP", u"PSC 2400"},
    {19, u"HP", u"PSC 2500"},
    {19, u"HP", u"PSC 2170"},
    {19, u"HP", u"OfficeJet 6100"},
    {19, u"HP", u"OfficeJet 6150"},
    {19, u"HP", u"OfficeJet 7400"},
    {19, u"HP", u"OfficeJet 7300"},
    {19, u"HP", u"OfficeJet 7200"},
    {19, u"HP", u"OfficeJet 6200"},
    {19, u"HP", u"Photosmart 2570"},
    {19, u"HP", u"Photosmart 2600"},
    {19, u"HP", u"Photosmart 2700"},
    {19, u"HP", u"Photosmart 3100"},
    {19, u"HP", u"Photosmart 3200"},
    {19, u"HP", u"Photosmart 3300"},
    {16, u"HP", u"PSP 100"},
    {16, u"HP", u"PSP 130"},
    {16, u"HP", u"PSP 230"},
    {16, u"HP", u"PSP 240"},
    {16, u"HP", u"PSP 140"},
    {11, u"HP", u"Apollo P22xx"},
    {12, u"HP", u"Apollo P2000U"},
    {13, u"HP", u"Apollo P2500"},
    {13, u"HP", u"Apollo P2600"},
    {22, u"HP", u"LaserJet"},
    {23, u"HP", u"Business Inkjet 3000"},
    {23, u"HP", u"Business Inkjet 2300"},
    {23, u"HP", u"OfficeJet 9100"},
};
static_assert(std::size(kModels) == 145);

char16_t FoldAscii(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Equal ignoring case, a lower-case "x" of the row matching any character.
bool bMatchesRow(std::u16string_view row, std::u16string_view name) noexcept {
  if (row.size() != name.size()) return false;
  for (size_t i = 0; i < row.size(); ++i) {
    const char16_t wanted = row[i] == u'x' ? u'x' : name[i];
    if (FoldAscii(row[i]) != FoldAscii(wanted)) return false;
  }
  return true;
}

}  // namespace

std::span<const PrinterModel> PrinterModels() noexcept { return kModels; }

int32_t nFindPrinterType(std::u16string_view name) noexcept {
  for (const PrinterModel& row : kModels) {
    if (bMatchesRow(row.model, name)) return row.printerType;
  }
  return -1;
}

int ListPrinterModels(CRefString* text) noexcept {
  text->Release();
  for (const PrinterModel& row : kModels) {
    for (const char16_t* part : {row.model, u"\t", row.maker, u"\r\n"}) {
      if (*part == 0) continue;
      if (const int result = text->nAppendWideZ(part)) return result;
    }
  }
  return 0;
}
