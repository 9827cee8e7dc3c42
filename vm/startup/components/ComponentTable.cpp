#include "vm/startup/components/ComponentTable.h"

namespace {
constexpr uint32_t E = kComponentHasElements;
constexpr uint32_t U = kComponentNeedsUserInterface;
constexpr uint32_t D = kComponentUnavailable;
}  // namespace

const gstComponentDefRow gstComponentDef[] = {
    {u"kp200vm.dll", 0, E},          {u"kp200obj.dll", 1, E | U},     {u"kv200zrm", 2, D},
    {u"kp200mat.dll", 3, E},         {u"kp200xml.dll", 4, E},         {u"kv200rtf", 5, D},
    {u"kp200grf.dll", 6, E},         {u"kp200nd.dll", 7, E},          {u"kp200std.dll", 8, E},
    {u"kp200prn.dll", 9, E},         {u"kp200com.dll", 10, E},        {u"kv200jav", 11, D},
    {u"kv200agt", 12, D},            {u"kp200ole.dll", 13, E},        {u"kv200trs", 14, D},
    {u"kp200ora.dll", 15, 0},        {u"kp200sqs.dll", 16, 0},        {u"kv200oldb", 17, D},
    {u"kp200rpl.dll", 18, E},        {u"kv200db", 19, D},             {u"kv200net1", 20, D},
    {u"kp200etat.dll", 21, E},       {u"kv200grv", 22, D},            {u"kp200img.dll", 25, E},
    {u"kp200cpl.dll", 26, 0},        {u"kv200plm", 27, D},            {u"kp200sql.dll", 28, 0},
    {u"kv200html", 29, D},           {u"kv553nd", 30, D},             {u"kv200msql", 32, D},
    {u"kv200ifmx", 33, D},           {u"kv200db2", 34, D},            {u"kv200syb", 35, D},
    {u"kv200pdf", 37, D},            {u"kv200prgs", 38, D},           {u"kv200postgresql", 39, D},
    {u"kp200barc.dll", 40, E},       {u"kp200ce.dll", 41, E},         {u"kp200zip.dll", 42, E},
    {u"kp200pcl.dll", 44, 0},        {u"kv200xls", 46, D},            {u"kv200nxml", 47, D},
    {u"kv200cod", 48, D},            {u"kp200olit.dll", 49, 0},       {u"kp200ssce.dll", 50, E},
    {u"kp200mess.dll", 52, E},       {u"kv200action", 53, D},         {u"kp200test.dll", 54, E},
    {u"kv200xaml", 55, D},           {u"kv200net2", 56, D},           {u"kp200sqlserver.dll", 57, 0},
    {u"kv200img2", 58, D},           {u"kv200uni", 59, D},            {u"kp200ggl.dll", 60, E},
    {u"kp200pnt.dll", 61, E},        {u"kv200awws", 62, D},           {u"kv200sqlite", 63, D},
    {u"kv200net4", 64, D},           {u"kvxxxfab", 65, D},            {u"kp200sqlserver.dll", 67, 0},
    {u"kv200core", 68, D},           {u"kv200device", 69, D},         {u"kp200mdl.dll", 70, E},
    {u"kv200wk", 73, D},             {u"kv200sqlserver2", 74, D},     {u"kv200conf", 75, D},
    {u"kv200maria", 76, D},
};
const uint32_t gnComponentDefCount = sizeof(gstComponentDef) / sizeof(gstComponentDef[0]);
static_assert(sizeof(gstComponentDef) / sizeof(gstComponentDef[0]) == 67);

// The outside access library of components 100 and 101 (not part of the
// framework).
const gstComponentDefRow gstComponentDefExtra[] = {
    {u"kpxaccess.dll", 100, E},
    {u"kpxaccess.dll", 101, 0},
};
const uint32_t gnComponentDefExtraCount = sizeof(gstComponentDefExtra) / sizeof(gstComponentDefExtra[0]);

namespace {

bool bRefusedByPlatform(const gstComponentDefRow& row, int32_t platformCode, uintptr_t vmFlags) noexcept {
  if (platformCode == kPlatformUnfiltered) return false;
  if (platformCode == kPlatformNoUserInterface)
    return (row.flags & kComponentNeedsUserInterface) && !(vmFlags & kVmFlagControlsWithoutUserInterface);
  return (row.flags & kComponentOnlyWithoutUserInterface) != 0;
}

}  // namespace

const gstComponentDefRow* pFindComponentRow(int32_t componentNumber, int32_t platformCode,
                                            uintptr_t vmFlags) noexcept {
  for (uint32_t i = 0; i < gnComponentDefCount; ++i) {
    const gstComponentDefRow& row = gstComponentDef[i];
    if (row.componentNumber != componentNumber) continue;
    // A refused row ends the search: the extra rows are not consulted.
    return bRefusedByPlatform(row, platformCode, vmFlags) ? nullptr : &row;
  }
  for (uint32_t i = 0; i < gnComponentDefExtraCount; ++i)
    if (gstComponentDefExtra[i].componentNumber == componentNumber) return &gstComponentDefExtra[i];
  return nullptr;
}
