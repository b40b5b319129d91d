#include "tests/app/fixture.h"

#include "app/commands.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtk/gtk.h>

namespace
{
// One line per item, in the menu's order: its label with the accelerator, a submenu's items
// indented under it, "---" for a separator.
std::vector<std::string> Items(const wxMenu& menu, const std::string& indent = "")
{
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        items.push_back(indent + (item->IsSeparator() ? "---" : item->GetItemLabel().ToStdString()));
        if (const wxMenu* submenu = item->GetSubMenu())
            for (const std::string& inner : Items(*submenu, indent + "  "))
                items.push_back(inner);
    }
    return items;
}

// The menus built from the table are the ones the players have always had (texts, accelerators
// and order), and the Help menu at the end.
TEST_F(ProgramTest, TheMenusComeFromTheCommandTableAsBefore)
{
    Start();
    wxMenuBar* bar = frame()->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    struct Menu
    {
        const char* title;
        std::vector<std::string> items;
    };
    const Menu menus[] = {
        {"&File", {"&Export Game Log...", "Add Clock &Times to PGN...", "&Arbiter View...", "---", "E&xit"}},
        {"&Edit", {"&Undo Last Press\tU"}},
        {"&Settings",
         {"&Settings...\tS", "&Pause\tP", "&Low-time Warning", "  Off", "  5 s", "  10 s", "  30 s", "  1 min",
          "S&ound\tM", "After a flag: keep the clocks", "---", "&Broadcast..."}},
        {"&View", {"&Full Screen\tF11", "&Game Log\tL", "&Hide Leading Zero Hours"}},
        {"S&peech", {"&Time of the Side to Move\tT", "Time of the &Other Side\tShift+T", "&Announcements"}},
        {"&Help", {"&Keys and Modes\tH", "&About"}},
    };
    for (size_t i = 0; i < std::size(menus); ++i)
    {
        SCOPED_TRACE(menus[i].title);
        EXPECT_EQ(bar->GetMenuLabel(i), menus[i].title);
        EXPECT_EQ(Items(*bar->GetMenu(i)), menus[i].items);
    }
}

// The toolkit's About box while one is shown, or null.
GtkAboutDialog* AboutBox()
{
    GList* windows = gtk_window_list_toplevels();
    GtkAboutDialog* about = nullptr;
    for (GList* window = windows; window; window = window->next)
        if (GTK_IS_ABOUT_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            about = GTK_ABOUT_DIALOG(window->data);
    g_list_free(windows);
    return about;
}

// The file's text, empty when it cannot be read.
std::string FileText(const char* path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Help > Keys and Modes opens the help window; Help > About shows the program's name, the build's
// version and the licence the metainfo declares, over the main window.
TEST_F(ProgramTest, TheHelpMenusItemsRun)
{
    Start();
    const auto choose = [&](int id) {
        ASSERT_NE(frame()->GetMenuBar()->FindItem(id), nullptr) << id;
        wxCommandEvent event(wxEVT_MENU, id);
        frame()->GetEventHandler()->ProcessEvent(event);
        dmPumpEvents();
    };
    choose(ID_HELP_KEYS);
    EXPECT_TRUE(frame()->IsHelpOpen());

    ASSERT_EQ(AboutBox(), nullptr);
    choose(ID_ABOUT);
    GtkAboutDialog* about = AboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(gtk_about_dialog_get_program_name(about), "Duomark");
    EXPECT_STREQ(gtk_about_dialog_get_version(about), DUOMARK_VERSION);
    const std::string metainfo = FileText(DUOMARK_METAINFO);
    // The licence the metainfo declares, or none where it declares none.
    const auto from = metainfo.find("<project_license>");
    const auto to = metainfo.find("</project_license>");
    const char* shown = gtk_about_dialog_get_license(about);
    if (from == std::string::npos)
        EXPECT_TRUE(shown == nullptr || *shown == '\0') << shown;
    else
    {
        ASSERT_LT(from, to);
        const std::string licence = metainfo.substr(from + 17, to - from - 17);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(std::string(shown).find(licence), std::string::npos);
    }
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(about)), GTK_WINDOW(frame()->GetHandle()));
    gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_CLOSE);
    dmPumpEvents();
    EXPECT_EQ(AboutBox(), nullptr);
}

TEST(CommandsTest, AKeyIsACommandsOnlyWithoutAltCtrlOrSuper)
{
    const dmCommand commands[] = {
        {.key = 'P'},
        {.key = WXK_F11},
        {.key = WXK_ESCAPE},
        {.id = 1}, // an item without a key
        {.key = 'T'},
        {.key = 'T', .shift = true}, // a letter that is a command of its own with Shift
    };
    struct Case
    {
        int code;
        int modifiers;
        int found;            // the row's key, or WXK_NONE
        bool shifted = false; // the row taken with Shift
    };
    const Case cases[] = {
        {'P', wxMOD_NONE, 'P'},
        {'p', wxMOD_NONE, 'P'},
        {'P', wxMOD_SHIFT, 'P'}, // Shift is left alone on a letter
        {'P', wxMOD_ALT, WXK_NONE},
        {'P', wxMOD_CONTROL, WXK_NONE},
        {'P', wxMOD_META, WXK_NONE},
        {WXK_F11, wxMOD_NONE, WXK_F11},
        {WXK_F11, wxMOD_SHIFT, WXK_NONE}, // any other key only on its own
        {WXK_ESCAPE, wxMOD_NONE, WXK_ESCAPE},
        {WXK_ESCAPE, wxMOD_CONTROL, WXK_NONE},
        {'Q', wxMOD_NONE, WXK_NONE},
        {WXK_RETURN, wxMOD_NONE, WXK_NONE},
        // A key that writes a character the toolkit has no code for, and that has no Latin letter
        // (here the event has no hardware key code either), is not the item without a key.
        {WXK_NONE, wxMOD_NONE, WXK_NONE},
        {'T', wxMOD_NONE, 'T'},
        {'t', wxMOD_SHIFT, 'T', true},
        {'T', wxMOD_SHIFT | wxMOD_ALT, WXK_NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.code << ", modifiers " << c.modifiers);
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = c.code;
        event.m_altDown = (c.modifiers & wxMOD_ALT) != 0;
        event.m_controlDown = (c.modifiers & wxMOD_CONTROL) != 0;
        event.m_metaDown = (c.modifiers & wxMOD_META) != 0;
        event.m_shiftDown = (c.modifiers & wxMOD_SHIFT) != 0;
        const dmCommand* found = dmCommandForKey(commands, event);
        if (c.found == WXK_NONE)
            EXPECT_EQ(found, nullptr);
        else
        {
            EXPECT_EQ(found ? found->key : WXK_NONE, c.found);
            EXPECT_EQ(found && found->shift, c.shifted);
        }
    }
}

// F11 was the menu's accelerator; the table's key now: it still goes into full screen and back.
TEST_F(ProgramTest, F11TogglesFullScreenAndEscapeOnlyLeavesIt)
{
    Start();
    Key(WXK_ESCAPE); // not full screen: not ours
    EXPECT_FALSE(frame()->IsFullScreen());
    Key(WXK_F11);
    EXPECT_TRUE(frame()->IsFullScreen());
    Key(WXK_F11);
    EXPECT_FALSE(frame()->IsFullScreen());
    Key(WXK_F11);
    Key(WXK_ESCAPE);
    EXPECT_FALSE(frame()->IsFullScreen());
}
} // namespace
