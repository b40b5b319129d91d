#include "app/frame.h"

#include <chrono>
#include <iterator>
#include <optional>
#include <utility>

#include <wx/aboutdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/generic/msgdlgg.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "app/arbiterframe.h"
#include "app/boardmessage.h"
#include "app/broadcastdialog.h"
#include "app/commands.h"
#include "app/gamelogframe.h"
#include "app/helpframe.h"
#include "app/modaldialogs.h"
#include "app/pgnclockdialog.h"
#include "app/settingsdialog.h"
#include "app/toolkitgtk.h"
#include "app/windowthread.h"
#include "app/windowkeeper.h"
#include "app/windowplace.h"
#include "data/appicon.h"
#include "display/backbuffer.h"
#include "display/statuspanel.h"
#include "display/namedcolour.h"
#include "settings/configfile.h"
#include "settings/durablefile.h"
#include "settings/gamelogstore.h"
#include "settings/pgnreader.h"
#include "settings/settingsstore.h"

namespace
{
// The largest PGN file read: a long game is some kilobytes, a whole tournament's some megabytes.
constexpr size_t maxPgnSize = 64 * 1024 * 1024;

// How long the line that says an export is written stays.
constexpr int noticeMs = 8000;

// How long the end of the program waits for the disk to take the last saves. A disk that hangs
// longer keeps the files it had (they are replaced whole or not at all), and the program ends
// anyway: it must not stay, unseen, holding the configuration file from the next start.
constexpr std::chrono::seconds endingWait{5};

// TRANSLATORS: the low-time warning's thresholds in the Settings menu.
const char* const lowTimeLabels[] = {wxTRANSLATE("Off"), wxTRANSLATE("5 s"), wxTRANSLATE("10 s"), wxTRANSLATE("30 s"),
                                     wxTRANSLATE("1 min")};
static_assert(std::size(lowTimeLabels) == std::size(dmLowTimeChoices));
} // namespace

