/*
 * Checks that broker logins are judged alike from a dialog and from the command line, and that the
 * main window's menu items act on the result. The plain tests build dmBroadcastDialog directly or
 * pass an argument list to dmReadHallOptions, then compare the reason given or the options taken.
 * The ProgramTest cases run the whole program: ChooseAndAnswer queues the answer, opens the dialog
 * from the menu, and the test then reads the settings file, the status mark and the open windows.
 * Settings must be in place before the code that reads them runs, and the file is read only after
 * WaitForWrites. Password files are real ones on disk, because their mode and kind decide whether
 * they are taken.
 */
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/arbiterframe.h"
#include "app/broadcastdialog.h"
#include "display/statuspanel.h"
#include "tests/app/fixture.h"

namespace
{
// A password file with the given mode, removed with the object.
struct PasswordFile
{
    // CreateTempFileName also creates the file, so the name is taken from here on. The path is
    // kept as UTF-8 and turned back with FromUTF8 for each toolkit call.
    explicit PasswordFile(mode_t mode) : path(wxFileName::CreateTempFileName("duomark-password").utf8_string())
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the mode changes and before a test reads it. The second line is there to show that just
        // the first one is the password.
        std::ofstream(path) << "s3cret\nnot this line\n";
        ::chmod(path.c_str(), mode);
    }
    // Removes whatever has the name by then, which for one test below is a pipe and no longer the
    // file created here.
    ~PasswordFile() { wxRemoveFile(wxString::FromUTF8(path)); }
    std::string path;
};

dmBroadcastFields Good()
{
    // Leaves the user and the password file unset, so a test adds just the login it is about.
    return {.url = "mqtt://127.0.0.1:1", .event = "open-2027", .board = "7"};
}

TEST(BroadcastDialog, RefusesWhatTheCommandLineRefusesAndSaysWhy)
{
    // Mode 0644 lets others read the file, which is the reason for its refusal. The rows copy its
    // path alone, so the object has to outlive the loop.
    const PasswordFile shared(0644);
    const struct
    {
        dmBroadcastFields fields;
        const char* why; // a part of the reason shown
    } cases[] = {
        {{.url = "", .event = "open", .board = "1"}, "Give the broker's address"},
        {{.url = "http://host:1883", .event = "open", .board = "1"}, "is not a broker's address"},
        {{.url = "mqtt://host:99999", .event = "open", .board = "1"}, "is not a broker's address"},
        {{.url = "mqtt://host:1883", .event = "open/#", .board = "1"}, "the event's name"},
        {{.url = "mqtt://host:1883", .event = "open", .board = "0"}, "the board's number"},
        {{.url = "mqtt://host:1883", .event = "open", .board = "3x"}, "the board's number"},
        {{.url = "mqtt://host:1883", .event = "open", .board = "2", .passwordFile = shared.path},
         "only you can read"},
        {{.url = "mqtt://host:1883", .event = "open", .board = "2", .passwordFile = "/nonexistent/password"},
         "cannot be read"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.fields.url + " " + each.fields.event + " " + each.fields.board);
        dmBroadcastDialog dialog(nullptr, each.fields);
        // A dialog given an address has to open with its box ticked; the row with an empty address
        // may open either way.
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog.FindWindow("Enabled"))->GetValue() || each.fields.url.empty());
        // Ticked by hand for that row: a dialog that is switched off accepts its fields unchecked,
        // and Accept would then not refuse the empty address.
        dynamic_cast<wxCheckBox*>(dialog.FindWindow("Enabled"))->SetValue(true);
        EXPECT_FALSE(dialog.Accept());
        EXPECT_NE(dialog.GetProblem().Find(each.why), wxNOT_FOUND) << dialog.GetProblem();
        // The command line words the same faults with the option's name, as in "--event needs the
        // event's name"; that form must not reach the dialog.
        EXPECT_EQ(dialog.GetProblem().Find("--"), wxNOT_FOUND) << "a dialog has no options: " << dialog.GetProblem();
        EXPECT_FALSE(dialog.GetOptions());
    }
}

