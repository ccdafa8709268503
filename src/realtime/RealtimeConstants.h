#pragma once

#include <string>

// Names of the two real-time connections, as the Socket.IO client takes them.
namespace realtime {

extern const std::string kEduSocketPath;  // appended to the classroom origin
extern const std::string kEduNamespace;
extern const std::string kEduEvent;  // one serialised eduproto::VLEDUMSG
extern const std::string kChatNamespace;
extern const std::string kChatEvent;  // one serialised comproto::ZEPMSG

}  // namespace realtime