std::span<const dmCommand> dmFrame::Commands()
{
    using enum dmMenu;
    static const dmCommand commands[] = {
        // TRANSLATORS: the File menu item that saves the game's times as a CSV file.
        {.id = ID_EXPORT_LOG, .label = wxTRANSLATE("&Export Game Log..."), .menu = File, .run = &dmFrame::ExportGameLog,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("saves the times of the game as a CSV file")},
        // TRANSLATORS: the File menu item that writes a copy of a PGN file with the clock's times.
        {.id = ID_ADD_CLOCK_TIMES, .label = wxTRANSLATE("Add Clock &Times to PGN..."), .menu = File,
         .run = &dmFrame::AddClockTimesToPgn,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("writes a copy of a PGN file of the game with the clock's time after each move")},
        // TRANSLATORS: the File menu item that opens the tournament hall's view of every board's clock.
        {.id = ID_ARBITER_VIEW, .label = wxTRANSLATE("&Arbiter View..."), .menu = File, .run = &dmFrame::ShowArbiterView,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("opens a window with the clocks of every board of the event being broadcast, while "
                             "this clock goes on")},
        {.id = wxID_EXIT, .label = wxTRANSLATE("E&xit"), .menu = File, .run = &dmFrame::Exit, .separatorBefore = true},
        // TRANSLATORS: the Edit menu item that takes back a player's key pressed by mistake.
        {.id = ID_UNDO, .key = 'U', .label = wxTRANSLATE("&Undo Last Press"), .menu = Edit, .run = &dmFrame::Undo,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("takes back the last player's key, or an R during a game")},
        {.id = ID_SETTINGS, .key = 'S', .label = wxTRANSLATE("&Settings..."), .menu = Settings, .run = &dmFrame::Settings,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("pauses the game and opens the settings: the mode or the tournament, the start times and "
                             "increments, the clocks of the game in progress and the side White plays on")},
        {.id = ID_PAUSE, .key = 'P', .label = wxTRANSLATE("&Pause"), .menu = Settings, .run = &dmFrame::TogglePause,
         // TRANSLATORS: the menu item that resumes a paused game.
         .otherLabel = wxTRANSLATE("Unpause"),
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("pauses the running game, or resumes it"), .handedOn = true},
        {.id = ID_LOW_TIME_FIRST, .label = wxTRANSLATE("&Low-time Warning"), .menu = Settings,
         .kind = dmCommand::Kind::Choices, .choices = lowTimeLabels, .choose = &dmFrame::ChooseLowTimeWarning,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("the digits of the side to move turn red while its time is below the chosen threshold "
                             "(Off, 5 s, 10 s, 30 s or 1 min)")},
        {.id = ID_SOUND, .key = 'M', .label = wxTRANSLATE("S&ound"), .menu = Settings, .run = &dmFrame::ToggleSound,
         .kind = dmCommand::Kind::Check,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("turns the sounds off or on: one when a side's time goes below the warning's "
                             "threshold, another when a flag falls")},
        // TRANSLATORS: the Settings menu's check item: after a flag the clocks stay as they fell,
        // instead of going back to the start.
        {.id = ID_KEEP_CLOCKS, .label = wxTRANSLATE("After a flag: keep the clocks"), .menu = Settings,
         .run = &dmFrame::ToggleKeepClocks, .kind = dmCommand::Kind::Check,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("the clocks stay as the flag left them until a new game")},
        // TRANSLATORS: the Settings menu item that sets where the board's clock is broadcast.
        {.id = ID_BROADCAST, .label = wxTRANSLATE("&Broadcast..."), .menu = Settings, .run = &dmFrame::Broadcast,
         .separatorBefore = true,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("publishes the board's clock to an MQTT broker for the arbiter's view, or stops it")},
        {.id = ID_FULLSCREEN, .key = WXK_F11, .label = wxTRANSLATE("&Full Screen"), .menu = View,
         .run = &dmFrame::ToggleFullScreen,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("shows the clocks on the whole screen, or the window again")},
        // TRANSLATORS: the View menu item that opens the chart of the game's times.
        {.id = ID_GAME_LOG, .key = 'L', .label = wxTRANSLATE("&Game Log"), .menu = View, .run = &dmFrame::ShowGameLog,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("opens the game log: a chart of the time left after each move and of the time each "
                             "move took")},
        // TRANSLATORS: the View menu's check item: a clock under one hour shows 59:59.9 instead of 00:59:59.9.
        {.id = ID_HIDE_ZERO_HOURS, .label = wxTRANSLATE("&Hide Leading Zero Hours"), .menu = View,
         .run = &dmFrame::ToggleHideZeroHours, .kind = dmCommand::Kind::Check,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("shows a clock under one hour as minutes, seconds and tenths, with larger digits")},
        // TRANSLATORS: the Speech menu item that speaks the time of the side to move.
        {.id = ID_SAY_MOVER, .key = 'T', .label = wxTRANSLATE("&Time of the Side to Move"), .menu = Speech,
         .run = &dmFrame::SayMoverTime,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("speaks the time of the side to move"), .handedOn = true},
        // TRANSLATORS: the Speech menu item that speaks the time of the side not to move.
        {.id = ID_SAY_OTHER, .key = 'T', .shift = true, .label = wxTRANSLATE("Time of the &Other Side"),
         .menu = Speech, .run = &dmFrame::SayOtherTime,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("speaks the other side's time"), .handedOn = true},
        // TRANSLATORS: the Speech menu's check item: the clock speaks its calls unasked.
        {.id = ID_ANNOUNCE, .label = wxTRANSLATE("&Announcements"), .menu = Speech,
         .run = &dmFrame::ToggleAnnouncements, .kind = dmCommand::Kind::Check,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("calls the last minutes, a flag, the pause and a new period unasked")},
        {.key = 'R', .run = &dmFrame::Reset,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("resets the game to its start times")},
        // TRANSLATORS: the Help menu item that opens the help window.
        {.id = ID_HELP_KEYS, .key = 'H', .label = wxTRANSLATE("&Keys and Modes"), .menu = Help,
         .run = &dmFrame::ShowHelp,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("opens this window")},
        // TRANSLATORS: the Help menu item that shows the program's name, version and licence.
        {.id = ID_ABOUT, .label = wxTRANSLATE("&About"), .menu = Help, .run = &dmFrame::ShowAbout},
        // A dialog's own Escape never comes here (it is not of this window).
        {.key = WXK_ESCAPE, .run = &dmFrame::LeaveFullScreen, .when = &dmFrame::IsFullScreen,
         // TRANSLATORS: what a command does, in the help window's list of keys and menu items.
         .help = wxTRANSLATE("leaves full screen")},
    };
    return commands;
}