TEST(HallOptions, TheCommandLineTakesItsOptionsOrSaysWhichIsWrong)
{
    const PasswordFile own(0600);
    const PasswordFile shared(0644);
    // A named pipe of the user's own, mode 0600, that nothing writes to: opened to be read, it
    // would wait for a writer.
    const PasswordFile pipe(0600);
    // mkfifo fails when the name exists, so the temporary file has to go first.
    wxRemoveFile(wxString::FromUTF8(pipe.path));
    ASSERT_EQ(::mkfifo(pipe.path.c_str(), 0600), 0);
    using Args = std::vector<std::string>;
    const Args clock = {"--broadcast", "mqtt://hall:1884", "--event", "open", "--board", "3"};
    // Appends to a copy, so each row starts from the same complete broadcast command and differs
    // just by what it adds.
    const auto with = [&](Args more) {
        Args all = clock;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const struct
    {
        Args arguments;
        // A null here also selects the branch of the loop: with a reason the row must be refused,
        // without one the problem must be empty.
        const char* why; // a part of the reason, or none when taken
    } cases[] = {
        {{"--geometry", "800x600"}, nullptr}, // the toolkit's, and no broadcast
        {clock, nullptr},
        {with({"--broker-user", "board3", "--broker-password-file", own.path}), nullptr},
        {{"--broadcast", "mqtt://hall", "--event"}, "--event needs a value"},
        {with({"--arbiter", "mqtt://hall"}), "not both"},
        {{"--broadcast", "hall:1883", "--event", "open", "--board", "3"}, "not a broker's address"},
        {{"--broadcast", "mqtt://hall", "--event", "a b", "--board", "3"}, "--event needs the event's name"},
        {{"--broadcast", "mqtt://hall", "--event", "open", "--board", "10000"}, "--board needs the board's number"},
        {{"--broadcast", "mqtt://hall", "--event", "open"}, "--board needs the board's number"},
        {with({"--broker-user", "board3", "--broker-password-file", shared.path}), "only you can read"},
        {with({"--broker-user", "board3", "--broker-password-file", pipe.path}), "only you can read"},
        {with({"--broker-user", "board3", "--broker-password-file", "/dev/zero"}), "only you can read"},
        {with({"--broker-ca", "/nonexistent/hall-ca.crt"}), "cannot be read"},
        {with({"--broker-ca", pipe.path}), "is not a file"},
        {with({"--broker-ca", own.path}), nullptr}, // what it holds is the library's to judge
    };
    for (const auto& each : cases)
    {
        std::string line;
        for (const auto& argument : each.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const dmHallOptionsRead read = dmReadHallOptions(each.arguments);
        if (each.why)
        {
            EXPECT_NE(read.problem.Find(wxString::FromUTF8(each.why)), wxNOT_FOUND) << read.problem;
            // A refusal leaves both options unset, also where part of the line was good: the row
            // that adds --arbiter to a complete broadcast yields neither.
            EXPECT_FALSE(read.options.broadcast || read.options.arbiter);
            continue;
        }
        // Whether options were set is not asked here, since the toolkit's own arguments are taken
        // and yet give no broadcast. The values are checked after the loop.
        EXPECT_TRUE(read.problem.empty()) << read.problem;
    }
    const dmHallOptionsRead taken = dmReadHallOptions(with({"--broker-user", "board3"}));
    ASSERT_TRUE(taken.options.broadcast);
    // The scheme mqtt gives tls = false, and the port written in the address, 1884, is kept.
    EXPECT_EQ(taken.options.broadcast->broker, (dmBrokerUrl{.tls = false, .host = "hall", .port = 1884}));
    EXPECT_EQ(taken.options.broadcast->board, 3);
    EXPECT_TRUE(taken.options.broadcast->findPassword) << "a user without a file: the secret store's";
    // The arbiter's view is taken without --board, which a broadcast cannot do without.
    const dmHallOptionsRead view = dmReadHallOptions({"--arbiter", "mqtts://hall", "--event", "open"});
    ASSERT_TRUE(view.options.arbiter);
    // No port was written, so the scheme decides: mqtts gives 8883, the usual port for MQTT over
    // TLS.
    EXPECT_EQ(view.options.arbiter->broker.port, 8883);
    EXPECT_FALSE(view.options.arbiter->findPassword) << "no user, no password";
}

TEST(BroadcastDialog, TakesGoodFieldsAndTheSwitchOff)
{
    const PasswordFile own(0600);
    dmBroadcastFields fields = Good();
    fields.board = " 7 "; // as pasted
    fields.user = "board7";
    fields.passwordFile = own.path;
    dmBroadcastDialog dialog(nullptr, fields);
    ASSERT_TRUE(dialog.Accept()) << dialog.GetProblem();
    ASSERT_TRUE(dialog.GetOptions());
    EXPECT_EQ(dialog.GetOptions()->board, 7);
    EXPECT_EQ(dialog.GetOptions()->event, "open-2027");
    EXPECT_EQ(dialog.GetOptions()->password, "s3cret");
    // The blanks around " 7 " are gone from the fields as well as from the number, so the tidy
    // text is what a caller gets to save.
    EXPECT_EQ(dialog.GetFields().board, "7");
    EXPECT_TRUE(dialog.GetProblem().empty());

    // Switched off, what the fields hold is kept but not checked, and nothing starts.
    auto* on = dynamic_cast<wxCheckBox*>(dialog.FindWindow("Enabled"));
    // SetValue on a wxCheckBox sends no event, so Accept has to see the new state without being
    // told of the change.
    on->SetValue(false);
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow("Board"))->SetValue("nonsense");
    EXPECT_TRUE(dialog.Accept());
    // The same dialog was accepted with board 7 a moment ago; those options have to be cleared, or
    // a broadcast that was switched off would still start.
    EXPECT_FALSE(dialog.GetOptions());
    EXPECT_FALSE(dialog.GetFields().on);
    EXPECT_EQ(dialog.GetFields().board, "nonsense");
}

TEST(BroadcastDialog, APasswordIsTypedForAUserInPlaceOfAFileOrLookedUp)
{
    const PasswordFile own(0600);
    const struct
    {
        // The three inputs exclude or replace one another: a typed password needs a user and no
        // file, a file gives its first line, and a user alone leaves the password to be looked up.
        std::string user, typed, file;
        const char* why;         // a part of the refusal, or none when taken
        const char* password;    // what the broadcast logs in with
        bool findPassword;       // the secret store is to be asked at the start
    } cases[] = {
        {"", "typed", "", "needs the user name", "", false},
        {"board7", "typed", own.path, "not both", "", false},
        {"board7", " typed with spaces ", "", nullptr, " typed with spaces ", false},
        {"board7", "", "", nullptr, "", true},
        {"board7", "", own.path, nullptr, "s3cret", false},
        {"", "", "", nullptr, "", false},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.user + "/" + each.typed + "/" + each.file);
        dmBroadcastFields fields = Good();
        fields.user = each.user;
        fields.passwordFile = each.file;
        dmBroadcastDialog dialog(nullptr, fields);
        // The typed password goes in through the control after the dialog is built. Its blanks
        // must survive, unlike those around the board's number.
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow("Password"))->SetValue(wxString::FromUTF8(each.typed));
        if (each.why)
        {
            EXPECT_FALSE(dialog.Accept());
            EXPECT_NE(dialog.GetProblem().Find(each.why), wxNOT_FOUND) << dialog.GetProblem();
            // A refused dialog has no options, so the checks below, which dereference them, are
            // for accepted rows.
            continue;
        }
        ASSERT_TRUE(dialog.Accept()) << dialog.GetProblem();
        EXPECT_EQ(dialog.GetOptions()->password, each.password);
        EXPECT_EQ(dialog.GetOptions()->findPassword, each.findPassword);
    }
}

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const wxString& path)
{
    std::ifstream in(path.utf8_string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Chooses the menu item and answers the login dialog it opens (as a user would, through its
// fields and buttons) once the dialog is up.
void ChooseAndAnswer(wxWindow* frame, int item, const std::function<void(wxDialog&)>& answer)
{
    // Queued before the menu event, because a modal dialog keeps ProcessEvent from returning until
    // it is closed; the call then runs inside the dialog's own event loop. The answer is copied
    // into the queued call. When no dialog opens, the loop finds nothing modal and the answer is
    // not called.
    frame->CallAfter([answer] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<dmBroadcastDialog*>(window); dialog && dialog->IsModal())
                answer(*dialog);
    });
    wxCommandEvent chosen(wxEVT_MENU, item);
    frame->GetEventHandler()->ProcessEvent(chosen);
    // Runs what is still pending, including the queued call when no modal loop has run it.
    dmPumpEvents();
}

TEST_F(ProgramTest, TheBroadcastMenuItemKeepsItsFieldsAndStartsAndStopsTheBroadcast)
{
    const PasswordFile own(0600);
    // Written before Start so that the program reads it. HandEdited is a key the dialog does not
    // know, put there to see whether saving replaces the whole group.
    WriteConfig("[Broadcast]\nUrl=mqtt://127.0.0.1:1\nEvent=old\nBoard=2\nHandEdited=yes\n");
    Start();
    // Fills the dialog as a user would, and presses OK (twice: the first is refused).
    const auto fill = [this](const std::function<void(wxDialog&)>& edit) { ChooseAndAnswer(frame(), ID_BROADCAST, edit); };
    const auto set = [](wxDialog& dialog, const char* key, const std::string& value) {
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(key))->SetValue(wxString::FromUTF8(value));
    };
    // Sends the button's event straight to the dialog, whose handler decides whether it closes;
    // after a refusal it stays open and can be pressed again.
    const auto ok = [](wxDialog& dialog) {
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(press);
    };
    wxString refused, shownEvent;
    fill([&](wxDialog& dialog) {
        // Read before any edit, to show that the dialog opened with the event from the file.
        shownEvent = dynamic_cast<wxTextCtrl*>(dialog.FindWindow("Event"))->GetValue();
        set(dialog, "Board", "0");
        ok(dialog);
        // Copied between the two presses, while the reason for the first refusal still stands; the
        // dialog itself is not used after it closes.
        refused = static_cast<dmBroadcastDialog&>(dialog).GetProblem();
        set(dialog, "Event", "club-night");
        set(dialog, "Board", "12");
        set(dialog, "User", "board12");
        set(dialog, "PasswordFile", own.path);
        ok(dialog);
    });
    EXPECT_EQ(shownEvent, "old");
    EXPECT_NE(refused.Find("the board's number"), wxNOT_FOUND) << refused;
    // The file is written on another thread, so reading it before this wait could find the old
    // text.
    ASSERT_TRUE(configFile().WaitForWrites());
    const dmBroadcastFields kept = store().LoadBroadcast();
    // The address was never typed in this test: it came from the file, through the dialog, and
    // back.
    EXPECT_EQ(kept, (dmBroadcastFields{.on = true, .url = "mqtt://127.0.0.1:1", .event = "club-night", .board = "12",
                                       .user = "board12", .passwordFile = own.path}));
    const std::string text = FileText(configPath);
    // The settings hold the path of the password file, not the password read from it.
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("HandEdited"), std::string::npos) << "the group is the dialog's";
    // The broadcast runs at once: its mark is up.
    wxStaticText* mark = game().GetStatusPanel().GetLinkLabel();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->GetLabel().StartsWith("Broadcast")) << mark->GetLabel();
    // "Broadcast off" begins with "Broadcast" too, so the check above would not tell a running
    // broadcast from a stopped one.
    EXPECT_NE(mark->GetLabel(), "Broadcast off");
    // What a start reads from the file is what the dialog took.
    const dmHallOptionsRead atStart = dmCheckBroadcastFields(kept);
    ASSERT_TRUE(atStart.options.broadcast);
    EXPECT_EQ(atStart.options.broadcast->board, 12);

    fill([&](wxDialog& dialog) {
        dynamic_cast<wxCheckBox*>(dialog.FindWindow("Enabled"))->SetValue(false);
        ok(dialog);
    });
    ASSERT_TRUE(configFile().WaitForWrites());
    // Switching off changes the one flag and keeps the other fields, so the broadcast can be
    // switched on again without typing them. The check that a start uses then gives no options.
    EXPECT_FALSE(store().LoadBroadcast().on);
    EXPECT_EQ(store().LoadBroadcast().event, "club-night");
    EXPECT_FALSE(dmCheckBroadcastFields(store().LoadBroadcast()).options.broadcast);
    EXPECT_EQ(game().GetStatusPanel().GetLinkLabel()->GetLabel(), "Broadcast off");
}
// Lists the arbiter windows that are open. The toolkit deletes a closed frame later, and until
// then it stays in wxTopLevelWindows, so frames being deleted are left out.
std::vector<wxWindow*> Views()
{
    std::vector<wxWindow*> views;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<dmArbiterFrame*>(window) && !window->IsBeingDeleted())
            views.push_back(window);
    return views;
}

