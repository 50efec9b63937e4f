#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// The private close message: another process of the same user connects to this copy's socket and
// writes "32000"; the program then ends as at the end of the session. Peers of other users are
// dropped, and anything else written is ignored.
class CloseMessageServer : public QObject {
    Q_OBJECT
public:
    // The message text a peer writes.
    static constexpr const char* kCloseMessage = "32000";

    explicit CloseMessageServer(QObject* parent = nullptr);

    // Listens on folder/VorpSkylantern4700Meshwright.sock (the folder of SingleInstance, which
    // this copy holds, so a socket file left there belongs to a dead copy and is replaced).
    bool Listen(const QString& folder);
    QString SocketPath() const { return server_.fullServerName(); }
    QString ErrorString() const { return server_.errorString(); }

signals:
    void ExternalCloseMessage();

private:
    void AcceptPending();

    QLocalServer server_;
};
