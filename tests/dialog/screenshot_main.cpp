// Shows the settings dialog open on tournament control 2 of 3, prints "ready" once it has been on
// screen for a moment, and prints how it was closed. The configuration goes to a temporary file,
// so that pressing OK never touches the real one. Driven by screenshot.sh.
#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include "settings/configfile.h"
#include "settings/settingsdialog.h"
#include "settings/settingsstore.h"

namespace
{
class ScreenshotApp : public wxApp
{
public:
    bool OnInit() override
    {
        configPath = wxFileName::CreateTempFileName("dmshot");
        delete wxConfigBase::Set(new dmConfigFile(configPath));
        store = std::make_unique<dmSettingsStore>();
        store->Select(store->userTournament2);
        CallAfter([this] { Run(); });
        return true;
    }

    int OnExit() override
    {
        delete wxConfigBase::Set(nullptr);
        wxRemoveFile(configPath);
        return wxApp::OnExit();
    }

private:
    void Run()
    {
        auto* dialog = new dmSettingsDialog(nullptr, store.get());
        wxTimer announce;
        announce.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            std::puts("ready");
            std::fflush(stdout);
        });
        announce.StartOnce(700);
        const int result = dialog->ShowModal();
        std::puts(result == wxID_CANCEL ? "cancelled" : result == wxID_OK ? "confirmed" : "closed otherwise");
        std::fflush(stdout);
        dialog->Destroy();
        ExitMainLoop();
    }

    wxString configPath;
    std::unique_ptr<dmSettingsStore> store;
};
} // namespace

wxIMPLEMENT_APP(ScreenshotApp);
