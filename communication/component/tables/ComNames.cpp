#include "communication/component/tables/ComNames.h"

#include <string>
#include <vector>

#include "common/component/NamesBlockWriter.h"
#include "common/containers/BuiltOnce.h"
#include "communication/component/object/ComVariables.h"
#include "communication/component/tables/ElementTables.h"
#include "communication/component/tables/FunctionRows.h"

namespace com {

namespace {

// By serial number: the functions (element + 1).
constexpr CNumberedName kFunctionNames[kFunctionCount] = {
    {1, u"FtpList"}, {2, u"FtpUpload"}, {3, u"FtpDownload"}, {4, u"GetFtpFileAttributes"}, {5, u"FtpConnect"},
    {6, u"GetFtpFileDateText"}, {7, u"FtpDisconnect"}, {8, u"GetFtpFileTimeText"}, {9, u"FtpRename"},
    {10, u"FtpMakeDirectory"}, {11, u"GetFtpDirectory"}, {12, u"FtpRemoveDirectory"}, {13, u"FtpDeleteFile"},
    {14, u"FtpFileSize"}, {15, u"MailSendOnSession"}, {16, u"MailReadNumber"}, {17, u"ReadMessageA"},
    {18, u"ReadMessageB"}, {19, u"MailReadPrevious"}, {20, u"MailReadLast"}, {21, u"MailEndSession"},
    {22, u"OpenMessagingSessionDefault"}, {23, u"CloseAnySession"}, {24, u"SetNetErrorText"},
    {25, u"MailMessageCount"}, {26, u"MailCurrentMessageSize"}, {27, u"MailSaveAttachment"},
    {28, u"MailDeleteMessage"}, {29, u"IPv4AddressOf"}, {30, u"RPCConnect"}, {31, u"RPCDisconnect"},
    {32, u"ComFunction31"}, {33, u"RPCSendBuffer"}, {34, u"ComFunction33"}, {35, u"ComFunction34"},
    {36, u"ComFunction35"}, {37, u"ComFunction36"}, {38, u"DialUpState"}, {39, u"ComFunction38"},
    {40, u"ComFunction39"}, {41, u"ComFunction40"}, {42, u"ComFunction41"}, {43, u"ComFunction42"},
    {44, u"GetNetErrorText"}, {45, u"HostNameOf"}, {46, u"ComFunction45"}, {47, u"DialUpConnect"},
    {48, u"ComFunction47"}, {49, u"ComFunction48"}, {50, u"ComFunction49"}, {51, u"SerialGetStatus"},
    {52, u"SerialOpen"}, {53, u"SerialClose"}, {54, u"SerialConfigure"}, {55, u"ReadSerial"}, {56, u"SerialWrite"},
    {57, u"SerialPending"}, {58, u"SerialEscape"}, {59, u"TelCloseCall"}, {60, u"TelWatchCalls"},
    {61, u"GetFtpEntryName"}, {62, u"HTTPRequest"}, {63, u"HTTPGetResult"}, {64, u"SOAPCall2"},
    {65, u"SOAPResult2"}, {66, u"SOAPEnvelopeCall2"}, {67, u"SOAPFault2"}, {68, u"SOAPAddHeader2"},
    {69, u"SOAPUnavailable2"}, {70, u"MailOpenPop3"}, {71, u"MailOpenSmtp"}, {72, u"MailReadNumberReduced"},
    {73, u"MailReadLastReduced"}, {74, u"MailReadPreviousReduced"}, {75, u"MailReadFirstReduced"},
    {76, u"MailReadNextReduced"}, {77, u"MailSendFile"}, {78, u"SocketCreateServer"}, {79, u"SocketSendTo"},
    {80, u"ReadSocket"}, {81, u"SocketClose"}, {82, u"SocketConnect"}, {83, u"GetSocketInfo"},
    {84, u"ComFunction83"}, {85, u"ComFunction84"}, {86, u"ComFunction85"}, {87, u"ComFunction86"},
    {88, u"SocketWrite"}, {89, u"TelRegisterProcedure"}, {90, u"TelSetCurrentCall"}, {91, u"TelCallFlagA"},
    {92, u"TelCallFlagB"}, {93, u"TelCallFlagC"}, {94, u"GetTelCallDuration"}, {95, u"GetTelCallNumberA"},
    {96, u"TelCallActive"}, {97, u"GetTelCallNumberB"}, {98, u"GetTelCallTimeA"}, {99, u"GetTelCallTimeB"},
    {100, u"TelCallActionA"}, {101, u"ComFunction100"}, {102, u"TelCallActionText"}, {103, u"GetTelCallText"},
    {104, u"ComFunction103"}, {105, u"ComFunction104"}, {106, u"SocketExists"}, {107, u"TelIsReady"},
    {108, u"SocketWaitConnection"}, {109, u"AcceptSocket"}, {110, u"SocketRefuse"}, {111, u"GetTelLineText"},
    {112, u"TelLineActionText"}, {113, u"TelLineValue"}, {114, u"SOAPAddHeader3"}, {115, u"SOAPResult3"},
    {116, u"SOAPUnavailable3"}, {117, u"SOAPFault3"}, {118, u"SOAPEnvelopeCall3"}, {119, u"SOAPCall3"},
    {120, u"SOAPAddHeader1"}, {121, u"SOAPResult1"}, {122, u"SOAPUnavailable1"}, {123, u"SOAPFault1"},
    {124, u"SOAPEnvelopeCall1"}, {125, u"SOAPCall1"}, {126, u"MailGlobalNumber"}, {127, u"SetMailGlobalNumber"},
    {128, u"FtpCommand"}, {129, u"SetMailProgressProcedure"}, {130, u"HTTPProxy"}, {131, u"HTTPNotAvailable"},
    {132, u"ComFunction131"}, {133, u"ComFunction132"}, {134, u"ComFunction133"}, {135, u"ComFunction134"},
    {136, u"ComFunction135"}, {137, u"ComFunction136"}, {138, u"ComFunction137"}, {139, u"HTTPTimeout"},
    {140, u"TelCallActionTwo"}, {141, u"TelCallCount"}, {142, u"TelStartCall"}, {143, u"TelSetLineOption"},
    {144, u"ComFunction143"}, {145, u"TelCallActionB"}, {146, u"TelCallActionC"}, {147, u"EmailReset"},
    {148, u"MailSaveAttachment147"}, {149, u"ComFunction148"}, {150, u"ComFunction149"}, {151, u"ComFunction150"},
    {152, u"SocketCreateServerByService"}, {153, u"SocketConnectByService"}, {154, u"SendSms"}, {155, u"SMSReset"},
    {156, u"ComReserved155"}, {157, u"SocketCreateServerAlt"}, {158, u"ComFunction157"}, {159, u"ComFunction158"},
    {160, u"ComFunction159"}, {161, u"ComFunction160"}, {162, u"ComFunction161"}, {163, u"ComFunction162"},
    {164, u"MailSetHtmlBody"}, {165, u"ListDialupEntries"}, {166, u"GetDialUpStatus"}, {167, u"HTTPProgress"},
    {168, u"SimSmsReadFirst"}, {169, u"SimSmsDelete"}, {170, u"SimSmsStorage"}, {171, u"ComFunction170"},
    {172, u"ComFunction171"}, {173, u"ComFunction172"}, {174, u"ComFunction173"}, {175, u"ComFunction174"},
    {176, u"ComFunction175"}, {177, u"SimSmsRead"}, {178, u"ComFunction177"}, {179, u"ComFunction178"},
    {180, u"ComFunction179"}, {181, u"ComFunction180"}, {182, u"ComFunction181"}, {183, u"ComFunction182"},
    {184, u"ComFunction183"}, {185, u"ComFunction184"}, {186, u"ComFunction185"}, {187, u"ComFunction186"},
    {188, u"ComFunction187"}, {189, u"ComFunction188"}, {190, u"ComFunction189"}, {191, u"ComFunction190"},
    {192, u"ComFunction191"}, {193, u"ComFunction192"}, {194, u"PocketOutlook193"}, {195, u"PocketOutlook194"},
    {196, u"PocketOutlook195"}, {197, u"PocketOutlook196"}, {198, u"PocketOutlook197"}, {199, u"PocketOutlook198"},
    {200, u"PocketOutlook199"}, {201, u"PocketOutlook200"}, {202, u"PocketOutlook201"}, {203, u"PocketOutlook202"},
    {204, u"PocketOutlook203"}, {205, u"PocketOutlook204"}, {206, u"PocketOutlook205"}, {207, u"PocketOutlook206"},
    {208, u"PocketOutlook207"}, {209, u"PocketOutlook208"}, {210, u"PocketOutlook209"}, {211, u"PocketOutlook210"},
    {212, u"PocketOutlook211"}, {213, u"PocketOutlook212"}, {214, u"PocketOutlook213"}, {215, u"PocketOutlook214"},
    {216, u"PocketOutlook215"}, {217, u"PocketOutlook216"}, {218, u"PocketOutlook217"}, {219, u"PocketOutlook218"},
    {220, u"PocketOutlook219"}, {221, u"PocketOutlook220"}, {222, u"PocketOutlook221"}, {223, u"PocketOutlook222"},
    {224, u"PocketOutlook223"}, {225, u"PocketOutlook224"}, {226, u"PocketOutlook225"}, {227, u"PocketOutlook226"},
    {228, u"PocketOutlook227"}, {229, u"OpenMessagingSession"}, {230, u"ComputeDigest"},
    {231, u"ComputeTextDigest"}, {232, u"CheckDigest"}, {233, u"CheckTextDigest"}, {234, u"X10Open"},
    {235, u"X10Close"}, {236, u"X10SendCommand"}, {237, u"X10WatchProcedure"}, {238, u"X10SendText"},
    {239, u"PocketOutlook238"}, {240, u"OpenMessagingSessionUnless"}, {241, u"X10SwitchOn"}, {242, u"X10SwitchOff"},
    {243, u"PocketOutlook242"}, {244, u"PocketOutlook243"}, {245, u"OutlookFolderText"}, {246, u"OutlookFolderOp1"},
    {247, u"OutlookFolderOp2"}, {248, u"OutlookFolderOp3"}, {249, u"OutlookCurrentFolderText"},
    {250, u"ReadMessageRange"}, {251, u"PocketOutlook250"}, {252, u"PocketOutlook251"}, {253, u"PocketOutlook252"},
    {254, u"PocketOutlook253"}, {255, u"PocketOutlook254"}, {256, u"PocketOutlook255"}, {257, u"PocketOutlook256"},
    {258, u"PocketOutlook257"}, {259, u"PocketOutlook258"}, {260, u"PocketOutlook259"}, {261, u"PocketOutlook260"},
    {262, u"PocketOutlook261"}, {263, u"SocketCreateSecureServer"}, {264, u"SocketConnectSecure"},
    {265, u"ComFunction264"}, {266, u"ComFunction265"}, {267, u"ComFunction266"}, {268, u"ComFunction267"},
    {269, u"ComFunction268"}, {270, u"ComFunction269"}, {271, u"ComFunction270"}, {272, u"ComFunction271"},
    {273, u"ComFunction272"}, {274, u"ComFunction273"}, {275, u"ComFunction274"}, {276, u"ComFunction275"},
    {277, u"ComFunction276"}, {278, u"ComFunction277"}, {279, u"ComFunction278"}, {280, u"ComFunction279"},
    {281, u"ComFunction280"}, {282, u"ComFunction281"}, {283, u"ComFunction282"}, {284, u"BluetoothIsOn"},
    {285, u"BluetoothIsDiscoverable"}, {286, u"BluetoothSetOn"}, {287, u"BluetoothSetDiscoverable"},
    {288, u"ListBluetoothDevices"}, {289, u"ComFunction288"}, {290, u"ComFunction289"}, {291, u"ComFunction290"},
    {292, u"GetBluetoothDeviceInfo"}, {293, u"ComFunction292"}, {294, u"ComFunction293"},
    {295, u"BluetoothSocketConnect"}, {296, u"BluetoothSocketCreateServer"}, {297, u"ComFunction296"},
    {298, u"ComFunction297"}, {299, u"ListObexFolder"}, {300, u"ObexSendFile"}, {301, u"ObexGetFile"},
    {302, u"ObexConnect"}, {303, u"ObexDisconnect"}, {304, u"ObexSetFolder"}, {305, u"ObexDelete"},
    {306, u"HTTPOutputFile"}, {307, u"FormCreate"}, {308, u"FormDelete"}, {309, u"FormClear"},
    {310, u"FormTextField"}, {311, u"FormSend"}, {312, u"FormFileField"}, {313, u"ComFunction312"},
    {314, u"MailBuildSource"}, {315, u"MailParseSource"}, {316, u"ComFunction315"}, {317, u"TelSetEquipmentState"},
    {318, u"GetTelDeviceText"}, {319, u"EmailCheckAddress"}, {320, u"MailMessageList"},
    {321, u"HTTPListCertificates"}, {322, u"HTTPClientCertificate"}, {323, u"ComFunction322"},
    {324, u"ComFunction323"}, {325, u"ComFunction324"}, {326, u"ComFunction325"}, {327, u"HTTPOptions"},
    {328, u"ComFunction327"}, {329, u"ComFunction328"}, {330, u"ComFunction329"}, {331, u"ComFunction330"},
    {332, u"ComFunction331"}, {333, u"ComFunction332"}, {334, u"ComFunction333"}, {335, u"ComFunction334"},
    {336, u"ComFunction335"}, {337, u"ComFunction336"}, {338, u"ComFunction337"}, {339, u"ComFunction338"},
    {340, u"ComFunction339"}, {341, u"ComFunction340"}, {342, u"ComFunction341"}, {343, u"ComFunction342"},
    {344, u"ModeOperation"}, {345, u"ComFunction344"}, {346, u"ComFunction345"}, {347, u"ComFunction346"},
    {348, u"ComFunction347"}, {349, u"ComFunction348"}, {350, u"ComFunction349"}, {351, u"ComFunction350"},
    {352, u"ComFunction351"}, {353, u"ComFunction352"}, {354, u"ComFunction353"}, {355, u"AddAttachmentFile"},
    {356, u"ComFunction355"}, {357, u"ComFunction356"}, {358, u"ComFunction357"}, {359, u"ComFunction358"},
    {360, u"ComFunction359"}, {361, u"ComFunction360"}, {362, u"ComFunction361"}, {363, u"ComFunction362"},
    {364, u"ComFunction363"}, {365, u"ComFunction364"}, {366, u"ComFunction365"}, {367, u"ComFunction366"},
    {368, u"ComFunction367"}, {369, u"ComFunction368"}, {370, u"ComFunction369"}, {371, u"ComFunction370"},
    {372, u"ComFunction371"}, {373, u"ComFunction372"}, {374, u"ComFunction373"}, {375, u"ComFunction374"},
    {376, u"ComFunction375"}, {377, u"MailOpenImap"}, {378, u"CookieEnable"}, {379, u"CookieList"},
    {380, u"CookieReplace"}, {381, u"CookieRemove"}, {382, u"CookieGetValue"}, {383, u"CookieSetValue"},
    {384, u"ComFunction383"}, {385, u"ComFunction384"}, {386, u"ComFunction385"}, {387, u"InitMessaging"},
    {388, u"InitMessaging387"}, {389, u"SetFtpProxy"}, {390, u"ComFunction389"}, {391, u"ComFunction390"},
    {392, u"AddressListOf"}, {393, u"ComFunction392"}, {394, u"ComFunction393"}, {395, u"ComReserved394"},
    {396, u"ComReserved395"}, {397, u"TextOperation"}, {398, u"ComFunction397"}, {399, u"ComFunction398"},
    {400, u"ComFunction399"}, {401, u"ComFunction400"}, {402, u"ComFunction401"}, {403, u"ComFunction402"},
    {404, u"SetFtpOption"}, {405, u"ComFunction404"}, {406, u"ComFunction405"}, {407, u"ComFunction406"},
    {408, u"ComFunction407"}, {409, u"ComFunction408"}, {410, u"ComFunction409"}, {411, u"ComFunction410"},
    {412, u"ComReserved411"}, {413, u"ComFunction412"}, {414, u"GetFtpFileDate"}, {415, u"FtpIsFile"},
    {416, u"ComFunction415"}, {417, u"ComFunction416"}, {418, u"ComFunction417"}, {419, u"ComFunction418"},
    {420, u"ComFunction419"}, {421, u"ComFunction420"}, {422, u"ImapItemArray"}, {423, u"ComFunction422"},
    {424, u"ComFunction423"}, {425, u"ComFunction424"}, {426, u"ImapOperation"}, {427, u"ComFunction426"},
};

// The SMS record's variables, by id.
struct SVariableName {
  uint32_t id;
  const char16_t* name;
};
constexpr SVariableName kVariableNames[] = {
    {47, u"SMS.Number"},      {46, u"SMS.Message"},   {50, u"SMS.InternationalPrefix"},
    {48, u"SMS.Retry"},       {49, u"SMS.MessageId"}, {75, u"SMS.AddressType"},
    {84, u"SMS.Index"},       {85, u"SMS.ReceptionTime"},
};

// The types' own names at their serial numbers; their members are named
// after their serial numbers until their types' code names them.
struct STypeName {
  uint32_t serial;
  const char16_t* name;
  uint32_t memberCount;
};
constexpr STypeName kTypeNames[] = {
    {1159, u"Email", 24},           {1184, u"EmailAttache", 5},     {1190, u"EmailSessionPOP3", 7},
    {1198, u"EmailSessionSMTP", 6}, {1205, u"EmailSessionOutlook", 3}, {1216, u"EmailSessionIMAP", 6},
    {1252, u"géoPosition", 12},     {1265, u"Cookie", 6},           {1272, u"RendezVous_COM", 0},
    {1273, u"Répétition_COM", 0},   {1274, u"PlanningRessources_COM", 0}, {1275, u"Ressource_COM", 0},
    {1327, u"EmailEntête", 2},
};

std::u16string Numbered(const char16_t* stem, uint32_t number) {
  std::u16string text(stem);
  for (char c : std::to_string(number)) text += char16_t(c);
  return text;
}

struct SNames {
  std::vector<std::u16string> texts;
  std::vector<CNumberedName> names;
  std::vector<uint8_t> block;

