#include "app/app.h"

#include <csignal>
#include <cstdio>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>

#include "app/arbiterframe.h"
#include "app/broadcastoptions.h"
#include "app/controller.h"
#include "app/frame.h"
#include "app/language.h"
#include "app/publisher.h"
#include "app/singleinstance.h"
#include "app/toolkitgtk.h"
#include "app/windowthread.h"
#include "app/windowkeeper.h"
#include "app/windowplace.h"
#include "engine/timesource.h"
#include "settings/configfile.h"
#include "settings/gamelogstore.h"
#include "settings/settingsstore.h"
#include "display/statuspanel.h"

namespace
{
constexpr int logRetryMs = 5000;
} // namespace

dmApp::dmApp()
{
    dmTakeWindowCalls(true);
    logRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (controller)
            controller->GetLogStore().Retry();
    });
}

dmApp::~dmApp()
{
    dmTakeWindowCalls(false);
}

bool dmApp::OnInit()
{
    // First, so that every window is made in the players' language.
    dmUseSystemLanguage();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    hallOptions = dmReadHallOptions(arguments);
    if (!hallOptions.problem.empty())
    {
        std::fprintf(stderr, "duomark: %s\n", hallOptions.problem.utf8_str().data());
        exitCode = 2;
        return true;
    }
    // The arbiter's view is a program of its own: no clock, no configuration file of the players.
    if (hallOptions.options.arbiter)
    {
        auto* view = new dmArbiterFrame(*hallOptions.options.arbiter, true);
        SetTopWindow(view);
        view->Show(true);
        InstallSignalHandlers();
        return true;
    }
    // A second start on the same file would play a second game into it. It brings the first's
    // window to the front instead and ends, before anything here reads or writes the file.
    instance = std::make_unique<dmSingleInstance>(dmConfigFile::DefaultPath());
    switch (instance->GetOutcome())
    {
    case dmSingleInstance::Outcome::Raised:
        exitCode = 0;
        return true;
    case dmSingleInstance::Outcome::Unreachable:
        wxMessageBox(wxString::Format(
                         // TRANSLATORS: %s is the configuration file, such as ~/.duomark.
                         _("Duomark is already running on %s, but its window did not come to the front.\n\n"
                           "This start ends and changes nothing."),
                         dmConfigFile::ShownPath(dmConfigFile::DefaultPath())),
                     _("Duomark"), wxOK | wxICON_INFORMATION);
        exitCode = 1;
        return true;
    case dmSingleInstance::Outcome::First:
    case dmSingleInstance::Outcome::Unguarded:
        break;
    }
    instance->SetOnRaise([this] {
        if (frame)
            frame->BringToFront();
    });
    // What saves cut short by a crash left beside the file. Only under the lock: without it,
    // another program might be writing one of them now.
    if (instance->GetOutcome() == dmSingleInstance::Outcome::First)
        dmConfigFile::RemoveLeftovers(dmConfigFile::DefaultPath());

    // Our configuration file object replaces the toolkit's default one so that every save is
    // durable; it lives in the same place and format, and the toolkit deletes it at the exit.
    auto* configFile = new dmConfigFile;
    delete wxConfigBase::Set(configFile);
    // A running clock wakes the toolkit ten times a second, and by default every
    // idle time sends an idle and a UI update event to every window. Nothing here handles either
    // event, so they go to no window at all.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    InstallSignalHandlers();
    Build(dmTimeSource::Steady(), *configFile);
    // A clock set up in its file broadcasts without options; a problem there leaves it a clock
    // alone, and says why.
    if (!hallOptions.options.broadcast)
    {
        const dmHallOptionsRead kept = dmCheckBroadcastFields(store->LoadBroadcast());
        if (!kept.problem.empty())
            std::fprintf(stderr, "duomark: [Broadcast] in the configuration file: %s\n", kept.problem.utf8_str().data());
        else
            hallOptions.options.broadcast = kept.options.broadcast;
    }
    StartBroadcast();
    // A logout on X11 often ends the X server before any signal comes, and the toolkit then ends
    // the program at once: the move in progress is saved first, as at a close.
    dmWhenDisplayLost([] {
        if (dmFrame* mainFrame = wxGetApp().frame)
            mainFrame->SaveAtDisplayLoss();
    });
    return true;
}

void dmApp::Build(const dmTimeSource& timeSource, dmConfigFile& configFile)
{
    store = std::make_unique<dmSettingsStore>(configFile);
    // TRANSLATORS: the program's name, in the title bar of its window; usually left as it is.
    auto* mainFrame = new dmFrame(configFile, nullptr, _("Duomark"), wxPoint(50, 50), wxSize(800, 600),
                                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                                      wxRESIZE_BORDER);
    frame = mainFrame;
    mainFrame->SetBackgroundColour(wxTheColourDatabase->Find("BLACK"));
    mainFrame->messageSink = messageSink;

    // Where it was left, before the faces are laid out for its client area.
    const dmWindowPlace place = dmWindowPlace::Load(configFile);
    mainFrame->GetWindowKeeper().RestoreSize(place);

    controller = std::make_unique<dmController>(*mainFrame, *mainFrame, *store, timeSource);
    mainFrame->Attach(controller.get());
    mainFrame->OnBroadcastChosen([this](const std::optional<dmBroadcastOptions>& options) { SetBroadcast(options); });
    mainFrame->Bind(wxEVT_CLOSE_WINDOW, &dmApp::OnMainWindowClose, this);
    // The settings dialog is built the first time it is opened (dmFrame::Settings), not here: its
    // controls were a third of what start-up cost beyond an empty window.
    controller->ShowClocks();
    WatchSaves();
    mainFrame->Show(true);
    mainFrame->GetWindowKeeper().RestoreState(place);
}

