/*
 * Holds the texts that the windows and dialogs put on screen, as constexpr character arrays
 * grouped by the window that uses them: the frame, DX list, band map, terminal, command dialogs,
 * Properties pages, welcome dialog, file choosers and filter bar. Texts containing %1 and %2 are
 * templates whose places are filled in by the code that shows them. Arrays of strings are indexed
 * by their users, so their order and empty entries carry meaning. Refusal texts are two lines
 * split by \n: the field and what is wrong with it, then what to enter.
 */
#pragma once
// The texts of the windows and dialogs. What the program says below its windows (status texts,
// the terminal's notices) is in src/core/texts.h.
// QUIRK: spelled exactly as operators know them, typos included ("Announcment", "Antena",
// "Frequrncy", "Connectio"): they are the program's own, not to be mended.

namespace windowtexts {

// WelcomeTitle spells the same name out in its own text, so changing ProgramName does not change
// that title.
inline constexpr char ProgramName[] = "DUZEZEVEVO";

// The frame: the status field before the session is set up, the two children, the About box and
// the splash files.
inline constexpr char BbsIdle[] = "BBS Idle";
inline constexpr char TerminalTitle[] = "Terminal";
inline constexpr char DxListTitle[] = "DX-LIST";
inline constexpr char AboutTitle[] = "VUX CLUSTER 32";
inline constexpr char VersionText[] = "VER 95.20";
// Ends in ": " so that what follows it reads as the value of a label.
inline constexpr char SettingsInUse[] = "Settings file: ";
// SplashPicture and SplashSound are file names, not texts shown to the operator.
inline constexpr char SplashPicture[] = "vuxcl.sys";
inline constexpr char SplashSound[] = "vuxw1.sys";

// The DX list: column headings (the station's columns after the first five, then the age) and the
// need column.
inline constexpr const char *DxListHeadings[] = {
    "DXStation", "Frequency", "Info", "GMT",  "AUTHOR", "Country",  "Cont",
    "CQ",        "Bearing",   "km",   "Need", "Age",    "Spotters", "Skimmers"};
// Entries 0 and 4 are empty, so those values show nothing. NeedLegend below uses the same six
// places in the same order, and the two must change together.
inline constexpr const char *NeedColumn[] = {"", "Country", "Band", "Mode", "", "QSL"};
// The button that brings the newest spots back, the window's count of rows, the legend of the
// need colours, the headings' tips, and what a spot command says of a spot that has gone.
inline constexpr char NewSpot[] = "1 new spot";
// The singular is a separate text because the plural template would read "1 new spots".
inline constexpr char NewSpots[] = "%1 new spots";
inline constexpr char NewSpotsTip[] = "New spots arrived: show the newest";
// %1 is the count of rows shown and %2 the count stored.
inline constexpr char RowsShownStored[] = "%1 shown, %2 stored";
inline constexpr const char *NeedLegend[] = {"", "New country",  "New band", "New mode",
                                             "", "Not confirmed"};
// Names four colours in the order of NeedLegend's non-empty entries: country, band, mode, not
// confirmed.
inline constexpr char NeedTip[] = "Spots your log needs: red a new country, orange a new band, "
                                  "yellow a new mode, blue worked but not confirmed";
inline constexpr char AlertLegend[] = "Alert";
// %1 is the minutes after which rows fade, and %2 the minutes after which they leave the list.
inline constexpr char AgeTip[] =
    "Minutes since the spot's time; rows fade after %1 minutes and leave the list after %2";
inline constexpr char SpotHasLeft[] = "%1 has left the DX list: nothing done";
// A station's row: its tooltip, the mark of a call that looks busted, and the skimmers' column.
inline constexpr char TipOneSpotter[] = "heard by 1 spotter";
// Like NewSpot and NewSpots, the count of one has its own text.
inline constexpr char TipSpotters[] = "heard by %1 spotters";
// %1 is the call the busted one probably is.
inline constexpr char TipBusted[] = "busted? probably %1";
inline constexpr char TipMoreSpotters[] = "and %1 more spotters";
// The same word SpottersTip quotes, so the two change together.
inline constexpr char BustedMark[] = "busted?";
inline constexpr char SpottersTip[] =
    "Spotters that heard the station; \"busted?\": one skimmer heard a call that is probably "
    "another one's (see the row's tip)";
inline constexpr char SkimmersTip[] =
    "Skimmers that heard the station, and the best signal they read: mode, SNR, speed";

// The band map: its child's title, the band chooser's first entry and tip, what it says of the
// rig, the counts of stations out of sight, and a label's tip.
inline constexpr char BandMapTitle[] = "BAND MAP";
inline constexpr char BandFollow[] = "Follow rig";
// Describes both kinds of choice: BandFollow, which follows the rig, and a band chosen in the
// chooser.
inline constexpr char BandChooserTip[] =
    "The band shown: the rig's band (or the selected spot's while the rig does not answer), or "
    "the band chosen here";
inline constexpr char BandMapNoRig[] = "No rig";
inline constexpr char BandMapRigSilent[] = "Rig not answering";
// %1 is the rig's frequency in kHz.
inline constexpr char BandMapRigAt[] = "Rig %1 kHz";
// In BandMapAbove, BandMapBelow and BandMapCrowded, %1 is the number of stations that cannot be
// seen.
inline constexpr char BandMapAbove[] = "%1 more above";
inline constexpr char BandMapBelow[] = "%1 more below";
inline constexpr char BandMapCrowded[] = "%1 more here: zoom in";
inline constexpr char BandMapHelp[] =
    "Click a call to tune the rig to it; the wheel zooms, the scroll bar and the arrow keys move";

// The terminal: the echo of a typed line and the button that brings the newest text back.
inline constexpr char EchoPrefix[] = ":>";
inline constexpr char NewTextBelow[] = "New text below";
// Where the terminal cut a line too long to show.
inline constexpr char LineCutMark[] = " [rest of the line not shown]";

// The dialogs of the cluster commands and the "Do I need this?" window.
inline constexpr char AnnounceTitle[] = "Send Announcment";
// Shown as written, capitals and spacing included.
inline constexpr char AnnounceNote[] =
    "This Announcment Wiil Be Sent To All Connected Users.The Text is Limited To 200 Characters!";
inline constexpr char SendDxTitle[] = "Send DX Spot";
// The example frequency uses a point as its decimal separator.
inline constexpr char SendDxNote[] = "Enter The Frequrncy in KiloHertz e.g. \"14285.34\"";
inline constexpr char DxStationLabel[] = "DXStation";
inline constexpr char FrequencyLabel[] = "Frequency";
inline constexpr char CommentsLabel[] = "Comments";
// Each of the two spot refusals names the empty field on its first line and the remedy after \n.
inline constexpr char SpotFrequencyRefused[] =
    "Frequency is empty.\nEnter the frequency in kHz, for example 14025.0.";
inline constexpr char SpotDxStationRefused[] =
    "DXStation is empty.\nEnter the call of the station you spot.";
inline constexpr char NeedTitle[] = "Do I Need This?";

// The Properties sheet: its pages, their controls, the file chooser and the message about calls.
inline constexpr char BeaconPageTitle[] = "Beacon";
inline constexpr char BeaconFileGroup[] = "BeaconFile";
inline constexpr char BeaconFileNote[] =
    "The Beacon File Must be in the Current Directory.The file Must be DOSTEXT File.";
inline constexpr char Browse[] = "Browse";
inline constexpr char BeaconEveryGroup[] = "Beacon Every";
inline constexpr char BeaconEveryNote[] =
    "Enter The Time Intervals in Minutes. A value of 0 Disables the Beacon.";
inline constexpr char BeaconChooserTitle[] = "Beacon File";

inline constexpr char RadioPageTitle[] = "Radio";
inline constexpr char RadioPortGroup[] = "RadioPort";
inline constexpr char RadioPortNote[] = "Select The RadioPort for Accessing The DXCLUSTER.";
inline constexpr char NoServerConnectionEntry[] = "No Server Connection !";
inline constexpr char TcpIpWinsock[] = "TCP/IP(Winsock)";
inline constexpr char RadioCallsGroup[] = "Radio Calls";
inline constexpr char MyCallLabel[] = "MyCall :";
inline constexpr char ClusterCallLabel[] = "ClusterCall";
inline constexpr char PrefixLabel[] = "MyCountry Prefix :";
inline constexpr char FarClusterNote[] =
    "If You run a Script File To connect To a Far Cluster. Enter The Call of The first Station.";
inline constexpr char ClusterAddressLabel[] = "Cluster Address";
inline constexpr char TcpPortLabel[] = "Port";
// Carries its own line break, so it shows as two lines.
inline constexpr char CallsWhileConnected[] =
    "The Changes Of Calls Will Not Take Place\nWhile You are Connected with BBS";
// Uses G0ABC, the same example call as MyCallRefused and WelcomeCallRefused.
inline constexpr char MyCallHint[] = "your call, e.g. G0ABC";
inline constexpr char StartupCommandsLabel[] = "Start-up Commands";
inline constexpr char FurtherNodesNote[] =
    "Further nodes, tried in turn when a node keeps failing. Start-up commands are sent after the "
    "login, separated by ;";
// Four column headings; FurtherNodesNote says the start-up commands in the last column are
// separated by ;.
inline constexpr const char *NodeHeadings[] = {"Host", "Port", "Connect Script",
                                               "Start-up Commands"};
inline constexpr char AddNode[] = "Add Node";
inline constexpr char RemoveNode[] = "Remove Node";
inline constexpr char NodeFailuresLabel[] = "Failures Before Next Node";
// The Radio page's refusals: the field named first, then what it must hold.
inline constexpr char MyCallRefused[] =
    "MyCall: \"%1\" is no call.\nEnter your call, for example G0ABC or G0ABC-2.";
inline constexpr char AddressRefused[] =
    "Cluster Address is empty.\nEnter the node's host name or IP address.";
// The range 1 to 65535 is every TCP port number except 0; NodePortRefused and WelcomePortRefused
// give the same range.
inline constexpr char TcpPortRefused[] =
    "Port: \"%1\" is no TCP port.\nEnter a number from 1 to 65535.";
// %1 is the node's number; in NodePortRefused, %2 is the typed port.
inline constexpr char NodeHostRefused[] =
    "Node %1: the host is empty.\nEnter the node's host name or IP address, or empty the row.";
inline constexpr char NodePortRefused[] =
    "Node %1: \"%2\" is no TCP port.\nEnter a number from 1 to 65535.";

inline constexpr char ScriptsPageTitle[] = "Scripts";
inline constexpr char ConnectFileGroup[] = "Connect File";
inline constexpr char ConnectFileNote[] =
    "When you Wish to Connect To A Far Cluster Sends The Appropriate Commands.";
inline constexpr char DisconnectFileGroup[] = "Disconnect File";
inline constexpr char DisconnectFileNote[] = "Before Disconnect sends this file Commands (KM..)";
inline constexpr char ScriptStartTitle[] = "Script Start";
inline constexpr char ScriptEndTitle[] = "Script End";
inline constexpr char NoScriptShown[] = "(NOTHING)"; // a script key that names no file

inline constexpr char OptionsPageTitle[] = "Options";
inline constexpr char SpeechAnnounceGroup[] = "Speech And UNproto Announce";
inline constexpr char AnnounceDxNote[] = "Announces Each Received DXSPOT to Others Unproto.";
inline constexpr char AnnounceDx[] = "Announce DX";
inline constexpr char AnnounceViaLabel[] = "Announce Via Digi";
inline constexpr char KeepAliveGroup[] = "KeepAlive";
// Shown as written, like the other notes.
inline constexpr char KeepAliveNote[] =
    "Every n Minutes Kicks The DXCluster, Keeping the Connectio Alive.";
// 0 turns the keepalive off, as 0 does for the beacon in BeaconEveryNote.
inline constexpr char KeepAliveUnit[] = "Time in Minutes (0 Disables)";
inline constexpr char SpellDxSpots[] = "Spell Dx Spots";
inline constexpr char ColorsGroup[] = "Colors";
// HeaderColourButton and MineColourButton label the two buttons of the Colors group.
inline constexpr char HeaderColourButton[] = "Header";
inline constexpr char MineColourButton[] = "Mine";

inline constexpr char StationPageTitle[] = "Station";
inline constexpr char LocationGroup[] = "Location";
// The Station page's notes say what an empty field means: no bearing or distance, the default
// country file, or no log.
inline constexpr char LocationNote[] =
    "Your Maidenhead locator gives each spot's bearing and distance (empty: none); the country "
    "file gives its country, continent and CQ zone (empty: Debian's cty.dat).";
inline constexpr char LocatorLabel[] = "Locator :";
inline constexpr char CountryFileLabel[] = "Country File :";
inline constexpr char CountryChooserTitle[] = "Country File";
inline constexpr char RigRotatorGroup[] = "Rig And Rotator";
inline constexpr char RigRotatorNote[] =
    "Hamlib's NET rigctl and NET rotctl reach them through rigctld and rotctld, shared with your "
    "other programs. A port is host:port or a serial device (empty: the model's own).";
inline constexpr char RigModelLabel[] = "Rig :";
inline constexpr char RigPortLabel[] = "Rig Port :";
inline constexpr char RotatorModelLabel[] = "Rotator :";
inline constexpr char RotatorPortLabel[] = "Rotator Port :";
// NoDevice names the choice of no rig or rotator; UnknownModel stands after a model the installed
// Hamlib does not list.
inline constexpr char NoDevice[] = "None";
inline constexpr char UnknownModel[] = "(not known to this Hamlib)";
inline constexpr char LogGroup[] = "Log";
inline constexpr char LogNote[] =
    "Your ADIF log tells which spots you need (Do I Need This?); empty: no log. A spot worked "
    "but not confirmed by a ticked kind of confirmation is marked as such.";
inline constexpr char LogChooserTitle[] = "ADIF Log";
inline constexpr char ConfirmedByLabel[] = "Confirmed by :";
// The three kinds of confirmation that LogNote's ticked boxes refer to.
inline constexpr char ConfirmedByQsl[] = "QSL card";
inline constexpr char ConfirmedByLotw[] = "LoTW";
inline constexpr char ConfirmedByEqsl[] = "eQSL";
// A Maidenhead locator grows in pairs, so the lengths accepted are 2, 4, 6, 8 and 10;
// WelcomeLocatorRefused gives the same lengths.
inline constexpr char LocatorRefused[] =
    "\"%1\" is no Maidenhead locator.\nEnter 2, 4, 6, 8 or 10 characters, for example JO01 or "
    "JO01AB, or leave the field empty.";

inline constexpr char AlertsPageTitle[] = "Alerts";
inline constexpr char WatchGroup[] = "Watch List";
// Shows the separators: commas between calls, semicolons between countries, and brackets for band
// and mode limits. AlertEntryRefused repeats the bracket example.
inline constexpr char WatchNote[] =
    "Calls with wildcards (3Y0*, */P) separated by commas; countries by name or prefix separated "
    "by semicolons. Limit an entry to bands and modes in brackets: VP8PJ[20m 17m CW].";
inline constexpr char AlertCallsLabel[] = "Calls :";
inline constexpr char AlertCountriesLabel[] = "Countries :";
inline constexpr char AlertNeedsGroup[] = "Needs";
inline constexpr char AlertNeedsNote[] =
    "Alert for what your log needs, on the bands and in the modes given (empty: all).";
inline constexpr char AlertNewCountry[] = "New country";
inline constexpr char AlertNewBand[] = "New band";
inline constexpr char AlertNewMode[] = "New mode";
// An example of limits: two bands and one mode, separated by spaces.
inline constexpr char AlertLimitsHint[] = "20m 6m CW";
inline constexpr char AlertSoundGroup[] = "Sound And Quiet Time";
inline constexpr char AlertSoundNote[] =
    "A WAV file played for each alert (empty: the program's own). One call on one band alerts "
    "once within the quiet time.";
inline constexpr char AlertSoundChooserTitle[] = "Alert Sound";
// The range 0 to 1440 covers one day in minutes, as AlertQuietRefused states; 0 alerts on every
// spot.
inline constexpr char AlertQuietLabel[] = "Quiet Minutes (0: Every Spot) :";
inline constexpr const char *SoundFileFilters[] = {"Sound Files (*.wav)", "All Files (*)"};
inline constexpr char AlertEntryRefused[] =
    "%1: \"%2\" cannot be watched.\nWrite a call with wildcards or a country, and limits as "
    "known bands and modes in brackets, for example VP8PJ[20m CW].";
// In AlertEntryRefused and AlertLimitsRefused, %1 names the field and %2 is the text that was
// typed.
inline constexpr char AlertLimitsRefused[] =
    "%1: \"%2\" are no bands and modes.\nWrite band and mode names, for example 20m 6m CW.";
inline constexpr char AlertQuietRefused[] =
    "Quiet Minutes: %1 is more than a day.\nEnter 0 to 1440 minutes.";
// %1 is the path typed in the field.
inline constexpr char AlertSoundRefused[] =
    "Alert Sound: \"%1\" is no file.\nChoose a WAV file, or leave the field empty.";

// The welcome dialog of the first start.
inline constexpr char WelcomeTitle[] = "Welcome to DUZEZEVEVO";
// Names the settings file and the menu where the answers can be changed later.
inline constexpr char WelcomeNote[] =
    "Give your call and how to reach the DX cluster. The answers are kept in DORIVIDE.INI in this "
    "folder; File > Properties changes them later.";
inline constexpr char WelcomeCallLabel[] = "Your Call :";
inline constexpr char WelcomeLocatorLabel[] = "Locator (optional) :";
inline constexpr char WelcomeReachGroup[] = "Reach The Cluster";
// WelcomePublicNode, WelcomeOwnNode and WelcomeRadio label the welcome dialog's three radio
// buttons, one for each way of reaching the cluster.
inline constexpr char WelcomePublicNode[] = "Public node";
inline constexpr char WelcomeOwnNode[] = "Own node";
inline constexpr char WelcomeRadio[] = "Radio, through the packet engine";
// Describes the host:port form that can be typed in place of a listed public node.
inline constexpr char WelcomeTypedNode[] = "A node of your own choice, as host:port.";
// Each welcome refusal has the same second line as the matching refusal on the Radio or Station
// page, with the field named as the welcome dialog names it.
inline constexpr char WelcomeCallRefused[] =
    "Your Call: \"%1\" is no call.\nEnter your call, for example G0ABC or G0ABC-2.";
inline constexpr char WelcomeLocatorRefused[] =
    "Locator: \"%1\" is no Maidenhead locator.\nEnter 2, 4, 6, 8 or 10 characters, for "
    "example JO01 or JO01AB, or leave the field empty.";
// The example uses the reserved example.org domain, so it names no real node.
inline constexpr char WelcomeNodeRefused[] =
    "Public node: \"%1\" names no node.\nChoose one from the list or type host:port, for "
    "example dx.example.org:7300.";
inline constexpr char WelcomeHostRefused[] =
    "Own node: the host is empty.\nEnter the node's host name or IP address.";
inline constexpr char WelcomePortRefused[] =
    "Own node: \"%1\" is no TCP port.\nEnter a number from 1 to 65535.";

// The file chooser's filters, the first one selected.
inline constexpr const char *ChooserFilters[] = {"Script Files (*.SCR)", "DOC Files (*.DOC)",
                                                 "All Files (*.*)", "Text Files (*.txt)"};
// CountryFileFilters and LogFileFilters list their own kind first, then all files.
inline constexpr const char *CountryFileFilters[] = {"Country Files (*.dat)", "All Files (*)"};
inline constexpr const char *LogFileFilters[] = {"ADIF Logs (*.adi *.adif)", "All Files (*)"};
// %1 is the length limit, and %2 is the chosen path, on a line of its own.
inline constexpr char PathTooLong[] =
    "The path of the chosen file is longer than %1 characters:\n%2";

// The DX list's filter bar.
inline constexpr char HideSkimmerSpots[] = "Hide skimmer spots";
// Example patterns using * and ?.
inline constexpr char FilterCallsHint[] = "Calls: VK*, */P, 3Y0?";
// The filter bar's lists: each button says what it lets through ("Mode: CW,FT8"; "any" for all).
inline constexpr char FilterModes[] = "Mode";
inline constexpr char FilterDxContinents[] = "DX";
inline constexpr char FilterSpotterContinents[] = "Spotter";
inline constexpr char FilterCqZones[] = "CQ";
inline constexpr char FilterNeeds[] = "Need";
// Stands in place of the list on a filter button when that list lets everything through.
inline constexpr char FilterAny[] = "any";
inline constexpr char FilterShowAll[] = "Show all";
inline constexpr char FilterModesTip[] = "Modes shown";
inline constexpr char FilterDxContinentsTip[] = "Continents of the DX stations shown";
inline constexpr char FilterSpotterContinentsTip[] = "Continents of the spotters whose spots show";
inline constexpr char FilterCqZonesTip[] = "CQ zones shown";
inline constexpr char FilterNeedsTip[] = "What the log needs of the spots shown";
// Five entries with an empty first one. Unlike NeedColumn, entry 4 means worked before and there
// is no QSL entry.
inline constexpr const char *NeedChoices[] = {"", "new country", "new band", "new mode",
                                              "worked before"};
inline constexpr char AnyNeed[] = "any need";
// The View menu's switches of the DX list.
inline constexpr char ViewFilterBar[] = "&Filter Bar";
// The & before a letter marks Qt's menu mnemonic: F here, and P in SpeakOnlyShown.
inline constexpr char SpeakOnlyShown[] = "S&peak Only What Is Shown";

} // namespace windowtexts
