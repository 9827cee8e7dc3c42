#include "database/descriptions/ItemTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// The catalogue: item type (size, digits, decimals, name message, flags,
// value type).
constexpr SItemTypeRow kRows[] = {
    {50, 0, 0, 28097, 0x2041, 18, 2},   {2, 4, 0, 28107, 0x4, 7, 3},      {1, 2, 0, 28050, 0x4, 6, 4},
    {4, 9, 0, 28051, 0x4, 8, 5},        {4, 5, 2, 28073, 0x2, 11, 6},     {8, 13, 2, 28074, 0x2, 12, 7},
    {2, 5, 0, 28047, 0x304, 3, 8},      {4, 10, 0, 28048, 0x304, 8, 33},  {2, 4, 0, 28099, 0x1004, 3, 9},
    {6, 0, 0, 28045, 0x1, 23, 10},      {4, 0, 0, 28049, 0x41, 129, 11},  {1, 0, 0, 28109, 0x1, 17, 12},
    {8, 10, 2, 28075, 0x2, 12, 13},     {8, 0, 0, 28046, 0x1, 128, 14},   {4, 0, 0, 28108, 0x308, 19, 15},
    {4, 0, 0, 28057, 0x308, 29, 16},    {10, 17, 6, 28065, 0x802, 10, 17}, {4, 0, 0, 28058, 0x310, 29, 18},
    {260, 0, 0, 28054, 0x2241, 23, 23}, {8, 19, 0, 28053, 0x684, 9, 24},  {4, 9, 0, 28404, 0x684, 8, 38},
    {8, 19, 0, 28052, 0x4, 9, 25},      {4, 9, 0, 28100, 0x1004, 4, 26},  {8, 19, 0, 28101, 0x1004, 5, 27},
    {50, 0, 0, 28043, 0x2060, 28, 28},  {8, 0, 0, 28064, 0x208, 19, 29},  {8, 0, 0, 28059, 0x310, 29, 30},
    {8, 0, 0, 28105, 0x84, 26, 34},     {8, 0, 0, 28106, 0x84, 27, 35},   {1, 2, 0, 28098, 0x1004, 2, 36},
    {1, 1, 0, 28110, 0x4, 1, 37},       {50, 0, 0, 25564, 0x6041, 110, 39}, {8, 0, 0, 25549, 0x4208, 16, 40},
    {16, 32, 6, 25550, 0x2, 13, 41},    {4, 0, 0, 25909, 0x8000, 135, 42}, {4, 0, 0, 25910, 0x8040, 136, 43},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 36);

// Stored type code -> record kind.
struct SKindRow {
  uint32_t storedType;
  uint32_t kind;
};
constexpr SKindRow kKinds[] = {
    {2, kKindText},        {10, kKindText},       {11, kKindText},        {14, kKindText},       {23, kKindText},
    {4, kKindInt8},        {3, kKindInt16},       {5, kKindInt32},        {33, kKindInt32},      {38, kKindInt32},
    {24, kKindInt64},      {25, kKindInt64},      {6, kKindReal4},        {7, kKindReal8},       {13, kKindReal8},
    {36, kKindUInt8},      {8, kKindUInt16},      {9, kKindUInt16},       {26, kKindUInt32},     {27, kKindUInt64},
    {15, kKindBinaryMemo}, {16, kKindBinaryMemo}, {29, kKindBinaryMemo},  {18, kKindObjectMemo}, {30, kKindObjectMemo},
    {17, kKindCurrency},   {34, kKindDateTime},   {35, kKindDuration},    {28, kKindBinary},     {12, kKindCharacter},
    {37, kKindBoolean},    {39, kKindUnicode},    {40, kKindTextMemo},    {41, kKindNumeric},    {42, kKindConverted23},
    {43, kKindConverted24},
};

bool bWithoutStorage(uint32_t itemType) noexcept {
  return itemType == 0 || itemType == 1 || (itemType >= 19 && itemType <= 22) || itemType == 31 || itemType == 32;
}

}  // namespace

const SItemTypeRow* CItemTypeCatalogue::pFind(uint32_t itemType) noexcept {
  const auto row = std::find_if(std::begin(kRows), std::end(kRows), [&](const SItemTypeRow& r) { return r.itemType == itemType; });
  return row == std::end(kRows) ? nullptr : row;
}

uint32_t CItemTypeCatalogue::nFixedSize(uint32_t itemType, uint32_t) noexcept {
  const SItemTypeRow* row = pFind(itemType);
  return row ? row->size : 0;
}

uint32_t CItemTypeCatalogue::nRowCount() noexcept { return uint32_t(std::size(kRows)); }

uint32_t nItemKindOfStoredType(uint32_t storedType) noexcept {
  for (const SKindRow& row : kKinds)
    if (row.storedType == storedType) return row.kind;
  return kKindNone;
}

uint32_t nItemTypeToValueType(uint32_t itemType) noexcept {
  // The language type of each record kind, by kind.
  constexpr uint32_t kValueTypeOfKind[] = {0,  18, 6,  7,  8,  9,  11, 12, 2,  3,  4,  5,   19,
                                           29, 10, 26, 27, 28, 17, 1,  110, 16, 13, 135, 136};
  return kValueTypeOfKind[nItemKindOfStoredType(itemType)];
}

uint32_t nItemTypeCode(uint32_t valueType) noexcept {
  for (const SKindRow& row : kKinds)
    if (nItemTypeToValueType(row.storedType) == valueType) return row.storedType;
  return 0;
}

bool bIsMemoKind(uint32_t kind) noexcept {
  return kind == kKindBinaryMemo || kind == kKindObjectMemo || kind == kKindTextMemo;
}

bool bStoresTerminator(uint32_t itemType) noexcept { return itemType == 2 || itemType == 11 || itemType == 23; }

uint32_t nGetItemStorageSize(uint32_t declaredLength, uint32_t, uint32_t itemType) noexcept {
  if (bWithoutStorage(itemType)) return 0;
  if (bStoresTerminator(itemType)) return declaredLength + 1;
  const uint32_t fixed = CItemTypeCatalogue::nFixedSize(itemType, 0);
  return fixed ? fixed : declaredLength;
}

uint32_t nKeyPartSize(uint32_t declaredSize, uint32_t itemType) noexcept {
  return nGetItemStorageSize(declaredSize, 0, itemType);
}
