#pragma once
// The names the program and a packet engine agree on: the service, the two topics and the items,
// and the time-outs of the transactions. The link uses them; rivaz serves them.

namespace engine {

inline constexpr char Service[] = "XQ7VUX Packet Engine Server";
// The monitor conversation: registration, record pokes, the port list.
inline constexpr char MonitorTopic[] = "XQ7VUX HUMAN";
// The data conversation: this program's own topic, registered with an 'X' record.
inline constexpr char DataTopic[] = "DUZEZEVEVO DATA";

inline constexpr char MonData[] = "MONDATA";
inline constexpr char InfoData[] = "INFODATA";
inline constexpr char Ports[] = "PORTS";
inline constexpr char Heard[] = "HEARD";
inline constexpr char Users[] = "USERS";
inline constexpr char StatusData[] = "STATUSDATA";

inline constexpr int TransactionMs = 1000;
inline constexpr int PortListMs = 100000;
inline constexpr int PokeAttempts = 3;

} // namespace engine
