#include "app/broadcastoptions.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>

#include "broadcast/message.h"

std::optional<std::string> dmReadPasswordFile(const std::string& path, wxString& problem)
{
    // Not blocking: a named pipe (or a device) in the field would otherwise hold up the start until
    // something wrote to it. It is refused below, as everything that is not a regular file is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        // TRANSLATORS: %1$s is a file, %2$s why it could not be read.
        problem = wxString::Format(_("The password file %1$s cannot be read: %2$s"), wxString::FromUTF8(path),
                                   wxString::FromUTF8(std::strerror(errno)));
        return std::nullopt;
    }
    struct stat status
    {
    };
    std::string password;
    // Checked on the file opened, so that it cannot be swapped between the check and the read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & 077) != 0 ||
        status.st_uid != ::geteuid())
    {
        ::close(fd);
        // TRANSLATORS: %s is a file.
        problem = wxString::Format(_("The password file %s must be a file of yours that only you can read "
                                     "(chmod 600)."),
                                   wxString::FromUTF8(path));
        return std::nullopt;
    }
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got < 0)
    {
        problem = wxString::Format(_("The password file %1$s cannot be read: %2$s"), wxString::FromUTF8(path),
                                   wxString::FromUTF8(std::strerror(errno)));
        return std::nullopt;
    }
    password.assign(buffer, static_cast<size_t>(got));
    const auto end = password.find_first_of("\r\n");
    if (end != std::string::npos)
        password.resize(end);
    return password;
}

namespace
{
// Where the options came from: the refusals name the option on a command line, and the field (or
// the key) in a dialog or a file.
dmHallOptionsRead ReadHallOptions(const std::vector<std::string>& arguments, bool fromFields)
{
    dmHallOptionsRead read;
    std::string broadcastUrl, arbiterUrl, event, board, user, passwordFile, caFile;
    const struct
    {
        const char* name;
        std::string* value;
    } named[] = {{"--broadcast", &broadcastUrl}, {"--arbiter", &arbiterUrl},
                 {"--event", &event},             {"--board", &board},
                 {"--broker-user", &user},        {"--broker-password-file", &passwordFile},
                 {"--broker-ca", &caFile}};
    for (size_t i = 0; i < arguments.size(); ++i)
        for (const auto& option : named)
            if (arguments[i] == option.name)
            {
                if (i + 1 >= arguments.size())
                {
                    // TRANSLATORS: %s is a command-line option, such as --board.
                    read.problem = wxString::Format(_("The option %s needs a value."), option.name);
                    return read;
                }
                *option.value = arguments[++i];
            }
    if (broadcastUrl.empty() && arbiterUrl.empty())
        return read;
    if (!broadcastUrl.empty() && !arbiterUrl.empty())
    {
        read.problem = _("A start either broadcasts a clock (--broadcast) or opens the arbiter's view (--arbiter), not both.");
        return read;
    }
    dmBroadcastOptions options;
    const std::string& url = broadcastUrl.empty() ? arbiterUrl : broadcastUrl;
    const auto broker = dmReadBrokerUrl(url);
    if (!broker)
    {
        // TRANSLATORS: %s is what was given; mqtt:// and mqtts:// are not translated.
        read.problem = wxString::Format(_("%s is not a broker's address: give mqtt://host:port or mqtts://host:port."),
                                        wxString::FromUTF8(url));
        return read;
    }
    options.broker = *broker;
    if (!dmIsEventName(event))
    {
        read.problem = fromFields ? _("Give the event's name: 1 to 64 letters, digits, '-', '_' or '.'.")
                                  : _("--event needs the event's name: 1 to 64 letters, digits, '-', '_' or '.'.");
        return read;
    }
    options.event = event;
    if (!broadcastUrl.empty())
    {
        int number = 0;
        const auto [end, error] = std::from_chars(board.data(), board.data() + board.size(), number);
        if (board.empty() || error != std::errc{} || end != board.data() + board.size() || !dmIsBoard(number))
        {
            read.problem = wxString::Format(
                fromFields ? _("Give the board's number, 1 to %d.") : _("--board needs the board's number, 1 to %d."),
                dmMaxBoard);
            return read;
        }
        options.board = number;
    }
    options.user = user;
    if (!caFile.empty())
    {
        // The client library opens it on the window's thread, and a named pipe there would hold
        // the window up: only a file that can be read now is taken.
        const int fd = ::open(caFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat status
        {
        };
        const bool opened = fd >= 0;
        const int why = errno;
        const bool regular = opened && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        if (opened)
            ::close(fd);
        if (!regular)
        {
            read.problem = opened ? wxString::Format(_("The CA file %s is not a file."), wxString::FromUTF8(caFile))
                                  // TRANSLATORS: %1$s is a file, %2$s why it could not be read.
                                  : wxString::Format(_("The CA file %1$s cannot be read: %2$s"),
                                                     wxString::FromUTF8(caFile), wxString::FromUTF8(std::strerror(why)));
            return read;
        }
    }
    options.caFile = caFile;
    if (!passwordFile.empty())
    {
        const auto password = dmReadPasswordFile(passwordFile, read.problem);
        if (!password)
            return read;
        options.password = *password;
    }
    else
        options.findPassword = !user.empty();
    (broadcastUrl.empty() ? read.options.arbiter : read.options.broadcast) = options;
    return read;
}
} // namespace

dmHallOptionsRead dmReadHallOptions(const std::vector<std::string>& arguments)
{
    return ReadHallOptions(arguments, false);
}

dmHallOptionsRead dmCheckLoginFields(const dmBroadcastFields& fields, dmLoginFor purpose)
{
    if (!fields.on || fields.url.empty())
        return {};
    const bool broadcast = purpose == dmLoginFor::Broadcast;
    std::vector<std::string> arguments;
    const std::pair<const char*, const std::string*> named[] = {
        {broadcast ? "--broadcast" : "--arbiter", &fields.url},
        {"--event", &fields.event},
        {"--board", broadcast ? &fields.board : nullptr},
        {"--broker-user", &fields.user},
        {"--broker-password-file", &fields.passwordFile},
        {"--broker-ca", &fields.caFile}};
    for (const auto& [option, value] : named)
        if (value && !value->empty())
        {
            arguments.push_back(option);
            arguments.push_back(*value);
        }
    return ReadHallOptions(arguments, true);
}
