#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a broker is: mqtt://host[:port] (1883 by default) or mqtts://host[:port] (TLS, 8883). The
// host is a name or an IPv4 address of letters, digits, '.' and '-', or an IPv6 address in
// brackets; nothing else (no user, path or query) is taken, so that what an option or the file
// holds can only ever name a host and a port.
struct dmBrokerUrl
{
    bool tls = false;
    std::string host;
    int port = 1883;

    bool operator==(const dmBrokerUrl& other) const = default;
};

std::optional<dmBrokerUrl> dmReadBrokerUrl(std::string_view url);
