#include "vm/interpreter/loop/OpcodeTables.h"

#include <array>
#include <atomic>

#include "vm/interpreter/loop/Instructions.h"

namespace {

using Table = std::array<OpcodeHandler, kOpcodeTableSize>;

struct SEntry {
  uint8_t nOpcode;
  OpcodeFn pfn;
};

// Opcodes that mean the same in all three tables.
constexpr SEntry kCommon[] = {
    {0, OpReturn}, {3, OpInitVar}, {7, OpService}, {4, OpJumpIfFlagClear}, {5, OpReturnValue}, {6, OpReturn}, {8, OpNop},
    {11, OpPushEmpty}, {12, OpAddAssignRef}, {13, OpSubAssignRef}, {20, OpJump}, {21, OpBranchIfFalse},
    {22, OpTestTrue}, {23, OpJumpIfFalse}, {25, OpRefLocal}, {27, OpAutomation}, {36, OpDeref}, {37, OpAssignRef},
    {38, OpIncRef}, {39, OpDecRef}, {42, OpAnd}, {43, OpOr}, {44, OpNeg}, {45, OpAdd}, {46, OpSub},
    {47, OpMul}, {48, OpDiv}, {49, OpNe}, {50, OpLt}, {51, OpLe}, {52, OpEq}, {53, OpGe}, {54, OpGt},
    {55, OpMod}, {56, OpLooseEq}, {57, OpNot}, {65, OpTestFalse}, {66, OpJumpIfTrue}, {70, OpPop},
    {73, OpModInt}, {75, OpPushTypedConst}, {85, OpSetResult}, {92, OpGlobalAccess}, {112, OpForStepInt},
    {118, OpEndLoopJump}, {119, OpForStepReal}, {120, OpJumpLeaveHandler}, {121, OpBreak},
    {127, OpStartsWith}, {132, OpPopUnused}, {133, OpVeryLooseEq}, {134, OpAddInt}, {135, OpSubInt},
    {136, OpMulInt}, {137, OpDivInt}, {138, OpAddReal}, {139, OpSubReal}, {140, OpMulReal},
    {141, OpDivReal}, {142, OpNeInt}, {143, OpLtInt}, {144, OpLeInt}, {145, OpEqInt}, {146, OpGeInt},
    {147, OpGtInt}, {148, OpNeReal}, {149, OpLtReal}, {150, OpLeReal}, {151, OpEqReal}, {152, OpGeReal},
    {153, OpGtReal}, {154, OpCopyLocal}, {156, OpJumpIfZero}, {157, OpPushLocal}, {158, OpStoreLocal},
    {159, OpIncLocal}, {160, OpDecLocal}, {161, OpJumpIfNonzero}, {162, OpPushLocalInt32},
    {163, OpPushInt32}, {164, OpAndBool}, {165, OpOrBool}, {166, OpNotBool}, {167, OpNeStr},
    {168, OpLtStr}, {169, OpLeStr}, {170, OpEqStr}, {171, OpGeStr}, {172, OpGtStr}, {173, OpAddStr},
    {174, OpLooseEqStr}, {175, OpVeryLooseEqStr}, {176, OpAndJumpIfFalse}, {177, OpOrJumpIfFalse},
    {178, OpNotJumpIfFalse}, {179, OpAndBoolJumpIfFalse}, {180, OpOrBoolJumpIfFalse},
    {181, OpNotBoolJumpIfFalse}, {182, OpNeStrJumpIfFalse}, {183, OpLtStrJumpIfFalse},
    {184, OpLeStrJumpIfFalse}, {185, OpEqStrJumpIfFalse}, {186, OpGeStrJumpIfFalse},
    {187, OpGtStrJumpIfFalse}, {188, OpLooseEqStrJumpIfFalse}, {189, OpVeryLooseEqStrJumpIfFalse},
    {190, OpNeIntJumpIfFalse}, {191, OpLtIntJumpIfFalse}, {192, OpLeIntJumpIfFalse},
    {193, OpEqIntJumpIfFalse}, {194, OpGeIntJumpIfFalse}, {195, OpGtIntJumpIfFalse},
    {196, OpNeRealJumpIfFalse}, {197, OpLtRealJumpIfFalse}, {198, OpLeRealJumpIfFalse},
    {199, OpEqRealJumpIfFalse}, {200, OpGeRealJumpIfFalse}, {201, OpGtRealJumpIfFalse},
    {202, OpStartsWithStr}, {203, OpStartsWithStrJumpIfFalse}, {204, OpNeJumpIfFalse},
    {205, OpLtJumpIfFalse}, {206, OpLeJumpIfFalse}, {207, OpEqJumpIfFalse}, {208, OpGeJumpIfFalse},
    {209, OpGtJumpIfFalse}, {210, OpLooseEqJumpIfFalse}, {211, OpVeryLooseEqJumpIfFalse},
    {212, OpStartsWithJumpIfFalse}, {213, OpPushLocalReal8}, {214, OpPushLocalCurrency},
    {215, OpPushLocalString}, {216, OpIncLocalInt32}, {217, OpIncLocalReal8}, {218, OpIncLocalCurrency},
    {219, OpDecLocalInt32}, {220, OpDecLocalReal8}, {221, OpDecLocalCurrency}, {241, OpChainedCompare},
    {246, OpDupAt}, {247, OpInList}, {249, OpSwapRefs}, {254, OpJumpUnlessCodeMask}, {244, OpLoopNext},
    {1, OpRefSpecial}, {24, OpRefIndirect}, {26, OpRefDefaultVar}, {28, OpRefByName}, {29, OpRefOwnerVar},
    {95, OpRefWindowVar}, {223, OpLocalToCurrentObject},
    {34, OpIndexRef}, {234, OpIndexRead}, {235, OpIndexAssign},
    {236, OpIndexToCurrentObject},
    {33, OpMemberByNumber},
    {35, OpRangeRef}, {96, OpRangeRead}, {97, OpRangeAssign}, {239, OpSubtable}, {76, OpBreakpoint},
    {32, OpCallFunction}, {109, OpCallFunctionEx},
    {230, OpCallProc}, {231, OpCallProcUnresolved}, {67, OpCallConstructor},
    {30, OpHandling}, {225, OpNewEx}, {59, OpSelfToCurrent}, {58, OpSlotToCurrent},
    {117, OpPushCurrent}, {40, OpAddIntToVariable}, {41, OpAddRealToVariable},
    {63, OpDeleteObject}, {72, OpAddressOfVariable},
    {60, OpPushTranslatedText},
    {240, OpDebug},
};

// The base and version-7 tables.
constexpr SEntry kBaseAnd7[] = {
    {74, OpMemberByKind},
    {2, OpInvalid}, {9, OpPushRawConst}, {10, OpPushTextAddr}, {82, OpConvertBelowTop},
    {110, OpForStartReal}, {114, OpPushSlotImage}, {224, OpPushText}, {245, OpForStartInt},
    {116, OpRefByText}, {248, OpRefByTextMode}, {31, OpNew}, {71, OpCallTable5},
    {113, OpExternalElementOld}, {228, OpPushMemberByName}, {64, OpMemberByName}, {232, OpPushStaticMember},
    {115, OpTopMemberByName}, {229, OpCallMethodByName}, {128, OpNewVariableOfClass},
    {237, OpGetMember}, {238, OpSetMember}, {252, OpGetMember2}, {253, OpSetMember2},
    {99, OpPrepareGlobal}, {100, OpPrepareLocal}, {101, OpConstructGlobal}, {102, OpConstructLocal},
    {103, OpInitGlobal}, {104, OpInitLocal},
    {226, OpCallClassProcUnresolved}, {251, OpCallClassProcUnresolved29}, {227, OpCallClassProc},
    {222, OpWindowVarByName},
    {242, OpSetResolveScope}, {255, OpRefScopedElement},
};
constexpr SEntry kBaseOnly[] = {
    {111, OpForStartInt}, {105, OpIterationStart0}, {106, OpIterationStart1}, {107, OpIterationStart7},
    {77, OpSetLocalLabel}, {78, OpSetWideLabel}, {79, OpPropagateException}, {80, OpEnterBlock},
    {81, OpLeaveBlock}, {124, OpHandlerBegin}, {125, OpHandlerEnd},
    {14, OpPushRawCopy}, {15, OpCallFunctionResult}, {16, OpCallFunctionNoResult}, {17, OpCallByNumbers},
    {18, OpCallByNumbersNoResult}, {131, OpCallCode}, {69, OpCallByName}, {68, OpCallByNameNoResult},
    {83, OpSetPendingKey}, {84, OpSetPendingKeyAndPoll},
    {86, OpAutomationCreate}, {126, OpAutomationCallId}, {87, OpAutomationGetId}, {88, OpAutomationPutId},
    {89, OpAutomationOfControl}, {90, OpAutomationCallName}, {91, OpAutomationPropertyName},
    {233, OpPushProcedureReference}, {98, OpNewArray}, {62, OpNewClassInstance}, {19, OpNewStructure},
    {129, OpAutomationCreateLocal}, {130, OpAutomationCreateGlobal},
    {122, OpPushCodeText}, {123, OpPushElementText},
    {155, OpAddElementHandler},
    {93, OpCallOnObject}, {94, OpCallOnObjectNoResult},
};
// The version-7 and version-8 tables.
constexpr SEntry k7And8[] = {
    {107, OpMemberPath},
    {88, OpLoopCounter}, {89, OpForStart}, {98, OpConvertTop}, {126, OpLoopAccepted},
    {131, OpJumpKind}, {155, OpPow}, {122, OpLoopElement}, {123, OpLoopStoreElement},
    {124, OpLoopElement2}, {125, OpLoopPosition}, {129, OpForEachStart}, {130, OpForEachNext},
    {77, OpRefByTextWide}, {83, OpBitwise}, {233, OpExtended}, {106, OpNativeClass},
    {90, OpCallTable10}, {80, OpExternalElementNew}, {17, OpPushMemberByName64}, {14, OpMemberByName64},
    {19, OpPushStaticMember64}, {111, OpInstanceOf}, {84, OpVariable},
    {15, OpTopMemberByName64}, {61, OpPushScopeVariable}, {18, OpCallMethodByName64}, {105, OpCallMethodByName41},
    {93, OpGetMemberAlt}, {94, OpSetMemberAlt},
    {79, OpCallClassProc64}, {91, OpCallClassProcUnresolvedAlt},
    {16, OpWindowVarByName64},
    {62, OpSetResolveScope64}, {68, OpRefScopedElement64},
};
constexpr SEntry k7Only[] = {{81, OpCallTable6}, {86, OpGetMemberV7}, {87, OpSetMemberV7},
                             {78, OpCallClassProcUnresolved41}};
constexpr SEntry k8Only[] = {
    {2, OpPushLocalString}, {9, OpPushText}, {10, OpPushLocalAnsi}, {31, OpPushText}, {64, OpRefLocalWide},
    {81, OpListItem}, {86, OpReserveSlots}, {87, OpStoreDown}, {101, OpMakeList139}, {114, OpMakeList146},
    {224, OpPushAnsiText}, {128, OpForEachFilter}, {222, OpNewEx2}, {113, OpCallInternalProc},
    {82, OpPushMemberByName2}, {99, OpMemberByName2}, {108, OpInstanceOf2}, {78, OpReleaseLocal},
    {74, OpTopMemberByName2},
    {103, OpSwitchBegin}, {104, OpPushSwitchValue}, {110, OpSwitchEnd},
    {102, OpCallClassProcUnresolvedAlt2}, {71, OpItemSet},
    {100, OpWindowVarByName2},
};

template <size_t N>
constexpr void Fill(Table& table, const SEntry (&entries)[N]) {
  for (const SEntry& entry : entries) table[entry.nOpcode] = {entry.pfn, 0};
}

constexpr Table MakeTable(int nTable) {
  Table table{};
  for (size_t i = 0; i < 256; ++i) table[i] = {OpUnknown, 0};
  table[256] = {nullptr, 0};
  Fill(table, kCommon);
  if (nTable != 8) Fill(table, kBaseAnd7);
  if (nTable == 0) Fill(table, kBaseOnly);
  if (nTable != 0) Fill(table, k7And8);
  if (nTable == 7) Fill(table, k7Only);
  if (nTable == 8) Fill(table, k8Only);
  return table;
}

// How many times the lists that make a table bind each opcode.
template <size_t... N>
constexpr std::array<uint8_t, 256> BindingCounts(const SEntry (&... lists)[N]) {
  std::array<uint8_t, 256> counts{};
  auto add = [&](const auto& list) {
    for (const SEntry& entry : list) ++counts[entry.nOpcode];
  };
  (add(lists), ...);
  return counts;
}
constexpr bool bEachAtMostOnce(const std::array<uint8_t, 256>& counts) {
  for (uint8_t n : counts)
    if (n > 1) return false;
  return true;
}
constexpr auto kBaseCounts = BindingCounts(kCommon, kBaseAnd7, kBaseOnly);
constexpr auto k7Counts = BindingCounts(kCommon, kBaseAnd7, k7And8, k7Only);
constexpr auto k8Counts = BindingCounts(kCommon, k7And8, k8Only);
static_assert(bEachAtMostOnce(kBaseCounts) && bEachAtMostOnce(k7Counts) && bEachAtMostOnce(k8Counts),
              "an opcode is bound twice in one table");
static_assert(kBaseCounts[243] == 0 && k7Counts[243] == 0 && k7Counts[69] == 0 && k8Counts[69] == 0 &&
                  kBaseCounts[108] == 0 && k7Counts[108] == 0 && kBaseCounts[61] == 0,
              "the class-view entries are left to their installer");
static_assert(kBaseCounts[250] == 0 && k7Counts[250] == 0 && k8Counts[250] == 0,
              "the managed-object entries are left to their installer");

// Sub-operations 0 to 3 of opcode 239, then the closing entry.
using SubTable = std::array<OpcodeHandler, kSubOperationCount + 1>;
constexpr SubTable kSubOperations = {
    {{OpEvalPushStaticMember, 0},
     {OpEvalPushSelf, 0},
     {OpEvalSelfToCurrent, 0},
     {OpEvalPushSwitchValue, 0},
     {nullptr, 0}}};

// Built at compile time, so that installers that run at library load find
// them filled whatever the order of the load-time initialisers.
constinit Table gBaseTable = MakeTable(0);
constinit Table gVersion7Table = MakeTable(7);
constinit Table gVersion8Table = MakeTable(8);
std::atomic<bool> gbTraced{false};

}  // namespace

