#include "app/app.h"

#include <csignal>
#include <iterator>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>

#include "app/frame.h"
#include "app/gametimer.h"
#include "engine/timesource.h"
#include "settings/configfile.h"

bool dmApp::OnInit()
{
    // Our configuration file object replaces the toolkit's default one so that every save is
    // durable; it lives in the same place and format.
    delete wxConfigBase::Set(new dmConfigFile);
    // The game's 50 ms timer makes the toolkit idle twenty times a second, and by default every
    // idle time sends an idle and a UI update event to every window. Nothing here handles either
    // event, so they go to no window at all.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    InstallSignalHandlers();
    Build(dmTimeSource::Steady());
    return true;
}

void dmApp::Build(const dmTimeSource& timeSource)
{
    auto* mainFrame = new dmFrame(nullptr, "Duomark", wxPoint(50, 50), wxSize(800, 600),
                                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    frame = mainFrame;
    mainFrame->SetBackgroundColour(wxTheColourDatabase->Find("BLACK"));
    mainFrame->messageSink = messageSink;

    auto* fileMenu = new wxMenu;
    fileMenu->Append(wxID_EXIT, "E&xit");
    auto* settingsMenu = new wxMenu;
    settingsMenu->Append(ID_SETTINGS, "&Settings...");
    settingsMenu->Append(ID_PAUSE, "&Pause");
    settingsMenu->Enable(ID_PAUSE, false);
    auto* lowTimeMenu = new wxMenu;
    const char* const lowTimeLabels[] = {"Off", "5 s", "10 s", "30 s", "1 min"};
    static_assert(std::size(lowTimeLabels) == std::size(dmLowTimeChoices));
    for (size_t i = 0; i < std::size(dmLowTimeChoices); ++i)
        lowTimeMenu->AppendRadioItem(ID_LOW_TIME_FIRST + static_cast<int>(i), lowTimeLabels[i]);
    settingsMenu->AppendSubMenu(lowTimeMenu, "&Low-time Warning");
    settingsMenu->AppendCheckItem(ID_SOUND, "S&ound");
    mainFrame->SetSettingsMenu(settingsMenu);
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(settingsMenu, "&Settings");
    mainFrame->SetMenuBar(menuBar);

    mainFrame->controller = new dmGameTimer(*mainFrame, timeSource);
    const dmPreferences& preferences = mainFrame->controller->GetStoredSettings().preferences;
    settingsMenu->Check(ID_SOUND, preferences.sound);
    mainFrame->Bind(wxEVT_MENU, [mainFrame](wxCommandEvent&) { mainFrame->ToggleSound(); }, ID_SOUND);
    for (size_t i = 0; i < std::size(dmLowTimeChoices); ++i)
    {
        const int id = ID_LOW_TIME_FIRST + static_cast<int>(i);
        const int ms = dmLowTimeChoices[i];
        // A threshold edited into the file that the menu does not offer leaves the first item
        // checked; the file's value holds until an item is chosen.
        if (ms == preferences.lowTimeMs)
            lowTimeMenu->Check(id, true);
        mainFrame->Bind(wxEVT_MENU, [mainFrame, ms](wxCommandEvent&) { mainFrame->SetLowTimeWarning(ms); }, id);
    }
    // The settings dialog is built the first time it is opened (dmFrame::Settings), not here: its
    // controls were a third of what start-up cost beyond an empty window.
    mainFrame->controller->ShowClocks();
    mainFrame->Show(true);
}

namespace
{
void OnTerminationSignal(int)
{
    if (dmFrame* frame = wxGetApp().frame)
        frame->RequestClose();
}
} // namespace

void dmApp::InstallSignalHandlers()
{
    // The toolkit calls these handlers from its event loop, not from the signal itself, so they
    // may save and close as the close box does.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, OnTerminationSignal);
}
