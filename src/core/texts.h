#pragma once
// The program's own texts, spelled exactly as operators know them; tests use the same constants.

namespace texts {

inline constexpr char ClusterIdle[] = "Cluster Idle";
inline constexpr char BbsIdle[] = "BBS Idle";
inline constexpr char TryConnect[] = "CLUSTER:Try Connect";
inline constexpr char RunScriptStart[] = "CLUSTER:Run Script Start";
inline constexpr char RunScriptEnd[] = "CLUSTER:Run Script End";
inline constexpr char Connected[] = "CLUSTER:Connected";
inline constexpr char ConnectedTraffic[] = "CLUSTER:Connected "; // trailing blank: traffic seen
inline constexpr char ClusterBbsIdle[] = "CLUSTER:BBS Idle";
inline constexpr char FailedTryLater[] = "CLUSTER:Failed I'll Try Later";
inline constexpr char ScriptFailure[] = "CLUSTER:Script Failure! I'll Try Later!";
inline constexpr char NextAttemptAt[] = " - next attempt at ";
inline constexpr char ScriptNotRegular[] = " is not a regular file: it is not run";
inline constexpr char ScriptTooLarge[] =
    " bytes, more than a connect script may have (1 MB): it is not run";
inline constexpr char BadTcpPort[] = "CLUSTER:Bad TCPPORT ";
inline constexpr char AskDxList[] = "CLUSTER:Connected (ASK DX LIST)";
inline constexpr char AskWwv[] = "CLUSTER:Connected (ASK WWV)";
inline constexpr char NoRadioPorts[] = "Cluster OFF:No RadioPorts";
inline constexpr char NoServerConnection[] = "CLUSTER OFF:No Server Connection";

inline constexpr char DiscMarker[] = "*** DISC";
inline constexpr char RetryOutMarker[] = "RETRYOUT";
inline constexpr char ToMarker[] = "To";
inline constexpr char NoTerminalService[] = "No Terminal Service!\r";
inline constexpr char DiscText[] = "*** Disc";
inline constexpr char SpotLinePrefix[] = "DX de";
inline constexpr char NoScriptMarker[] = "XQ7VUX";

// TCP link
inline constexpr char ConnectedWithSocket[] = "*** Connected with Socket";
inline constexpr char DisconnectedSocket[] = "*** Disconnected TCPIP Socket";
inline constexpr char ErrorTcpIp[] = "Error TCPIP!";
inline constexpr char ErrorLookingUp[] = "Error on looking up address. !\r";
inline constexpr char ErrorReadData[] = "Error trying to read data.";
inline constexpr char ErrorWriteData[] = "Error trying to write data.";
inline constexpr char SocketErrorFormat[] = "Winsock Error %1 %2";
inline constexpr char TcpPortRefused[] =
    " in DORIVIDE.INI is no TCP port (1 to 65535): no connection attempt is made";
inline constexpr char TcpAdrEmpty[] =
    "*** [PACKET] TCPADR in DORIVIDE.INI is empty: no node to call";
inline constexpr char LookupFailed[] = "*** Could not find the node ";

// Cluster commands and their dialogs
inline constexpr char AskDxListCommand[] = "SH/DX";
inline constexpr char AskWwvCommand[] = "SH/WWV";
inline constexpr char AnnounceCommand[] = "Announce ";
inline constexpr char DxSpotCommand[] = "DX ";
inline constexpr char AnnounceTitle[] = "Send Announcment";
inline constexpr char AnnounceNote[] =
    "This Announcment Wiil Be Sent To All Connected Users.The Text is Limited To 200 Characters!";
inline constexpr char SendDxTitle[] = "Send DX Spot";
inline constexpr char SendDxNote[] = "Enter The Frequrncy in KiloHertz e.g. \"14285.34\"";
inline constexpr char DxStationLabel[] = "DXStation";
inline constexpr char FrequencyLabel[] = "Frequency";
inline constexpr char CommentsLabel[] = "Comments";

// Terminal
inline constexpr char EchoPrefix[] = ":>";

// The settings file could not be read or written: told once for each reason.
inline constexpr char SettingsNotRead[] = "*** Could not read the settings file ";
inline constexpr char SettingsDefaultsUsed[] = ": the defaults are used";
inline constexpr char SettingsNotSaved[] = "*** Could not save to the settings file ";
inline constexpr char SettingsLeftAsItWas[] = ": the file is left as it was";

// Spoken spots: a sound file that is not played, told once per file.
inline constexpr char SoundNotPlayed[] = " not played: ";
inline constexpr char SoundNotRegular[] = "it is not a regular file";
inline constexpr char SoundTooLarge[] = " bytes, more than a spoken character needs";
inline constexpr char SoundStuck[] = "the sound layer never finished loading it";
inline constexpr char SoundUndecodable[] = "the sound layer cannot decode it";
inline constexpr char WavNotRiff[] = "it is no RIFF/WAVE sound file";
inline constexpr char WavNotPcm[] = "it is not plain PCM sound";
inline constexpr char WavRatesDisagree[] =
    "its byte rate or block size does not agree with its format";
inline constexpr char WavClaimsMore[] = "its header claims ";
inline constexpr char WavFileHolds[] = " bytes of sound, the file holds ";
inline constexpr char WavPartialFrames[] = "its sound data is not a whole number of samples";

// Trace lines of the keep-alive: due, not idle, connected (the line feed goes out).
inline constexpr char KeepAliveDue[] = "CLUSTER:NODES1";
inline constexpr char KeepAliveNotIdle[] = "CLUSTER:NODES2";
inline constexpr char KeepAliveSending[] = "CLUSTER:NODES3";

inline constexpr char ProgramName[] = "DUZEZEVEVO";
inline constexpr char ClusterNotConnected[] = "Cluster Not Connected";

// The DX list window: title, column headings, pop-up menu.
inline constexpr char DxListTitle[] = "DX-LIST";
inline constexpr const char *DxListHeadings[] = {"DXStation", "Frequency", "Info", "GMT", "AUTHOR"};
inline constexpr const char *DxListMenu[] = {"&Rotate Antena to This", "Set TRCVR &Freq to This",
                                             "Do &I Need This?"};

// Frame, About box and splash.
inline constexpr char AboutTitle[] = "VUX CLUSTER 32";
inline constexpr char VersionText[] = "VER 95.20";
inline constexpr char TerminalTitle[] = "Terminal";
inline constexpr char SplashPicture[] = "vuxcl.sys";
inline constexpr char SplashSound[] = "vuxw1.sys";

} // namespace texts
