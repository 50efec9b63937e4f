/*
 * Tests the NetworkManager DHCP backend against a Python fake of NetworkManager that runs on a
 * private dbus-daemon. PrivateBus writes a bus config into a temporary folder, starts dbus-daemon
 * on a socket there and reads the address it prints. FakeNetworkManager starts the fake on that
 * address with a JSON device list, and reads back the call log the fake writes into the same
 * folder. Each test builds a backend over a uniquely named connection from Connect, which TearDown
 * disconnects. It then checks the backend's results, the logged calls and, where limits matter,
 * how long a call took.
 */
#include "platform/NetworkManagerDhcp.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const QString kDbusDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString kPython = QStringLiteral("/usr/bin/python3"); // Debian's, where python3-dbus lives
const QString kFakeNetworkManager = QStringLiteral(MW_SOURCE_DIR "/tests/ui/support/fake_networkmanager.py");

// A child that dies with the test, even when the test itself crashes.
void StartChild(QProcess& process, const QString& program, const QStringList& arguments) {
    // setChildProcessModifier runs in the child between fork and exec, so the death signal belongs
    // to dbus-daemon or python3 itself and the kernel kills it when the parent goes away.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
}

void StopChild(QProcess& process) {
    // Only a running child is killed. The wait of up to 5 s lets the process be reaped before its
    // QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// A bus of our own, never the machine's: dbus-daemon on a socket in a temporary folder.
class PrivateBus {
public:
    PrivateBus() {
        QFile config(folder_.filePath(QStringLiteral("bus.conf")));
        // On failure the constructor returns with address_ empty, and SetUp turns that into a
        // failed assertion rather than a hang.
        if (!folder_.isValid() || !config.open(QIODevice::WriteOnly)) {
            return;
        }
        // A session-type bus listening on the socket "bus" inside the temporary folder, with
        // EXTERNAL auth and a policy that lets any client own any name and send to or receive from
        // anyone.
        config.write(
            QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                .arg(folder_.filePath(QStringLiteral("bus")))
                .toUtf8());
        // Closing flushes the config to disk before dbus-daemon is started and reads it.
        config.close();
        // --print-address=1 writes the bus address to stdout, which is read just below. --nofork
        // keeps the daemon as the direct child, so StopChild's kill reaches it.
        StartChild(daemon_, kDbusDaemon,
                   {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address=1"),
                    QStringLiteral("--nofork")});
        // Waits up to 10 s for the first line. If nothing arrives, address_ stays empty.
        if (daemon_.waitForReadyRead(10000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() { StopChild(daemon_); }

    const QString& Address() const { return address_; }
    QString Folder() const { return folder_.path(); }

private:
    // Declared first, so it is destroyed last: the folder holding the socket and the call log
    // outlives the daemon, which the destructor body kills.
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

// The fake NetworkManager on the private bus, with the devices given; it logs every call.
class FakeNetworkManager {
public:
    // The log lives in the bus folder, so it goes away with it. The fake gets the bus address, log
    // path and device JSON as arguments, in that order.
    FakeNetworkManager(const PrivateBus& bus, const char* devicesJson)
        : log_(bus.Folder() + QStringLiteral("/calls.log")) {
        StartChild(process_, kPython,
                   {kFakeNetworkManager, bus.Address(), log_, QString::fromUtf8(devicesJson)});
        // Ready only when the first stdout line, trimmed, is exactly "ready" within 10 s.
        // Otherwise the tests fail their assertion and print the fake's stderr.
        ready_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
    }
    ~FakeNetworkManager() { StopChild(process_); }

    bool Ready() const { return ready_; }
    // Not const, because reading takes the buffered stderr out of the QProcess.
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    // Rereads the whole log on each call and returns one entry per non-empty line. A missing log
    // gives an empty vector.
    std::vector<std::string> Calls() const {
        QFile file(log_);
        std::vector<std::string> calls;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty()) {
                    calls.push_back(line.toStdString());
                }
            }
        }
        return calls;
    }

private:
    QString log_;
    QProcess process_;
    bool ready_ = false;
};

// Short limits so that failing waits end within seconds. The tests that time a failure override
// only release or renew.
constexpr NetworkManagerDhcp::Limits kQuick{2000ms, 3000ms, 3000ms, 50ms};

class NetworkManagerDhcpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(kDbusDaemon) || !QFileInfo::exists(kPython)) {
            GTEST_SKIP() << "dbus-daemon or python3 missing: run scripts/setup";
        }
        // Failing here stops each test at once instead of letting it wait out its limits on a bus
        // that does not exist.
        ASSERT_FALSE(bus_.Address().isEmpty()) << "private dbus-daemon did not start";
    }
    void TearDown() override {
        for (const QString& name : connections_) {
            QDBusConnection::disconnectFromBus(name);
        }
    }

    QDBusConnection Connect(const QString& address) {
        // The counter is static, so names stay unique across every test in the run (mw-nm-test-1,
        // mw-nm-test-2, and so on). A reused name would give back an existing connection.
        static std::atomic<int> count{0};
        const QString name = QStringLiteral("mw-nm-test-%1").arg(++count);
        connections_.push_back(name);
        return QDBusConnection::connectToBus(address, name);
    }
    std::unique_ptr<NetworkManagerDhcp> Backend(NetworkManagerDhcp::Limits limits = kQuick) {
        return std::make_unique<NetworkManagerDhcp>(Connect(bus_.Address()), limits);
    }

    PrivateBus bus_;
    QStringList connections_;
};

