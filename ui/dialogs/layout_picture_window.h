// LayoutPictureWindow: the picture of the layout (res/layout_picture.h) as it prints and exports. It
// shows the pages as the printer gets them, and offers the layers to draw (both, or one), the light
// or dark look, the paper (A4 or Letter, landscape) and a PNG's scale. Export picture… writes the
// picture as SVG, PNG or PDF to a file the user chooses (the dialog opens in the folder of the last
// export); Print… shows the desktop's print dialog, then prints the pages. The line under the pages
// says what was done; a failure is reported as a warning. The choices are kept between runs
// (Preferences).
//
// The main window opens it with Export picture… (Export is then the default button) and Print…
// (Ctrl+P; Print the default). A plain Qt dialog: Tab reaches every choice, the pages and every
// button; Enter presses the focused button, or the default one while the focus is on no button;
// Escape closes. The pages scroll by the arrows, Page Up, Page Down, Home and End. Each control is
// named for screen readers in the window's language.
#pragma once

#include "model/configuration.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/preferences.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace zelvik {

namespace res {
class LayoutPicture;
}

class LayoutPictureWindow : public QDialog {
    Q_OBJECT

public:
    // `configuration` must outlive the window; `title` goes beside each layer's name.
    LayoutPictureWindow(const Configuration& configuration, const QString& title, DialogServices services,
                        std::string language, PictureCommand command, QWidget* parent = nullptr);
    ~LayoutPictureWindow() override;

    // Asks for a file (services.choosePictureFile) and writes the picture to it in the format its
    // name asks for (a name without one gets .pdf). True when written; a failure is reported.
    bool exportPicture();
    // Asks the print dialog (services.askPrint), then prints the pages. True when printed.
    bool print();

    // The picture as the choices draw it now, and its pages on the chosen paper.
    const res::LayoutPicture& picture() const { return *picture_; }
    int pageCount() const;
    PictureChoices choices() const { return choices_; }
    // The line under the pages: what was done last.
    QString statusText() const;

    QComboBox* layerChoice() const { return layers_; }
    QComboBox* lookChoice() const { return look_; }
    QComboBox* paperChoice() const { return paper_; }
    QSpinBox* scaleChoice() const { return scale_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* printButton() const { return print_; }
    QPrintPreviewWidget* preview() const { return preview_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(const BilingualText& t) const;
    // Draws the picture again from the choices, keeps them, and shows its pages.
    void redraw();

    const Configuration& configuration_;
    QString title_;
    DialogServices services_;
    std::string language_;
    PictureChoices choices_;
    std::unique_ptr<res::LayoutPicture> picture_;
    std::unique_ptr<QPrinter> printer_;
    QComboBox* layers_ = nullptr;
    QComboBox* look_ = nullptr;
    QComboBox* paper_ = nullptr;
    QSpinBox* scale_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Shows the window for the command until it is closed.
void runLayoutPicture(QWidget* parent, const Configuration& configuration, const QString& title,
                      const DialogServices& services, PictureCommand command, std::string_view language);

} // namespace zelvik
