#pragma once

#include <functional>

#include <wx/app.h>
#include <wx/weakref.h>

class dmFrame;
class dmTimeSource;

// Builds the program at start-up and ends it on a termination signal.
class dmApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    // The start-up sequence, on the given time source (tests pass a manual one).
    void Build(const dmTimeSource& timeSource);

    // The main window while it exists; null once it is destroyed.
    wxWeakRef<dmFrame> frame;

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

    // Has the main window show why the settings are not being kept, or nothing.
    void ShowSaveProblem();

private:
    void InstallSignalHandlers();
    // Shows the configuration file's save problems in the main window as they come and go.
    void WatchSaves();
};

wxDECLARE_APP(dmApp);
