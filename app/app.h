#pragma once

#include <functional>

#include <wx/app.h>

class dmFrame;
class dmSettingsStore;
class dmTimeSource;
class wxDialog;

// Builds the program at start-up and announces a fallen flag.
class dmApp : public wxApp
{
public:
    bool OnInit() override;

    // The start-up sequence, on the given time source (tests pass a manual one).
    void Build(const dmTimeSource& timeSource);
    void AnnounceExpiry(int turn);
    // Ends the time-expired message as its OK button would, if it is open.
    void DismissMessage();

    dmSettingsStore* store = nullptr;
    dmFrame* frame = nullptr;

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

private:
    void ShowMessage(const wxString& text);
    void InstallSignalHandlers();

    wxDialog* message = nullptr; // the time-expired message while it is open
};

wxDECLARE_APP(dmApp);
