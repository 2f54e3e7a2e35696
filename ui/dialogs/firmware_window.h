// FirmwareWindow: reading the keyboard's version text and downloading a firmware image
// (Intel HEX text) into it.
//
// Get Version and the download run on the program's device worker and report back by posted
// notices; the bar follows the download on the 150 scale. The image is checked whole before the
// first record goes out: a damaged file is refused with the line and what is wrong in it, and the
// keyboard is not touched. While a download runs, Update, Get Version and closing the window only
// say that it is running, so the keyboard never has two users and the window never ends under a
// download. Before downloading a sound image the window offers, once, to save the configuration to
// a settings file. Update runs the whole firmware update (jobs/firmware_update.h): the keyboard's
// keys and colours kept as a backup file, the download, the wait for the keyboard's return and the
// comparison with the backup, each step named in the version field. The outcome is told with the
// backup's path and the new version; when the keyboard lost its layout the window offers Restore
// (the backup written back, verified) or Keep. "Open a backup…" chooses one of the backups (the file
// dialog starts in the backups folder) and closes the window, for the main window to open it as Open
// does; while a download runs it only says that one is running. When another program holds the
// keyboard, Update, Get Version and Restore say who and offer to try again; nothing is started.
#pragma once

#include "jobs/device_session.h"
#include "model/language.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/device_progress_window.h"

#include <memory>

class QLineEdit;

namespace zelvik {

class FirmwareWindow : public DeviceProgressWindow {
    Q_OBJECT

public:
    // What the window is waiting for from the device worker.
    enum class Activity { Idle, ReadingVersion, Downloading, Restoring };

    // `configuration` with its lists' `views` is what the window offers to save before a download;
    // both must outlive the window.
    FirmwareWindow(const Configuration& configuration, const ConfigurationViews& views, DeviceSession& session,
                   DialogServices services, std::string language, QWidget* parent = nullptr);
    ~FirmwareWindow() override;

    // Opening: names the window in its language, shapes, sizes and centres it, fills the
    // elements, places the version and path displays, progress 0.
    void begin();
    // begin(), then the modal loop.
    int run();

    Activity activity() const { return activity_; }
    // Whether the configuration was saved to a settings file when the window offered it.
    bool savedSettings() const { return savedSettings_; }
    // The keyboard's version text as it was read, and as the field shows it: whole, in a smaller type
    // where that makes it fit, else what fits, cut with "…" (the whole text is the field's accessible
    // description and Get Version's).
    QString versionText() const;
    QString shownVersionText() const;
    QString firmwarePath() const { return path_; }
    // The backup the last update made; empty before.
    QString backupPath() const { return backupPath_; }
    // The backup chosen with "Open a backup…"; empty while none is.
    QString backupToOpen() const { return backupToOpen_; }

public slots:
    void reject() override;

    ElementAccess accessOf(const SkinElement& e) const override;

protected:
    void onCommand(int id) override;
    void jobProgress(const JobProgress& progress) override;
    void jobFinished(const JobFinished& finished) override;

private:
    struct TaskResult;
    enum class Start { Started, GaveUp, Failed };

    // Starts a device task; while another program holds the keyboard, says so and offers to try
    // again. GaveUp when the user did not; Failed when the session did not start it for another reason.
    Start startTask(DeviceJob job, DeviceSession::KeyboardTask task);

    void chooseFile();
    void chooseBackup();
    void startDownload();
    bool offerToSave();
    void readVersion();
    void downloadEnded();
    void startRestore();
    void restoreEnded();
    void versionEnded(bool ok);
    // Says that a download is running; true when one is (the command must wait).
    bool refuseWhileDownloading();
    // Tells the user how something ended, titled; warn(): that it failed.
    void report(MessageKind kind, const BilingualText& title, const QString& text);
    void warn(const QString& text);
    void showVersion(const QString& version);

    const Configuration& configuration_;
    const ConfigurationViews& views_;
    DeviceSession& session_;
    DialogServices services_;
    QLineEdit* versionField_ = nullptr;
    QLineEdit* pathField_ = nullptr;
    QString path_;
    QString version_;
    QString backupPath_;
    QString backupToOpen_;
    Activity activity_ = Activity::Idle;
    bool saveOffered_ = false;
    bool savedSettings_ = false;
    std::shared_ptr<TaskResult> result_;
};

// Shows the firmware update window over `parent` and returns when it has closed: whether the
// configuration was saved to a settings file from it, and the backup chosen to open.
FirmwareWindowResult runFirmwareUpdate(QWidget* parent, const Configuration& configuration,
                                       const ConfigurationViews& views, DeviceSession& session,
                                       std::string_view language, DialogServices services = DialogServices::standard());

} // namespace zelvik
