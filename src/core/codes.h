#pragma once
// The connection's state, sub-state and script-wait codes. Other parts of the program
// and the trace cite them by number, so they stay plain integers.

namespace conn {

enum State : int {
    Idle = 2,
    Active = 11,
};

enum SubState : int {
    StartConnect = 0,
    Disconnect = 1,
    Initial = 2,
    Connecting = 14,
    Online = 16,
    ConnectScript = 31,
    DisconnectScript = 32,
    InScript = 33,
};

enum Wait : int {
    WaitFor = 0,
    WaitPrompt = 1,
    Password = 2,
    Proceed = 3,
    WaitSearch = 4,
    DiscContinue = 5,
};

// Delays of the connection cycle, in seconds.
inline constexpr long long FirstAttemptDelay = 30;
inline constexpr long long RetryDelay = 120;
inline constexpr long long ConnectNowDelay = 5;
inline constexpr long long AttemptGuard = 20000;
inline constexpr int TickMilliseconds = 3000;

} // namespace conn
