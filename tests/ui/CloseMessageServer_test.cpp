/*
 * Checks that the close-message server listens on a socket in a temporary folder, even where an
 * earlier listener used the same socket name there, and that the socket file gives no rights to
 * group or others. Three texts sent on separate connections must raise no ExternalCloseMessage.
 * Then "32000" followed by a newline must raise exactly one within two seconds.
 */
#include "platform/CloseMessageServer.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(CloseMessageServer, OnlyTheCloseMessageOfThisUserCounts) {
    QTemporaryDir folder;
    {
        // A socket file left by a dead copy does not stop the next one.
        QLocalServer stale;
        ASSERT_TRUE(stale.listen(folder.path() + QStringLiteral("/VorpSkylantern4700Meshwright.sock")));
    }
    CloseMessageServer server;
    ASSERT_TRUE(server.Listen(folder.path()));
    struct stat info {};
    ASSERT_EQ(stat(server.SocketPath().toLocal8Bit().constData(), &info), 0);
    // The mask 0077 keeps the group and other permission bits, which must all be clear.
    EXPECT_EQ(info.st_mode & 0077, 0u); // other users cannot connect
    QSignalSpy closes(&server, &CloseMessageServer::ExternalCloseMessage);

    for (const QByteArray& text :
         {QByteArray("3200"), QByteArray("hello world, a longer text"), QByteArray("320001")}) {
        QLocalSocket peer;
        peer.connectToServer(server.SocketPath());
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(text);
        peer.flush();
        // Waiting lets the event loop deliver each write before the peer is destroyed at the end
        // of the iteration.
        QTest::qWait(50);
    }
    EXPECT_EQ(closes.count(), 0);

    QLocalSocket peer;
    peer.connectToServer(server.SocketPath());
    ASSERT_TRUE(peer.waitForConnected(2000));
    peer.write("32000\n");
    peer.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes.count() == 1; }, 2000));
}