TEST_F(NetworkManagerDhcpTest, AManagedDhcpInterfaceIsReleasedAndRenewedFromTheProbeThread) {
    // Two devices, with eth1 as the target, so a Disconnect logged for eth0 would show the wrong
    // device was chosen.
    FakeNetworkManager nm(bus_, R"([{"iface": "eth0"}, {"iface": "eth1"}])");
    ASSERT_TRUE(nm.Ready()) << nm.Errors().toStdString();
    const std::unique_ptr<NetworkManagerDhcp> dhcp = Backend();

    // The probe calls from a plain thread of its own, not from a Qt one.
    bool managed = false, released = false, renewed = false, managedAgain = false;
    std::thread probe([&] {
        managed = dhcp->Manages("eth1");
        released = dhcp->Release("eth1");
        renewed = dhcp->Renew("eth1", {});
        managedAgain = dhcp->Manages("eth1");
    });
    // The flags are read only after join, so the writes made on the probe thread are visible.
    probe.join();

    EXPECT_TRUE(managed);
    EXPECT_TRUE(released);
    EXPECT_TRUE(renewed);
    EXPECT_TRUE(managedAgain);
    const std::vector<std::string> calls = nm.Calls();
    EXPECT_THAT(calls, Contains("Disconnect eth1"));
    // The connection that was up before comes back on the same device.
    EXPECT_THAT(calls, Contains("ActivateConnection /org/freedesktop/NetworkManager/Settings/2 "
                                "/org/freedesktop/NetworkManager/Devices/2 /"));
    EXPECT_THAT(calls, Not(Contains("Disconnect eth0")));
}

TEST_F(NetworkManagerDhcpTest, AnInterfaceNotRunByNetworkManagerWithDhcpIsLeftAlone) {
    // Each device differs from a plain DHCP one in a single way: unmanaged, manual method, state
    // 30, link-local method, or garbled data.
    FakeNetworkManager nm(bus_, R"([{"iface": "eth0", "managed": false},
                                    {"iface": "eth1", "method": "manual"},
                                    {"iface": "eth2", "state": 30},
                                    {"iface": "eth3", "method": "link-local"},
                                    {"iface": "eth4", "garbled": true}])");
    ASSERT_TRUE(nm.Ready()) << nm.Errors().toStdString();
    const std::unique_ptr<NetworkManagerDhcp> dhcp = Backend();

    // eth9 is absent from the device list, and the empty name covers blank input. All of these
    // must give false.
    for (const std::string name : {"eth0", "eth1", "eth2", "eth3", "eth4", "eth9", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dhcp->Manages(name));
        EXPECT_FALSE(dhcp->Release(name));
        EXPECT_FALSE(dhcp->Renew(name, {}));
    }
    // Queries may appear in the log, but no call may be a Disconnect or an ActivateConnection.
    for (const std::string& call : nm.Calls()) {
        EXPECT_THAT(call, AllOf(Not(HasSubstr("Disconnect")), Not(HasSubstr("ActivateConnection"))));
    }
}

