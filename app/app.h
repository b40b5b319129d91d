#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "app/broadcastoptions.h"
#include "app/secretstore.h"

class dmBoardPublisher;
class dmConfigFile;
class dmController;
class dmFrame;
class dmSettingsStore;
class dmSingleInstance;
class wxCloseEvent;
class dmTimeSource;

// Builds the program at start-up, or hands over to a program already running on the same
// configuration file, and ends it on a termination signal.
class dmApp : public wxApp
{
public:
    dmApp();
    ~dmApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // The start-up sequence, on the given time source (tests pass a manual one), with the settings
    // and the window's place kept in the configuration file, which outlives the program's window.
    void Build(const dmTimeSource& timeSource, dmConfigFile& configFile);

    // The main window while it exists; null once it is destroyed.
    wxWeakRef<dmFrame> frame;
    // The game's controller, made with the main window and ended at its close; null before and after.
    dmController* GetController() const { return controller.get(); }

    // When set, receives the time-expired text instead of the modal message box (tests).
    std::function<void(const wxString&)> messageSink;

    // Has the main window show why the settings or the game's log are not being kept, or nothing.
    void ShowSaveProblem();
    // Broadcasts the board with these options from now on, in place of any broadcast before;
    // nothing: no more broadcast.
    void SetBroadcast(const std::optional<dmBroadcastOptions>& options);
    // A later start is no longer told that this program came to the front: it is ending. The later
    // start waits and plays once this one has ended, on the game it saved.
    void StopAnswering();

private:
    std::unique_ptr<dmSingleInstance> instance; // the program's claim on its configuration file
    std::unique_ptr<dmSettingsStore> store;     // the settings in the configuration file
    // Draws into the main window: it goes before the window does (OnMainWindowClose).
    std::unique_ptr<dmController> controller;
    // The board's broadcast, when the command line asks for one; closed before the controller.
    std::unique_ptr<dmBoardPublisher> publisher;
    // Where a broadcast's password may be kept; what it is still asked goes with the broadcast.
    dmSecretStore secrets;
    // Starts the broadcast the command line asks for, if any.
    void StartBroadcast();
    // Gives "offline" this long to go out, with the window's thread waiting meanwhile.
    void EndBroadcast(std::chrono::milliseconds wait = std::chrono::seconds(2));
    int exitCode = -1;                          // set when this start hands over to another
    dmHallOptionsRead hallOptions;              // from the command line
    void InstallSignalHandlers();
    // The end of the program: no later start is answered any more, the window leaves the screen
    // and everything is saved, and the controller ends before the window it draws into.
    void OnMainWindowClose(wxCloseEvent& event);
    // Shows the configuration file's and the game log's save problems in the main window as they
    // come and go.
    void WatchSaves();
    // While the game's log cannot be written, its lines are tried again now and then, so that they
    // reach the disk once it takes them also when no move is played.
    wxTimer logRetry;
};

wxDECLARE_APP(dmApp);