const OpcodeHandler* pBaseOpcodeTable() noexcept { return gBaseTable.data(); }
const OpcodeHandler* pVersion7OpcodeTable() noexcept { return gVersion7Table.data(); }
const OpcodeHandler* pVersion8OpcodeTable() noexcept { return gVersion8Table.data(); }

const OpcodeHandler* pSubOperationTable() noexcept { return kSubOperations.data(); }

const OpcodeHandler* pOpcodeTableForVersion(uint32_t nCodeVersion) noexcept {
  if (nCodeVersion > 509) return gVersion8Table.data();
  if (nCodeVersion > 102) return gVersion7Table.data();
  return gBaseTable.data();
}

void InstallTracedCalls(OpcodeFn pfnTracedCall, OpcodeFn pfnTracedCallEx) noexcept {
  for (Table* pTable : {&gVersion7Table, &gVersion8Table}) {
    std::atomic_ref<OpcodeFn>((*pTable)[32].pfnHandler).store(pfnTracedCall, std::memory_order_release);
    std::atomic_ref<OpcodeFn>((*pTable)[109].pfnHandler).store(pfnTracedCallEx, std::memory_order_release);
  }
  gbTraced.store(true, std::memory_order_release);
}

void InstallTracedBaseCalls(OpcodeFn pfnTracedResult, OpcodeFn pfnTracedNoResult) noexcept {
  std::atomic_ref<OpcodeFn>(gBaseTable[15].pfnHandler).store(pfnTracedResult, std::memory_order_release);
  std::atomic_ref<OpcodeFn>(gBaseTable[16].pfnHandler).store(pfnTracedNoResult, std::memory_order_release);
  gbTraced.store(true, std::memory_order_release);
}

