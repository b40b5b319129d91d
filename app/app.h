#pragma once

#include <functional>

#include <wx/app.h>

class dmFrame;
class dmSettingsStore;
class dmTimeSource;

// Builds the program at start-up and announces a fallen flag.
class dmApp : public wxApp
{
public:
    bool OnInit() override;

    // The start-up sequence, on the given time source (tests pass a manual one).
    void Build(const dmTimeSource& timeSource);
    void AnnounceExpiry(int turn);

    dmSettingsStore* store = nullptr;
    dmFrame* frame = nullptr;

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

private:
    void ShowMessage(const wxString& text);
    void InstallSignalHandlers();
};

wxDECLARE_APP(dmApp);
