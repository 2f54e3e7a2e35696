#include "ui/dialogs/dialog_services.h"

#include "model/texts.h"
#include "settings/settings_file.h"
#include "ui/skin/ui_text.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace zelvik {

DialogServices DialogServices::standard() {
    DialogServices s;
    s.message = [](QWidget* parent, const QString& text) {
        if (text.isEmpty()) return;
        QString shown = text;
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::NoIcon, "Zelvik", shown, QMessageBox::Ok, parent);
        box.exec();
    };
    s.pickColour = [](QWidget* parent, const QColor& initial, const QString& title) {
        return QColorDialog::getColor(initial, parent, title);
    };
    s.chooseFirmwareFile = [](QWidget* parent) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    };
    s.offerSave = [](QWidget* parent, const QString& question, std::string_view language) {
        QString shown = question;
        shown.replace("\r\n", "\n");
        QMessageBox box(QMessageBox::Question, "Zelvik", shown, QMessageBox::NoButton, parent);
        QPushButton* save = box.addButton(uiText(texts::firmware::kSave, language), QMessageBox::AcceptRole);
        QPushButton* skip = box.addButton(uiText(texts::firmware::kDontSave, language), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(uiText(texts::kCancel, language), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return SaveOffer::Save;
        if (box.clickedButton() == skip) return SaveOffer::DontSave;
        return SaveOffer::Cancel;
    };
    s.chooseSettingsFile = [](QWidget* parent) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix("pro");
        dialog.setNameFilter("pro(*.pro);;All Files(*.*)");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    };
    s.saveSettings = [](const ConfigurationModel& model, const std::string& path, std::string& reason) {
        const SettingsFileResult result = writeSettingsFile(model, path);
        reason = result.reason;
        return result.ok();
    };
    return s;
}

} // namespace zelvik