TEST_F(ProgramTest, TheArbiterViewOpensBesideARunningClockOnALoginOfItsOwn)
{
    const PasswordFile own(0600);
    Start();
    const auto view = [this](const std::function<void(wxDialog&)>& answer) {
        ChooseAndAnswer(frame(), ID_ARBITER_VIEW, answer);
    };
    const auto press = [](wxDialog& dialog, int id) {
        wxCommandEvent pressed(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(pressed);
    };
    const auto field = [](wxDialog& dialog, const char* key) {
        return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(key));
    };
    // Its Cancel opens nothing.
    bool asked = false;
    view([&](wxDialog& dialog) {
        asked = true;
        press(dialog, wxID_CANCEL);
    });
    // Shows that the dialog really came up; without this, finding no view would also pass if the
    // menu item did nothing.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Views().empty());

    // The clock's broadcast gives the broker and the event, not its login: the board's may only write.
    ASSERT_TRUE(store().SaveBroadcast({.on = false, .url = "mqtt://127.0.0.1:1", .event = "club", .board = "4",
                                       .user = "board4", .passwordFile = own.path}));
    Ctrl();
    // The sum falls by the time that passes whichever side is to move, so it shows that a clock
    // runs: from 120000 it has to reach 119000 after the Pass(1000) below.
    const int before = white() + black();
    wxString shown;
    view([&](wxDialog& dialog) {
        shown = field(dialog, "Url")->GetValue() + " " + field(dialog, "Event")->GetValue() + " [" +
                field(dialog, "User")->GetValue() + "]";
        // The same dialog class serves both logins, but a view has no board and no switch, so
        // these controls must be absent, not just empty.
        EXPECT_EQ(dialog.FindWindow("Board"), nullptr);
        EXPECT_EQ(dialog.FindWindow("Enabled"), nullptr);
        field(dialog, "User")->SetValue("arbiter");
        field(dialog, "PasswordFile")->SetValue(wxString::FromUTF8(own.path));
        press(dialog, wxID_OK);
    });
    // The empty brackets show that the user "board4" was not carried over from the broadcast's
    // login.
    EXPECT_EQ(shown, "mqtt://127.0.0.1:1 club []");
    ASSERT_EQ(Views().size(), 1u);
    Pass(1000);
    EXPECT_EQ(before - (white() + black()), 1000) << "the clock kept running";
    ASSERT_TRUE(configFile().WaitForWrites());
    EXPECT_EQ(store().LoadArbiter(), (dmBroadcastFields{.url = "mqtt://127.0.0.1:1", .event = "club",
                                                        .user = "arbiter", .passwordFile = own.path}));
    EXPECT_EQ(store().LoadBroadcast().user, "board4") << "the clock's own login stays";
    // Reset, because the first dialog set it; it has to stay false now, as an open view makes the
    // menu item skip the login.
    asked = false;
    view([&](wxDialog& dialog) {
        asked = true;
        press(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(Views().size(), 1u) << "one view, brought to the front";

    // It goes with the clock's window.
    Close();
    EXPECT_TRUE(Views().empty());
}
} // namespace
