#include "tests/app/fixture.h"

#include "app/commands.h"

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

// The menus built from the table are the ones the players have always had: texts, accelerators
// and order.
TEST_F(ProgramTest, TheMenusComeFromTheCommandTableAsBefore)
{
    Start();
    wxMenuBar* bar = frame()->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    struct Menu
    {
        const char* title;
        std::vector<std::string> items;
    };
    const Menu menus[] = {
        {"&File", {"&Export Game Log...", "---", "E&xit"}},
        {"&Settings",
         {"&Settings...\tS", "&Pause\tP", "&Low-time Warning", "  Off", "  5 s", "  10 s", "  30 s", "  1 min",
          "S&ound\tM"}},
        {"&View", {"&Full Screen\tF11", "&Game Log\tL"}},
    };
    for (size_t i = 0; i < std::size(menus); ++i)
    {
        SCOPED_TRACE(menus[i].title);
        EXPECT_EQ(bar->GetMenuLabel(i), menus[i].title);
        EXPECT_EQ(Items(*bar->GetMenu(i)), menus[i].items);
    }
}

TEST(CommandsTest, AKeyIsACommandsOnlyWithoutAltCtrlOrSuper)
{
    const dmCommand commands[] = {
        {.key = 'P'},
        {.key = WXK_F11},
        {.key = WXK_ESCAPE},
        {.id = 1}, // an item without a key
    };
    struct Case
    {
        int code;
        int modifiers;
        int found; // the row's key, or WXK_NONE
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
            EXPECT_EQ(found ? found->key : WXK_NONE, c.found);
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
