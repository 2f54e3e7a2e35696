/*
 * Fills a DialogServices with working entries built on Qt's dialogs, the desktop's opener, the
 * settings file functions and the program's own windows. Windows call these entries instead of
 * opening dialogs directly, and several check first whether an entry is set, so a caller can
 * replace or leave out single ones. File choosers answer a cancelled dialog with an empty string,
 * and question boxes answer Escape with their cautious or cancelling button. The order inside
 * standard() matters at one place: the layout picture entry takes a copy of the set as filled up
 * to there.
 */
#include "ui/dialogs/dialog_services.h"

#include "model/texts.h"
#include "settings/settings_file.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/dialogs/key_settings_window.h"
#include "ui/dialogs/keyboard_layout_window.h"
#include "ui/dialogs/layout_picture_window.h"
#include "ui/dialogs/preferences.h"
#include "ui/dialogs/settings_file_folder.h"
#include "ui/skin/ui_text.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace zelvik {
namespace {

// The most a report's text is widened to before its lines wrap.
constexpr int kWidestReportText = 720;

// A message box's text as plain text, each line whole where the screen allows (a key that differs is
// one line), not wrapped at the narrow width message boxes keep to.
void showLinesWhole(QLabel* body, const QString& text) {
    // Plain text keeps characters such as < in the message from being read as markup.
    body->setTextFormat(Qt::PlainText);
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, body->fontMetrics().horizontalAdvance(line));
    // A widest line of 500 pixels gives a minimum width of 502; one of 900 is held to 720 and
    // wraps. The 2 extra pixels keep a line that just fits from wrapping.
    body->setMinimumWidth(std::min(widest + 2, kWidestReportText));
}

// How long the desktop's opener may take to say that it opened nothing (it looks up the program for
// the file's type first): still running after this, it runs the program it found.
constexpr int kOpenerVerdictMs = 3000;

// Opens a URL with the desktop's opener and says whether it did. Qt's own only starts the opener and
// counts that as done; xdg-open ends with 0 when a program took the URL, and with 3 (no program for
// it) or 4 (the program failed) when nothing opened it. On a desktop without a session of its own it
// runs the program it found until that ends: still running after a moment, it has opened the URL.
bool openWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, Qt opens the URL, and true then means only that Qt accepted the request.
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // Owned by the application object rather than by this function, since the process may still be
    // running when the function returns.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Nobody reads what the opener prints, so both output channels are discarded.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop verdict;
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &verdict, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &verdict, &QEventLoop::quit);
    // A process that fails to start sends errorOccurred but never finished. Without this
    // connection the wait would last until the timer ends it.
    QObject::connect(process, &QProcess::errorOccurred, &verdict, &QEventLoop::quit);
    process->start();
    patience.start(kOpenerVerdictMs);
    // A start that fails at once has already sent its signal, and a quit() before exec() has no
    // effect. The check skips a wait that only the timer would end. While the loop runs, the
    // program's other events are handled as usual.
    if (process->state() != QProcess::NotRunning) verdict.exec();
    // Still running here means that the timer ended the wait, which counts as opened.
    if (process->state() != QProcess::NotRunning) {
        // The program it found runs: the process is left to end with it, and forgotten then.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // UnknownError is what QProcess reports when no error has occurred, so a failed start and a
    // crash are ruled out before the exit code is looked at. An exit code of 3 gives false.
    const bool opened = process->error() == QProcess::UnknownError && process->exitStatus() == QProcess::NormalExit &&
                        process->exitCode() == 0;
    delete process;
    return opened;
}

} // namespace

