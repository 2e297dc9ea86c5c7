#pragma once
// Every key of DORIVIDE.INI with its section, default and buffer size at each place that reads it.
// A key has the same default wherever it is read, so saving a dialog never changes what the program
// believes; where two places read with different buffer sizes or kinds, both are listed here.

struct IntKey {
    const char *section;
    const char *name;
    int defaultValue;
};

struct StringKey {
    const char *section;
    const char *name;
    const char *defaultValue;
    int bufferSize; // the value is cut to bufferSize - 1 characters
};

namespace keys {

// [PACKET]: radio link, transport, beacon, terminal
inline constexpr IntKey TcpIp{"PACKET", "TCPIP", 0};
inline constexpr IntKey Port{"PACKET", "PORT", 0};
inline constexpr StringKey MyCall{"PACKET", "MYCALL", "XQ7VUX-12", 15};
inline constexpr StringKey BeaconEvery{"PACKET", "BEACONEVERY", "3600", 15};
inline constexpr StringKey BTextFile{"PACKET", "BTEXTFILE", "BEACON.TXT", 260};
inline constexpr IntKey ScrollBuffer{"PACKET", "SCROLLBUFFER", 8000};
inline constexpr IntKey TcpPort{"PACKET", "TCPPORT", 9000};              // at each connect attempt
inline constexpr StringKey TcpPortText{"PACKET", "TCPPORT", "9000", 15}; // on the Radio page
inline constexpr StringKey TcpAdr{"PACKET", "TCPADR", "127.0.0.1", 255};
inline constexpr StringKey MyCallColor{"PACKET", "MYCALLCOLOR", "255", 15};
inline constexpr StringKey HeaderColor{"PACKET", "HEADERCOLOR", "16711680", 15};
// How the node's text is read: "AUTO" decides per connection (UTF-8 until a sequence that is no
// UTF-8, then the OEM code page), "UTF-8" or "OEM" force one. Read at start-up.
inline constexpr StringKey Encoding{"PACKET", "ENCODING", "AUTO", 15};

// [CLUSTER]: cluster node and spot handling
inline constexpr StringKey ClusterCall{"CLUSTER", "CLUSTERCALL", "CLUSTER", 15};
inline constexpr StringKey NodesTimeout{"CLUSTER", "NODESTIMEOUT", "9", 15};
// QUIRK: the Radio page edits and stores the country prefix, but nothing in the program uses it.
inline constexpr StringKey Prefix{"CLUSTER", "PREFIX", "SV", 255};
inline constexpr IntKey Redirect{"CLUSTER", "REDIRECT", 0};
inline constexpr IntKey Speech{"CLUSTER", "SPEECH", 1};
inline constexpr StringKey AnnounceVia{"CLUSTER", "ANNOUNCEVIA", "", 100};

// [SCRIPT]: "XQ7VUX" (no SSID) is the no-script marker the controller looks for; the Scripts page
// shows it, like an empty value, as "(NOTHING)", which names no file and so also means no script.
inline constexpr StringKey ScriptConnect{"SCRIPT", "SCRIPTCONNECT", "XQ7VUX", 260};
inline constexpr StringKey ScriptDConnect{"SCRIPT", "SCRIPTDCONNECT", "XQ7VUX", 260};

// [NODES]: the cluster nodes a TCP connection falls back along (clusternodes.h). Node 1 is
// [PACKET] TCPADR and TCPPORT with [SCRIPT] SCRIPTCONNECT; nodes 2 and on are HOSTn, PORTn, SCRIPTn
// and COMMANDSn; COMMANDS1 holds node 1's start-up commands. FAILURES is how many failed attempts
// on one node lead to the next.
inline constexpr char NodesSection[] = "NODES";
inline constexpr IntKey NodeFailures{"NODES", "FAILURES", 3};

// [ADVANCE]
inline constexpr IntKey Speed{"ADVANCE", "SPEED", 1};

// [FONTS]: terminal font
inline constexpr IntKey FontEnable{"FONTS", "ENABLE", 1};
// 0: the desktop's fixed-pitch font at its normal size (a cell of 8 pixels, meant for a bitmap
// font, is unreadable in a scalable one).
inline constexpr IntKey FontHeight{"FONTS", "HEIGHT", 0};
inline constexpr IntKey FontWidth{"FONTS", "WIDTH", 0};
inline constexpr IntKey FontSet{"FONTS", "SET", 255};
inline constexpr StringKey FontName{"FONTS", "NAME", "TERMINAL GREEK 737 (437G)", 31};
inline constexpr IntKey FontItalic{"FONTS", "ITALIC", 0};
inline constexpr IntKey FontStrikeOut{"FONTS", "STRIKEOUT", 0};
inline constexpr IntKey FontUnderline{"FONTS", "UNDERLINE", 0};
inline constexpr IntKey FontBold{"FONTS", "BOLD", 0};
inline constexpr IntKey FontEscapement{"FONTS", "ESCAPEMENT", 0};

// [WINDOW]: placement of the frame and its children (child index 0 the terminal, 1 the DX list, 2
// the band map is appended to the SHOW and RESTORE names)
inline constexpr IntKey CmdShow{"WINDOW", "CMDSHOW", 1};
inline constexpr StringKey Place{"WINDOW", "PLACE", "0", 300};
inline constexpr IntKey Active{"WINDOW", "ACTIVE", 0};
inline constexpr char WindowSection[] = "WINDOW"; // for the SHOW and RESTORE names
inline constexpr int ChildShowDefault = 9;
inline constexpr int ChildRectDefault = 1;

// [PANE]
inline constexpr StringKey Spliter{"PANE", "SPLITER", "0.8", 15};

// [STATION]: the operator's locator, the country file, the rig and rotator (Hamlib model numbers
// and ports; model 0: none) and the ADIF log. The default models are Hamlib's network models, which
// talk to rigctld and rotctld, so the rig and rotator can be shared with other programs.
inline constexpr StringKey Locator{"STATION", "LOCATOR", "", 11};
inline constexpr StringKey CountryFile{"STATION", "COUNTRYFILE",
                                       "/usr/share/hamradio-files/cty.dat", 260};
inline constexpr IntKey RigModel{"STATION", "RIGMODEL", 2};
inline constexpr StringKey RigPort{"STATION", "RIGPORT", "localhost:4532", 260};
inline constexpr IntKey RotModel{"STATION", "ROTMODEL", 2};
inline constexpr StringKey RotPort{"STATION", "ROTPORT", "localhost:4533", 260};
inline constexpr StringKey LogFile{"STATION", "LOGFILE", "", 260};
// Which confirmations in the log count: QSL (QSL_RCVD), LOTW (LOTW_QSL_RCVD), EQSL
// (EQSL_QSL_RCVD), comma-separated; empty: worked and confirmed are not told apart.
inline constexpr StringKey Confirmations{"STATION", "CONFIRMEDBY", "QSL,LOTW", 64};

// [DXLIST]: the DX list's layout, written when the program closes and restored at start: the
// columns in their order as "Heading:width", a "-" before a hidden one (empty: the built-in
// layout), the heading sorted by and whether in reverse; and the age in minutes at which rows have
// faded and at which they leave the list (0: never), read at start.
inline constexpr StringKey DxListColumns{"DXLIST", "COLUMNS", "", 512};
inline constexpr StringKey DxListSortColumn{"DXLIST", "SORTCOLUMN", "DXStation", 32};
inline constexpr IntKey DxListSortReversed{"DXLIST", "SORTREVERSED", 0};
inline constexpr IntKey DxListFadeMinutes{"DXLIST", "FADEMINUTES", 30};
inline constexpr IntKey DxListHideMinutes{"DXLIST", "HIDEMINUTES", 60};

// [BANDMAP]: the band map's chosen band (a band name of the band plan; empty: it follows the rig)
// and the width of the span it shows in Hz (0: the whole band), written when the program closes.
inline constexpr StringKey BandMapBand{"BANDMAP", "BAND", "", 16};
inline constexpr IntKey BandMapSpanHz{"BANDMAP", "SPANHZ", 0};

// [FILTER]: what the DX list shows, as comma-separated lists (empty: everything): band names of
// the band plan, mode names, continents, CQ zones and needs (NEWCOUNTRY, NEWBAND, NEWMODE, WORKED),
// call patterns with wildcards; whether skimmer spots are hidden, whether only shown spots are
// spoken, whether the filter bar shows; the windows in Hz and minutes within which a station's
// spots make one row (0: no merging), and the busted-call hint's thresholds.
inline constexpr StringKey FilterBands{"FILTER", "BANDS", "", 256};
inline constexpr StringKey FilterModes{"FILTER", "MODES", "", 128};
inline constexpr StringKey FilterDxContinents{"FILTER", "DXCONTINENTS", "", 64};
inline constexpr StringKey FilterSpotterContinents{"FILTER", "SPOTTERCONTINENTS", "", 64};
inline constexpr StringKey FilterCqZones{"FILTER", "CQZONES", "", 256};
inline constexpr StringKey FilterNeeds{"FILTER", "NEEDS", "", 128};
inline constexpr StringKey FilterCalls{"FILTER", "CALLS", "", 1024};
inline constexpr IntKey FilterHideSkimmers{"FILTER", "HIDESKIMMERS", 0};
inline constexpr IntKey FilterSpeakShown{"FILTER", "SPEAKSHOWN", 0};
inline constexpr IntKey FilterBar{"FILTER", "BAR", 1};
inline constexpr IntKey FilterMergeHz{"FILTER", "MERGEHZ", 1000};
inline constexpr IntKey FilterMergeMinutes{"FILTER", "MERGEMINUTES", 10};
inline constexpr IntKey FilterBustSpotters{"FILTER", "BUSTSPOTTERS", 3};
inline constexpr IntKey FilterBustHz{"FILTER", "BUSTHZ", 500};
inline constexpr IntKey FilterBustMinutes{"FILTER", "BUSTMINUTES", 5};

// [ALERTS]: the watch list, each entry optionally limited to bands and modes in brackets: call
// patterns with wildcards ("3Y0*,VP8PJ[20m CW]"), countries by name or prefix separated by ";"
// (names may hold commas), needs (NEWCOUNTRY, NEWBAND, NEWMODE); the sound file (empty: the
// program's own) and the minutes within which one call on one band alerts once (0: every spot).
inline constexpr StringKey AlertCalls{"ALERTS", "CALLS", "", 1024};
inline constexpr StringKey AlertCountries{"ALERTS", "COUNTRIES", "", 1024};
inline constexpr StringKey AlertNeeds{"ALERTS", "NEEDS", "", 256};
inline constexpr StringKey AlertSound{"ALERTS", "SOUND", "", 260};
inline constexpr IntKey AlertQuietMinutes{"ALERTS", "QUIETMINUTES", 10};

} // namespace keys
