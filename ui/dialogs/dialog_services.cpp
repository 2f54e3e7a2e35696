#include "ui/dialogs/dialog_services.h"

#include "model/messages.h"
#include "settings/settings_file.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace zelvik {
namespace {

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool english(std::string_view language) { return language == "en-US"; }

} // namespace

QString dialogMessage(DialogMessage which, std::string_view language) {
    const BilingualText* text = nullptr; // the struct of model/messages.h
    switch (which) {
    case DialogMessage::Ok: text = &messages::kOk; break;
    case DialogMessage::TransferFailed: text = &messages::kTransferFailed; break;
    case DialogMessage::VersionFailed: text = &messages::kVersionFailed; break;
    case DialogMessage::FirmwareDownloaded: text = &messages::kFirmwareDownloaded; break;
    case DialogMessage::FirmwareFailed: text = &messages::kFirmwareFailed; break;
    case DialogMessage::FirmwareOpenFailed: text = &messages::kFirmwareOpenFailed; break;
    case DialogMessage::SaveFailed: text = &messages::kSaveFailed; break;
    }
    return text ? fromView(text->forLanguage(language)) : QString();
}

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
        QPushButton* save = box.addButton(english(language) ? "Save" : "保存", QMessageBox::AcceptRole);
        QPushButton* skip = box.addButton(english(language) ? "Don't Save" : "不保存", QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(english(language) ? "Cancel" : "取消", QMessageBox::RejectRole);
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
