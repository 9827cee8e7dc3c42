#pragma once
// Operand bytes of the instructions with a fixed layout, by opcode and the
// tables that give the opcode that meaning, written down independently of
// the assembler's listing and of the handlers. Lengths do not count the
// opcode byte; the call flags word present from code version 300 is left
// out (the rows hold for code of version 300 and later when kFlagsFrom300).
#include <cstdint>
#include <vector>

enum : uint8_t { kTabBase = 1, kTab7 = 2, kTab8 = 4, kTabAll = 7 };

struct SOperandLayout {
  uint8_t nOpcode;
  uint8_t nTables;
  uint32_t nOperandBytes;
  bool bFlagsFrom300 = false;
};

inline const std::vector<SOperandLayout>& OperandLayouts() {
  static const std::vector<SOperandLayout> rows = {
      // constants and stack shaping
      {163, kTabAll, 4}, {114, kTabBase | kTab7, 20}, {10, kTabBase | kTab7, 4}, {9, kTab8, 8}, {31, kTab8, 8},
      {224, kTabAll, 8}, {82, kTabBase | kTab7, 2}, {98, kTab7 | kTab8, 2}, {246, kTabAll, 1}, {70, kTabAll, 0},
      {132, kTabAll, 0}, {101, kTab8, 1}, {114, kTab8, 1}, {81, kTab8, 1}, {86, kTab8, 1}, {87, kTab8, 1},
      {2, kTabBase | kTab7, 0}, {8, kTabAll, 0}, {11, kTabAll, 0},
      // variables and references
      {157, kTabAll, 2}, {162, kTabAll, 2}, {213, kTabAll, 2}, {214, kTabAll, 2}, {10, kTab8, 2}, {2, kTab8, 2},
      {215, kTabAll, 2}, {158, kTabAll, 2}, {154, kTabAll, 4}, {159, kTabAll, 2}, {160, kTabAll, 2},
      {216, kTabAll, 2}, {217, kTabAll, 2}, {218, kTabAll, 2}, {219, kTabAll, 2}, {220, kTabAll, 2},
      {221, kTabAll, 2}, {223, kTabAll, 2}, {3, kTabAll, 2}, {25, kTabAll, 2}, {64, kTab8, 6}, {26, kTabAll, 2},
      {29, kTabAll, 2}, {95, kTabAll, 2}, {1, kTabAll, 1}, {24, kTabAll, 0}, {28, kTabAll, 0},
      {116, kTabBase | kTab7, 4}, {248, kTabBase | kTab7, 5}, {77, kTab7 | kTab8, 9}, {92, kTabAll, 5},
      {36, kTabAll, 0}, {37, kTabAll, 0}, {12, kTabAll, 0}, {13, kTabAll, 0}, {38, kTabAll, 0}, {39, kTabAll, 0},
      {249, kTabAll, 0},
      // jumps, loops, returns
      {20, kTabAll, 4}, {120, kTabAll, 8}, {121, kTabAll, 8}, {118, kTabAll, 4}, {21, kTabAll, 4},
      {156, kTabAll, 4}, {161, kTabAll, 4}, {4, kTabAll, 4}, {131, kTab7 | kTab8, 5}, {110, kTabBase | kTab7, 6},
      {112, kTabAll, 4}, {119, kTabAll, 4}, {130, kTab7 | kTab8, 5}, {128, kTab8, 4}, {88, kTab7 | kTab8, 4},
      {126, kTab7 | kTab8, 4}, {122, kTab7 | kTab8, 4}, {124, kTab7 | kTab8, 4}, {123, kTab7 | kTab8, 4},
      {125, kTab7 | kTab8, 4}, {0, kTabAll, 0}, {6, kTabAll, 0}, {5, kTabAll, 0}, {85, kTabAll, 0},
      // truth tests and logic
      {22, kTabAll, 0}, {65, kTabAll, 0}, {23, kTabAll, 4}, {66, kTabAll, 4}, {42, kTabAll, 0}, {43, kTabAll, 0},
      {176, kTabAll, 4}, {177, kTabAll, 4}, {164, kTabAll, 0}, {179, kTabAll, 4}, {254, kTabAll, 8},
      {105, kTabBase, 4}, {106, kTabBase, 4}, {107, kTabBase, 4},
      // operators
      {44, kTabAll, 0}, {45, kTabAll, 0}, {46, kTabAll, 0}, {47, kTabAll, 0}, {48, kTabAll, 0}, {55, kTabAll, 0},
      {134, kTabAll, 0}, {135, kTabAll, 0}, {136, kTabAll, 0}, {137, kTabAll, 0}, {73, kTabAll, 0},
      {138, kTabAll, 0}, {139, kTabAll, 0}, {140, kTabAll, 0}, {141, kTabAll, 0}, {173, kTabAll, 0},
      {155, kTab7 | kTab8, 0}, {57, kTabAll, 0}, {166, kTabAll, 0}, {165, kTabAll, 0}, {180, kTabAll, 4},
      {178, kTabAll, 4}, {181, kTabAll, 4},
      // comparisons: general, integer, real and string forms, pushing or
      // fused with the jump taken when false; chained; membership
      {49, kTabAll, 0}, {50, kTabAll, 0}, {51, kTabAll, 0}, {52, kTabAll, 0}, {53, kTabAll, 0}, {54, kTabAll, 0},
      {142, kTabAll, 0}, {143, kTabAll, 0}, {144, kTabAll, 0}, {145, kTabAll, 0}, {146, kTabAll, 0},
      {147, kTabAll, 0}, {148, kTabAll, 0}, {149, kTabAll, 0}, {150, kTabAll, 0}, {151, kTabAll, 0},
      {152, kTabAll, 0}, {153, kTabAll, 0}, {167, kTabAll, 0}, {168, kTabAll, 0}, {169, kTabAll, 0},
      {170, kTabAll, 0}, {171, kTabAll, 0}, {172, kTabAll, 0}, {204, kTabAll, 4}, {205, kTabAll, 4},
      {206, kTabAll, 4}, {207, kTabAll, 4}, {208, kTabAll, 4}, {209, kTabAll, 4}, {190, kTabAll, 4},
      {191, kTabAll, 4}, {192, kTabAll, 4}, {193, kTabAll, 4}, {194, kTabAll, 4}, {195, kTabAll, 4},
      {196, kTabAll, 4}, {197, kTabAll, 4}, {198, kTabAll, 4}, {199, kTabAll, 4}, {200, kTabAll, 4},
      {201, kTabAll, 4}, {182, kTabAll, 4}, {183, kTabAll, 4}, {184, kTabAll, 4}, {185, kTabAll, 4},
      {186, kTabAll, 4}, {187, kTabAll, 4}, {241, kTabAll, 2}, {247, kTabAll, 4},
      // string matching: loose and very loose equality, starts with
      {56, kTabAll, 0}, {133, kTabAll, 0}, {127, kTabAll, 0}, {174, kTabAll, 0}, {175, kTabAll, 0},
      {202, kTabAll, 0}, {210, kTabAll, 4}, {211, kTabAll, 4}, {212, kTabAll, 4}, {188, kTabAll, 4},
      {189, kTabAll, 4}, {203, kTabAll, 4},
      // element and member access, calls
      {33, kTabAll, 2}, {234, kTabAll, 1}, {235, kTabAll, 1}, {34, kTabAll, 1}, {236, kTabAll, 1},
      {35, kTabAll, 1}, {96, kTabAll, 1}, {97, kTabAll, 1}, {115, kTabBase | kTab7, 4}, {15, kTab7 | kTab8, 8},
      {74, kTab8, 16}, {222, kTabBase | kTab7, 4}, {16, kTab7 | kTab8, 8}, {100, kTab8, 16},
      {242, kTabBase | kTab7, 4}, {62, kTab7 | kTab8, 8}, {255, kTabBase | kTab7, 8}, {68, kTab7 | kTab8, 16},
      {237, kTabBase | kTab7, 10}, {252, kTabBase | kTab7, 14}, {86, kTab7, 26}, {229, kTabBase | kTab7, 12},
      {18, kTab7 | kTab8, 16}, {105, kTab7 | kTab8, 40}, {228, kTabBase | kTab7, 4}, {17, kTab7 | kTab8, 8},
      {232, kTabBase | kTab7, 8}, {19, kTab7 | kTab8, 16}, {231, kTabAll, 16}, {230, kTabAll, 16},
      {67, kTabAll, 4}, {226, kTabBase | kTab7, 24}, {251, kTabBase | kTab7, 28}, {78, kTab7, 40},
      {32, kTabAll, 5, true}, {90, kTab7 | kTab8, 4, true},
      // class views of the current object
      {243, kTabBase | kTab7, 5}, {69, kTab7 | kTab8, 9},
  };
  return rows;
}

// The table bit of a code version.
inline uint8_t nTableBit(uint32_t nVersion) { return nVersion > 509 ? kTab8 : (nVersion > 102 ? kTab7 : kTabBase); }
