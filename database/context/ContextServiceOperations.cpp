/*
 * Supplies a block of the operations that are called by their position in a table. The functions
 * take the context's face and six machine words, turn the words they need into texts, numbers and
 * addresses, hand them to the context and answer 1 for success or 0 for failure. Requests meant
 * for a database server share a single function that reports the failure. InstallServiceOperations
 * writes the functions into the table it is given, which has to happen before a call goes through
 * these positions. The forward form of the file deletion depends on this, as it goes back through
 * the table itself.
 */
#include "database/context/ContextServiceOperations.h"

#include <string>

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// Used both by the row in kInstalled and by the call in DeleteDataFileForward, so that the two
// cannot drift apart when the number changes.
constexpr uint16_t kDeleteDataFilePosition = 464;

// Every request to a client/server database fails with 73269: this engine
// reaches no such server.
Words ServerRequest(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  // The six words are unnamed and never read, so this one body fits any argument list, and an out
  // address among them is left unwritten. The 0 returned is the answer the other functions give
  // for a failed call.
  Context(self).ServerRequestUnavailable();
  return 0;
}
// The constants from here to ReadServerObjectState hold the address of the same function; they let
// kInstalled name each position by its request. To give one request a body of its own, replace its
// constant by a function of the same name and signature: its row in the table can stay as it is.
constexpr ContextOperation RunServerFileTaskByHandle = ServerRequest;
constexpr ContextOperation bWaitServerState = ServerRequest;
// The number in such a name is not the table position: this one is installed at 402.
constexpr ContextOperation ServerRequest1082 = ServerRequest;
constexpr ContextOperation bCompareServerFile = ServerRequest;
constexpr ContextOperation AddServerAccount = ServerRequest;
constexpr ContextOperation bReadServerAccount = ServerRequest;
constexpr ContextOperation ServerRequest1070 = ServerRequest;
constexpr ContextOperation ModifyServerAccount = ServerRequest;
constexpr ContextOperation ListServerAccounts = ServerRequest;
constexpr ContextOperation ListServerGroups = ServerRequest;
constexpr ContextOperation AddServerGroup = ServerRequest;
constexpr ContextOperation ServerRequest1074 = ServerRequest;
constexpr ContextOperation ModifyServerGroup = ServerRequest;
constexpr ContextOperation bReadServerGroup = ServerRequest;
// A name ending in Default has a partner without that ending, and each of the two has its own
// position: this one goes to 424, GetServerObjectText to 510. A change to one does not reach the
// other.
constexpr ContextOperation GetServerObjectTextDefault = ServerRequest;
constexpr ContextOperation SetServerDatabaseState = ServerRequest;
constexpr ContextOperation SetServerDatabaseState2 = ServerRequest;
constexpr ContextOperation GetServerListText = ServerRequest;
constexpr ContextOperation RemoveFromServerEverywhereDefault = ServerRequest;
constexpr ContextOperation CreateServerLinkFromDescription = ServerRequest;
constexpr ContextOperation DeleteServerLinkFromDescription = ServerRequest;
constexpr ContextOperation CreateServerLink = ServerRequest;
constexpr ContextOperation DeleteServerLink = ServerRequest;
constexpr ContextOperation ServerRequest1110 = ServerRequest;
constexpr ContextOperation ServerRequest1111 = ServerRequest;
constexpr ContextOperation ServerRequest1112 = ServerRequest;
constexpr ContextOperation ServerRequest1113 = ServerRequest;
constexpr ContextOperation DisconnectServerUsers = ServerRequest;
constexpr ContextOperation GetServerStartText = ServerRequest;
constexpr ContextOperation GetServerStatusText = ServerRequest;
constexpr ContextOperation ServerRequest1116Default = ServerRequest;
constexpr ContextOperation ServerRequest1128 = ServerRequest;
constexpr ContextOperation RunServerFileTask = ServerRequest;
constexpr ContextOperation ServerRequest1116 = ServerRequest;
constexpr ContextOperation SetIntegrityChecksOnServer = ServerRequest;
constexpr ContextOperation ServerRequest1143 = ServerRequest;
constexpr ContextOperation ServerRequest1144 = ServerRequest;
constexpr ContextOperation ServerRequest9 = ServerRequest;
constexpr ContextOperation ServerRequest1146 = ServerRequest;
constexpr ContextOperation ServerRequest1147 = ServerRequest;
// The answer is 0 here too, whatever kind of result the first letter of the name suggests.
constexpr ContextOperation nServerDataRequest = ServerRequest;
constexpr ContextOperation ServerRequest1149 = ServerRequest;
constexpr ContextOperation ServerHistoryRequest = ServerRequest;
constexpr ContextOperation ServerRequest1151 = ServerRequest;
constexpr ContextOperation ServerRequest1152 = ServerRequest;
constexpr ContextOperation ServerRequest1153 = ServerRequest;
constexpr ContextOperation DeployAnalysisElementDefault = ServerRequest;
constexpr ContextOperation nRunServerCommandDefault = ServerRequest;
constexpr ContextOperation RemoveServerElementDefault = ServerRequest;
constexpr ContextOperation DeployFileContent = ServerRequest;
constexpr ContextOperation DeployAnalysisElement = ServerRequest;
constexpr ContextOperation nRunServerCommand = ServerRequest;
constexpr ContextOperation RemoveServerElement = ServerRequest;
constexpr ContextOperation ServerRequest1157 = ServerRequest;
constexpr ContextOperation AddServerTrigger = ServerRequest;
constexpr ContextOperation SetServerTriggerState = ServerRequest;
constexpr ContextOperation RemoveServerTrigger = ServerRequest;
constexpr ContextOperation ListServerTriggers = ServerRequest;
constexpr ContextOperation RemoveFromServerEverywhere = ServerRequest;
constexpr ContextOperation CompareServerTriggers = ServerRequest;
// The letters a to d keep apart four constants that carry the same number; they fill the positions
// 506 to 509 in that order.
constexpr ContextOperation ServerRequest1166a = ServerRequest;
constexpr ContextOperation ServerRequest1166b = ServerRequest;
constexpr ContextOperation ServerRequest1166c = ServerRequest;
constexpr ContextOperation ServerRequest1166d = ServerRequest;
constexpr ContextOperation GetServerObjectText = ServerRequest;
constexpr ContextOperation nRunServerCommandText = ServerRequest;
constexpr ContextOperation nStartServerBackup = ServerRequest;
constexpr ContextOperation ServerRequest1170 = ServerRequest;
constexpr ContextOperation ServerRequest1169 = ServerRequest;
constexpr ContextOperation nAddScheduledTask = ServerRequest;
constexpr ContextOperation ServerRequest1173 = ServerRequest;
constexpr ContextOperation ServerRequest1172 = ServerRequest;
constexpr ContextOperation ServerRequest1174 = ServerRequest;
constexpr ContextOperation RunServerOperationByKey = ServerRequest;
constexpr ContextOperation nGetServerValue = ServerRequest;
constexpr ContextOperation ServerRequest1183 = ServerRequest;
constexpr ContextOperation ServerRequest1184 = ServerRequest;
constexpr ContextOperation ServerRequest1185 = ServerRequest;
constexpr ContextOperation ServerRequest1182 = ServerRequest;
constexpr ContextOperation RunServerOperationWithTexts = ServerRequest;
constexpr ContextOperation ServerRequest1191 = ServerRequest;
constexpr ContextOperation ModifyScheduledTask = ServerRequest;
constexpr ContextOperation ReadScheduledTask = ServerRequest;
// ServerRequest1146 already stands at position 477, so the constant for position 546 needs a name
// of its own.
constexpr ContextOperation ServerRequest1146b = ServerRequest;
constexpr ContextOperation GetServerInfoText = ServerRequest;
constexpr ContextOperation bServerRequest = ServerRequest;
constexpr ContextOperation ServerRequest1203 = ServerRequest;
constexpr ContextOperation ServerRequest1204 = ServerRequest;
constexpr ContextOperation ServerReplicationRequest2 = ServerRequest;
constexpr ContextOperation ServerRequest1207 = ServerRequest;
constexpr ContextOperation ServerRequest1208 = ServerRequest;
constexpr ContextOperation ServerReplicationRequest1 = ServerRequest;
constexpr ContextOperation RunServerOperationWithOption = ServerRequest;
constexpr ContextOperation ServerRequest1211 = ServerRequest;
constexpr ContextOperation ListServerConnections = ServerRequest;
constexpr ContextOperation ServerRequest1212 = ServerRequest;
constexpr ContextOperation bSetConnectionServerValue = ServerRequest;
// Numbers in the names can run against the positions: 1245, 1241 and 1240 go to 625, 626 and 627.
constexpr ContextOperation ServerRequest1245 = ServerRequest;
constexpr ContextOperation ServerRequest1241 = ServerRequest;
constexpr ContextOperation ServerRequest1240 = ServerRequest;
constexpr ContextOperation ServerLogRequest3 = ServerRequest;
constexpr ContextOperation ServerLogRequest2 = ServerRequest;
constexpr ContextOperation ServerLogRequest1 = ServerRequest;
constexpr ContextOperation ServerReplicationRequest = ServerRequest;
constexpr ContextOperation ListServerObjectStates = ServerRequest;
constexpr ContextOperation SendAnalysisObject = ServerRequest;
constexpr ContextOperation ServerRequest1247 = ServerRequest;
constexpr ContextOperation ReadServerObjectState = ServerRequest;

