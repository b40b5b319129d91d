#include "tests/app/fixture.h"

#include <wx/toplevel.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <vector>

#include "display/backbuffer.h"
#include "display/clockface.h"

#include "app/boardmessage.h"
#include "app/windowkeeper.h"
#include "display/statuspanel.h"
#include "tests/display/segmentreader.h"

namespace
{
int HelpWindows()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == "Help" && !wxPendingDelete.Member(window))
            ++count;
    return count;
}

TEST_F(ProgramTest, MainWindowAsBuilt)
{
    Start();
    EXPECT_EQ(frame()->GetTitle(), "Duomark");
    EXPECT_EQ(frame()->GetSize(), wxSize(800, 600));
    EXPECT_TRUE(frame()->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(frame()->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame()->HasFlag(wxCLOSE_BOX));
    EXPECT_EQ(frame()->GetMinClientSize(), dmWindowKeeper::MinClientSize());
    // No smaller than that, however it is asked.
    frame()->SetClientSize(wxSize(100, 100));
    dmSettle();
    EXPECT_EQ(frame()->GetClientSize(), dmWindowKeeper::MinClientSize());
}

// The window opens where it was left, its size brought within the minimum and the screen (the
// test display is 1280 x 1024), and a place on no screen is not taken; a file without the window's
// group opens it as built.
TEST_F(ProgramTest, TheWindowOpensWhereItWasLeft)
{
    struct Case
    {
        const char* group;
        wxPoint position;
        wxSize client;
    };
    const wxSize smallest = dmWindowKeeper::MinClientSize();
    const Case cases[] = {
        {"", {50, 50}, {800, 575}},
        {"[Window]\nX=100\nY=80\nWidth=1000\nHeight=700\n", {100, 80}, {1000, 700}},
        {"[Window]\nX=5000\nY=80\nWidth=640\nHeight=480\n", {50, 50}, {640, 480}},
        {"[Window]\nX=-2000\nY=-2000\nWidth=10\nHeight=10\n", {50, 50}, smallest},
        {"[Window]\nX=0\nY=0\nWidth=30000\nHeight=30000\n", {0, 0}, {1280, 1024 - 25}},
        {"[Window]\nX=-300\nY=10\nWidth=abc\nHeight=600\n", {-300, 10}, {800, 575}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.group);
        WriteConfig(c.group);
        Start();
        dmSettle();
        EXPECT_EQ(frame()->GetPosition(), c.position);
        EXPECT_EQ(frame()->GetClientSize(), c.client);
        // The faces are laid out for the size the window opened at.
        EXPECT_EQ(dmBackBuffer::For(frame()).GetSize().x >= c.client.x, true);
        Close();
    }

    // Moved and resized, it is remembered at the close.
    Start();
    frame()->SetSize(wxRect(wxPoint(120, 90), frame()->ClientToWindowSize(wxSize(900, 640))));
    dmSettle();
    Close();
    UseConfig();
    const dmWindowPlace place = dmWindowPlace::Load(configFile());
    EXPECT_TRUE(place.hasPosition);
    EXPECT_EQ(wxPoint(place.x, place.y), wxPoint(120, 90));
    EXPECT_EQ(wxSize(place.width, place.height), wxSize(900, 640));
    EXPECT_FALSE(place.maximized);
    EXPECT_FALSE(place.fullScreen);

    // Full screen, the size and place it had before are kept, and that it was full screen.
    Start();
    frame()->ShowFullScreen(true);
    dmSettle();
    Close();
    UseConfig();
    const dmWindowPlace full = dmWindowPlace::Load(configFile());
    EXPECT_EQ(wxPoint(full.x, full.y), wxPoint(120, 90));
    EXPECT_EQ(wxSize(full.width, full.height), wxSize(900, 640));
    EXPECT_TRUE(full.fullScreen);
    Start();
    dmSettle();
    EXPECT_TRUE(frame()->IsFullScreen());
}

TEST_F(ProgramTest, TheSettingsDialogIsBuiltOnceAndReopensWhereItWasLeft)
{
    Start();
    // Nothing of it exists until the settings command first runs.
    EXPECT_EQ(frame()->settingsDialog, nullptr);
    wxRect first;
    frame()->CallAfter([this, &first] {
        first = frame()->settingsDialog->GetScreenRect();
        frame()->settingsDialog->Move(10, 20);
        Cancel();
    });
    Key('S');
    const wxRect main = frame()->GetScreenRect();
    EXPECT_EQ(first.GetSize(), wxSize(620, 600));
    EXPECT_NEAR(first.x + first.width / 2, main.x + main.width / 2, 1);
    EXPECT_NEAR(first.y + first.height / 2, main.y + main.height / 2, 1);

    const dmSettingsDialog* built = frame()->settingsDialog;
    wxPoint second;
    frame()->CallAfter([this, &second] {
        second = frame()->settingsDialog->GetPosition();
        Cancel();
    });
    Key('S');
    EXPECT_EQ(frame()->settingsDialog, built);
    EXPECT_EQ(second, wxPoint(10, 20));
}

TEST_F(ProgramTest, PauseItemFollowsTheKeys)
{
    Start();
    struct Step
    {
        int key;
        bool running, enabled;
        const char* label;
    };
    const Step steps[] = {
        {'P', false, false, "Unpause"},       // nothing runs yet; only the label changes
        {'p', true, false, "Pause"},          // the second P starts the side to move
        {WXK_CONTROL, true, true, "Pause"},   // White's move ends, Black's runs
        {'P', false, true, "Unpause"},
        {WXK_CONTROL, false, true, "Unpause"}, // not the side to move: nothing changes in the clocks
        {WXK_NUMPAD_ENTER, true, true, "Pause"}, // Black's key resumes
        {'R', false, false, "Pause"},
        {WXK_RETURN, false, true, "Unpause"}, // the key of the side not to move, while stopped
    };
    EXPECT_FALSE(pauseEnabled());
    for (const Step& step : steps)
    {
        Key(step.key);
        Pass(100);
        SCOPED_TRACE(step.key);
        EXPECT_EQ(game().IsClockRunning(), step.running);
        EXPECT_EQ(pauseEnabled(), step.enabled);
        EXPECT_EQ(pauseLabel(), step.label);
        EXPECT_EQ(game().PauseResumes(), wxString(step.label) == "Unpause");
    }
}

TEST_F(ProgramTest, HelpOpensOnceAndAgainAfterItIsClosed)
{
    Start();
    Key('H');
    Key('h');
    dmPumpEvents();
    EXPECT_EQ(HelpWindows(), 1);
    EXPECT_TRUE(frame()->IsHelpOpen());

    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == "Help")
            window->Close(false);
    dmPumpEvents();
    EXPECT_FALSE(frame()->IsHelpOpen());
    EXPECT_EQ(HelpWindows(), 0);
    Key('H');
    dmPumpEvents();
    EXPECT_EQ(HelpWindows(), 1);
}

