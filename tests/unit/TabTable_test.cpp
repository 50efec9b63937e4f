/*
 * Checks TabsLeftBy, which gives one TabState for each of pages 0 to 8 from the tray menu item
 * that opened the window, whether the user is authorized, and whether the router is reachable.
 * Letters turns a row into the states' character values so that a whole row compares as one
 * string. The other tests check which pages need a login and how SwitchesFor turns a state and the
 * operation mode into PageSwitches.
 */
#include "core/TabTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Letters(const TabRow& row) {
    std::string letters;
    for (TabState state : row) {
        // Each TabState's value is a letter (P, H, S, G), so casting it to char spells the row.
        letters += static_cast<char>(state);
    }
    return letters;
}

struct TabCase {
    TrayMenuItem item;
    bool authorized;
    bool reachable;
    const char* expected; // pages 0 to 8
};

} // namespace

TEST(TabTable, EveryTrayMenuRowLeavesItsTabs) {
    using enum TrayMenuItem;
    // When the user is authorized and the router is reachable, every item gives the same row
    // "SSGGGSSSS".
    const TabCase cases[] = {
        {NetworkOverview, false, true, "PHHHHHHHH"},
        {NetworkOverview, false, false, "PHHHHHHHH"},
        {NetworkOverview, true, true, "SSGGGSSSS"},
        {NetworkOverview, true, false, "SHHHHHSHH"},
        {Diagnostics, false, true, "HHHHHHPHH"},
        {Diagnostics, false, false, "HHHHHHPHH"},
        {Diagnostics, true, true, "SSGGGSSSS"},
        {Diagnostics, true, false, "HHHHHHSHS"},
        {About, false, true, "HHHHHHHHP"},
        {About, false, false, "HHHHHHHHP"},
        {About, true, true, "SSGGGSSSS"},
        {About, true, false, "HHHHHHSHS"},
        {RouterSettings, false, true, "PHHHHHPHP"}, // the gate shows the rest once passed
        {RouterSettings, true, true, "SSGGGSSSS"},
        {RouterSettings, false, false, "HHHHHHSHS"},
        {RouterSettings, true, false, "HHHHHHSHS"},
    };
    for (const TabCase& c : cases) {
        EXPECT_EQ(Letters(TabsLeftBy(c.item, c.authorized, c.reachable)), c.expected)
            << "item " << static_cast<int>(c.item) << " authorized " << c.authorized << " reachable "
            << c.reachable;
    }
}

TEST(TabTable, OnlyTheOverviewDiagnosticsAndAboutNeedNoLogin) {
    std::string needs;
    for (int i = 0; i < kPageCount; ++i)
        needs += NeedsLogin(static_cast<PageIndex>(i)) ? 'L' : '-';
    // Pages 0, 6 and 8 need no login; every other page does.
    EXPECT_EQ(needs, "-LLLLL-L-");
}

TEST(TabTable, GatewayPagesFollowTheOperationMode) {
    // G depends on the operation mode: both switches are on in one mode and both off in the other,
    // while P, S and H ignore it.
    EXPECT_EQ(SwitchesFor(TabState::G, true), (PageSwitches{true, true}));
    EXPECT_EQ(SwitchesFor(TabState::G, false), (PageSwitches{false, false}));
    EXPECT_EQ(SwitchesFor(TabState::P, false), (PageSwitches{false, true}));
    EXPECT_EQ(SwitchesFor(TabState::S, false), (PageSwitches{true, true}));
    EXPECT_EQ(SwitchesFor(TabState::H, true), (PageSwitches{false, false}));
}
