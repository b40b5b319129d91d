#include "app/inhibitor.h"

#include <cstdio>
#include <string>

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

namespace
{
constexpr int callTimeoutMs = 5000;
constexpr int exitTimeoutMs = 500;
const char* const appId = "org.example.Duomark";
const char* const reason = "A chess clock is running";

// The routes to the desktop's idle inhibition, in the order they are tried: the portal, which
// sandboxes and every modern desktop offer, then the screen saver's and GNOME's session
// interfaces.
enum class Route
{
    Portal,
    ScreenSaver,
    Gnome,
    None,
};

struct Call
{
    const char* name;
    const char* path;
    const char* interface;
    const char* method;
};

constexpr Call inhibitCalls[] = {
    {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Inhibit", "Inhibit"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "Inhibit"},
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Inhibit"},
};

GVariant* InhibitArguments(Route route)
{
    switch (route)
    {
    case Route::Portal:
    {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(reason));
        return g_variant_new("(sua{sv})", "", 8u, &options); // 8: idle
    }
    case Route::ScreenSaver:
        return g_variant_new("(ss)", appId, reason);
    case Route::Gnome:
        return g_variant_new("(susu)", appId, 0u, reason, 8u); // 8: idle
    case Route::None:
        break;
    }
    return nullptr;
}
} // namespace

// What is held, and the connections. Kept apart from dmInhibitor so that an answer arriving after
// the window is gone finds it still there, and gives back at once what it brings.
struct dmInhibitor::State : std::enable_shared_from_this<dmInhibitor::State>
{
    GDBusConnection* session = nullptr;
    GDBusConnection* system = nullptr;
    // The connections on their way, given up at once at the time limit or at the end.
    GCancellable* connecting = g_cancellable_new();
    guint connectLimit = 0; // the time limit's source
    int connections = 0;    // connections on their way
    bool sessionComing = false; // the session bus's connection is on its way
    bool wanted = false;
    bool asking = false;  // an Inhibit is on its way
    Route held = Route::None;
    guint32 cookie = 0;   // the screen saver's or GNOME's
    std::string handle;   // the portal's request object
    int sleepLock = -1;   // logind's delay inhibitor
    bool askingSleep = false;
    guint sleepSignal = 0;

    ~State()
    {
        if (connectLimit)
            g_source_remove(connectLimit);
        g_cancellable_cancel(connecting);
        g_object_unref(connecting);
        if (sleepSignal && system)
            g_dbus_connection_signal_unsubscribe(system, sleepSignal);
        if (sleepLock >= 0)
            close(sleepLock);
        if (session)
            g_object_unref(session);
        if (system)
            g_object_unref(system);
    }

    static void Open(const std::shared_ptr<State>& self, GBusType bus, const gchar* address);
    void Opened(GBusType bus, GDBusConnection* connection);
    void WatchSleep();
    static void Ask(const std::shared_ptr<State>& self, Route route);
    static void AskSleep(const std::shared_ptr<State>& self);
    void Give(bool wait);
    void GiveSleep()
    {
        if (sleepLock >= 0)
            close(sleepLock);
        sleepLock = -1;
    }
};

namespace
{
// The answers carry a reference to the state, dropped with the answer.
struct Pending
{
    std::shared_ptr<dmInhibitor::State> state;
    Route route;
};

struct Opening
{
    std::shared_ptr<dmInhibitor::State> state;
    GBusType bus;
};

void ReportNoRoute()
{
    static bool reported = false;
    if (!reported)
        std::fputs("duomark: no desktop service answered the request to keep the screen awake; the screen may "
                   "blank during a game\n",
                   stderr);
    reported = true;
}
} // namespace

void dmInhibitor::State::Ask(const std::shared_ptr<State>& self, Route route)
{
    if (route == Route::None || !self->session)
    {
        self->asking = false;
        ReportNoRoute();
        return;
    }
    self->asking = true;
    const Call& call = inhibitCalls[static_cast<int>(route)];
    // The portal may be started on demand; the others are there with the desktop or not at all.
    g_dbus_connection_call(
        self->session, call.name, call.path, call.interface, call.method, InhibitArguments(route), nullptr,
        route == Route::Portal ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            State& state = *pending->state;
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (!reply)
            {
                g_error_free(error);
                Ask(pending->state, static_cast<Route>(static_cast<int>(pending->route) + 1));
                return;
            }
            state.asking = false;
            state.held = pending->route;
            if (pending->route == Route::Portal)
            {
                const gchar* handle = nullptr;
                g_variant_get(reply, "(&o)", &handle);
                state.handle = handle;
            }
            else
                g_variant_get(reply, "(u)", &state.cookie);
            g_variant_unref(reply);
            // The clock stopped while the answer was on its way.
            if (!state.wanted)
                state.Give(false);
        },
        new Pending{self, route});
}

void dmInhibitor::State::Give(bool wait)
{
    if (held == Route::None)
        return;
    const Call& call = inhibitCalls[static_cast<int>(held)];
    GVariant* arguments = nullptr;
    const char* path = call.path;
    const char* interface = call.interface;
    const char* method = nullptr;
    switch (held)
    {
    case Route::Portal:
        path = handle.c_str();
        interface = "org.freedesktop.portal.Request";
        method = "Close";
        break;
    case Route::ScreenSaver:
        method = "UnInhibit";
        arguments = g_variant_new("(u)", cookie);
        break;
    case Route::Gnome:
        method = "Uninhibit";
        arguments = g_variant_new("(u)", cookie);
        break;
    case Route::None:
        return;
    }
    // At exit the answer is awaited briefly, or the request might never leave the process.
    if (wait)
    {
        GVariant* reply = g_dbus_connection_call_sync(session, call.name, path, interface, method, arguments, nullptr,
                                                      G_DBUS_CALL_FLAGS_NO_AUTO_START, exitTimeoutMs, nullptr, nullptr);
        if (reply)
            g_variant_unref(reply);
    }
    else
        g_dbus_connection_call(session, call.name, path, interface, method, arguments, nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, nullptr, nullptr);
    held = Route::None;
    cookie = 0;
    handle.clear();
}

