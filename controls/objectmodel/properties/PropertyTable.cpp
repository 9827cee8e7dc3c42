#include "controls/objectmodel/properties/PropertyTable.h"

#include <array>
#include <span>

#include "controls/objectmodel/properties/PropertyNames.h"

namespace {

// A value shared by the ids first..last.
struct IdRun {
  uint32_t first, last, value;
};

constexpr IdRun kFlagRuns[] = {
    {0, 2, 0x01000000}, {3, 3, 0x03200000}, {4, 4, 0x03000000}, {5, 5, 0x01000000}, {6, 6, 0x01200000},
    {7, 11, 0x01000000}, {12, 14, 0x03200200}, {15, 15, 0x03200000}, {16, 16, 0x01200000}, {17, 17, 0x01000000},
    {18, 19, 0x03000000}, {20, 22, 0x01000000}, {23, 24, 0x03000000}, {25, 27, 0x01000000},
    {28, 29, 0x03000000}, {30, 36, 0x01000000}, {37, 37, 0x03200200}, {38, 38, 0x03200000},
    {39, 39, 0x01200000}, {40, 40, 0x01000000}, {41, 41, 0x03000000}, {42, 42, 0x03200000},
    {43, 43, 0x03000000}, {44, 52, 0x01000000}, {53, 53, 0x03000000}, {54, 54, 0x01000000},
    {55, 55, 0x03000000}, {56, 57, 0x01000000}, {58, 59, 0x03000000}, {60, 60, 0x01000000},
    {61, 61, 0x03000000}, {62, 62, 0x01200000}, {63, 63, 0x03000000}, {64, 64, 0x03200001},
    {65, 65, 0x03200000}, {66, 66, 0x01000000}, {67, 68, 0x03000000}, {69, 74, 0x01000000},
    {75, 76, 0x03200000}, {77, 77, 0x01000000}, {78, 78, 0x01200000}, {79, 81, 0x01000000},
    {82, 82, 0x03200000}, {83, 83, 0x01200000}, {84, 84, 0x03200000}, {85, 85, 0x01200000},
    {86, 87, 0x03200000}, {88, 89, 0x01200000}, {90, 90, 0x03200000}, {91, 91, 0x03200200},
    {92, 95, 0x01000000}, {96, 96, 0x01200000}, {97, 103, 0x03200200}, {104, 104, 0x01200000},
    {105, 110, 0x03200000}, {111, 111, 0x01200000}, {112, 113, 0x03200000}, {114, 114, 0x03200200},
    {115, 116, 0x01200000}, {117, 117, 0x03200000}, {118, 118, 0x01200000}, {119, 119, 0x03200000},
    {120, 120, 0x01200000}, {121, 121, 0x03200000}, {122, 122, 0x01200000}, {123, 123, 0x03200000},
    {124, 124, 0x03200200}, {125, 125, 0x03200000}, {126, 129, 0x03200200}, {130, 131, 0x03200000},
    {132, 132, 0x01000000}, {133, 133, 0x03200000}, {134, 134, 0x03200200}, {135, 135, 0x01200200},
    {136, 136, 0x01000000}, {137, 137, 0x03200200}, {138, 138, 0x01200000}, {139, 140, 0x03200000},
    {141, 141, 0x01200000}, {142, 143, 0x03200000}, {144, 144, 0x03200200}, {145, 147, 0x03200000},
    {148, 148, 0x03200200}, {149, 149, 0x03200000}, {150, 150, 0x01200000}, {151, 152, 0x03200200},
    {153, 153, 0x01200000}, {154, 154, 0x03200000}, {155, 155, 0x03200200}, {156, 156, 0x01200000},
    {157, 157, 0x03200000}, {158, 158, 0x03200200}, {159, 160, 0x03200000}, {161, 161, 0x01200200},
    {162, 162, 0x03200200}, {163, 163, 0x01200000}, {164, 165, 0x03200000}, {166, 167, 0x03200001},
    {168, 171, 0x03200000}, {172, 175, 0x01200000}, {176, 176, 0x03200200}, {177, 180, 0x01200000},
    {181, 181, 0x03200000}, {182, 182, 0x03200200}, {183, 183, 0x03200001}, {184, 192, 0x03200200},
    {193, 193, 0x01200200}, {194, 194, 0x03200200}, {195, 195, 0x03200201}, {196, 197, 0x03200200},
    {198, 199, 0x03200000}, {200, 200, 0x03200200}, {201, 201, 0x01200000}, {202, 206, 0x03200200},
    {207, 207, 0x03200201}, {208, 208, 0x03200000}, {209, 210, 0x03200200}, {211, 211, 0x01000000},
    {212, 213, 0x01200000}, {214, 217, 0x03200200}, {218, 218, 0x01200000}, {219, 230, 0x03200200},
    {231, 232, 0x03200000}, {233, 241, 0x03200200}, {242, 242, 0x01200000}, {243, 250, 0x03200200},
    {251, 251, 0x03200201}, {252, 253, 0x03200200}, {254, 254, 0x01000000}, {255, 256, 0x03200200},
    {257, 257, 0x01200200}, {258, 261, 0x03200200}, {262, 262, 0x01200000}, {263, 263, 0x03200200},
    {264, 265, 0x03200000}, {266, 267, 0x01200000}, {268, 268, 0x03200000}, {269, 270, 0x03200200},
    {271, 271, 0x01000000}, {272, 283, 0x03200200}, {284, 284, 0x01200200}, {285, 285, 0x03200200},
    {286, 287, 0x01200400}, {288, 290, 0x01200200}, {291, 292, 0x03200200}, {293, 293, 0x01200800},
    {294, 294, 0x01200A00},
};

constexpr IdRun kValueTypeRuns[] = {
    {0, 0, 121}, {1, 1, 31}, {2, 2, 8}, {3, 5, 130}, {6, 7, 121}, {8, 11, 8}, {12, 12, 31}, {13, 15, 8},
    {16, 16, 31}, {17, 19, 8}, {20, 20, 31}, {21, 23, 8}, {24, 25, 1}, {26, 33, 8}, {34, 34, 31}, {35, 35, 130},
    {36, 36, 31}, {37, 38, 121}, {39, 39, 1}, {40, 41, 8}, {42, 43, 1}, {44, 44, 121}, {45, 45, 73},
    {46, 46, 31}, {47, 47, 8}, {48, 51, 121}, {52, 52, 31}, {53, 53, 8}, {54, 54, 0x6006F}, {55, 55, 8},
    {56, 57, 31}, {58, 58, 1}, {59, 59, 121}, {60, 60, 1}, {61, 61, 8}, {62, 62, 31}, {63, 63, 1}, {64, 65, 8},
    {66, 66, 130}, {67, 67, 121}, {68, 68, 1}, {69, 72, 8}, {73, 74, 1}, {75, 75, 121}, {76, 77, 8},
    {78, 78, 1}, {79, 79, 121}, {80, 80, 65}, {81, 81, 31}, {82, 83, 1}, {84, 89, 8}, {90, 90, 1},
    {91, 91, 121}, {92, 95, 8}, {96, 96, 31}, {97, 100, 8}, {101, 101, 121}, {102, 102, 8}, {103, 103, 121},
    {104, 106, 8}, {107, 107, 121}, {108, 109, 1}, {110, 110, 31}, {111, 111, 8}, {112, 112, 1}, {113, 117, 8},
    {118, 118, 121}, {119, 119, 8}, {120, 120, 12}, {121, 121, 8}, {122, 123, 1}, {124, 124, 130},
    {125, 129, 8}, {130, 132, 1}, {133, 133, 31}, {134, 135, 8}, {136, 136, 121}, {137, 137, 8},
    {138, 138, 121}, {139, 139, 8}, {140, 140, 1}, {141, 141, 8}, {142, 142, 1}, {143, 143, 130}, {144, 144, 1},
    {145, 146, 0x6006F}, {147, 147, 1}, {148, 149, 31}, {150, 150, 1}, {151, 151, 8}, {152, 152, 12},
    {153, 153, 130}, {154, 154, 8}, {155, 155, 1}, {156, 157, 31}, {158, 159, 1}, {160, 160, 130},
    {161, 161, 31}, {162, 162, 1}, {163, 163, 121}, {164, 164, 31}, {165, 165, 130}, {166, 167, 121},
    {168, 169, 31}, {170, 170, 1}, {171, 171, 122}, {172, 173, 31}, {174, 176, 8}, {177, 180, 12},
    {181, 181, 121}, {182, 182, 1}, {183, 183, 31}, {184, 184, 1}, {185, 187, 8}, {188, 188, 12},
    {189, 190, 122}, {191, 191, 121}, {192, 192, 1}, {193, 195, 8}, {196, 197, 131}, {198, 198, 8},
    {199, 199, 31}, {200, 200, 0x7006F}, {201, 201, 31}, {202, 203, 1}, {204, 204, 12}, {205, 205, 131},
    {206, 206, 122}, {207, 208, 1}, {209, 210, 8}, {211, 212, 1}, {213, 213, 8}, {214, 217, 1}, {218, 218, 130},
    {219, 219, 1}, {220, 220, 8}, {221, 221, 1}, {222, 223, 8}, {224, 224, 1}, {225, 230, 8}, {231, 231, 1},
    {232, 232, 31}, {233, 234, 1}, {235, 235, 31}, {236, 236, 1}, {237, 237, 122}, {238, 241, 31},
    {242, 242, 1}, {243, 245, 31}, {246, 246, 126}, {247, 247, 8}, {248, 248, 1}, {249, 249, 126},
    {250, 250, 1}, {251, 251, 122}, {252, 252, 8}, {253, 253, 1}, {254, 254, 31}, {255, 255, 1},
    {256, 256, 141}, {257, 261, 8}, {262, 263, 31}, {264, 264, 8}, {265, 266, 1}, {267, 268, 8}, {269, 269, 1},
    {270, 270, 8}, {271, 278, 1}, {279, 279, 122}, {280, 280, 131}, {281, 283, 1}, {284, 284, 31},
    {285, 285, 0x8006F}, {286, 292, 8}, {293, 293, 130}, {294, 294, 1},
};

// Records registered under each other's ids.
struct IdSwap {
  uint32_t position, elementIndex;
};
constexpr IdSwap kSwappedIds[] = {{110, 169}, {169, 110}, {216, 217}, {217, 216}};
constexpr uint32_t kElementComponent = 1u << 16;

template <size_t N>
constexpr void FillRuns(std::array<CPropertyDescriptor, kPropertyCount>& table, const IdRun (&runs)[N],
                        uint32_t CPropertyDescriptor::*field) {
  for (const IdRun& run : runs)
    for (uint32_t id = run.first; id <= run.last; ++id) table[id].*field = run.value;
}

constexpr std::array<CPropertyDescriptor, kPropertyCount> BuildTable() {
  std::array<CPropertyDescriptor, kPropertyCount> table{};
  for (uint32_t id = 0; id < kPropertyCount; ++id) {
    table[id].nameNumber = kFirstPropertyNameNumber + id;
    table[id].elementId = kElementComponent + id;
  }
  for (const IdSwap& swap : kSwappedIds) table[swap.position].elementId = kElementComponent + swap.elementIndex;
  FillRuns(table, kFlagRuns, &CPropertyDescriptor::flags);
  FillRuns(table, kValueTypeRuns, &CPropertyDescriptor::valueType);
  return table;
}

constexpr std::array<CPropertyDescriptor, kPropertyCount> kTable = BuildTable();

// Which control types offer a property; every other byte is 0. The control
// kinds add their rows as they are built; the application object (type 0)
// offers no property to the language.
struct AvailabilityRun {
  uint32_t id, firstType, lastType;
  uint8_t access;
};
constexpr uint32_t kMenuType = 55;
constexpr AvailabilityRun kAvailability[] = {
    {0, kMenuType, kMenuType, 0x7},   {1, kMenuType, kMenuType, 0x7},   {2, kMenuType, kMenuType, 0x5},
    {3, kMenuType, kMenuType, 0xF},   {5, kMenuType, kMenuType, 0xF},   {20, kMenuType, kMenuType, 0xC},
    {21, kMenuType, kMenuType, 0xC},  {22, kMenuType, kMenuType, 0xF},  {26, kMenuType, kMenuType, 0x4},
    {29, kMenuType, kMenuType, 0x3},  {52, kMenuType, kMenuType, 0xF},  {73, kMenuType, kMenuType, 0xC},
    {74, kMenuType, kMenuType, 0x3},  {79, kMenuType, kMenuType, 0xF},  {80, kMenuType, kMenuType, 0xF},
    {112, kMenuType, kMenuType, 0xF}, {113, kMenuType, kMenuType, 0xF}, {114, kMenuType, kMenuType, 0xF},
    {115, kMenuType, kMenuType, 0xF}, {116, kMenuType, kMenuType, 0xF}, {117, kMenuType, kMenuType, 0xF},
    {118, kMenuType, kMenuType, 0xF}, {119, kMenuType, kMenuType, 0xF}, {120, kMenuType, kMenuType, 0xF},
    {121, kMenuType, kMenuType, 0xF}, {133, kMenuType, kMenuType, 0xC}, {134, kMenuType, kMenuType, 0xF},
    {136, kMenuType, kMenuType, 0x5}, {143, kMenuType, kMenuType, 0xE}, {211, kMenuType, kMenuType, 0xC},
    {254, kMenuType, kMenuType, 0xC},
};

// The properties of the field base that every window and field offers:
// name, caption, position and size, state, type, visibility.
struct BaseRow {
  uint32_t id;
  uint8_t access;
};
constexpr BaseRow kFieldBaseRows[] = {{0, 0x7},  {5, 0xF},  {8, 0xF},  {9, 0xF}, {10, 0xF},
                                      {11, 0xF}, {22, 0xF}, {26, 0x4}, {73, 0xC}};

// The window and the installed field kinds: edit, static, button, check
// box, radio button, list box, table, gauge, spin, slider, combo, the two
// scroll bars, the check and radio options and the image list box.
constexpr uint32_t kFieldBaseTypes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 18, 72, 50, 51, 27, 16, 29};