wxBEGIN_EVENT_TABLE(dmFrame, wxFrame)
    EVT_PAINT(dmFrame::OnPaint)
    EVT_CHAR_HOOK(dmFrame::OnKeyDown)
wxEND_EVENT_TABLE()

dmFrame::dmFrame(dmConfigFile& config, wxWindow* parent, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style)
    : configFile(config)
{
    Create(parent, -1, title, position, size, style, "frame");
    SetAutoLayout(true);
    SetIcons(dmAppIcons());
    keeper = std::make_unique<dmWindowKeeper>(*this);
    modals = std::make_unique<dmModalDialogs>(*this);
    closeRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RequestClose(); });
    SetMenuBar(dmBuildMenuBar(Commands()));
    for (const dmCommand& command : Commands())
    {
        if (!command.label)
            continue;
        if (command.kind == dmCommand::Kind::Choices)
        {
            for (int index = 0; index < static_cast<int>(command.choices.size()); ++index)
                Bind(wxEVT_MENU, [this, &command, index](wxCommandEvent&) { (this->*command.choose)(index); },
                     command.id + index);
        }
        else
            Bind(wxEVT_MENU, [this, &command](wxCommandEvent&) { (this->*command.run)(); }, command.id);
    }
}

dmFrame::~dmFrame()
{
    if (arbiterView)
        arbiterView->Destroy();
}

void dmFrame::Attach(dmController* gameController)
{
    controller = gameController;
    ShowCommandState();
}

wxMenu* dmFrame::GetSettingsMenu() const
{
    return GetMenuBar()->GetMenu(static_cast<size_t>(dmMenu::Settings) - 1);
}

void dmFrame::ShowCommandState()
{
    if (!controller)
        return;
    wxMenuBar* bar = GetMenuBar();
    // A new label replaces the accelerator shown with it too.
    bar->SetLabel(ID_PAUSE, dmCommandLabel(*dmCommandWithId(Commands(), ID_PAUSE), controller->PauseResumes()));
    bar->Enable(ID_PAUSE, controller->PauseOffered());
    const dmPreferences& preferences = controller->GetStoredSettings().preferences;
    bar->Check(ID_SOUND, preferences.sound);
    bar->Check(ID_HIDE_ZERO_HOURS, preferences.hideZeroHours);
    bar->Check(ID_ANNOUNCE, preferences.announce);
    bar->Check(ID_KEEP_CLOCKS, preferences.keepClocksAfterFlag);
    // A threshold edited into the file that the menu does not offer leaves the item checked as it
    // was (the first, at the start); the file's value holds until an item is chosen.
    for (size_t i = 0; i < std::size(dmLowTimeChoices); ++i)
        if (dmLowTimeChoices[i] == preferences.lowTimeMs)
            bar->Check(ID_LOW_TIME_FIRST + static_cast<int>(i), true);
}

void dmFrame::StateChanged()
{
    ShowCommandState();
}

void dmFrame::TogglePause()
{
    controller->TogglePause();
}

void dmFrame::Reset()
{
    controller->ResetGame();
}

void dmFrame::Undo()
{
    controller->Undo();
}

void dmFrame::ShowHelp()
{
    if (helpOpen)
        return;
    const wxWeakRef<dmFrame> self(this);
    auto* help = new dmHelpFrame(
        this, [self](wxKeyEvent& event) { return self && self->HandedOnKey(event); },
        [self] {
            if (self)
                self->helpOpen = false;
        });
    helpOpen = true;
    help->Show(true);
}

void dmFrame::ShowAbout()
{
    wxAboutDialogInfo info;
    info.SetName("Duomark");
    info.SetVersion(DUOMARK_VERSION);
    // TRANSLATORS: the About box's line under the program's name.
    info.SetDescription(_("Chess clock for two players sharing one keyboard"));
    // The licence is the one the metainfo declares; where it declares none, the box names none
    // rather than guessing one.
    if (const wxString licence = DUOMARK_LICENSE; !licence.empty())
        // TRANSLATORS: the About box's licence; %s is the licence's SPDX name, e.g. GPL-3.0-or-later.
        info.SetLicence(wxString::Format(_("Duomark is distributed under the licence %s."), licence));
    wxAboutBox(info, this);
}

