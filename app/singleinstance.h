#pragma once

#include <functional>
#include <string>
#include <utility>

#include <wx/string.h>

// One program per configuration file, so that two windows never overwrite each other's game.
//
// The first start takes an exclusive lock (flock) on a file in a folder that only the user can
// enter, named after the file that the configuration's saves replace, and listens on a Unix socket
// beside it. A later start finds the lock taken, connects to the socket, and the first brings its
// window to the front and answers. A first start that is closing answers no more: a later start
// then waits for the lock and plays once the first has ended, on the game it saved. The lock goes
// with the process that holds it, so a crash or a kill leaves none behind (only an empty file,
// which the next holder takes over); an orderly end removes its files. Checking writes nothing
// anywhere but in that private folder.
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
    // front. A holder that is starting up gets a few seconds to answer, and one that is closing
    // a while longer to end.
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
    // Answers no more, keeping the lock: called as the program begins to end, so that a later
    // start waits to take over rather than be told that a window that is going came to the front.
    void StopAnswering();

private:
    int TryLock();
    void Listen();
    void Ask();

    Outcome outcome = Outcome::Unguarded;
    int folderFd = -1;      // the private folder, opened once: every name is looked up in the folder checked
    std::string folderPath; // its path, for the socket's address and messages
    std::string lockName;
    std::string socketName;
    int lockFd = -1;
    int listenFd = -1;
    unsigned source = 0; // the main loop's watch on listenFd
    std::function<void()> onRaise;
};