// The kinds that read and write their value (property 1); the button,
// static text and window have none.
constexpr uint32_t kValueTypes[] = {2, 5, 6, 7, 9, 10, 11, 12, 14, 18, 72, 50, 51, 16, 29};

// Each kind's own properties: read and write (0xF), read only (0x5, the
// list box's stored value 0x4), write only (0xA), or written only in the
// second class (0x7).
constexpr uint32_t kCheckBoxType = 5, kRadioType = 6, kListType = 7, kGaugeType = 10, kSpinType = 11,
                   kSliderType = 12, kComboType = 14, kCheckOptionType = 50, kRadioOptionType = 51,
                   kImageListType = 27, kTabType = 16, kStackedType = 29, kTabPaneType = 57, kStackedPaneType = 63,
                   kListRowType = 52, kCellType = 53, kTreeCellType = 67;
constexpr AvailabilityRun kKindRows[] = {
    // The list box: empty, displayed and stored values, filled by the
    // program, initial content, sorted, row height, columns per line, sort
    // options, multiple selection, stored values, fill mode.
    {27, kListType, kListType, 0x5}, {46, kListType, kListType, 0x5}, {58, kListType, kListType, 0xF},
    {66, kListType, kListType, 0xF}, {68, kListType, kListType, 0xF}, {81, kListType, kListType, 0xF},
    {96, kListType, kListType, 0x4}, {104, kListType, kListType, 0xF}, {154, kListType, kListType, 0xF},
    {156, kListType, kListType, 0xF}, {164, kListType, kListType, 0xF}, {174, kListType, kListType, 0xF},
    // The image list box: the list box's but the initial content and the
    // content, its value and stored value read and written by the language
    // alone, its image item, grid mode, vertical scrolling and 207.
    {1, kImageListType, kImageListType, 0xC}, {27, kImageListType, kImageListType, 0x5},
    {46, kImageListType, kImageListType, 0x5}, {58, kImageListType, kImageListType, 0xF},
    {68, kImageListType, kImageListType, 0xF}, {81, kImageListType, kImageListType, 0xF},
    {96, kImageListType, kImageListType, 0xC}, {104, kImageListType, kImageListType, 0xF},
    {107, kImageListType, kImageListType, 0xF}, {108, kImageListType, kImageListType, 0xF},
    {109, kImageListType, kImageListType, 0xF}, {154, kImageListType, kImageListType, 0xF},
    {156, kImageListType, kImageListType, 0xF}, {174, kImageListType, kImageListType, 0xF},
    {207, kImageListType, kImageListType, 0xF},
    // The combo box: its list's, and its subtype, options and null without row.
    {2, kComboType, kComboType, 0x5}, {27, kComboType, kComboType, 0x5}, {46, kComboType, kComboType, 0x5},
    {58, kComboType, kComboType, 0xF}, {65, kComboType, kComboType, 0xF}, {66, kComboType, kComboType, 0xF},
    {68, kComboType, kComboType, 0xF}, {81, kComboType, kComboType, 0xF}, {96, kComboType, kComboType, 0x4},
    {154, kComboType, kComboType, 0xF}, {164, kComboType, kComboType, 0xF}, {174, kComboType, kComboType, 0xF},
    {266, kComboType, kComboType, 0xF},
    // The gauge: mask, minimum, maximum, and its orientation, which the
    // language reads only.
    {16, kGaugeType, kGaugeType, 0xF}, {56, kGaugeType, kGaugeType, 0xF}, {57, kGaugeType, kGaugeType, 0xF},
    {60, kGaugeType, kGaugeType, 0x7},
    // The slider: thumb image and mode, track image, bounds, vertical.
    {49, kSliderType, kSliderType, 0xF}, {50, kSliderType, kSliderType, 0xF}, {51, kSliderType, kSliderType, 0xF},
    {53, kSliderType, kSliderType, 0xF}, {54, kSliderType, kSliderType, 0xF}, {57, kSliderType, kSliderType, 0xF},
    // The spin button: step, bounds (set only), vertical.
    {15, kSpinType, kSpinType, 0xF}, {56, kSpinType, kSpinType, 0xA}, {57, kSpinType, kSpinType, 0xA},
    {60, kSpinType, kSpinType, 0xF},
    // The check box: three states and columns; the radio buttons: columns.
    {90, kCheckBoxType, kCheckBoxType, 0xF}, {104, kCheckBoxType, kCheckBoxType, 0xF},
    {104, kRadioType, kRadioType, 0xF},
    // The options: text value, groups, description; a check option's three states.
    {4, kCheckOptionType, kRadioOptionType, 0xF}, {45, kCheckOptionType, kRadioOptionType, 0xF},
    {163, kCheckOptionType, kRadioOptionType, 0xF}, {90, kCheckOptionType, kCheckOptionType, 0xF},
    // The tab: its colour; the stacked-header container: its header image
    // and the image's states.
    {21, kTabType, kTabType, 0xF}, {52, kStackedType, kStackedType, 0xF}, {53, kStackedType, kStackedType, 0xF},
    // The pages of both: name, text, caption, state, described state, image,
    // shown flag, described visibility, the common 134, full name, grayed;
    // a tab's page also its caption and body colours and its alias.
    {0, kTabPaneType, kTabPaneType, 0x7}, {4, kTabPaneType, kTabPaneType, 0xF}, {5, kTabPaneType, kTabPaneType, 0xF},
    {20, kTabPaneType, kTabPaneType, 0xC}, {21, kTabPaneType, kTabPaneType, 0xC},
    {22, kTabPaneType, kTabPaneType, 0xC}, {29, kTabPaneType, kTabPaneType, 0x7},
    {52, kTabPaneType, kTabPaneType, 0xF}, {67, kTabPaneType, kTabPaneType, 0xC},
    {73, kTabPaneType, kTabPaneType, 0xC}, {74, kTabPaneType, kTabPaneType, 0x7},
    {134, kTabPaneType, kTabPaneType, 0xF}, {136, kTabPaneType, kTabPaneType, 0x5},
    {211, kTabPaneType, kTabPaneType, 0xC},
    {0, kStackedPaneType, kStackedPaneType, 0x7}, {4, kStackedPaneType, kStackedPaneType, 0xF},
    {5, kStackedPaneType, kStackedPaneType, 0xF}, {22, kStackedPaneType, kStackedPaneType, 0xC},
    {29, kStackedPaneType, kStackedPaneType, 0x7}, {52, kStackedPaneType, kStackedPaneType, 0xF},
    {73, kStackedPaneType, kStackedPaneType, 0xC}, {74, kStackedPaneType, kStackedPaneType, 0x7},
    {134, kStackedPaneType, kStackedPaneType, 0xF}, {136, kStackedPaneType, kStackedPaneType, 0x5},
    {211, kStackedPaneType, kStackedPaneType, 0xC},
    // A tree-view table's cell: its node's text, the column's caption
    // and the collapsed state.
    {35, kTreeCellType, kTreeCellType, 0xF}, {147, kTreeCellType, kTreeCellType, 0xF},
    // A list's row: name, value, height, colours, state, displayed text and
    // form, visibility, font, selection, full name and the greyed switch.
    {0, kListRowType, kListRowType, 0x7}, {1, kListRowType, kListRowType, 0xC},
    {10, kListRowType, kListRowType, 0xC},
    {20, kListRowType, kListRowType, 0xC}, {21, kListRowType, kListRowType, 0xC},
    {22, kListRowType, kListRowType, 0xC}, {46, kListRowType, kListRowType, 0x4},
    {73, kListRowType, kListRowType, 0xC}, {112, kListRowType, kListRowType, 0xC},
    {113, kListRowType, kListRowType, 0xC}, {114, kListRowType, kListRowType, 0xC},
    {115, kListRowType, kListRowType, 0xC}, {116, kListRowType, kListRowType, 0xC},
    {117, kListRowType, kListRowType, 0xC}, {118, kListRowType, kListRowType, 0xC},
    {119, kListRowType, kListRowType, 0xC}, {120, kListRowType, kListRowType, 0xC},
    {121, kListRowType, kListRowType, 0xC},
    {96, kListRowType, kListRowType, 0x4}, {122, kListRowType, kListRowType, 0xC},
    {136, kListRowType, kListRowType, 0x5}, {211, kListRowType, kListRowType, 0xC},
};

