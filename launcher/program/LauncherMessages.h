#pragma once
// The launcher's own messages: the French text, "\r\n", then the English text.

namespace launcher {

inline constexpr char16_t kMessageVmNotFound[] =
    u"Impossible de trouver la DLL kp200vm.dll.\r\nUnable to find kp200vm.dll DLL.";
inline constexpr char16_t kMessageVmTooOld[] =
    u"Le framework Kelvara install\u00e9 est plus ancien que celui dont cette application a besoin.\r\n"
    u"The installed Kelvara framework is older than the one this application needs.";
inline constexpr char16_t kMessageUnsupportedPlatform[] =
    u"L'application ne peut pas \u00eatre lanc\u00e9e car cette plateforme mobile n'est pas support\u00e9e.\r\n"
    u"The application cannot be started because this mobile platform is not supported.";
inline constexpr char16_t kMessageAttachFailed[] =
    u"Echec lors de l'initialisation de la DLL kp200vm.dll.\r\nFailure initializing kp200vm.dll.";
inline constexpr char16_t kMessageBadExternalLibraries[] =
    u"Le fichier ex\u00e9cutable n'est pas valide.\r\nLes informations sur les Biblioth\u00e8ques externes sont "
    u"erron\u00e9es.\r\nInvalid program file.\r\nBad information on external libraries.";
inline constexpr char16_t kMessageBadProgramFile[] =
    u"Le fichier ex\u00e9cutable n'est pas valide.\r\nInvalid program file.";
inline constexpr char16_t kMessageSeveralInstances[] =
    u"Cette application ne peut pas \u00eatre lanc\u00e9e plusieurs fois.\r\nThis application cannot be launched "
    u"several times.";

}  // namespace launcher
