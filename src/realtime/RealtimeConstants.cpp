/*
 * Defines the strings once; the included header's extern declarations give these const objects
 * external linkage.
 */
#include "RealtimeConstants.h"

namespace realtime {

const std::string kEduSocketPath = "/vledu.socket/";
const std::string kEduNamespace = "/edu";
const std::string kEduEvent = "vlEduProto";
const std::string kChatNamespace = "/chat";
const std::string kChatEvent = "kqComProto";

}  // namespace realtime