// A table's cell and a tree-view table's cell: name, value, the column's
// subtype, caption, width, visibility and the others the cell passes to
// its column, its colours, state, merge, displayed value, font and the
// values it keeps for itself.
constexpr uint32_t kCellTypes[] = {kCellType, kTreeCellType};
constexpr BaseRow kCellRows[] = {{0, 0x5},   {1, 0xF},   {2, 0x5},   {4, 0xF},   {5, 0xF},   {7, 0xF},   {11, 0xA},
                                 {16, 0xF},  {17, 0xF},  {20, 0xF},  {21, 0xF},  {22, 0xF},  {23, 0xF},  {28, 0xF},
                                 {46, 0x5},  {56, 0xF},  {57, 0xF},  {59, 0xF},  {73, 0xA},  {112, 0xF}, {113, 0xF},
                                 {114, 0xF}, {115, 0xF}, {116, 0xF}, {117, 0xF}, {118, 0xF}, {119, 0xF}, {120, 0xF},
                                 {157, 0xF}, {164, 0xF}, {165, 0xF}, {175, 0xF}};

std::array<uint8_t, kPropertyCount * kControlTypeCount> BuildMatrix() {
  std::array<uint8_t, kPropertyCount * kControlTypeCount> matrix{};
  for (uint32_t type : kFieldBaseTypes)
    for (const BaseRow& row : kFieldBaseRows) matrix[row.id * kControlTypeCount + type] = row.access;
  for (uint32_t type : kValueTypes) matrix[1 * kControlTypeCount + type] = 0xF;
  for (uint32_t type : kCellTypes)
    for (const BaseRow& row : kCellRows) matrix[row.id * kControlTypeCount + type] = row.access;
  using Runs = std::span<const AvailabilityRun>;
  for (Runs runs : {Runs(kAvailability), Runs(kKindRows)})
    for (const AvailabilityRun& run : runs)
      for (uint32_t type = run.firstType; type <= run.lastType; ++type)
        matrix[run.id * kControlTypeCount + type] = run.access;
  return matrix;
}

}  // namespace