void dmFrame::ToggleFullScreen()
{
    ShowFullScreen(!IsFullScreen());
}

void dmFrame::LeaveFullScreen()
{
    ShowFullScreen(false);
}

void dmFrame::Exit()
{
    Close(false);
}

void dmFrame::ToggleSound()
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.sound = !preferences.sound;
    controller->SetPreferences(preferences);
}

void dmFrame::ToggleHideZeroHours()
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.hideZeroHours = !preferences.hideZeroHours;
    controller->SetPreferences(preferences);
}

void dmFrame::ToggleAnnouncements()
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.announce = !preferences.announce;
    controller->SetPreferences(preferences);
}

void dmFrame::SayMoverTime()
{
    controller->SayTime(true);
}

void dmFrame::SayOtherTime()
{
    controller->SayTime(false);
}

void dmFrame::ToggleKeepClocks()
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.keepClocksAfterFlag = !preferences.keepClocksAfterFlag;
    controller->SetPreferences(preferences);
}

void dmFrame::ChooseLowTimeWarning(int index)
{
    SetLowTimeWarning(dmLowTimeChoices[index]);
}

void dmFrame::SetLowTimeWarning(int ms)
{
    dmPreferences preferences = controller->GetStoredSettings().preferences;
    preferences.lowTimeMs = ms;
    controller->SetPreferences(preferences);
}

void dmFrame::Settings()
{
    if (!controller->PauseResumes())
        controller->TogglePause();
    dmSettings edited = controller->GetSettings();
    // Built on first use and kept hidden afterwards, so that it reopens where and as large as the
    // player left it; centred on this window when built.
    if (!settingsDialog)
    {
        settingsDialog = new dmSettingsDialog(this, &edited);
        settingsDialog->messageSink = messageSink;
        settingsDialog->keep = [this](dmSettings& edits) { return controller->KeepSettings(edits); };
    }
    settingsDialog->SetSettings(&edited);
    const int answer = settingsDialog->ShowModal();
    settingsDialog->SetSettings(nullptr);
    // A modal loop runs anything, the end of the program included.
    if (!controller)
        return;
    if (answer == wxID_OK)
        controller->ApplySettings(edited);
    else
        controller->RedrawAll();
}

void dmFrame::Broadcast()
{
    dmSettingsStore store(configFile);
    dmBroadcastDialog dialog(this, store.LoadBroadcast());
    if (dialog.ShowModal() != wxID_OK || !controller)
        return;
    // A file that is never replaced is told in the window already, as for every other save.
    store.SaveBroadcast(dialog.GetFields());
    if (broadcastChosen)
        broadcastChosen(dialog.GetOptions());
}

void dmFrame::ShowArbiterView()
{
    if (arbiterView)
    {
        arbiterView->Raise();
        return;
    }
    // The view logs in as the arbiter, not as this board's clock (whose login may only write): its
    // dialog asks each time, with the login of the last view, or the broker and event this clock
    // broadcasts to the first time.
    dmSettingsStore store(configFile);
    dmBroadcastFields fields = store.LoadArbiter();
    if (fields.url.empty())
    {
        const dmBroadcastFields broadcast = store.LoadBroadcast();
        fields.url = broadcast.url;
        fields.event = broadcast.event;
        fields.caFile = broadcast.caFile;
    }
    dmBroadcastDialog dialog(this, fields, dmLoginFor::View);
    if (dialog.ShowModal() != wxID_OK || !controller || !dialog.GetOptions())
        return;
    store.SaveArbiter(dialog.GetFields());
    const std::optional<dmBroadcastOptions>& options = dialog.GetOptions();
    auto* view = new dmArbiterFrame(*options, true);
    arbiterView = view;
    view->Show(true);
}

void dmFrame::OnPaint(wxPaintEvent&)
{
    // Everything the faces draw is kept in the backing bitmap; a paint only copies it.
    dmBackBuffer::For(this).Paint();
}

void dmFrame::OnKeyDown(wxKeyEvent& event)
{
    // Keys can arrive before the game exists (or after it is gone) while windows are built or
    // torn down.
    // A key hook event climbs from the focused window to its parents, also out of a window of
    // its own such as the help window: only keys of this window and its children are commands.
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!controller || (origin && wxGetTopLevelParent(origin) != this))
    {
        event.Skip();
        return;
    }
    if (PlayersKey(event))
        return;
    const dmCommand* command = dmCommandForKey(Commands(), event);
    if (!command || (command->when && !(this->*command->when)()))
    {
        // Not ours: the focused window, the menus' mnemonics and accelerators get it as usual.
        event.Skip();
        return;
    }
    (this->*command->run)();
}

