/*
 * Accepts local-socket connections, aborts those whose peer runs under another effective user id,
 * and watches each remaining socket for the close message, emitting ExternalCloseMessage when it
 * arrives.
 */
#include "platform/CloseMessageServer.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kSocketName = "VorpSkylantern4700Meshwright.sock";
// Longer input than the message cannot be it; stop reading such a peer.
constexpr qint64 kMaxMessageBytes = 16;

// SO_PEERCRED gives the peer's credentials as recorded when it connected; a failing getsockopt
// counts as another user.
bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &length) == 0 &&
           credentials.uid == geteuid();
}

} // namespace

CloseMessageServer::CloseMessageServer(QObject* parent) : QObject(parent) {
    // UserAccessOption limits the socket file to this user, and the peer check in AcceptPending is
    // a second gate.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &CloseMessageServer::AcceptPending);
}

bool CloseMessageServer::Listen(const QString& folder) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(kSocketName);
    // Removes a socket file left at the same path, since listen would otherwise fail on it.
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void CloseMessageServer::AcceptPending() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Every accepted socket, aborted ones included, is freed once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // peek leaves the bytes buffered, so a message split over several reads matches once
            // the rest arrives; trimmed lets "32000\n" match too.
            const QByteArray received = socket->peek(kMaxMessageBytes + 1).trimmed();
            if (received == kCloseMessage) {
                socket->disconnectFromServer();
                emit ExternalCloseMessage();
            } else if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
            }
        });
    }
}