TEST_F(ProgramTest, KeysInTheStatusPanelReachTheGame)
{
    Start();
    dmStatusPanel& panel = game().GetStatusPanel();
    // The toolkit hands a key to the focused window's ancestors, nearest first, before the window
    // itself sees it; the main window takes it whichever child has the focus.
    const std::pair<wxWindow*, int> presses[] = {
        {panel.GetLegendWindow(), WXK_CONTROL}, // starts White's clock
        {panel.GetStrip(), WXK_CONTROL},        // ends White's move
        {&panel, 'P'},                          // pauses Black's
    };
    for (const auto& [window, code] : presses)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        wxKeyEvent release(wxEVT_KEY_UP);
        release.m_keyCode = code;
        window->GetEventHandler()->ProcessEvent(release);
    }
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 2);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
    EXPECT_EQ(game().GetCurrent().GetState(), dmControlState::Paused);
}

// A message at the board (a fallen flag, a sleep) stands over the status panel, clear of both
// faces' frames. For its first moments it keeps the players' keys (both CTRLs, both ENTERs) from
// its button; other keys reach it at once (Escape closes it), and after those moments so do the
// players'.
TEST_F(ProgramTest, AMessageAtTheBoardStandsOverTheStatusPanelAndHoldsOffThePlayersKeys)
{
    Start();
    dmSettle();
    const wxRect panel = game().GetStatusPanel().GetScreenRect();
    const int facesTop = frame()->ClientToScreen(game().GetLeftFace().FrameRect().GetTopLeft()).y;
    const int playersKeys[] = {WXK_CONTROL, WXK_RETURN, WXK_NUMPAD_ENTER};
    for (const bool guarded : {true, false})
    {
        SCOPED_TRACE(guarded ? "in its first moments" : "afterwards");
        dmBoardMessage message(frame(), game().GetStatusPanel(), "WHITE's time has expired!", "Message",
                               guarded ? std::chrono::milliseconds(std::chrono::hours(1)) : std::chrono::milliseconds(0));
        wxRect where;
        std::vector<int> kept;
        message.CallAfter([&] {
            where = message.GetScreenRect();
            const auto press = [&](int code) {
                wxKeyEvent event(wxEVT_CHAR_HOOK);
                event.m_keyCode = code;
                event.SetEventObject(&message);
                if (message.GetEventHandler()->ProcessEvent(event) && message.IsModal())
                    kept.push_back(code);
            };
            for (int code : playersKeys)
                press(code);
            press('A');
            press(WXK_ESCAPE);
            if (message.IsModal())
                message.EndModal(wxID_ABORT);
        });
        EXPECT_NE(message.ShowModal(), wxID_ABORT) << "Escape closes it";
        EXPECT_EQ(kept, guarded ? std::vector<int>(std::begin(playersKeys), std::end(playersKeys)) : std::vector<int>{});
        EXPECT_NEAR(where.x + where.width / 2, panel.x + panel.width / 2, 1);
        EXPECT_LE(where.GetBottom(), facesTop) << "clear of the faces";
        EXPECT_TRUE(where.Intersects(panel));
    }
}

