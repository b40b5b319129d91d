/*
 * Splits a broker's address into a TLS flag, a host and a port, or gives nothing when a part does
 * not fit the accepted form. The scheme goes first and settles TLS and the default port, then one
 * closing slash is cut, then host and port are parted and checked. Until the end the parts are
 * views into the caller's text, and only an accepted host is copied.
 */
#include "broadcast/brokerurl.h"

#include <algorithm>
#include <charconv>

std::optional<dmBrokerUrl> dmReadBrokerUrl(std::string_view url)
{
    dmBrokerUrl broker;
    if (url.starts_with("mqtt://"))
        url.remove_prefix(7);
    else if (url.starts_with("mqtts://"))
    {
        url.remove_prefix(8);
        broker.tls = true;
        broker.port = 8883;
    }
    else
        return std::nullopt;
    if (url.ends_with('/'))
        url.remove_suffix(1);
    std::string_view host = url;
    std::string_view port;
    if (url.starts_with('['))
    {
        const auto close = url.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = url.substr(1, close - 1);
        const auto rest = url.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        if (!rest.empty())
            port = rest.substr(1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                       c == '.';
            }))
            return std::nullopt;
    }
    else
    {
        // The first colon parts host from port, so in "host:1:2" the port is "1:2" and fails the
        // digit check below.
        const auto colon = url.find(':');
        if (colon != std::string_view::npos)
        {
            host = url.substr(0, colon);
            port = url.substr(colon + 1);
        }
        if (host.empty() || host.size() > 253 || host.front() == '-' ||
            !std::all_of(host.begin(), host.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                       c == '-';
            }))
            return std::nullopt;
    }
    if (url.find(':') != std::string_view::npos && port.empty() && !url.starts_with('['))
        return std::nullopt;
    if (!port.empty())
    {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // from_chars stops at the first non-digit, so "80x" ends early and is refused.
        if (error != std::errc{} || end != port.data() + port.size() || number < 1 || number > 65535 ||
            port.size() > 5)
            return std::nullopt;
        broker.port = number;
    }
    broker.host = std::string(host);
    return broker;
}