// Three unread arguments; the fixed failures.
Words NotAvailable73512(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  // This cannot be one more constant for ServerRequest, because the failure is reported by another
  // method of the context. The arguments are ignored in the same way.
  Context(self).NotAvailable73512();
  return 0;
}
Words NotAvailable73513(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  Context(self).NotAvailable73513();
  return 0;
}
// (trigger name, "*" or empty): the triggers of the current analysis go to
// the servers of their files, which this engine does not reach.
Words AddAnalysisTriggers(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  // The name word is not passed on, so the outcome does not depend on which trigger the caller
  // asks for.
  return Context(self).AddAnalysisTriggers() ? 1 : 0;
}
// This engine opens no server table, so no server connection is ever lost
// and none is to be found again.
Words bReconnectAll(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  // The body does nothing but succeed, yet it goes through bRunFramed with a default call
  // description, and the answer is the one the frame gives.
  return Context(self).bRunFramed({}, [] { return true; }) ? 1 : 0;
}
// No frame: nothing is current afterwards.
Words ClearCurrentDataSource(IDatabaseContextFace* self, Words, Words, Words, Words, Words, Words) {
  return Context(self).ClearCurrentSource() ? 1 : 0;
}
Words RefreshFileInfo(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).RefreshFileInfo(Text(name)) ? 1 : 0;
}
// (out version, file)
Words GetFileVersion(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  // The first word is taken as the address of an int32_t, so the caller has to keep room for one
  // there while the call runs.
  return Context(self).GetFileVersion(reinterpret_cast<int32_t*>(out), Text(name)) ? 1 : 0;
}