bool bTracedCallsInstalled() noexcept { return gbTraced.load(std::memory_order_acquire); }

void InstallManagedInstructionHandler(OpcodeFn pfnManaged) noexcept {
  for (Table* pTable : {&gBaseTable, &gVersion7Table, &gVersion8Table})
    std::atomic_ref<OpcodeFn>((*pTable)[250].pfnHandler).store(pfnManaged, std::memory_order_release);
}

void InstallClassViewSelection(OpcodeFn pfnSelect, OpcodeFn pfnSelect64, OpcodeFn pfnSelectDynamic,
                               OpcodeFn pfnParentToCurrent) noexcept {
  for (Table* pTable : {&gBaseTable, &gVersion7Table}) {
    std::atomic_ref<OpcodeFn>((*pTable)[243].pfnHandler).store(pfnSelect, std::memory_order_release);
    std::atomic_ref<OpcodeFn>((*pTable)[108].pfnHandler).store(pfnSelectDynamic, std::memory_order_release);
  }
  std::atomic_ref<OpcodeFn>(gBaseTable[61].pfnHandler).store(pfnParentToCurrent, std::memory_order_release);
  for (Table* pTable : {&gVersion7Table, &gVersion8Table})
    std::atomic_ref<OpcodeFn>((*pTable)[69].pfnHandler).store(pfnSelect64, std::memory_order_release);
}
