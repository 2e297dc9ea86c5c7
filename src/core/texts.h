#pragma once
// What the program says below its windows: the status texts, the terminal's notices and the boxes
// of the connection, the links, the sound and the station, spelled exactly as operators know them.
// The windows' and dialogs' own texts are in src/ui/windowtexts.h.

namespace texts {

inline constexpr char ClusterIdle[] = "Cluster Idle";
inline constexpr char TryConnect[] = "CLUSTER:Try Connect";
inline constexpr char RunScriptStart[] = "CLUSTER:Run Script Start";
inline constexpr char RunScriptEnd[] = "CLUSTER:Run Script End";
inline constexpr char Connected[] = "CLUSTER:Connected";
inline constexpr char ConnectedTraffic[] = "CLUSTER:Connected "; // trailing blank: traffic seen
inline constexpr char ClusterBbsIdle[] = "CLUSTER:BBS Idle";
inline constexpr char FailedTryLater[] = "CLUSTER:Failed I'll Try Later";
inline constexpr char ScriptFailure[] = "CLUSTER:Script Failure! I'll Try Later!";
inline constexpr char NextAttemptAt[] = " - next attempt at ";
inline constexpr char ScriptNotRun[] = "\" is not run: ";
inline constexpr char BeaconNotSent[] = "\" is not sent: ";
// What Connect Cluster Now and Disconnect Cluster Now did.
inline constexpr char Disconnected[] = "Disconnected";
inline constexpr char NotConnected[] = "Not connected";
inline constexpr char ConnectionUnderWay[] =
    "*** Connect Cluster Now: the connection is up or being made (%1)";
inline constexpr char CannotConnectNow[] =
    "*** Connect Cluster Now: no connection can be made (%1)";
// Several cluster nodes: the one tried now, and the one the next attempt goes to.
inline constexpr char TryingNode[] = "*** Trying node %1 of %2: %3 port %4";
inline constexpr char NextAttemptOnNode[] = " with node %1 (%2 port %3)";
// No connect script: the node's login prompt is answered with the own call, unless there is none.
inline constexpr char NoCallForLogin[] =
    "*** The node asks for your call: enter it as MyCall on the Radio page (File > Properties), "
    "or type it below.";
inline constexpr char BadTcpPort[] = "CLUSTER:Bad TCPPORT ";
inline constexpr char AskDxList[] = "CLUSTER:Connected (ASK DX LIST)";
inline constexpr char AskWwv[] = "CLUSTER:Connected (ASK WWV)";
inline constexpr char NoRadioPorts[] = "Cluster OFF:No RadioPorts";
inline constexpr char NoServerConnection[] = "CLUSTER OFF:No Server Connection";

inline constexpr char DiscMarker[] = "*** DISC";
inline constexpr char RetryOutMarker[] = "RETRYOUT";
inline constexpr char ToMarker[] = "To";
inline constexpr char NoTerminalService[] = "No Terminal Service!\r";
inline constexpr char SpotLinePrefix[] = "DX de";
inline constexpr char NoScriptMarker[] = "XQ7VUX";

// TCP link
inline constexpr char DisconnectedSocket[] = "*** Disconnected TCPIP Socket";
inline constexpr char ErrorReadData[] = "Error trying to read data.";
inline constexpr char ErrorWriteData[] = "Error trying to write data.";
inline constexpr char SocketErrorFormat[] = "Winsock Error %1 %2";
inline constexpr char TcpPortRefused[] =
    " in DORIVIDE.INI is no TCP port (1 to 65535): no connection attempt is made";
inline constexpr char TcpAdrEmpty[] = " in DORIVIDE.INI is empty: no node to call";
inline constexpr char LookupFailed[] = "*** Could not find the node ";
inline constexpr char ConnectFailed[] = "*** Could not connect to %1 port %2: %3";

// Packet-engine link: the boxes of its set-up steps, its port-list failure ("Error %1" with the
// transaction's error number), a broken conversation, the engine's going, and its terminal texts.
inline constexpr char CantStartMonitor[] =
    "Can't start Monitor Conversation.\nTry Running First Packet Engine (rivaz).\n"
    "Program Enters Idle Mode !";
inline constexpr char CantRegisterApplication[] =
    "Can't Register Application.\nTry Running First Packet Engine (rivaz).";
inline constexpr char CantStartAx25[] =
    "Can't start AX25 Conversation.\nTry Running First Packet Engine (rivaz).";
inline constexpr char CantStartAx25Advise[] =
    "Can't start AX25 Advise Loop.\nTry Running First Packet Engine (rivaz).";
inline constexpr char CantRegisterMyCall[] =
    "Can't Register MyCall.\nTry Running First Packet Engine (rivaz).";
inline constexpr char CantStartAx25Status[] =
    "Can't start AX25STATUS Advise Loop.\nTry Running First Packet Engine (rivaz).";
// The sentence of the boxes above that names the engine's program, and what stands in its place
// when the engine is there but cannot be talked to.
inline constexpr char TryRunningEngine[] = "Try Running First Packet Engine (rivaz).";
inline constexpr char EngineOtherVersion[] =
    "The packet engine speaks another version of the conversation layer.";
inline constexpr char PortListErrorFormat[] = "Error %1";
inline constexpr char CriticalEngineError[] = "A critical DDE error has occured.";
inline constexpr char DisconnectedFromEngine[] =
    "Disconnected From Packet Engine.\n Program Enters Idle Mode !";
inline constexpr char ErrorReceived[] = "ERROR RECEIVED\r";
// TCP mode does without the engine; the operator is told once what that costs.
inline constexpr char EngineUnreachable[] =
    "\r*** Packet engine not reachable: spots are not re-announced on radio.\r";
inline constexpr char EngineGone[] =
    "\r*** Packet engine gone: spots are no longer re-announced on radio.\r";

// The operator's "&Beacon TX": what became of it.
inline constexpr char BeaconNotFound[] = "*** Beacon file %1 not found";
inline constexpr char BeaconEmpty[] = "*** Beacon file %1 holds no text: nothing sent";
inline constexpr char BeaconSent[] = "*** Beacon sent from %1";
inline constexpr char BeaconNoCluster[] =
    "*** Beacon not sent: the cluster is not connected (over TCP/IP it goes to the node)";
inline constexpr char BeaconNoEngine[] = "*** Beacon not sent: the packet engine is not reachable";

// Cluster commands
inline constexpr char AskDxListCommand[] = "SH/DX";
inline constexpr char AskWwvCommand[] = "SH/WWV";
inline constexpr char AnnounceCommand[] = "Announce ";
inline constexpr char DxSpotCommand[] = "DX ";
inline constexpr char ClusterNotConnected[] = "Cluster Not Connected";

// The settings file could not be read or written: told once for each reason.
inline constexpr char SettingsNotRead[] = "*** Could not read the settings file ";
inline constexpr char SettingsDefaultsUsed[] = ": the defaults are used";
inline constexpr char SettingsNotSaved[] = "*** Could not save to the settings file ";
inline constexpr char SettingsLeftAsItWas[] = ": the file is left as it was";
inline constexpr char SettingsNotSavedStatus[] = "Settings not saved: ";
// A change of transport on the Properties sheet counts from the next connection attempt; a
// connection under way stays as it is.
inline constexpr char ConnectsFromNextAttempt[] =
    "*** From the next connection attempt the program connects ";
inline constexpr char PresentConnectionStays[] = "; the present connection stays.";
inline constexpr char KeepsConnecting[] = "*** The program keeps connecting ";
inline constexpr char OverTcp[] = "over TCP/IP";
inline constexpr char ThroughEngine[] = "through the packet engine";

// Spoken spots: a sound file that is not played, told once per file.
inline constexpr char SoundNotPlayed[] = " not played: ";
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

// The station: rig and rotator status lines (%1 what, %2 the port), the country file and the log
// in the terminal, the "Do I need this?" answers (the window that shows them is src/ui's).
inline constexpr char RigSending[] = "Rig: sending %1";
inline constexpr char RigTuned[] = "Rig: %1";
inline constexpr char RigFailed[] = "Rig: %1 on %2";
inline constexpr char RotatorSending[] = "Rotator: sending %1 degrees";
inline constexpr char RotatorTurned[] = "Rotator: turning to %1 degrees";
inline constexpr char RotatorFailed[] = "Rotator: %1 on %2";
inline constexpr char RigNoFrequency[] = "Rig: the spot of %1 has no frequency";
inline constexpr char RotatorNoBearing[] =
    "Rotator: no bearing to %1 (its country is unknown or [STATION] LOCATOR is not set)";
inline constexpr char CountryFileMissing[] =
    "*** Country file %1 could not be read (%2): no countries, zones or bearings are shown. "
    "Install Debian's hamradio-files package (apt install hamradio-files) or name a cty.dat "
    "in [STATION] COUNTRYFILE.";
inline constexpr char CountryFileSkipped[] = "*** Country file %1: %2 damaged records left out.";
inline constexpr char LocatorInvalid[] =
    "*** [STATION] LOCATOR \"%1\" is no Maidenhead locator: no bearings or distances are shown.";
inline constexpr char LogLoaded[] = "*** Log %1: %2 QSOs";
inline constexpr char LogSkipped[] = ", %1 damaged or unfinished records skipped";
inline constexpr char LogUnresolved[] = ", %1 QSOs of no known country";
inline constexpr char LogFailed[] = "*** Log %1 could not be read (%2).";
inline constexpr char NeedNewCountry[] = "New country: no QSO with %1 in the log.";
inline constexpr char NeedNewBand[] = "New band: %1 worked, but not on %2.";
inline constexpr char NeedNewMode[] = "New mode: %1 worked, but never in %2.";
inline constexpr char NeedWorked[] = "Worked before: last QSO %1 on %2 in %3 (%4).";
inline constexpr char NeedUnconfirmed[] =
    "Worked, but not confirmed: %1 on %2 in %3 (counted: %4).";
inline constexpr char NeedNoCountry[] = "%1 counts for no country.";
inline constexpr char NeedUnknownCountry[] = "The country of %1 is not known.";
inline constexpr char NeedNoLog[] = "No log: name your ADIF log in [STATION] LOGFILE.";
inline constexpr char NeedLogNotRead[] = "The log %1 could not be read (%2).";
inline constexpr char NeedLogLoading[] = "The log is still loading; ask again in a moment.";

} // namespace texts
