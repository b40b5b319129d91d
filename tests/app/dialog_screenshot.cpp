// Shows the settings dialog open on tournament control 2 of 3, in the system's language, prints "ready" once it has been on
// screen for a moment, and prints how it was closed. The dialog is given no owner to keep its
// edits, so OK saves nothing; the toolkit's configuration is a temporary file all the same, so
// that nothing touches the real one. Driven by dialog_screenshot.sh.
#include <cstdio>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include "app/language.h"
#include "app/settingsdialog.h"
#include "settings/configfile.h"
#include "settings/settingsstore.h"

namespace
{
class ScreenshotApp : public wxApp
{
public:
    bool OnInit() override
    {
        // In the system's language, from the build's catalogs.
        dmUseSystemLanguage({DUOMARK_BUILD_LOCALEDIR});
        configPath = wxFileName::CreateTempFileName("dmshot");
        delete wxConfigBase::Set(new dmConfigFile(configPath));
        // The built-in presets, with a tournament game in its second period.
        settings.choice = {true, dmMode::Standard};
        settings.game.period = 2;
        // No game yet: the remaining times read zero.
        settings.game.time = {dmTime(0), dmTime(0)};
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
        auto* dialog = new dmSettingsDialog(nullptr, &settings);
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
    dmSettings settings;
};
} // namespace

wxIMPLEMENT_APP(ScreenshotApp);