void dmInhibitor::State::AskSleep(const std::shared_ptr<State>& self)
{
    if (!self->system || self->askingSleep || self->sleepLock >= 0)
        return;
    self->askingSleep = true;
    // A delay lock: the machine may still sleep, but logind first says so (PrepareForSleep) and
    // waits a moment for the lock to be given back.
    g_dbus_connection_call_with_unix_fd_list(
        self->system, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
        g_variant_new("(ssss)", "sleep", "Duomark", reason, "delay"), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            State& state = *pending->state;
            state.askingSleep = false;
            GUnixFDList* fds = nullptr;
            GVariant* reply =
                g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), &fds, result, nullptr);
            if (!reply)
                return;
            gint32 index = -1;
            g_variant_get(reply, "(h)", &index);
            g_variant_unref(reply);
            const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
            if (fds)
                g_object_unref(fds);
            state.sleepLock = fd;
            if (!state.wanted)
                state.GiveSleep();
        },
        new Pending{self, Route::None});
}

dmInhibitor::dmInhibitor() : state(std::make_shared<State>())
{
}

void dmInhibitor::State::Open(const std::shared_ptr<State>& self, GBusType bus, const gchar* address)
{
    ++self->connections;
    if (bus == G_BUS_TYPE_SESSION)
        self->sessionComing = true;
    // A connection of our own, made on GLib's worker thread: a bus that takes the connection and
    // then never answers holds up nothing here, and is given up at the time limit. (The process's
    // shared connection would also end the program should the bus go away.)
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, self->connecting,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Opening> opening(static_cast<Opening*>(data));
            opening->state->Opened(opening->bus, g_dbus_connection_new_for_address_finish(result, nullptr));
        },
        new Opening{self, bus});
}

void dmInhibitor::State::Opened(GBusType bus, GDBusConnection* connection)
{
    if (--connections == 0 && connectLimit)
    {
        g_source_remove(connectLimit);
        connectLimit = 0;
    }
    if (bus == G_BUS_TYPE_SESSION)
    {
        sessionComing = false;
        session = connection;
        if (!wanted)
            return;
        // No answer in time, or no bus at all, is no inhibitor.
        if (!session)
            ReportNoRoute();
        else if (held == Route::None && !asking)
            Ask(shared_from_this(), Route::Portal);
        return;
    }
    system = connection;
    if (!system)
        return;
    WatchSleep();
    if (wanted)
        AskSleep(shared_from_this());
}

void dmInhibitor::State::WatchSleep()
{
    // The machine is about to sleep: the lock has done its part (the game is paused on waking from
    // the clocks themselves), and holding it on would only delay the sleep. It is taken again on
    // waking while a clock runs.
    sleepSignal = g_dbus_connection_signal_subscribe(
        system, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
        "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
            gboolean sleeping = FALSE;
            g_variant_get(parameters, "(b)", &sleeping);
            auto* self = static_cast<State*>(data);
            if (sleeping)
                self->GiveSleep();
            else if (self->wanted)
                State::AskSleep(self->shared_from_this());
        },
        this, nullptr);
}

void dmInhibitor::Connect()
{
    // Connected when a clock first runs, not at start-up. Only a session bus that is there is
    // used: GLib's fallback would launch one through X11, leaving files in the home folder.
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    gchar* userBus = runtime ? g_build_filename(runtime, "bus", nullptr) : nullptr;
    const bool sessionThere = (address && *address) || (userBus && g_file_test(userBus, G_FILE_TEST_EXISTS));
    g_free(userBus);
    // Finding the addresses reads the environment and nothing else (the fallback above aside).
    for (const GBusType bus : {G_BUS_TYPE_SESSION, G_BUS_TYPE_SYSTEM})
    {
        if (bus == G_BUS_TYPE_SESSION && !sessionThere)
            continue;
        if (gchar* found = g_dbus_address_get_for_bus_sync(bus, nullptr, nullptr))
        {
            State::Open(state, bus, found);
            g_free(found);
        }
    }
    if (state->connections > 0)
        state->connectLimit = g_timeout_add_full(
            G_PRIORITY_DEFAULT, callTimeoutMs,
            [](gpointer data) {
                auto* self = static_cast<State*>(data);
                self->connectLimit = 0;
                g_cancellable_cancel(self->connecting);
                return G_SOURCE_REMOVE;
            },
            state.get(), nullptr);
}

dmInhibitor::~dmInhibitor()
{
    g_cancellable_cancel(state->connecting);
    state->wanted = false;
    state->Give(true);
    state->GiveSleep();
    if (state->session)
        g_dbus_connection_flush_sync(state->session, nullptr, nullptr);
}

void dmInhibitor::Hold(bool awake)
{
    if (awake == wanted)
        return;
    wanted = awake;
    state->wanted = awake;
    if (awake && !connected)
    {
        connected = true;
        Connect();
    }
    if (awake)
    {
        // A session bus still connecting is asked once it is there.
        if (state->held == Route::None && !state->asking && !state->sessionComing)
            State::Ask(state, Route::Portal);
        State::AskSleep(state);
    }
    else
    {
        state->Give(false);
        state->GiveSleep();
    }
}
