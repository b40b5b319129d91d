#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/timer.h>

#include "app/controller.h"
#include "app/heldkeys.h"
#include "engine/side.h"
#include "settings/pgnclocks.h"

struct dmBroadcastOptions;

class dmConfigFile;
struct dmCommand;
class dmGameLogFrame;
class dmModalDialogs;
class dmSettingsDialog;
class dmWindowKeeper;
struct dmWindowPlace;
class wxMenu;
class wxStaticText;

// The thresholds the Low-time Warning menu offers, in ms: Off, 5 s, 10 s, 30 s, 1 min.
inline constexpr int dmLowTimeChoices[] = {0, 5000, 10000, 30000, 60000};

enum
{
    ID_SETTINGS = 192,
    ID_PAUSE = 193,
    ID_FULLSCREEN = 194,
    ID_SOUND = 195,
    ID_LOW_TIME_FIRST = 196, // the low-time warning's choices, in the order of dmLowTimeChoices
    ID_GAME_LOG = 210,
    ID_EXPORT_LOG = 211,
    ID_HELP_KEYS = 212,
    ID_ABOUT = 213,
    ID_HIDE_ZERO_HOURS = 214,
    ID_ADD_CLOCK_TIMES = 215,
    ID_SAY_MOVER = 216,
    ID_SAY_OTHER = 217,
    ID_ANNOUNCE = 218,
    ID_UNDO = 219,
    ID_KEEP_CLOCKS = 220,
    ID_BROADCAST = 221,
    ID_ARBITER_VIEW = 222,
};

// The main window: menus and keys (from one table of commands), painting, the controller's
// messages, and saving at the end.
class dmFrame : public wxFrame, public dmControllerListener
{
public:
    // The window's place is kept in the configuration file, which outlives the window.
    dmFrame(dmConfigFile& configFile, wxWindow* parent, const wxString& title, const wxPoint& position,
            const wxSize& size, long style);
    ~dmFrame() override;

    // The table of the window's commands: its menus' items and its keys.
    static std::span<const dmCommand> Commands();
    // The controller the commands go to, owned by the application; null once it is gone.
    void Attach(dmController* gameController);
    // Who takes a broadcast set up (or switched off) in the Broadcast dialog: the application,
    // which owns the broadcast.
    void OnBroadcastChosen(std::function<void(const std::optional<dmBroadcastOptions>&)> handler)
    {
        broadcastChosen = std::move(handler);
    }

    // dmControllerListener: tells the players, and shows what changed.
    void FlagFell(dmSide side) override;
    void SleepNoticed(long long sleptMs) override;
    void LogChanged() override;
    void StateChanged() override;

    void TogglePause();
    // The sound on or off (the M key and the menu's check item), remembered.
    void ToggleSound();
    // The low-time warning's threshold in ms (0: off), remembered.
    void SetLowTimeWarning(int ms);
    // A clock under an hour without its hours, larger, or as it was (the View menu's check item),
    // remembered.
    void ToggleHideZeroHours();
    // The spoken calls on or off (the Speech menu's check item), remembered.
    void ToggleAnnouncements();
    // After a flag the clocks stay as they fell, or the game is reset (the Settings menu's check
    // item), remembered.
    void ToggleKeepClocks();
    // Opens the game log's window, or brings it to the front.
    void ShowGameLog();
    dmGameLogFrame* GetGameLog() const { return gameLog; }
    // Asks where, and writes the game the chart shows as CSV there.
    void ExportGameLog();
    // Writes the game the chart shows as CSV to the path, on a thread of its own, and returns at
    // once; once written, a short line in the window says so, and a message why when that failed.
    void ExportGameLogTo(const wxString& path);
    // Asks for a PGN file of the game the chart shows, which of its games and how, and where the
    // copy goes, then writes the copy with the clock's time after each move (never over the file
    // it is made from), as an export is written.
    void AddClockTimesToPgn();
    // Exports (of either kind) begun and not yet told of.
    int GetExportsUnderWay() const { return exportsUnderWay; }
    // The line that says an export is written, or null while none has been.
    wxStaticText* GetNoticeLine() const { return notice; }
    // The players' keys (CTRL, ENTER), from whichever of our windows: true when it was one.
    bool PlayersKey(wxKeyEvent& event);
    // A key pressed in another of our windows (the help, the chart) that the game takes all the
    // same: the players' keys and the commands handed on (the pause). True when it was one.
    bool HandedOnKey(wxKeyEvent& event);
    // A request to end the program from outside (a signal): ends every modal dialog over the
    // window as its Cancel would, innermost first, then saves and closes as the close box does.
    void RequestClose();
    // The display is lost and the program is about to end: saves everything as the close does,
    // the window's place as last known, and returns once it is on disk (or the disk hangs).
    void SaveAtDisplayLoss();
    // At the end of the program: the window and its log's window leave the screen, and everything
    // is saved, the window's place with it, given a few seconds.
    void HideAndSave();
    // Shows why the settings are not being kept in a line between the status panel and the faces,
    // while the game goes on; an empty text takes the line away. The line is made the first time
    // there is something to show, so that a window without trouble looks as it always did.
    void ShowSaveProblem(const wxString& text);
    // The line, or null while nothing has been shown.
    wxStaticText* GetSaveProblemLine() const { return saveProblem; }
    // Raises the window, and a modal window of ours above it, to the front.
    void BringToFront();