  SNames() {
    texts.reserve(kLastSerial);
    names.assign(std::begin(kFunctionNames), std::end(kFunctionNames));
    for (uint32_t i = 0; i < kConstantCount; ++i) Add(kFirstConstantSerial + i, Numbered(u"ComConstant", i));
    for (uint32_t id = 0; id < kVariableCount; ++id) {
      std::u16string name = Numbered(u"ComVariable", id);
      for (const SVariableName& v : kVariableNames)
        if (v.id == id) name = v.name;
      Add(kFirstVariableSerial + id, name);
    }
    for (const STypeName& type : kTypeNames) {
      Add(type.serial, type.name);
      for (uint32_t m = 1; m <= type.memberCount; ++m) Add(type.serial + m, Numbered(u"Member", type.serial + m));
    }
    block = CNamesBlockWriter::SealSameInEveryColumn(kLastSerial, names);
  }
  void Add(uint32_t number, std::u16string text) {
    texts.push_back(std::move(text));
    names.push_back({number, texts.back()});
  }
};

const SNames* pNames() noexcept { return pBuiltOnce<SNames>(); }

}  // namespace

std::span<const uint8_t> ComNamesBlock() noexcept {
  const SNames* names = pNames();
  return names ? std::span<const uint8_t>(names->block) : std::span<const uint8_t>();
}

}  // namespace com
