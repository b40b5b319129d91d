#include "app/brokerclient.h"

#include <cstdio>
#include <mutex>

#include <mosquitto.h>

#include "app/publisher.h"

void dmStartBrokerLibrary()
{
    static std::once_flag started;
    std::call_once(started, [] { mosquitto_lib_init(); });
}

std::string dmSetUpBrokerClient(mosquitto* client, const dmBroadcastOptions& options)
{
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_reconnect_delay_set(client, 1, 30, true);
    if (options.broker.tls)
    {
        // The library goes on without TLS when it cannot set it up (a CA file gone since it was
        // checked, say), and would send the login in the clear: such a client does not connect.
        const int code = options.caFile.empty()
                             ? mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                             : mosquitto_tls_set(client, options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (code != MOSQ_ERR_SUCCESS)
            return "TLS cannot be set up: " + std::string(mosquitto_strerror(code));
        // The broker's name is checked against its certificate.
        mosquitto_tls_insecure_set(client, false);
    }
    if (!options.user.empty())
        mosquitto_username_pw_set(client, options.user.c_str(), options.password.empty() ? nullptr : options.password.c_str());
    return {};
}

void dmBrokerShared::Logged(int level, const char* text)
{
    if (level != MOSQ_LOG_ERR || !text)
        return;
    {
        const std::lock_guard lock(mutex);
        if (lastError == text)
            return;
        lastError = text;
    }
    std::fprintf(stderr, "duomark: %s: %s\n", who, text);
    Tell(dmLink::Lost, text);
}