bool dmFrame::PlayersKey(wxKeyEvent& event)
{
    if (!controller)
        return false;
    // The players' keys act whatever else is held: the two players share one keyboard, and the
    // left one may well be holding CTRL while the right one presses ENTER. A key held down acts
    // once, not at each repeat.
    const std::optional<dmPosition> position = dmPlayersKeyPosition(event.GetKeyCode());
    if (!position)
        return false;
    if (heldKeys.Press(event))
        controller->PlayerKey(*position);
    return true;
}

bool dmFrame::HandedOnKey(wxKeyEvent& event)
{
    if (PlayersKey(event))
        return true;
    // The game's own commands stay with the main window, all but the pause: an arbiter stops the
    // clocks whatever window is in front.
    const dmCommand* command = dmCommandForKey(Commands(), event);
    if (!controller || !command || !command->handedOn || (command->when && !(this->*command->when)()))
        return false;
    (this->*command->run)();
    return true;
}

void dmFrame::ShowGameLog()
{
    if (!controller)
        return;
    if (!gameLog)
    {
        // The log's window may outlive this one for a moment at the end.
        const wxWeakRef<dmFrame> self(this);
        gameLog = new dmGameLogFrame(
            this, [self](wxKeyEvent& event) { return self && self->HandedOnKey(event); },
            [self] {
                if (self)
                    self->gameLog = nullptr;
            });
        gameLog->SetLog(controller->GetShownLog());
    }
    gameLog->Show(true);
    gameLog->Raise();
}

void dmFrame::LogChanged()
{
    if (gameLog && controller)
        gameLog->SetLog(controller->GetShownLog());
}

