#pragma once

#include <functional>
#include <string>
#include <utility>

#include <wx/string.h>

// One program per configuration file, so that two windows never overwrite each other's game.
//
// The first start takes an exclusive lock (flock) on a file in a folder that only the user can
// enter, named after the configuration file, and listens on a Unix socket beside it. A later start
// finds the lock taken, connects to the socket, and the first brings its window to the front and
// answers. The lock goes with the process that holds it, so a crash or a kill leaves none behind
// (only an empty file, which the next holder takes over); an orderly end removes its files.
// Checking writes nothing anywhere but in that private folder.
class dmSingleInstance
{
public:
    enum class Outcome
    {
        First,       // this start holds the lock and plays
        Raised,      // another start holds it and has come to the front: this one ends
        Unreachable, // another start holds it but did not answer: this one ends, saying so
        Unguarded,   // no private folder or lock to be had: this one plays without the guard
    };

    // Takes the lock for the configuration file at this path, or asks its holder to come to the
    // front. A holder that is starting up gets a few seconds to answer.
    explicit dmSingleInstance(const wxString& configPath);
    // Stops listening and lets the lock go.
    ~dmSingleInstance();
    dmSingleInstance(const dmSingleInstance&) = delete;
    dmSingleInstance& operator=(const dmSingleInstance&) = delete;

    Outcome GetOutcome() const { return outcome; }
    // What a first start does when a later one asks it to come to the front; called on the
    // window's thread from the toolkit's main loop, also while a modal window is open.
    void SetOnRaise(std::function<void()> raise) { onRaise = std::move(raise); }

    // Answers the later starts that have connected; the main loop calls it when one does.
    void Accept();

private:
    void Listen();
    void Ask();

    Outcome outcome = Outcome::Unguarded;
    std::string lockPath;
    std::string socketPath;
    int lockFd = -1;
    int listenFd = -1;
    unsigned source = 0; // the main loop's watch on listenFd
    std::function<void()> onRaise;
};
