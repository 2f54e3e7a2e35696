/*
 * Shows one picture of the layout to the preview, the exporter and the printer, so all three work
 * from the same picture_. A change of layer, look or paper goes through redraw(), which stores the
 * choices, builds a new picture, sets the printer's page layout and makes the preview ask for its
 * pages again. The PNG scale only matters to an exported file, so it is stored without a redraw.
 * The constructor builds and fills the controls first, connects them next, and calls redraw()
 * last, which creates the first picture.
 */
#include "ui/dialogs/layout_picture_window.h"

#include "model/texts.h"
#include "res/layout_picture.h"
#include "ui/skin/ui_text.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvik {
namespace {

namespace words = texts::layoutPicture;

// A label's words as a control's name: without the colon after them.
QString nameOf(QString label) {
    while (label.endsWith(':') || label.endsWith(QChar(0xFF1A)) || label.endsWith(' ')) label.chop(1);
    // Characters go one at a time from the end only, so "Paper: " loses the space, then the colon,
    // and becomes "Paper", while a colon inside the words stays. 0xFF1A is the full-width colon of
    // Chinese text.
    return label;
}

} // namespace

// The printer is made in the initializer list because the preview built below takes a pointer to
// it.
LayoutPictureWindow::LayoutPictureWindow(const Configuration& configuration, const QString& title,
                                         DialogServices services, std::string language, PictureCommand command,
                                         QWidget* parent)
    : QDialog(parent), configuration_(configuration), title_(title), services_(std::move(services)),
      language_(std::move(language)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Without a preferences store the defaults of PictureChoices hold: both layers, light, A4 and
    // a PNG scale of 2.
    if (services_.preferences) choices_ = services_.preferences->pictureChoices();
    setWindowTitle(text(words::kWindowTitle));

    // Fills one box and puts it in the row behind its caption. The order of the items matters,
    // because the box's index is what the handlers below turn back into a choice.
    auto choice = [this](QComboBox* box, const BilingualText& label, std::initializer_list<const BilingualText*> items,
                         int current, QHBoxLayout* row) {
        auto* caption = new QLabel(text(label), this);
        caption->setBuddy(box);
        box->setAccessibleName(nameOf(text(label)));
        for (const BilingualText* item : items) box->addItem(text(*item));
        box->setCurrentIndex(current);
        row->addWidget(caption);
        row->addWidget(box);
        row->addSpacing(12);
    };
    auto* choices = new QHBoxLayout;
    layers_ = new QComboBox(this);
    // The index is choices_.layer itself: 0 both, 1 upper, 2 lower. redraw() relies on this order.
    choice(layers_, words::kLayers, {&words::kBothLayers, &texts::kUpperLayer, &texts::kLowerLayer}, choices_.layer,
           choices);
    look_ = new QComboBox(this);
    choice(look_, words::kLook, {&words::kLight, &words::kDark}, choices_.dark ? 1 : 0, choices);
    paper_ = new QComboBox(this);
    choice(paper_, words::kPaper, {&words::kPaperA4, &words::kPaperLetter}, choices_.letter ? 1 : 0, choices);
    scale_ = new QSpinBox(this);
    // The same range as Preferences::pictureChoices() accepts, so a stored scale is shown
    // unclamped.
    scale_->setRange(1, 8);
    scale_->setValue(choices_.pngScale);
    scale_->setSuffix(QStringLiteral(" ×"));
    auto* scaleCaption = new QLabel(text(words::kPngScale), this);
    scaleCaption->setBuddy(scale_);
    scale_->setAccessibleName(nameOf(text(words::kPngScale)));
    choices->addWidget(scaleCaption);
    choices->addWidget(scale_);
    choices->addStretch(1);

    // The preview lays its pages out by this printer's page layout, so redraw() changes the paper
    // on the printer and not on the preview.
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setAccessibleName(text(words::kPreview));
    // The pages one under the other, as wide as the window: the keys' words stay readable.
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    preview_->setMinimumSize(720, 440);
    // The view of the pages takes the focus, shows the focus mark and scrolls by the keyboard: the
    // arrows, Page Up and Page Down, Home and End.
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        // QPrintPreviewWidget draws in a QGraphicsView of its own, found here by type. As its
        // focus proxy, the view gets the focus given to preview_, and eventFilter() recognises it
        // by the same proxy.
        preview_->setFocusProxy(view);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setAccessibleName(text(words::kPreview));
        view->setAccessibleDescription(text(words::kPreviewKeys));
        // The view receives the key presses before the dialog does, so Home and End have to be
        // caught on the view.
        view->installEventFilter(this);
    }
    // picture_ is looked up at each paint, so a picture replaced by redraw() is used without
    // connecting again. It is null until the first redraw(), which must therefore come before any
    // painting.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { picture_->paintPages(*printer); });

    status_ = new QLabel(this);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    export_ = new QPushButton(text(words::kExportPicture), this);
    print_ = new QPushButton(text(words::kPrint), this);
    close_ = new QPushButton(text(words::kClose), this);
    // Enter presses the focused button; with the focus elsewhere, the one the window was opened for.
    QPushButton* preferred = command == PictureCommand::Export ? export_ : print_;
    for (QPushButton* button : {export_, print_, close_}) button->setAutoDefault(true);
    preferred->setDefault(true);
    auto* buttons = new QHBoxLayout;
    // The stretch gives the status line the spare width and keeps the buttons at the right.
    buttons->addWidget(status_, 1);
    buttons->addWidget(export_);
    buttons->addWidget(print_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the chain has to run from front
    // to back. preview_ stands for the view inside it through the focus proxy.
    setTabOrder(layers_, look_);
    setTabOrder(look_, paper_);
    setTabOrder(paper_, scale_);
    setTabOrder(scale_, preview_);
    setTabOrder(preview_, export_);
    setTabOrder(export_, print_);
    setTabOrder(print_, close_);

    // Connected only now, after the boxes were filled, so that setting their first index does not
    // run redraw() on a half-built window.
    connect(layers_, &QComboBox::currentIndexChanged, this, [this](int index) {
        choices_.layer = index;
        redraw();
    });
    connect(look_, &QComboBox::currentIndexChanged, this, [this](int index) {
        choices_.dark = index == 1;
        redraw();
    });
    connect(paper_, &QComboBox::currentIndexChanged, this, [this](int index) {
        choices_.letter = index == 1;
        redraw();
    });
    // The scale leaves the pages as they are, so there is no redraw, and the choice has to be
    // stored here instead.
    connect(scale_, &QSpinBox::valueChanged, this, [this](int value) {
        choices_.pngScale = value;
        if (services_.preferences) services_.preferences->setPictureChoices(choices_);
    });
    connect(export_, &QPushButton::clicked, this, &LayoutPictureWindow::exportPicture);
    connect(print_, &QPushButton::clicked, this, &LayoutPictureWindow::print);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // Creates the first picture_. pageCount(), exportPicture() and print() use it without a null
    // check.
    redraw();
    preferred->setFocus();
    resize(980, 680);
}

