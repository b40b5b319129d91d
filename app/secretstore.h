#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

struct dmBroadcastOptions;

// A broker login's password in the desktop's secret store (the Secret Service of GNOME's keyring,
// KeePassXC and the like, through libsecret), found by the broker's address and the user name: the
// configuration file never holds it. Every call returns at once and answers later on the window's
// thread, within a few seconds even when the store hangs, so that a store that is slow, locked or
// absent holds up nothing. A store destroyed first cancels what it asked: no answer comes after.
class dmSecretStore
{
public:
    // The password, or none when the store keeps none for the login; a store that cannot be asked
    // says why in `problem`.
    using Found = std::function<void(std::optional<std::string> password, const wxString& problem)>;
    // Empty when it is done; otherwise why not.
    using Done = std::function<void(const wxString& problem)>;

    dmSecretStore() = default;
    ~dmSecretStore();
    dmSecretStore(const dmSecretStore&) = delete;
    dmSecretStore& operator=(const dmSecretStore&) = delete;

    void Find(const dmBroadcastOptions& login, Found found);
    // Keeps the password for the login, in place of any kept before.
    void Keep(const dmBroadcastOptions& login, const std::string& password, Done done);
    // Cancels every question still unanswered; their answers never come.
    void CancelAll();

    struct Pending;

private:
    friend struct Pending;
    std::vector<Pending*> pending;
};

// A broadcast's or a view's options as they are to start: when they ask for the password from
// the secret store (a user name and no password file), `start` gets them with the password found,
// or without one and the reason on standard error; otherwise at once.
void dmWithPassword(dmSecretStore& store, const dmBroadcastOptions& options,
                    std::function<void(const dmBroadcastOptions&)> start);
