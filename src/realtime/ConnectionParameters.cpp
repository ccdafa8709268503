/*
 * Builds the key and value pairs for the two real-time connections and joins them into one cookie
 * string. Both start from the same common set, then add their own client type and protocol
 * version; the classroom connection also sends an app id and a role.
 */
#include "ConnectionParameters.h"

#include "realtime/rules/ChatEnvelopes.h"
#include "realtime/rules/ClassroomEnvelope.h"

namespace {

// The client version both servers are told, whatever the program's own version.
const char kClientVersion[] = "2.4.0";

// A new map for each call, so what one connection adds does not reach the other.
ConnectionParameters CommonParameters(int user_id, const std::string& session_id)
{
    return {
        {"clientversion", kClientVersion},
        {"devicetype", "0"},
        {"sessionid", session_id},
        {"userid", std::to_string(user_id)},
    };
}

}  // namespace

ConnectionParameters EduConnectionParameters(int user_id, const std::string& session_id)
{
    ConnectionParameters parameters = CommonParameters(user_id, session_id);
    parameters["clienttype"] = "64";  // LIGHTAPP
    parameters["lightappid"] = "11";  // EDU_LIVE
    parameters["protoversion"] = kClassroomProtocolVersion;
    parameters["role"] = "1";  // SPEAKER
    return parameters;
}

ConnectionParameters ChatConnectionParameters(int user_id, const std::string& session_id)
{
    ConnectionParameters parameters = CommonParameters(user_id, session_id);
    parameters["clienttype"] = "8";
    parameters["protoversion"] = kChatProtocolVersion;
    return parameters;
}

// The separator goes before each pair but the first: a=1 and b=2 give "a=1;b=2", and an empty map
// gives an empty string.
std::string ConnectionCookie(const ConnectionParameters& parameters)
{
    std::string cookie;
    for (const auto& pair : parameters) {
        if (!cookie.empty())
            cookie += ';';
        cookie += pair.first + '=' + pair.second;
    }
    return cookie;
}