LayoutPictureWindow::~LayoutPictureWindow() = default;

// Returning true keeps the key from the view; everything else goes on to QDialog and then to the
// view.
bool LayoutPictureWindow::eventFilter(QObject* watched, QEvent* event) {
    // Home and End go to the first and the last page (the view scrolls by the other keys itself).
    if (event->type() == QEvent::KeyPress && watched == preview_->focusProxy()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* view = static_cast<QGraphicsView*>(watched);
        // Only the bare keys count. Ctrl+End, or Home on the numeric keypad, carries a modifier
        // and is left to the view.
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
            QScrollBar* bar = view->verticalScrollBar();
            // The ends are read at each press, because the bar's range changes with the paper, the
            // layers and the width of the window.
            bar->setValue(key->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString LayoutPictureWindow::text(const BilingualText& t) const { return uiText(t, language_); }

QString LayoutPictureWindow::statusText() const { return status_->text(); }

// Counts from the chosen paper and not from printer_, whose layout the print dialog may have
// changed.
int LayoutPictureWindow::pageCount() const {
    return picture_->pageCount(res::picturePageLayout(choices_.letter ? res::PaperSize::Letter : res::PaperSize::A4));
}

void LayoutPictureWindow::redraw() {
    if (services_.preferences) services_.preferences->setPictureChoices(choices_);
    res::LayoutPictureOptions options;
    options.language = language_;
    // Each test switches a layer off when the other one is chosen alone: 0 gives {true, true}, 1
    // gives {true, false} and 2 gives {false, true}.
    options.layers = {choices_.layer != 2, choices_.layer != 1};
    options.dark = choices_.dark;
    options.title = title_;
    options.caps = res::keyCaps(); // labelled as the main window's keyboard
    // Frees the previous picture, so a reference taken from picture() does not outlive the next
    // redraw.
    picture_ = std::make_unique<res::LayoutPicture>(configuration_, options);
    // Must precede updatePreview(), which asks for the pages at the printer's current layout. It
    // also replaces paper set earlier in the print dialog.
    printer_->setPageLayout(res::picturePageLayout(choices_.letter ? res::PaperSize::Letter : res::PaperSize::A4));
    preview_->updatePreview();
}

bool LayoutPictureWindow::exportPicture() {
    if (!services_.choosePictureFile) return false;
    const QString folder = services_.preferences ? services_.preferences->pictureFolder() : QString();
    // completeBaseName() drops the folder and the last suffix only: "my.layout.ini" suggests
    // "my.layout.pdf". An untitled layout suggests "layout.pdf".
    const QString base = title_.isEmpty() ? QStringLiteral("layout") : QFileInfo(title_).completeBaseName();
    QString path = services_.choosePictureFile(this, folder, base + ".pdf", language_);
    if (path.isEmpty()) return false;
    // A name that tells no format gets the suffix added at its end, so "layout" is written as
    // "layout.pdf", and the status line shows that full name.
    std::optional<res::PictureFormat> format = res::pictureFormatOf(path);
    if (!format) {
        path += ".pdf";
        format = res::PictureFormat::Pdf;
    }
    res::PictureFileOptions file;
    file.pngScale = choices_.pngScale;
    file.paper = choices_.letter ? res::PaperSize::Letter : res::PaperSize::A4;
    // An empty English text is the sign of success; otherwise it holds the reason, shown in the
    // window's language.
    if (const TextByLanguage why = res::writeLayoutPicture(*picture_, path, *format, file); !why.english.empty()) {
        const QString told = text(words::kExportFailed) + toQString(why.in(language_));
        status_->setText(told);
        if (services_.report) services_.report(this, MessageKind::Warning, text(words::kExportTitle), told);
        return false;
    }
    // Remembered only after a successful write, so a folder that could not be written to is not
    // offered next time.
    if (services_.preferences) services_.preferences->rememberPictureFolder(path);
    status_->setText(toQString(withTexts(words::kExported.in(language_), {path.toStdString()})));
    return true;
}

bool LayoutPictureWindow::print() {
    // A cancelled dialog returns before anything is painted and leaves the status line as it was.
    if (!services_.askPrint || !services_.askPrint(this, *printer_)) return false;
    const bool printed = picture_->paintPages(*printer_);
    status_->setText(text(printed ? words::kPrinted : words::kPrintFailed));
    if (!printed && services_.report) services_.report(this, MessageKind::Warning, text(words::kPrint), text(words::kPrintFailed));
    preview_->updatePreview(); // the print dialog may have chosen other paper
    return printed;
}

// exec() blocks until the window closes, so `configuration`, held by reference, need only live
// through this call. The language is copied into a string the window owns.
void runLayoutPicture(QWidget* parent, const Configuration& configuration, const QString& title,
                      const DialogServices& services, PictureCommand command, std::string_view language) {
    LayoutPictureWindow window(configuration, title, services, std::string(language), command, parent);
    window.exec();
}

} // namespace zelvik