TEST_F(NetworkManagerDhcpTest, RenewGivesUpAtItsLimitWhenNoAddressComesBack) {
    FakeNetworkManager nm(bus_, R"([{"iface": "eth0", "renew": "never"}])");
    ASSERT_TRUE(nm.Ready()) << nm.Errors().toStdString();
    NetworkManagerDhcp::Limits limits = kQuick;
    // With renew at 1000 ms, Renew must take at least that long and still return well under 5000
    // ms.
    limits.renew = 1000ms;
    const std::unique_ptr<NetworkManagerDhcp> dhcp = Backend(limits);

    // The release has to succeed first, so that Renew has a connection to bring back.
    ASSERT_TRUE(dhcp->Release("eth0"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(dhcp->Renew("eth0", {}));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 5000ms);
}

TEST_F(NetworkManagerDhcpTest, AReleaseThatNeverTakesTheDeviceDownFailsAndPutsTheConnectionBack) {
    FakeNetworkManager nm(bus_, R"([{"iface": "eth0", "disconnect": "stuck"}])");
    ASSERT_TRUE(nm.Ready()) << nm.Errors().toStdString();
    NetworkManagerDhcp::Limits limits = kQuick;
    // The fake never takes eth0 down, so Release runs into this 500 ms limit.
    limits.release = 500ms;
    const std::unique_ptr<NetworkManagerDhcp> dhcp = Backend(limits);

    EXPECT_FALSE(dhcp->Release("eth0"));
    const std::vector<std::string> calls = nm.Calls();
    // The search starts at the first "Disconnect eth0", so the ActivateConnection has to come
    // after the attempt, not before it.
    const auto disconnect = std::find(calls.begin(), calls.end(), "Disconnect eth0");
    ASSERT_NE(disconnect, calls.end());
    EXPECT_TRUE(std::any_of(disconnect, calls.end(),
                            [](const std::string& call) { return call.starts_with("ActivateConnection"); }));
}

// Manages every interface; stands for dhclient.
struct Fallback final : DhcpBackend {
    bool Manages(const std::string&) override { return true; }
    // The comma operator counts the call, then returns true.
    bool Release(const std::string&) override { return ++releases, true; }
    bool Renew(const std::string&, const StopRequested&) override { return ++renewals, true; }
    // Each counter must end at exactly 1, showing the control handed each call to this backend
    // once.
    int releases = 0;
    int renewals = 0;
};

TEST_F(NetworkManagerDhcpTest, WithoutNetworkManagerOrWithoutABusTheNextBackendActs) {
    QTemporaryDir nowhere;
    // A socket path inside an empty temporary folder, so nothing listens there.
    const QString noBus = QStringLiteral("unix:path=") + nowhere.filePath(QStringLiteral("none"));
    // The first address is the private bus with no fake running, so no NetworkManager is on it.
    // The second has no bus at all.
    for (const QString& address : {bus_.Address(), noBus}) {
        SCOPED_TRACE(address.toStdString());
        auto fallback = std::make_unique<Fallback>();
        Fallback* dhclient = fallback.get();
        std::vector<std::unique_ptr<DhcpBackend>> backends;
        backends.push_back(std::make_unique<NetworkManagerDhcp>(Connect(address), kQuick));
        backends.push_back(std::move(fallback));
        // NetworkManagerDhcp is listed first, so the fallback acts only if the control passes the
        // interface on.
        ChoosingDhcpControl control(std::move(backends));

        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(control.Release("eth0"));
        EXPECT_TRUE(control.Renew("eth0", {}));
        // Both calls together must finish under 2000 ms, well before kQuick's release and renew
        // limits would expire.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
        EXPECT_EQ(dhclient->releases, 1);
        EXPECT_EQ(dhclient->renewals, 1);
    }
}

} // namespace