TEST_F(ProgramTest, ACloseRequestFromOutsideSavesLikeTheCloseBox)
{
    Start();
    Ctrl();
    Pass(2500);
    Ctrl();
    frame()->RequestClose();
    dmPumpEvents();
    EXPECT_EQ(wxGetApp().frame, nullptr); // gone with the window
    UseConfig();
    Start();
    EXPECT_EQ(white(), 60000 - 2500 + 10000);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
}
TEST_F(ProgramTest, LettersWithAltCtrlOrSuperAreLeftToTheToolkit)
{
    Start();
    Ctrl();
    Ctrl(); // Black's clock runs: a pause or a reset would show
    for (int modifiers : {int(wxMOD_ALT), int(wxMOD_CONTROL), int(wxMOD_META), wxMOD_ALT | wxMOD_SHIFT})
        for (int letter : {'P', 'R', 'S', 'H'})
        {
            SCOPED_TRACE(testing::Message() << "modifiers " << modifiers << ", " << char(letter));
            Key(letter, modifiers);
            dmPumpEvents();
            EXPECT_TRUE(game().IsClockRunning());
            EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 2);
            EXPECT_EQ(frame()->settingsDialog, nullptr);
            EXPECT_EQ(HelpWindows(), 0);
        }
    Key('P', wxMOD_SHIFT); // Shift alone keeps the command
    EXPECT_FALSE(game().IsClockRunning());
}

TEST_F(ProgramTest, AHeldPlayersKeyActsOnce)
{
    Start();
    // White to move: left's CTRL starts White's clock, a repeat of it does nothing more.
    Hold(WXK_CONTROL);
    Hold(WXK_CONTROL);
    Hold(WXK_CONTROL);
    EXPECT_TRUE(game().IsClockRunning());
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 1);
    Release(WXK_CONTROL);
    // Left ends White's move and keeps CTRL down; right answers with CTRL still held (the key
    // event carries the modifier); CTRL's repeats must not end White's new move.
    Hold(WXK_CONTROL);
    Key(WXK_RETURN, wxMOD_CONTROL);
    Hold(WXK_CONTROL, wxMOD_CONTROL);
    Hold(WXK_CONTROL, wxMOD_CONTROL);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 2);
    EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 2);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_TRUE(game().IsClockRunning());
    // Released and pressed again, it acts.
    Release(WXK_CONTROL);
    Ctrl();
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 3);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
}

TEST_F(ProgramTest, FullScreenFromTheViewMenuAndEscapeLeavesIt)
{
    Start();
    wxCommandEvent fullScreen(wxEVT_MENU, ID_FULLSCREEN);
    frame()->GetEventHandler()->ProcessEvent(fullScreen);
    EXPECT_TRUE(frame()->IsFullScreen());
    Key(WXK_ESCAPE);
    EXPECT_FALSE(frame()->IsFullScreen());
    frame()->GetEventHandler()->ProcessEvent(fullScreen);
    frame()->GetEventHandler()->ProcessEvent(fullScreen);
    EXPECT_FALSE(frame()->IsFullScreen());
    EXPECT_EQ(frame()->GetMenuBar()->FindMenuItem("View", "Full Screen"), ID_FULLSCREEN);
    EXPECT_EQ(frame()->GetMenuBar()->FindItem(ID_FULLSCREEN)->GetItemLabel(), "&Full Screen\tF11");
}

} // namespace

