/*
 * Looks up and saves broker passwords in the desktop's secret store through libsecret, without
 * blocking the caller. Each question is a heap object that carries the answer's function, a
 * cancellable and a timer, and it goes through the library's call as user data. The library's
 * callback frees it, whether the question was answered, timed out or cancelled. The store object
 * lists its open questions only to cut them loose when it goes, after which their answers are not
 * told to anyone.
 */
#include "app/secretstore.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <libsecret/secret.h>

#include <wx/intl.h>

#include "app/publisher.h"

namespace
{
// Long enough for a store that asks to be unlocked first; short enough that a broadcast starts.
constexpr guint answerMs = 5000;

// The name and the two attributes are what a password is found by, so changing them would leave
// passwords already saved unfound. The entry with a null name ends the list.
const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.example.Duomark.Broker",
                                        SECRET_SCHEMA_NONE,
                                        {{"broker", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// The broker as the store knows it: its address as one text, the default port written out, so that
// "mqtt://host" and "mqtt://host:1883" are the same login.
std::string BrokerKey(const dmBroadcastOptions& login)
{
    const std::string host =
        login.broker.host.find(':') != std::string::npos ? "[" + login.broker.host + "]" : login.broker.host;
    return (login.broker.tls ? "mqtts://" : "mqtt://") + host + ":" + std::to_string(login.broker.port);
}

wxString Problem(const GError* error, bool late)
{
    // Tested before the error, since a timeout ends the call by cancelling it and the library's
    // text would speak of a cancellation.
    if (late)
        // TRANSLATORS: the secret store is the desktop's keyring, where passwords are kept.
        return _("The desktop's secret store did not answer.");
    wxString why = wxString::FromUTF8(error && error->message ? error->message : "?");
    if (!why.EndsWith("."))
        why << ".";
    // TRANSLATORS: %s is why, in the store's own words, with its full stop.
    return wxString::Format(_("The desktop's secret store cannot be used: %s"), why);
}
} // namespace

struct dmSecretStore::Pending
{
    dmSecretStore* owner = nullptr; // none once it is cancelled
    GCancellable* cancellable = g_cancellable_new();
    guint deadline = 0;
    bool late = false;
    std::function<void(GAsyncResult*, bool late)> answer;

    static gboolean Late(gpointer data)
    {
        auto* self = static_cast<Pending*>(data);
        // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared to keep Answered from
        // removing it a second time. The object is not freed here: the cancelled call still ends
        // in Answered.
        self->deadline = 0;
        self->late = true;
        g_cancellable_cancel(self->cancellable);
        return G_SOURCE_REMOVE;
    }

    static void Answered(GObject*, GAsyncResult* result, gpointer data)
    {
        auto* self = static_cast<Pending*>(data);
        if (self->deadline != 0)
            g_source_remove(self->deadline);
        if (dmSecretStore* store = self->owner)
        {
            // Taken off the list before the answer runs: if that destroys the store, CancelAll
            // must not find a question already freed.
            std::erase(store->pending, self);
            // Last: the answer may end the store's owner.
            auto answer = std::move(self->answer);
            const bool late = self->late;
            g_object_unref(self->cancellable);
            delete self;
            // Called from a local copy, as the object that held the function is gone by now, and
            // nothing of the store is touched afterwards.
            answer(result, late);
            return;
        }
        g_object_unref(self->cancellable);
        delete self;
    }
};

namespace
{
dmSecretStore::Pending* Ask(std::vector<dmSecretStore::Pending*>& pending, dmSecretStore* owner,
                            std::function<void(GAsyncResult*, bool)> answer)
{
    // Owned by the library's call to come, not by the list: whoever asks must pass it on with
    // Answered as the callback, or it is never freed.
    auto* asked = new dmSecretStore::Pending;
    asked->owner = owner;
    asked->answer = std::move(answer);
    asked->deadline = g_timeout_add(answerMs, &dmSecretStore::Pending::Late, asked);
    pending.push_back(asked);
    return asked;
}
} // namespace

dmSecretStore::~dmSecretStore()
{
    CancelAll();
}

void dmSecretStore::CancelAll()
{
    // Each answer still comes, cancelled, and frees its own; it finds no owner.
    for (Pending* asked : std::exchange(pending, {}))
    {
        asked->owner = nullptr;
        // Releases at once what the function captured, rather than when the cancelled call ends.
        asked->answer = nullptr;
        if (asked->deadline != 0)
        {
            g_source_remove(asked->deadline);
            asked->deadline = 0;
        }
        g_cancellable_cancel(asked->cancellable);
    }
}

void dmSecretStore::Find(const dmBroadcastOptions& login, Found found)
{
    Pending* asked = Ask(pending, this, [found = std::move(found)](GAsyncResult* result, bool late) {
        GError* error = nullptr;
        gchar* password = secret_password_lookup_finish(result, &error);
        // Three outcomes: an error gives no password and a reason, a login the store does not know
        // gives no password and an empty reason, and otherwise the password comes with an empty
        // reason.
        if (error)
        {
            const wxString why = Problem(error, late);
            g_error_free(error);
            found(std::nullopt, why);
            return;
        }
        std::optional<std::string> kept;
        if (password)
        {
            kept = std::string(password);
            secret_password_free(password);
        }
        found(std::move(kept), wxString());
    });
    const std::string broker = BrokerKey(login);
    // The names and values are variadic arguments: they have to match the schema's attributes, and
    // the null pointer ends them.
    secret_password_lookup(Schema(), asked->cancellable, &Pending::Answered, asked, "broker", broker.c_str(), "user",
                           login.user.c_str(), nullptr);
}

void dmSecretStore::Keep(const dmBroadcastOptions& login, const std::string& password, Done done)
{
    Pending* asked = Ask(pending, this, [done = std::move(done)](GAsyncResult* result, bool late) {
        GError* error = nullptr;
        if (!secret_password_store_finish(result, &error))
        {
            const wxString why = Problem(error, late);
            // A failure may come without an error object; Problem then shows "?" as the reason.
            if (error)
                g_error_free(error);
            done(why);
            return;
        }
        done(wxString());
    });
    const std::string broker = BrokerKey(login);
    // TRANSLATORS: the name of a password in the desktop's keyring: %1$s is a user name, %2$s a
    // broker's address.
    const wxString label = wxString::Format(_("Duomark broadcast: %1$s at %2$s"), wxString::FromUTF8(login.user),
                                            wxString::FromUTF8(broker));
    // The label is for people who open the keyring; lookups go by the attributes. Saving again for
    // the same broker and user replaces the earlier password.
    secret_password_store(Schema(), SECRET_COLLECTION_DEFAULT, label.utf8_str().data(), password.c_str(),
                          asked->cancellable, &Pending::Answered, asked, "broker", broker.c_str(), "user",
                          login.user.c_str(), nullptr);
}

void dmWithPassword(dmSecretStore& store, const dmBroadcastOptions& options,
                    std::function<void(const dmBroadcastOptions&)> start)
{
    // Here the start runs before this function returns; after a lookup it runs later, from the
    // main loop. If the store is destroyed in between, it does not run at all.
    if (!options.findPassword)
    {
        start(options);
        return;
    }
    store.Find(options, [options, start = std::move(start)](std::optional<std::string> password,
                                                              const wxString& problem) {
        dmBroadcastOptions found = options;
        // Cleared so that the options handed on do not ask for another lookup.
        found.findPassword = false;
        if (password)
            found.password = *password;
        else
            // TRANSLATORS: %1$s is a user name; %2$s why no password was found, or nothing.
            std::fprintf(stderr, "duomark: %s\n",
                         wxString::Format(_("No password for %1$s in the desktop's secret store. %2$s"),
                                          wxString::FromUTF8(options.user), problem)
                             .Strip(wxString::trailing)
                             .utf8_str()
                             .data());
        // Reached without a password too: the broadcast then starts with whatever password the
        // options already held.
        start(found);
    });
}
