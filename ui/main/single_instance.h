// SingleInstance: one configurator per user session.
//
// The first start of a session listens on a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR), named for the display the program shows on, so that two users, or two
// sessions of one user on different displays, each have their own. A later start in the same
// session hands what it was asked (a file to open, or nothing) to the first and ends; the first
// comes to the front and opens the file. Which start is the first is decided by a lock beside the
// socket that the kernel lets go with its holder, so a crashed configurator leaves nothing behind
// that stops the next start (no file of process numbers is trusted).
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace zelvik {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,      // this start is the session's configurator: it listens for later starts
        HandedOver, // a configurator runs in this session and has taken the request: end with 0
        NoAnswer,   // a configurator runs in this session but did not take the request in time
    };

    // The session's socket and lock in `runtimeFolder` (empty: the user's runtime folder), named for
    // `session` (empty: the display this program shows on, sessionName()).
    explicit SingleInstance(QString runtimeFolder = {}, QString session = {}, QObject* parent = nullptr);
    // Stops listening and lets the lock go: a start from then on is the first again.
    ~SingleInstance() override;

    // Becomes the session's configurator, or hands `file` (an absolute path; empty: only to come to
    // the front) to the one that runs, waiting a few seconds for it when it is still starting.
    Role start(const QString& file);
    // The first: stops listening (before the program ends); later starts are first again.
    void stop();

    // The display the program shows on, as a name: "x11-:0", "wayland-wayland-0", else the platform's.
    static QString sessionName();
    QString socketPath() const { return socketPath_; }

signals:
    // The first: a later start asked for the window, and to open `file` when it is not empty.
    void activated(const QString& file);

private:
    bool handOver(const QString& file) const;
    void takeConnection();

    QString socketPath_;
    QString lockPath_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

} // namespace zelvik