const CPropertyDescriptor* PropertyTable() noexcept { return kTable.data(); }

const uint8_t* AvailabilityMatrix() noexcept {
  static const std::array<uint8_t, kPropertyCount * kControlTypeCount> matrix = BuildMatrix();
  return matrix.data();
}

bool bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass, bool restricted) noexcept {
  if (type >= kControlTypeCount || id >= kPropertyCount) return false;
  uint32_t flags = kTable[id].flags;
  if ((flags & kPropertyRestricted) && restricted) return false;
  if ((flags & kPropertySwitchedOff) && id != kPropertySwitchedOffException) return false;
  uint8_t access = AvailabilityMatrix()[id * kControlTypeCount + type];
  uint8_t wanted = secondClass ? (read ? kAccessSecondRead : kAccessSecondWrite)
                               : (read ? kAccessLanguageRead : kAccessLanguageWrite);
  return (access & wanted) != 0;
}

std::u16string pszPropertyName(uint32_t id, uint32_t languageCode) {
  if (id >= kPropertyCount) return {};
  NameColumn column = languageCode == kLanguageEnglish   ? kNameEnglish
                      : languageCode == kLanguageChinese ? kNameChinese
                                                         : kNameFrench;
  return std::u16string(PropertyNameIn(id, column));
}
