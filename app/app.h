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

    // The start-up sequence, on the given time source (tests pass a manual one).
    void Build(const dmTimeSource& timeSource);

    // The main window while it exists; null once it is destroyed.
    wxWeakRef<dmFrame> frame;

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

private:
    void InstallSignalHandlers();
};

wxDECLARE_APP(dmApp);
