#pragma once

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

class dmFrame;
class dmSingleInstance;
class dmTimeSource;

// Builds the program at start-up, or hands over to a program already running on the same
// configuration file, and ends it on a termination signal.
class dmApp : public wxApp
{
public:
    dmApp();
    ~dmApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // The start-up sequence, on the given time source (tests pass a manual one).
    void Build(const dmTimeSource& timeSource);

    // The main window while it exists; null once it is destroyed.
    wxWeakRef<dmFrame> frame;

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

    // Has the main window show why the settings are not being kept, or nothing.
    void ShowSaveProblem();
    // A later start is no longer told that this program came to the front: it is ending. The later
    // start waits and plays once this one has ended, on the game it saved.
    void StopAnswering();

private:
    std::unique_ptr<dmSingleInstance> instance; // the program's claim on its configuration file
    int exitCode = -1;                          // set when this start hands over to another
    void InstallSignalHandlers();
    // Shows the configuration file's save problems in the main window as they come and go.
    void WatchSaves();
};

wxDECLARE_APP(dmApp);