namespace
{
void ShowLinkMark(dmLink link, const wxString& why)
{
    dmApp& app = wxGetApp();
    if (!app.frame || !app.GetController())
        return;
    // TRANSLATORS: the status panel's mark of the broadcast's link to the broker.
    static const char* const texts[] = {wxTRANSLATE("Broadcast off"), wxTRANSLATE("Broadcast connecting"),
                                        wxTRANSLATE("Broadcast live"), wxTRANSLATE("Broadcast lost")};
    static const char* const colours[] = {"GREY", "YELLOW", "GREEN", "RED"};
    const auto index = static_cast<size_t>(link);
    wxString text = wxGetTranslation(texts[index]);
    if (link == dmLink::Lost && !why.empty())
        text << ": " << why;
    app.GetController()->GetStatusPanel().ShowLink(text, colours[index]);
}
} // namespace

void dmApp::StartBroadcast()
{
    if (!hallOptions.options.broadcast || !controller)
        return;
    // While the secret store is asked for the password, the link is on its way.
    if (hallOptions.options.broadcast->findPassword)
        ShowLinkMark(dmLink::Connecting, wxString());
    dmWithPassword(secrets, *hallOptions.options.broadcast, [this](const dmBroadcastOptions& options) {
        if (!controller)
            return;
        publisher = std::make_unique<dmBoardPublisher>(options, &ShowLinkMark);
        controller->SetBoardObserver(publisher.get());
    });
}

void dmApp::SetBroadcast(const std::optional<dmBroadcastOptions>& options)
{
    // A game may be running: the old link gets a moment to say "offline", not the exit's seconds.
    EndBroadcast(std::chrono::milliseconds(500));
    hallOptions.options.broadcast = options;
    if (options)
        StartBroadcast();
    else if (controller && controller->GetStatusPanel().GetLinkLabel())
        controller->GetStatusPanel().ShowLink(_("Broadcast off"), "GREY");
}

void dmApp::EndBroadcast(std::chrono::milliseconds wait)
{
    secrets.CancelAll();
    if (!publisher)
        return;
    if (controller)
        controller->SetBoardObserver(nullptr);
    publisher->Close(std::chrono::steady_clock::now() + wait);
    publisher.reset();
}

void dmApp::WatchSaves()
{
    // The writers tell of a change from their own threads; the window hears of it on its own. The
    // log's writer ends with the controller, before the program does.
    const auto tell = [] { wxTheApp->CallAfter([] { wxGetApp().ShowSaveProblem(); }); };
    if (controller)
        controller->GetLogStore().SetProblemListener(tell);
    if (dmConfigFile* file = dmConfigFile::Installed())
        file->SetProblemListener(tell);
    // A file that is never replaced is known from the start.
    ShowSaveProblem();
}

void dmApp::ShowSaveProblem()
{
    if (!frame)
        return;
    const dmConfigFile* file = dmConfigFile::Installed();
    wxString text = file ? file->GetProblem() : wxString();
    wxString logProblem;
    if (controller)
    {
        const dmGameLogStore& log = controller->GetLogStore();
        const std::string reason = log.GetProblem();
        if (!reason.empty())
            // TRANSLATORS: a line in the main window: %1$s is why (for example "No space left on
            // device"), %2$s the folder of the games' logs.
            logProblem = wxString::Format(_("Game log not written: %1$s (%2$s)"),
                                          wxGetTranslation(wxString::FromUTF8(reason)),
                                          dmConfigFile::ShownPath(wxString::FromUTF8(log.GetFolder())));
    }
    if (!text.empty() && !logProblem.empty())
        text << "  " << wxUniChar(0x00B7) << "  ";
    text << logProblem;
    if (logProblem.empty())
        logRetry.Stop();
    else if (!logRetry.IsRunning())
        logRetry.Start(logRetryMs);
    frame->ShowSaveProblem(text);
}

int dmApp::OnRun()
{
    // A start that handed over to another ends without a main loop.
    if (exitCode >= 0)
        return exitCode;
    return wxApp::OnRun();
}

int dmApp::OnExit()
{
    // The writer's thread outlives the window until the configuration is deleted after this; from
    // here on it has nobody to tell.
    if (dmConfigFile* file = dmConfigFile::Installed())
        file->SetProblemListener(nullptr);
    logRetry.Stop();
    // Gone with the main window's close; this is for an end that came without it.
    EndBroadcast();
    controller.reset();
    dmTakeWindowCalls(false);
    // The toolkit's end deletes the configuration, which writes what is unsaved; the lock goes
    // after it, when nothing more is written, so that a start waiting for it reads the last save.
    const int code = wxApp::OnExit();
    instance.reset();
    return code;
}

void dmApp::OnMainWindowClose(wxCloseEvent&)
{
    StopAnswering();
    if (!frame)
        return;
    frame->HideAndSave();
    // Out of reach before it goes: the display lost while the windows are torn down saves nothing
    // from a half-destroyed game.
    frame->Attach(nullptr);
    // The players' game is saved: "offline" goes out now, on a short deadline of its own.
    EndBroadcast();
    controller.reset();
    frame->Destroy();
}

void dmApp::StopAnswering()
{
    if (instance)
        instance->StopAnswering();
}

namespace
{
void OnTerminationSignal(int)
{
    if (dmFrame* frame = wxGetApp().frame)
        frame->RequestClose();
    // The arbiter's view alone has nothing to save: it leaves the broker as its close box does.
    else if (wxWindow* view = wxGetApp().GetTopWindow())
        view->Close(true);
}
} // namespace

void dmApp::InstallSignalHandlers()
{
    // The toolkit calls these handlers from its event loop, not from the signal itself, so they
    // may save and close as the close box does.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, OnTerminationSignal);
}