// The reindexes take (file, physical name, folder, options, gauge[,
// density]) and, with a result, the out code first; the check (out state,
// file, options, gauge).
CProgressGauge* Gauge(Words word) noexcept { return reinterpret_cast<CProgressGauge*>(word); }
// The last word is not read, as this form takes no density. Only the low 32 bits of the options
// word are passed on.
Words Reindex(IDatabaseContextFace* self, Words name, Words physical, Words folder, Words options, Words gauge,
              Words) {
  return Context(self).Reindex(Text(name), Text(physical), Text(folder), uint32_t(options), Gauge(gauge)) ? 1 : 0;
}
// All six words are in use. The density is passed on unchecked, since ReindexFile brings it into
// range: 150 given here reindexes with 80.
Words ReindexWithDensity(IDatabaseContextFace* self, Words name, Words physical, Words folder, Words options,
                         Words gauge, Words density) {
  return Context(self).ReindexWithDensity(Text(name), Text(physical), Text(folder), uint32_t(options), Gauge(gauge),
                                          uint32_t(density))
             ? 1
             : 0;
}
// The out address takes the first word and moves the others along by one, which leaves no word for
// a density; the method uses its default instead. After a failure the function answers 0 while the
// out value can tell the reason, such as 6 for error 70116.
Words ReindexWithResult(IDatabaseContextFace* self, Words out, Words name, Words physical, Words folder,
                        Words options, Words gauge) {
  return Context(self).ReindexWithResult(reinterpret_cast<int32_t*>(out), Text(name), Text(physical), Text(folder),
                                         uint32_t(options), Gauge(gauge))
             ? 1
             : 0;
}
// An answer of 1 means that the check ran, not that the indexes are sound. The state is in the out
// value: 0 without faults, 1 with faults, 2 when the check did not finish. The options word is
// handed on, but CheckIndex does not use it.
Words CheckIndex(IDatabaseContextFace* self, Words out, Words name, Words options, Words gauge, Words, Words) {
  return Context(self).CheckIndex(reinterpret_cast<uint32_t*>(out), Text(name), uint32_t(options), Gauge(gauge))
             ? 1
             : 0;
}

