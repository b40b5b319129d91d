#pragma once

#include <string>

struct dmBroadcastOptions;
struct mosquitto;

// What the clock's publisher and the arbiter's view's subscriber share of libmosquitto: the
// library started once for the program, and a client set up to reach the broker the options name
// (the protocol, the reconnection's back-off, the login, and TLS that checks the broker's name
// against its certificate, with the system's store or the options' CA file).
void dmStartBrokerLibrary();
// Why the client must not connect (TLS that could not be set up: never a login in the clear to a
// broker asked for over TLS), or nothing.
std::string dmSetUpBrokerClient(mosquitto* client, const dmBroadcastOptions& options);
