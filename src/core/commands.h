#pragma once
// Command ids of the menu, the toolbar and its two lists. The frame builds its items from them and
// the desk dispatches on them; other parts cite them by number.

namespace cmd {

enum Id : int {
    HelpTopics = 901,
    WhatsThis = 902,
    FontsSelection = 625,
    Properties = 1000,
    AskDxList = 1001,
    ConnectNow = 1002,
    DisconnectNow = 1003,
    BeaconTx = 1004,
    AskUserList = 1006,
    SendAnnounce = 1007,
    SendDxSpot = 1008,
    AskWwv = 1009,
    About = 1010,
    RotateAntenna = 1013,
    SetTrcvrFreq = 1014,
    DoINeedThis = 1015,
    FontFaceList = 2500,
    FontSizeList = 2510,
    Exit = 24310,
    Cascade = 24361,
    TileVertically = 24362,
    TileHorizontal = 24363,
    ArrangeIcons = 24364,
    ViewStatusBar = 32040,
    ViewToolbar = 32041,
};

} // namespace cmd