// (connection, file or path, option); the forward form takes option 0 and
// no frame of its own.
Words DeleteDataFile(IDatabaseContextFace* self, Words connection, Words file, Words option, Words, Words, Words) {
  // The third word is the option; calls that come by way of DeleteDataFileForward have 0 in it.
  return Context(self).DeleteDataFile(Text(connection), Text(file), uint32_t(option)) ? 1 : 0;
}
Words DeleteDataFileForward(IDatabaseContextFace* self, Words connection, Words file, Words, Words, Words, Words) {
  // The call goes through the table and not straight to DeleteDataFile, so a function put at that
  // position later is used by this form as well. The caller's third word is dropped in favour of
  // option 0, and the answer is returned unchanged.
  return self->pOperations[kDeleteDataFilePosition](self, connection, file, 0, 0, 0, 0);
}

// One row of the list below: where a function goes and which function it is.
struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
// The position is what counts, because callers use the number and not the name; moving a function
// to another number changes what an existing call does. The order of the rows has no effect as
// long as no position appears twice, which is why 525 and 566 can stand between 496 and 497. With
// a repeated position the later row would win.
constexpr SInstalled kInstalled[] = {
    {kOpRefreshFileInfo, RefreshFileInfo},
    {kOpGetFileVersion, GetFileVersion},
    {117, Reindex},
    {131, CheckIndex},
    {144, ReindexWithResult},
    {147, ClearCurrentDataSource},
    {400, ReindexWithDensity},
    {429, DeleteDataFileForward},
    {kDeleteDataFilePosition, DeleteDataFile},
    {116, RunServerFileTaskByHandle},
    {230, bWaitServerState},
    {402, ServerRequest1082},
    {408, bCompareServerFile},
    {412, AddServerAccount},
    {413, bReadServerAccount},
    {414, ServerRequest1070},
    {415, ModifyServerAccount},
    {416, ListServerAccounts},
    {417, ListServerGroups},
    {420, AddServerGroup},
    {421, ServerRequest1074},
    {422, ModifyServerGroup},
    {423, bReadServerGroup},
    {424, GetServerObjectTextDefault},
    {425, SetServerDatabaseState},
    {426, SetServerDatabaseState2},
    {427, GetServerListText},
    {428, RemoveFromServerEverywhereDefault},
    {435, CreateServerLinkFromDescription},
    {436, DeleteServerLinkFromDescription},
    {439, CreateServerLink},
    {440, DeleteServerLink},
    {442, ServerRequest1110},
    {443, ServerRequest1111},
    {445, ServerRequest1112},
    {446, ServerRequest1113},
    {447, DisconnectServerUsers},
    {448, GetServerStartText},
    {449, GetServerStatusText},
    {450, ServerRequest1116Default},
    {452, ServerRequest1128},
    {455, RunServerFileTask},
    {463, ServerRequest1116},
    {469, SetIntegrityChecksOnServer},
    {471, ServerRequest1143},
    {472, ServerRequest1144},
    {473, ServerRequest9},
    {477, ServerRequest1146},
    {478, ServerRequest1147},
    {480, nServerDataRequest},
    {482, ServerRequest1149},
    {483, ServerHistoryRequest},
    {484, ServerRequest1151},
    {485, ServerRequest1152},
    {486, ServerRequest1153},
    {487, DeployAnalysisElementDefault},
    {488, nRunServerCommandDefault},
    {489, RemoveServerElementDefault},
    {491, DeployFileContent},
    {492, DeployAnalysisElement},
    {493, nRunServerCommand},
    {494, RemoveServerElement},
    {495, ServerRequest1157},
    {496, AddServerTrigger},
    {525, bReconnectAll},
    {566, AddAnalysisTriggers},
    {497, SetServerTriggerState},
    {498, RemoveServerTrigger},
    {499, ListServerTriggers},
    {501, RemoveFromServerEverywhere},
    {503, CompareServerTriggers},
    {506, ServerRequest1166a},
    {507, ServerRequest1166b},
    {508, ServerRequest1166c},
    {509, ServerRequest1166d},
    {510, GetServerObjectText},
    {511, nRunServerCommandText},
    {512, nStartServerBackup},
    {513, ServerRequest1170},
    {514, ServerRequest1169},
    {516, nAddScheduledTask},
    {517, ServerRequest1173},
    {518, ServerRequest1172},
    {519, ServerRequest1174},
    {522, RunServerOperationByKey},
    {523, nGetServerValue},
    {529, ServerRequest1183},
    {530, ServerRequest1184},
    {531, ServerRequest1185},
    {532, ServerRequest1182},
    {535, RunServerOperationWithTexts},
    {536, ServerRequest1191},
    {537, ModifyScheduledTask},
    {538, ReadScheduledTask},
    {546, ServerRequest1146b},
    {547, GetServerInfoText},
    {550, bServerRequest},
    {551, ServerRequest1203},
    {552, ServerRequest1204},
    {553, ServerReplicationRequest2},
    {554, ServerRequest1207},
    {555, ServerRequest1208},
    {556, ServerReplicationRequest1},
    {558, RunServerOperationWithOption},
    {559, ServerRequest1211},
    {561, ListServerConnections},
    {569, ServerRequest1212},
    {603, bSetConnectionServerValue},
    {625, ServerRequest1245},
    {626, ServerRequest1241},
    {627, ServerRequest1240},
    {628, ServerLogRequest3},
    {629, ServerLogRequest2},
    {630, ServerLogRequest1},
    {631, ServerReplicationRequest},
    {632, ListServerObjectStates},
    {634, SendAnalysisObject},
    {635, ServerRequest1247},
    {636, ReadServerObjectState},
    {638, NotAvailable73512},
    {639, NotAvailable73513},
};

}  // namespace

// The table belongs to the caller and its size is not checked here. The highest number written in
// the rows is 639, so it needs at least 640 entries.
void InstallServiceOperations(ContextOperation* table) noexcept {
  // Only the listed positions are written. What stood there before is replaced, for example the
  // entry at 131 by CheckIndex, and the other entries keep their contents. Another installer that
  // writes one of these positions therefore wins or loses by the order of the calls.
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