void dmFrame::ExportGameLog()
{
    if (!controller)
        return;
    const dmGameLog& log = controller->GetShownLog();
    if (log.entries.empty())
    {
        // TRANSLATORS: File > Export Game Log... before any game has a move.
        ShowMessage(_("There is no game to export yet."));
        return;
    }
    const long long started = log.started != 0 ? log.started : log.entries.front().timeOfDayMs / 1000;
    const wxString name = "duomark-" + wxDateTime(static_cast<time_t>(started)).Format("%Y-%m-%d-%H%M") + ".csv";
    // TRANSLATORS: the title of the file dialog of File > Export Game Log...
    wxFileDialog dialog(this, _("Export Game Log"), wxEmptyString, name,
                        // TRANSLATORS: the file types the export's file dialog offers.
                        _("CSV files (*.csv)|*.csv|All files|*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK && controller)
        ExportGameLogTo(dialog.GetPath());
}

void dmFrame::ExportGameLogTo(const wxString& path)
{
    if (!controller)
        return;
    ExportInBackground(path, dmGameLogText::ToCsv(controller->GetShownLog()),
                       // TRANSLATORS: a passing line in the main window once File > Export Game Log... has
                       // written its file; %s is the file.
                       _("Game log exported to %s"),
                       // TRANSLATORS: %s are the file and why it could not be written, as in "... /tmp/x.csv: Permission denied".
                       _("The game log could not be written to %s: %s"));
}

void dmFrame::ExportInBackground(const wxString& path, std::string text, const wxString& written,
                                 const wxString& failed)
{
    ++exportsUnderWay;
    // The thread may end after the window: it holds the window only as what expires with it, and
    // its word comes back on the window's thread.
    const std::weak_ptr<dmFrame*> window = self;
    const std::string target = path.utf8_string();
    dmGameLogStore::WriteFileInBackground(target, std::move(text), beforeExport,
                                          [window, target, written, failed](const std::string& failure) {
                                              dmCallOnWindowThread([window, target, failure, written, failed] {
                                                  if (const std::shared_ptr<dmFrame*> alive = window.lock())
                                                      (*alive)->ExportDone(wxString::FromUTF8(target), failure,
                                                                           written, failed);
                                              });
                                          });
}

void dmFrame::ExportDone(const wxString& path, const std::string& failure, const wxString& written,
                         const wxString& failed)
{
    --exportsUnderWay;
    // A window on its way out shows nothing more.
    if (!controller)
        return;
    if (failure.empty())
        ShowNotice(wxString::Format(written, dmConfigFile::ShownPath(path)));
    else
        ShowMessage(wxString::Format(failed, path, wxString::FromUTF8(failure)));
}

void dmFrame::AddClockTimesToPgn()
{
    if (!controller)
        return;
    // A copy: the game may go on while the dialogs are open, and the copy is of the moves counted.
    const dmGameLog log = controller->GetShownLog();
    const int presses = log.MoveCount();
    if (presses == 0)
    {
        // TRANSLATORS: File > Add Clock Times to PGN... before any game has a move.
        ShowMessage(_("There is no game with moves yet."));
        return;
    }
    // TRANSLATORS: the file types the PGN file dialogs offer.
    const wxString types = _("PGN files (*.pgn)|*.pgn;*.PGN|All files|*");
    // TRANSLATORS: the title of the file dialog that picks the PGN file of the game.
    wxFileDialog open(this, _("Add Clock Times to PGN"), wxEmptyString, wxEmptyString, types,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (open.ShowModal() != wxID_OK || !controller)
        return;
    const wxString source = open.GetPath();
    const dmDurableFile::ReadResult read =
        dmDurableFile::Read(source.utf8_string(), maxPgnSize, dmDurableFile::Links::Follow);
    if (read.outcome == dmDurableFile::ReadResult::TooLarge)
    {
        // TRANSLATORS: %s is the PGN file.
        ShowMessage(wxString::Format(_("%s is too large to be a game's PGN file."), source));
        return;
    }
    if (read.outcome != dmDurableFile::ReadResult::Read)
    {
        // TRANSLATORS: %s is the PGN file.
        ShowMessage(wxString::Format(_("%s could not be read."), source));
        return;
    }
    const std::vector<dmPgnGame> games = dmReadPgn(read.bytes);
    if (games.empty())
    {
        // TRANSLATORS: %s is the PGN file.
        ShowMessage(wxString::Format(_("%s holds no game."), source));
        return;
    }
    // Offered as the last copy was made, at the last start too.
    dmSettingsStore store(configFile);
    dmPgnClockDialog choice(this, games, presses, store.LoadPgnClockOptions());
    if (choice.ShowModal() != wxID_OK || !controller)
        return;
    const dmPgnClockOptions pgnOptions = choice.GetOptions();
    store.SavePgnClockOptions(pgnOptions);
    const dmPgnGame& game = games[choice.GetGame()];

    wxFileName proposed(source);
    proposed.SetName(proposed.GetName() + "-clocks");
    // TRANSLATORS: the title of the file dialog that names the copy of the PGN file.
    wxFileDialog save(this, _("Save the PGN with Clock Times"), proposed.GetPath(), proposed.GetFullName(), types,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (save.ShowModal() != wxID_OK || !controller)
        return;
    const wxString target = save.GetPath();
    if (wxFileName(target).SameAs(wxFileName(source)))
    {
        ShowMessage(_("The copy cannot replace the file it is made from: choose another name."));
        return;
    }
    const dmSettings& settings = controller->GetStoredSettings();
    ExportInBackground(target,
                       dmPgnWithClocks(read.bytes, game, log, settings.presets.PeriodsOf(settings.choice), pgnOptions),
                       // TRANSLATORS: a passing line in the main window once the PGN file's copy is written; %s is the copy.
                       _("Clock times written to %s"),
                       // TRANSLATORS: %s are the file and why it could not be written, as in "... /tmp/x.pgn: Permission denied".
                       _("The PGN file could not be written to %s: %s"));
}

void dmFrame::ShowNotice(const wxString& text)
{
    if (!notice)
    {
        // Under the save problem's line, in the black band above the faces.
        const wxSize client = GetClientSize();
        const int top = GetSize().y / 5 + 8 + 28;
        notice = new wxStaticText(this, wxID_ANY, text, wxPoint(5, top), wxSize(client.x - 10, 24),
                                  wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
        notice->SetBackgroundColour(dmNamedColour("BLACK"));
        notice->SetForegroundColour(wxColour(150, 200, 150));
        notice->SetFont(wxFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        noticeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { notice->Hide(); });
    }
    notice->SetLabel(text);
    notice->Show();
    noticeTimer.StartOnce(noticeMs);
}

void dmFrame::FlagFell(dmSide side)
{
    ShowMessage(side == dmSide::White ? _("WHITE's time has expired!") : _("BLACK's time has expired!"),
                MessageKind::atTheBoard);
}

void dmFrame::SleepNoticed(long long sleptMs)
{
    const long long seconds = sleptMs / 1000;
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    wxString duration;
    // TRANSLATORS: the parts of how long the computer slept, as in "1 h 12 min 5 s".
    if (hours > 0)
        duration << wxString::Format(_("%lld h"), hours) << " ";
    if (hours > 0 || minutes > 0)
        duration << wxString::Format(_("%lld min"), minutes) << " ";
    duration << wxString::Format(_("%lld s"), seconds % 60);
    // TRANSLATORS: %s is how long, as in "12 min 5 s".
    const wxString text = wxString::Format(_("The computer was asleep for %s; the game was paused."), duration);
    // The players come back to it with their hands on the keys (a key may be what woke the
    // computer), and the paused times under it are what they need to read: it is the flag's kind.
    ShowMessage(text, MessageKind::atTheBoard);
}

void dmFrame::ShowMessage(const wxString& text, MessageKind kind)
{
    if (messageSink)
    {
        messageSink(text);
        return;
    }
    // TRANSLATORS: the caption of the box that says whose time has expired.
    const wxString caption = _("Message");
    if (kind == MessageKind::atTheBoard && controller)
    {
        dmBoardMessage dialog(this, controller->GetStatusPanel(), text, caption);
        dialog.ShowModal();
        return;
    }
    // The toolkit's own message dialog rather than the GTK one: GTK drops the caption "Message"
    // (it is the toolkit's default), and a close request from outside must be able to end it.
    wxGenericMessageDialog dialog(this, text, caption, wxOK);
    dialog.ShowModal();
}

void dmFrame::ShowSaveProblem(const wxString& text)
{
    if (text.empty())
    {
        if (saveProblem)
            saveProblem->Hide();
        return;
    }
    if (!saveProblem)
    {
        // In the black band under the status panel (which ends at a fifth of the window's height)
        // and above the faces (which begin at a third of the client area's).
        const wxSize client = GetClientSize();
        const int top = GetSize().y / 5 + 8;
        saveProblem = new wxStaticText(this, wxID_ANY, text, wxPoint(5, top), wxSize(client.x - 10, 24),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
        saveProblem->SetBackgroundColour(dmNamedColour("BLACK"));
        saveProblem->SetForegroundColour(wxColour(255, 160, 0));
        saveProblem->SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    }
    saveProblem->SetLabel(text);
    saveProblem->Show();
}

void dmFrame::BringToFront()
{
    if (IsIconized())
        Iconize(false);
    Raise();
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal() && dialog->GetParent() == this)
            dialog->Raise();
    }
}

void dmFrame::RequestClose()
{
    if (!controller)
        return;
    // Leave every modal dialog over the window as its Cancel would, innermost first, each once
    // the one inside it has unwound its modal loop; close when none is left. The code after a
    // dialog's ShowModal then runs while the game is still there.
    if (modals->EndInnermost())
    {
        // Looked at again a little later rather than at once: a modal loop asked to end returns
        // only once the toolkit stops finding work to do at idle time.
        closeRetry.StartOnce(20);
        return;
    }
    Close(true);
    // The window is deleted at the next idle time; a signal arrives outside any window event, so
    // make sure that idle time comes.
    wxWakeUpIdle();
}

void dmFrame::SaveAtEnd(const dmWindowPlace& place)
{
    if (!controller)
        return;
    // Taken along by the save of everything.
    place.Write(configFile);
    controller->SaveAtEnd(std::chrono::steady_clock::now() + endingWait);
}

void dmFrame::SaveAtDisplayLoss()
{
    SaveAtEnd(keeper->Current());
}

void dmFrame::HideAndSave()
{
    const dmWindowPlace place = keeper->Current();
    // Gone from the screen at once, also while the disk keeps the program a few seconds more.
    Hide();
    dmFlushDisplay();
    if (gameLog)
        gameLog->Destroy();
    gameLog = nullptr;
    SaveAtEnd(place);
}
