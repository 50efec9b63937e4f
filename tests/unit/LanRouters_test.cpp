/*
 * Checks two text parsers used to find a LAN's routers. DefaultGateways reads a kernel
 * routing-table text and returns the gateway of each readable default route on the named
 * interface. LeaseServers reads a DHCP lease-file text and returns the server identifier of the
 * interface's last complete lease. Both return 32-bit words in network byte order, and the
 * expectations are built with Dotted so they match that form.
 */
#include "platform/LanRouters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the address as inet_pton stores it, in network byte order, so it compares directly with
// the parsers' output; for unreadable text inet_pton fails and the zero-initialized address makes
// the result 0.
std::uint32_t Dotted(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

TEST(LanRouters, DefaultGatewayOfTheInterface) {
    // 192.0.2.1 as the kernel prints a network-form word on this machine.
    char gateway[9];
    // The gateway column shows the network-order word printed as a host integer, so the expected
    // text depends on the host's byte order and is made here rather than written out. Eight hex
    // digits plus the terminator need the 9 bytes.
    std::snprintf(gateway, sizeof gateway, "%08X", Dotted("192.0.2.1"));
    // Only the fourth row is a default route on eth0 with a readable gateway. The eth1 row is on
    // another interface, the LAN row has a non-zero destination and a zero gateway, and the last
    // row is short with "zz" as gateway, so exactly one address is expected.
    const std::string table =
        std::string("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n") + "eth1\t00000000\t" +
        gateway + "\t0003\t0\t0\t0\t00000000\n" +               // other interface
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n" + // LAN route, no gateway
        "eth0\t00000000\t" + gateway + "\t0003\t0\t0\t100\t00000000\n" +
        "eth0\t00000000\tzz\t0003\n"; // unreadable
    EXPECT_THAT(DefaultGateways(table, "eth0"), ElementsAre(Dotted("192.0.2.1")));
    // An interface with no rows and an empty table both give an empty list rather than an error.
    EXPECT_THAT(DefaultGateways(table, "eth2"), IsEmpty());
    EXPECT_THAT(DefaultGateways("", "eth0"), IsEmpty());
}

TEST(LanRouters, ServerOfTheInterfacesLastLease) {
    const std::string leases = "lease {\n"
                               "  interface \"eth0\";\n"
                               "  fixed-address 192.0.2.100;\n"
                               "  option dhcp-server-identifier 192.0.2.9;\n"
                               "}\n"
                               "lease {\n"
                               "  interface \"eth1\";\n"
                               "  option dhcp-server-identifier 10.0.0.1;\n"
                               "}\n"
                               "lease {\n"
                               "  interface \"eth0\";\n"
                               "  option dhcp-server-identifier 192.0.2.1;\n"
                               "  renew 4 2026/12/14 10:00:00;\n"
                               "}\n"
                               "lease {\n"
                               "  interface \"eth0\";\n"
                               "  option dhcp-server-identifier 192.0.2.77;\n"; // cut off: not a lease
    EXPECT_THAT(LeaseServers(leases, "eth0"), ElementsAre(Dotted("192.0.2.1")));
    EXPECT_THAT(LeaseServers(leases, "eth1"), ElementsAre(Dotted("10.0.0.1")));
    // "eth" is a prefix of both interface names, and the match must be exact.
    EXPECT_THAT(LeaseServers(leases, "eth"), IsEmpty());
    // A lease whose server identifier is not an address gives no entry.
    EXPECT_THAT(LeaseServers("lease {\n interface \"eth0\";\n option dhcp-server-identifier x;\n}\n", "eth0"),
                IsEmpty());
}

} // namespace