DialogServices DialogServices::standard() {
    DialogServices s;
    s.message = [](QWidget* parent, const QString& text) {
        if (text.isEmpty()) return;
        QString shown = text;
        // Texts may carry Windows line ends; the box gets plain line feeds.
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::NoIcon, toQString(texts::kProgramName), shown, QMessageBox::Ok, parent);
        box.exec();
    };
    s.report = [](QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
        if (text.isEmpty()) return;
        QString shown = text;
        shown.replace("\r\n", "\n");
        const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information;
        // The box starts without a text because the title is set as its heading below, with the
        // message as the informative text under it.
        QMessageBox box(icon, title, QString(), QMessageBox::Ok, parent);
        // The title heads the box too: a desktop without a window manager draws no frame to show it.
        box.setTextFormat(Qt::RichText);
        // The heading is rich text, so the title is escaped to show its own < and & as they are.
        box.setText("<b>" + title.toHtmlEscaped() + "</b>");
        box.setInformativeText(shown);
        // Qt creates this label in setInformativeText(), so the search has to come after it. The
        // name is internal to Qt; if no label is found, the box still shows the text at its usual
        // width.
        if (auto* body = box.findChild<QLabel*>("qt_msgbox_informativelabel")) showLinesWhole(body, shown);
        box.exec();
    };
    // One chooser for both directions: saving accepts a new name, opening requires an existing
    // file. Only this entry remembers the folder, and only after a choice, so a cancelled dialog
    // leaves the starting place alone.
    s.chooseSettingsFile = [](QWidget* parent, bool save) {
        QSettings store(kSettingsOrganisation, kSettingsApplication);
        QFileDialog dialog(parent, QString(), settingsFileFolder(store));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Added when the typed name has no ending of its own: "office" is saved as "office.pro".
        dialog.setDefaultSuffix("pro");
        dialog.setNameFilter(settingsFileFilters());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        const QString chosen = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
        rememberSettingsFileFolder(store, chosen);
        return chosen;
    };
    s.chooseFirmwareFile = [](QWidget* parent, std::string_view language) {
        // The store is only read here: choosing a firmware file does not move the folder in which
        // settings files open.
        const QSettings store(kSettingsOrganisation, kSettingsApplication);
        QFileDialog dialog(parent, QString(), settingsFileFolder(store));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Firmware images first (the dialog's filters ignore the letter case: OLD.HEX too), then any file.
        dialog.setNameFilters({uiText(texts::firmware::kHexFiles, language), uiText(texts::firmware::kAllFiles, language)});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    };
    s.chooseBackupFile = [](QWidget* parent, const std::filesystem::path& folder) {
        // In the backups folder; before the first backup there is none, and the dialog starts where
        // settings files were last opened.
        const QString backups = QString::fromStdString(folder.string());
        // Only read, so that a visit to the backups does not make their folder the starting place
        // for settings files.
        const QSettings store(kSettingsOrganisation, kSettingsApplication);
        QFileDialog dialog(parent, QString(), QFileInfo(backups).isDir() ? backups : settingsFileFolder(store));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(settingsFileFilters());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    };
    s.choosePictureFile = [](QWidget* parent, const QString& folder, const QString& name, std::string_view language) {
        const QSettings store(kSettingsOrganisation, kSettingsApplication);
        // An empty folder means that the caller has no preference, and the settings file folder is
        // used.
        QFileDialog dialog(parent, uiText(texts::layoutPicture::kExportTitle, language),
                           folder.isEmpty() ? settingsFileFolder(store) : folder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The format follows the filter chosen where the name gives none.
        const QStringList filters{uiText(texts::layoutPicture::kPdfFiles, language),
                                  uiText(texts::layoutPicture::kSvgFiles, language),
                                  uiText(texts::layoutPicture::kPngFiles, language)};
        // Matches filters entry by entry; an added format needs its place in both lists at the
        // same position.
        const QStringList suffixes{"pdf", "svg", "png"};
        dialog.setNameFilters(filters);
        // The first filter is selected when the dialog opens and filterSelected is not sent for
        // it, so its suffix is set by hand.
        dialog.setDefaultSuffix(suffixes.first());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            // With the SVG filter chosen, "layout" becomes "layout.svg", while a typed
            // "layout.png" keeps its ending. A filter that is not in the list gives index -1 and
            // so falls back to the first suffix. The lists are captured by reference, which holds
            // because they live until exec() has returned.
            dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.first()));
        });
        dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    };
    // The dialog works on the caller's printer: after it is accepted, that object carries the
    // chosen printer and options.
    s.askPrint = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    s.pickColour = [](QWidget* parent, const QColor& initial, const QString& title) {
        // Returns an invalid colour when cancelled, which is how BacklightWindow::pickColour()
        // knows to change nothing.
        return QColorDialog::getColor(initial, parent, title);
    };
    s.offerSave = [](QWidget* parent, const QString& question, std::string_view language) {
        QString shown = question;
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::Question, toQString(texts::kProgramName), shown, QMessageBox::NoButton, parent);
        QPushButton* save = box.addButton(uiText(texts::firmware::kSave, language), QMessageBox::AcceptRole);
        QPushButton* skip =
            box.addButton(uiText(texts::firmware::kDontSave, language), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(uiText(texts::kCancel, language), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        // With buttons of its own the box needs to be told which one stands for Escape and for
        // closing the window.
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return SaveOffer::Save;
        if (box.clickedButton() == skip) return SaveOffer::DontSave;
        // Whatever was not clearly Save or Don't save counts as Cancel.
        return SaveOffer::Cancel;
    };
    s.confirm = [](QWidget* parent, const Question& question) {
        QString shown = question.text;
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::Question, question.title, shown, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(question.yes, QMessageBox::AcceptRole);
        QPushButton* no = box.addButton(question.no, QMessageBox::RejectRole);
        // Enter and Escape both answer no, so yes takes a deliberate click or key. offerSave is
        // the other way round and has Save on Enter.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    };
    s.askRestore = [](QWidget* parent, const QString& title, const QString& text, std::string_view language) {
        QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::RichText);
        box.setText("<b>" + title.toHtmlEscaped() + "</b>");
        box.setInformativeText(text);
        // Only the text format is set here; unlike in the report box the lines are not widened and
        // wrap at the box's usual width.
        if (auto* body = box.findChild<QLabel*>("qt_msgbox_informativelabel")) body->setTextFormat(Qt::PlainText);
        QPushButton* restore = box.addButton(uiText(texts::firmwareUpdate::kRestore, language), QMessageBox::AcceptRole);
        QPushButton* keep = box.addButton(uiText(texts::firmwareUpdate::kKeep, language), QMessageBox::RejectRole);
        // Enter restores, while Escape or closing the box keeps things as they are.
        box.setDefaultButton(restore);
        box.setEscapeButton(keep);
        box.exec();
        return box.clickedButton() == restore;
    };
    // The box behind offerToTryAgain(), which uses it in preference to a plain warning. Enter
    // tries again, Escape gives up.
    s.askTryAgain = [](QWidget* parent, const QString& title, const QString& text, std::string_view language) {
        QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::RichText);
        box.setText("<b>" + title.toHtmlEscaped() + "</b>");
        box.setInformativeText(text);
        if (auto* body = box.findChild<QLabel*>("qt_msgbox_informativelabel")) showLinesWhole(body, text);
        QPushButton* again = box.addButton(uiText(texts::busy::kTryAgain, language), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(uiText(texts::kCancel, language), QMessageBox::RejectRole);
        box.setDefaultButton(again);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == again;
    };
    s.openUrl = [](const QUrl& url) { return openWithDesktop(url); };
    // Asked anew at each call, since a desktop's tray can appear or go away while the program
    // runs.
    s.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    s.saveSettings = [](const Configuration& configuration, const ConfigurationViews& views, const std::string& path) {
        return writeSettingsFile(configuration, views, std::filesystem::path(path));
    };
    s.loadSettings = [](Configuration& configuration, ConfigurationViews& views, const std::string& path) {
        return readSettingsFile(configuration, views, std::filesystem::path(path));
    };
    // Held by a shared pointer, so copies of this set use the same Preferences object, while
    // another call of standard() makes a new one.
    s.preferences = std::make_shared<Preferences>();
    s.keySettings = [](QWidget* parent, Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                       std::string_view language) {
        return runKeySettings(parent, configuration, views, key, language);
    };
    s.backlightSettings = [](QWidget* parent, Configuration& configuration, DeviceSession& session,
                             std::string_view language) {
        // No services are passed on, so the window gets a fresh standard() set from the default
        // argument. Entries that a caller replaced in its own set do not reach it. The default is
        // evaluated only when this entry is called, so standard() does not call itself without
        // end.
        return runBacklightSettings(parent, configuration, session, language);
    };
    s.firmwareUpdate = [](QWidget* parent, const Configuration& configuration, const ConfigurationViews& views,
                          DeviceSession& session, std::string_view language) {
        return runFirmwareUpdate(parent, configuration, views, session, language);
    };
    // Captures the set by value, because the local s is gone once standard() has returned. The
    // copy holds what was assigned above; this entry itself and the keyboard layout entry below
    // are still unset in it. An entry that the layout picture window needs must therefore be
    // assigned before this line.
    s.layoutPicture = [s](QWidget* parent, const Configuration& configuration, const QString& title,
                          PictureCommand command, std::string_view language) {
        runLayoutPicture(parent, configuration, title, s, command, language);
    };
    s.chooseKeyboardLayout = &runKeyboardLayoutWindow;
    return s;
}

} // namespace zelvik