namespace
{
wxRect FaceBounds(const dmClockFace& face)
{
    wxRect all;
    for (const char* name : {"HOURS1", "HOURS0", "COLON1", "MINUTES1", "MINUTES0", "COLON0", "SECONDS1", "SECONDS0",
                             "TENTHS"})
        all.Union(face.GetElement(name)->GetBounds());
    return all;
}

// The faces follow the client area: at any size both stand whole in their halves, above the
// sides' labels, as large as the space allows; back at the size they were built for, every pixel
// is as it was.
TEST_F(ProgramTest, TheLayoutFollowsTheClientArea)
{
    Start();
    dmSettle();
    const wxImage built = dmBackBuffer::For(frame()).Snapshot();
    const wxSize original = frame()->GetClientSize();
    const int builtHeight = FaceBounds(game().GetLeftFace()).height;
    // Within the test display (1280 x 1024): wider, a Wayland client area, low and wide, small.
    const wxSize sizes[] = {{1280, 720}, {1264, 960}, {696, 396}, {1200, 300}, {640, 480}};
    std::vector<int> heights;
    for (const wxSize& size : sizes)
    {
        SCOPED_TRACE(wxString::Format("%d x %d", size.x, size.y).ToStdString());
        frame()->SetClientSize(size);
        dmSettle();
        ASSERT_EQ(frame()->GetClientSize(), size);
        const wxRect left = FaceBounds(game().GetLeftFace());
        const wxRect right = FaceBounds(game().GetRightFace());
        const int labelTop = (5 * size.y) / 8 - 5;
        EXPECT_TRUE(wxRect(0, 0, size.x / 2, labelTop).Contains(left)) << left.x << "," << left.y << " " << left.width;
        EXPECT_TRUE(wxRect(size.x / 2, 0, size.x - size.x / 2, labelTop).Contains(right))
            << right.x << "," << right.y << " " << right.width;
        EXPECT_GT(left.y, game().GetStatusPanel().GetRect().GetBottom());
        EXPECT_EQ(left.height, right.height);
        heights.push_back(left.height);
    }
    // The digits grow with the space they are given.
    EXPECT_GT(heights[0], builtHeight);
    EXPECT_LT(heights[2], builtHeight);
    EXPECT_LT(heights[3], heights[0]); // as high as a low window allows

    // A burst of size events, as a window dragged by its corner sends, is laid out and painted once,
    // for the size the window has when they have all been handled.
    const int layouts = game().GetRelayoutCount();
    for (const wxSize& size : {wxSize(700, 500), wxSize(720, 520), wxSize(740, 540), wxSize(760, 560), original})
    {
        frame()->SetClientSize(size);
        wxSizeEvent resized(frame()->GetSize(), frame()->GetId());
        resized.SetEventObject(frame());
        frame()->GetEventHandler()->ProcessEvent(resized);
    }
    dmSettle();
    EXPECT_EQ(game().GetRelayoutCount(), layouts + 1);
    const wxImage back = dmBackBuffer::For(frame()).Snapshot().GetSubImage(wxRect(original));
    const wxImage before = built.GetSubImage(wxRect(original));
    EXPECT_EQ(0, memcmp(back.GetData(), before.GetData(), static_cast<size_t>(original.x) * original.y * 3));
}
} // namespace

namespace
{
// View > Hide Leading Zero Hours: off at the start, then both faces show a time under an hour as
// minutes only (larger) and the screen is painted so; the choice is kept in the file for the next
// start, and taken back the same way.
TEST_F(ProgramTest, HideLeadingZeroHoursFromTheViewMenuIsRemembered)
{
    const auto menuItem = [this] { return frame()->GetMenuBar()->FindItem(ID_HIDE_ZERO_HOURS); };
    const auto choose = [&] {
        menuItem()->Check(!menuItem()->IsChecked()); // the toolkit checks the item before the event
        wxCommandEvent event(wxEVT_MENU, ID_HIDE_ZERO_HOURS);
        frame()->GetEventHandler()->ProcessEvent(event);
        dmSettle();
    };
    const auto faces = [this](bool minutesOnly) {
        for (const dmClockFace* face : {&game().GetLeftFace(), &game().GetRightFace()})
        {
            EXPECT_EQ(face->ShowsMinutesOnly(), minutesOnly);
            EXPECT_EQ(face->HidesZeroHours(), minutesOnly);
        }
    };
    Start();
    EXPECT_EQ(frame()->GetMenuBar()->FindMenuItem("View", "Hide Leading Zero Hours"), ID_HIDE_ZERO_HOURS);
    ASSERT_TRUE(menuItem()->IsCheckable());
    EXPECT_FALSE(menuItem()->IsChecked());
    faces(false);
    const int wholeUnit = game().GetLeftFace().GetUnit();

    choose();
    EXPECT_TRUE(menuItem()->IsChecked());
    faces(true);
    EXPECT_GT(game().GetLeftFace().GetUnit() * 3, wholeUnit * 4);
    // On the screen: the minutes' tens digit reads 0 and the tenths 0 (one minute each).
    const wxImage shown = dmBackBuffer::For(frame()).Snapshot();
    for (const dmClockFace* face : {&game().GetLeftFace(), &game().GetRightFace()})
    {
        EXPECT_EQ(dmReadDigit(shown, *face->GetElement("MINUTES0")), 1);
        EXPECT_EQ(dmReadDigit(shown, *face->GetElement("TENTHS")), 0);
    }

    Restart();
    EXPECT_TRUE(settings().preferences.hideZeroHours);
    EXPECT_TRUE(menuItem()->IsChecked());
    faces(true);
    choose();
    EXPECT_FALSE(menuItem()->IsChecked());
    faces(false);
    Restart();
    faces(false);
    EXPECT_FALSE(menuItem()->IsChecked());
}
} // namespace