    void OnPaint(wxPaintEvent& event);
    // Every key pressed anywhere in the window comes here first, whichever child has the focus.
    void OnKeyDown(wxKeyEvent& event);

    bool IsHelpOpen() const { return helpOpen; }
    wxMenu* GetSettingsMenu() const;
    // Keeps the window's size and place for the next start (written at close).
    dmWindowKeeper& GetWindowKeeper() const { return *keeper; }

    // Built the first time the settings command runs.
    dmSettingsDialog* settingsDialog = nullptr;
    // When set, receives the time-expired and sleep texts instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;
    // When set, called on an export's thread before it writes (tests hold the write with it).
    std::function<void()> beforeExport;

private:
    std::function<void(const std::optional<dmBroadcastOptions>&)> broadcastChosen;
    // The commands' handlers (Commands()).
    void Settings();
    void Broadcast();
    void ShowArbiterView();
    void Exit();
    void Reset();
    void Undo();
    void ShowHelp();
    // The program's name, version and licence, in the toolkit's About box.
    void ShowAbout();
    void ToggleFullScreen();
    void LeaveFullScreen();
    void ChooseLowTimeWarning(int index);
    void SayMoverTime();
    void SayOtherTime();
    // The menu items' state, read from the controller.
    void ShowCommandState();
    // A reply to what a player asked for (centred, as any box), or a message that comes at the
    // board while the players' hands are on their keys (dmBoardMessage).
    enum class MessageKind
    {
        reply,
        atTheBoard,
    };
    void ShowMessage(const wxString& text, MessageKind kind = MessageKind::reply);
    // Writes an export on a thread of its own, and says in the window how it went: `written` with
    // the file's place, or `failed` with the file and why.
    void ExportInBackground(const wxString& path, std::string text, const wxString& written, const wxString& failed);
    void ExportDone(const wxString& path, const std::string& failure, const wxString& written, const wxString& failed);
    // Shows a passing word in a line under the save problem's, for some seconds.
    void ShowNotice(const wxString& text);
    // The saves of the end of the program, the window's place with them, given a few seconds.
    void SaveAtEnd(const dmWindowPlace& place);

    dmConfigFile& configFile;
    // The arbiter's view opened from the File menu, while it is open; it goes with this window.
    wxWeakRef<wxFrame> arbiterView;
    dmController* controller = nullptr;
    wxStaticText* saveProblem = nullptr;
    bool helpOpen = false;
    dmGameLogFrame* gameLog = nullptr;
    dmHeldKeys heldKeys;
    std::unique_ptr<dmWindowKeeper> keeper;
    wxStaticText* notice = nullptr;
    wxTimer noticeTimer;
    int exportsUnderWay = 0;
    // How the last copy with clock times was made, offered again.
    // Held by the window alone: what another thread holds of it expires with the window.
    std::shared_ptr<dmFrame*> self = std::make_shared<dmFrame*>(this);
    std::unique_ptr<dmModalDialogs> modals;
    wxTimer closeRetry; // RequestClose again, while a modal dialog unwinds

    wxDECLARE_EVENT_TABLE();
};
