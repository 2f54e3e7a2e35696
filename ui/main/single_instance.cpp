#include "ui/main/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zelvik {
namespace {

// A later start waits this long for a first one that is still starting (it holds the lock but does
// not listen yet), or that takes a moment to answer.
constexpr int kHandOverLimitMs = 10000;
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
constexpr int kRetryMs = 50;
// A request is one line; anything longer is not one of ours.
constexpr qint64 kMaxRequest = 64 * 1024;

// The request: "show", or "open " and the file as an encoded URL (no line ends, whatever the name).
QByteArray request(const QString& file) {
    if (file.isEmpty()) return "show\n";
    return "open " + QUrl::fromLocalFile(file).toEncoded() + "\n";
}

QString fileOfRequest(const QByteArray& line) {
    if (!line.startsWith("open ")) return {};
    return QUrl::fromEncoded(line.mid(5)).toLocalFile();
}

QString safeName(const QString& text) {
    QString name;
    for (const QChar c : text)
        name += c.isLetterOrNumber() || c == '-' || c == '.' || c == ':' ? c : QChar('_');
    return name;
}

} // namespace

SingleInstance::SingleInstance(QString runtimeFolder, QString session, QObject* parent) : QObject(parent) {
    if (runtimeFolder.isEmpty())
        runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (session.isEmpty()) session = sessionName();
    QDir().mkpath(runtimeFolder);
    const QString base = runtimeFolder + "/zelvik-" + safeName(session);
    socketPath_ = base + ".socket";
    lockPath_ = base + ".lock";
}

SingleInstance::~SingleInstance() {
    stop();
}

QString SingleInstance::sessionName() {
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb") return "x11-" + qEnvironmentVariable("DISPLAY");
    if (platform.startsWith("wayland")) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return "wayland-" + (display.isEmpty() ? QString("wayland-0") : display);
    }
    return platform.isEmpty() ? QString("none") : platform;
}

SingleInstance::Role SingleInstance::start(const QString& file) {
#if defined(Q_OS_UNIX)
    lockFd_ = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
#endif
    const QDeadlineTimer deadline(kHandOverLimitMs);
    for (;;) {
        bool first = true;
#if defined(Q_OS_UNIX)
        // Without a lock file (a runtime folder that cannot be written) every start is a first one.
        first = lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
#endif
        if (first) {
            // A socket file left by a configurator that ended without removing it goes first.
            QLocalServer::removeServer(socketPath_);
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            connect(server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
            // A server that cannot listen leaves this start a configurator of its own, as before.
            server_->listen(socketPath_);
            return Role::First;
        }
        if (handOver(file)) return Role::HandedOver;
        if (deadline.hasExpired()) return Role::NoAnswer;
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::stop() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
#if defined(Q_OS_UNIX)
    if (lockFd_ >= 0) ::close(lockFd_); // the lock goes with it
#endif
    lockFd_ = -1;
}

bool SingleInstance::handOver(const QString& file) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(request(file));
    if (!socket.waitForBytesWritten(kConnectMs)) return false;
    QByteArray answer;
    QDeadlineTimer deadline(kAnswerMs);
    while (!answer.contains('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
        answer += socket.readAll();
    }
    return answer.startsWith("ok\n");
}

void SingleInstance::takeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequest).trimmed();
            if (line != "show" && !line.startsWith("open ")) {
                socket->abort();
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            emit activated(fileOfRequest(line));
        });
    }
}

} // namespace zelvik
