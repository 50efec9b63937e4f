/*
 * Checks how the adapter list is built from interface address entries and a link-type lookup, how
 * a link type is read from a sysfs-style folder, and that the live list on this machine holds no
 * loopback adapter and no zero address.
 */
#include "platform/AdapterList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <net/if.h>
#include <net/if_arp.h>

namespace {

// The octets are copied in the given order into memory, so the result is a network-byte-order
// address whatever the host's byte order.
std::uint32_t Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t octets[4]{a, b, c, d};
    std::uint32_t address = 0;
    std::memcpy(&address, octets, 4);
    return address;
}

// Both flags are set on the adapters meant to be up; eth0 below carries neither.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

TEST(AdapterList, KeepsAdaptersThatAreUpInIndexOrderWithTheirFirstAddress) {
    const std::vector<InterfaceAddressEntry> entries{
        {"lo", 1, kUp | IFF_LOOPBACK, Address(127, 0, 0, 1)},
        {"wlan0", 4, kUp, Address(172, 16, 0, 9)},
        {"eth1", 3, kUp, Address(192, 0, 2, 100)},
        {"eth1:1", 3, kUp, Address(192, 0, 2, 101)},      // labelled secondary address of eth1
        {"eth0", 2, IFF_BROADCAST, Address(10, 0, 0, 5)}, // down
        {"tun0", 6, kUp, Address(10, 8, 0, 2)},
        {"ghost", 0, kUp, Address(10, 9, 0, 1)},  // vanished before its index was read
        {"../etc", 7, kUp, Address(10, 7, 0, 1)}, // not a name a path may be built from
    };
    // Only these three names have a link type and the lookup returns nullopt for any other; every
    // name asked for is recorded so the test can see which entries reached the lookup.
    const std::map<std::string, int> types{
        {"wlan0", ARPHRD_ETHER}, {"eth1", ARPHRD_ETHER}, {"tun0", ARPHRD_NONE}};
    std::vector<std::string> typeReads;
    const auto adapters = BuildAdapterList(entries, [&](const std::string& name) -> std::optional<int> {
        typeReads.push_back(name);
        const auto found = types.find(name);
        return found == types.end() ? std::nullopt : std::optional<int>(found->second);
    });

    // Three of eight remain: lo drops as loopback, eth0 as down, ghost for its index 0 and ../etc
    // for its name, and eth1:1 shares index 3 with eth1, whose first address is kept; the rest
    // come in index order 3, 4, 6.
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].name, "eth1");
    EXPECT_EQ(adapters[0].index, 3u);
    EXPECT_EQ(adapters[0].address, Address(192, 0, 2, 100));
    EXPECT_TRUE(adapters[0].ethernet);
    EXPECT_EQ(adapters[1].name, "wlan0"); // wireless adapters report Ethernet framing too
    EXPECT_TRUE(adapters[1].ethernet);
    EXPECT_EQ(adapters[2].name, "tun0");
    EXPECT_FALSE(adapters[2].ethernet);
    EXPECT_THAT(typeReads, ::testing::Not(::testing::Contains("../etc")));
}

TEST(AdapterList, ReadsTheLinkTypeFromSysfs) {
    // A folder unique to this process, removed first so files left by an earlier run cannot be
    // read.
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / ("mw-adapterlist-sysfs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "eth0");
    std::filesystem::create_directories(root / "sit0");
    std::filesystem::create_directories(root / "broken");
    std::ofstream(root / "eth0" / "type") << "1\n";
    std::ofstream(root / "sit0" / "type") << "776\n";
    std::ofstream(root / "broken" / "type") << "x\n";

    EXPECT_EQ(ReadSysfsLinkType(root.string(), "eth0"), ARPHRD_ETHER);
    EXPECT_EQ(ReadSysfsLinkType(root.string(), "sit0"), 776);
    EXPECT_EQ(ReadSysfsLinkType(root.string(), "broken"), std::nullopt);
    EXPECT_EQ(ReadSysfsLinkType(root.string(), "missing"), std::nullopt);
    // A name that steps out of the root is refused rather than read.
    EXPECT_EQ(ReadSysfsLinkType(root.string(), "../eth0"), std::nullopt);
    std::filesystem::remove_all(root);
}

TEST(AdapterList, LiveListNeverHoldsLoopback) {
    const auto adapters = ReadAdapterList();
    ASSERT_TRUE(adapters.has_value());
    for (const NetworkAdapter& adapter : *adapters) {
        EXPECT_NE(adapter.name, "lo");
        EXPECT_NE(adapter.address, 0u);
    }
}

} // namespace
