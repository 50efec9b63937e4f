// Reservations held by the rules: made for a listed client, reused, released only when no rule of
// either table still targets the host.
#include "link/Reservations.h"

#include "link/RuleRows.h"

#include <gtest/gtest.h>

namespace {

class Reservations : public ::testing::Test {
protected:
    Reservations() {
        FreeAllSlots(model.portForwarding);
        FreeAllSlots(model.parental);
        model.clients[0].IP = {192, 168, 0, 7};
        model.clients[0].MAC = "00:11:22:33:44:55";
        model.clients[3].IP = {192, 168, 0, 9}; // a record past a gap is still a client
        model.clients[3].MAC = "00:11:22:33:44:99";
    }

    void AddForward(const char* ip) {
        PortForwardingRule rule;
        rule.Description = "r";
        rule.IP = ip;
        rule.State = RuleOn;
        ASSERT_TRUE(AddRule(model.portForwarding, rule));
    }

    int InUse() const {
        int count = 0;
        for (const auto& entry : model.reserved)
            count += entry.InUse;
        return count;
    }

    RouterModel model;
};

TEST_F(Reservations, AListedClientIsReservedOnceWithItsMACAndPlainAddress) {
    model.reserved[0] = {FixedText<18>("AA:AA:AA:AA:AA:AA"), FixedText<16>("10.0.0.1"), 1};
    EXPECT_TRUE(ReserveAddress({192, 168, 0, 7}, model.clients, model.reserved));
    EXPECT_EQ(model.reserved[1].IP, "192.168.0.7");
    EXPECT_EQ(model.reserved[1].MAC, "00:11:22:33:44:55");
    EXPECT_EQ(model.reserved[1].InUse, 1);
    // Again, and from a text the router wrote with leading zeros: the same entry is reused.
    model.reserved[1].IP = "192.168.000.007";
    model.reserved[1].InUse = 0;
    EXPECT_TRUE(ReserveAddress({192, 168, 0, 7}, model.clients, model.reserved));
    EXPECT_EQ(model.reserved[1].IP, "192.168.0.7");
    EXPECT_EQ(InUse(), 2);
    EXPECT_TRUE(ReserveAddress({192, 168, 0, 9}, model.clients, model.reserved));
    EXPECT_EQ(model.reserved[2].MAC, "00:11:22:33:44:99");
}

TEST_F(Reservations, AHostWithoutAClientOrAFullTableReservesNothing) {
    const auto before = model.reserved;
    EXPECT_FALSE(ReserveAddress({192, 168, 0, 8}, model.clients, model.reserved));
    EXPECT_FALSE(ReserveAddress({0, 0, 0, 0}, model.clients, model.reserved)); // an empty record's address
    EXPECT_EQ(model.reserved, before);
    for (auto& entry : model.reserved)
        entry = {FixedText<18>("AA:AA:AA:AA:AA:AA"), FixedText<16>("10.0.0.1"), 1};
    EXPECT_FALSE(ReserveAddress({192, 168, 0, 7}, model.clients, model.reserved));
}

TEST_F(Reservations, ReleasedOnlyWhenNoRuleOfEitherTableTargetsTheHost) {
    AddForward("192.168.0.7");
    AddForward("192.168.0.7");
    ReserveForRulesInUse(model);
    ASSERT_EQ(InUse(), 1);

    // Deleting one of the two rules keeps the reservation.
    DeleteRow(model.portForwarding, 0);
    ReleaseAddress({192, 168, 0, 7}, model);
    EXPECT_EQ(InUse(), 1);

    // A parental rule for the host keeps it too once the last port forwarding rule is gone.
    model.parental[0].IP = {192, 168, 0, 7};
    DeleteRow(model.portForwarding, 0);
    ReleaseAddress({192, 168, 0, 7}, model);
    EXPECT_EQ(InUse(), 1);

    MarkFree(model.parental[0]);
    ReleaseAddress({192, 168, 0, 7}, model);
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(model.reserved[0].IP, "192.168.0.7"); // the texts stay
}

TEST_F(Reservations, ReservingForEveryRuleIsIdempotent) {
    AddForward("192.168.0.7");
    model.parental[0].IP = {192, 168, 0, 9};
    ReserveForRulesInUse(model);
    const auto once = model.reserved;
    ReserveForRulesInUse(model);
    EXPECT_EQ(model.reserved, once);
    EXPECT_EQ(InUse(), 2);
}

} // namespace
