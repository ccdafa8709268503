#pragma once

#include <map>
#include <string>

// The parameters each real-time connection sends in its "cookie" handshake
// header, by key; the map keeps them in ascending key order.
using ConnectionParameters = std::map<std::string, std::string>;

ConnectionParameters EduConnectionParameters(int user_id, const std::string& session_id);
ConnectionParameters ChatConnectionParameters(int user_id, const std::string& session_id);

// "key=value" for every pair in key order, joined by ";" (none at the end).
std::string ConnectionCookie(const ConnectionParameters& parameters);
