#include "ui/main/main_window.h"

#include "forms/window_tables.h"
#include "jobs/key_vectors.h"
#include "jobs/key_words.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "res/qt_rect.h"
#include "res/zelvik_res.h"
#include "settings/settings_file.h"
#include "ui/dialogs/keyboard_layout_window.h"
#include "ui/dialogs/preferences.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/program_icon.h"
#include "ui/skin/qt_translations.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QPen>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QToolTip>

namespace zelvik {
namespace {



bool isKeyElement(const SkinElement& e) { return e.id >= tables::mainid::FirstKey && !e.label; }

// The keys of both layers that hold an assignment.
int assignedKeys(const Configuration& configuration) {
    int assigned = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            if (configuration.keys[slot][layer].kind > KindNotSet) ++assigned;
        }
    }
    return assigned;
}

// What the window shows after reading the keyboard: its assigned keys and colours.
std::string showingKeyboard(const Configuration& configuration, std::string_view language) {
    using namespace texts::keyboardChanges;
    const int keys = assignedKeys(configuration);
    if (keys == 0) return std::string(kShowingKeyboardNoKey.in(language));
    if (keys == 1) return std::string(kShowingKeyboardOneKey.in(language));
    return withTexts(kShowingKeyboard.in(language), {std::to_string(keys)});
}

// At most this many keys are listed in the question before a write; the rest are counted.
constexpr size_t kUnseenKeysListed = 12;

} // namespace

MainWindow::MainWindow(DeviceSession& session, DialogServices services, std::string language, QWidget* parent)
    : SkinWindow(std::move(language), tables::kMainElementCount, parent), session_(session),
      services_(std::move(services)) {
    setWindowIcon(programIcon());
    // The session ending: the last chance to save; cancelling the question cancels the logout
    // where the session manager allows it.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!hasUnsavedChanges() || !manager.allowsInteraction()) return;
        const bool end = mayEnd();
        manager.release();
        if (!end) manager.cancel();
    });
    escapeHeld_ = new QTimer(this);
    escapeHeld_->setSingleShot(true);
    escapeHeld_->setInterval(1000);
    connect(escapeHeld_, &QTimer::timeout, this, [this] { setKeyTest(false); });
    // An X server repeating a held key may send release and press pairs that the platform does not
    // mark as repeats: a release counts once no press follows it within a moment.
    escapeReleased_ = new QTimer(this);
    escapeReleased_->setSingleShot(true);
    escapeReleased_->setInterval(150);
    connect(escapeReleased_, &QTimer::timeout, this, [this] {
        escapeDown_ = false;
        escapeHeld_->stop();
    });
    keyboardMenu_ = new QMenu(this);
    connect(keyboardMenu_, &QMenu::aboutToShow, this, [this] {
        keyboardMenu_->clear();
        keyTestAction(keyboardMenu_);
    });
    recentFilesMenu_ = new QMenu(this);
    connect(recentFilesMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentFilesMenu);
    moreMenu_ = new QMenu(this);
    connect(moreMenu_, &QMenu::aboutToShow, this, [this] {
        // Named for screen readers in the window's language.
        moreMenu_->clear();
        moreMenu_->setTitle(text(texts::layoutPicture::kMoreButton));
        moreMenu_->setAccessibleName(text(texts::layoutPicture::kMoreButton));
        moreMenu_->addAction(text(texts::layoutPicture::kExportPicture), this,
                             [this] { showPicture(PictureCommand::Export); });
        QAction* print = moreMenu_->addAction(text(texts::layoutPicture::kPrint), this,
                                              [this] { showPicture(PictureCommand::Print); });
        print->setShortcut(QKeySequence::Print); // shown in the menu; the window takes Ctrl+P itself
        print->setShortcutContext(Qt::WidgetShortcut);
        moreMenu_->addSeparator();
        moreMenu_->addAction(text(texts::compare::kWithFile), this, [this] { compareWithFile(); });
        moreMenu_->addAction(text(texts::compare::kWithKeyboard), this, [this] { compareWithKeyboard(); });
        moreMenu_->addSeparator();
        moreMenu_->addAction(text(texts::keyboardLayout::kMenuItem), this, [this] { chooseKeyboardLayout(); });
    });
}

void MainWindow::chooseKeyboardLayout() {
    if (!services_.chooseKeyboardLayout || !keyLabels_) return; // before initDialog there is nothing to label
    const std::optional<std::string> chosen = services_.chooseKeyboardLayout(
        this, keyLabels_->list(), keyLabels_->choice(), keyLabels_->sessionDescription(), language());
    if (!chosen) return;
    applyKeyLabels(*chosen);
    if (services_.preferences) services_.preferences->setKeyLabels(*chosen);
    tellKeyLabels(true);
}

void MainWindow::tellKeyLabels(bool chosen) {
    const LayoutCaps& applied = keyLabels_->applied();
    switch (applied.problem) {
    case LayoutCaps::Problem::NoLayoutData:
        if (!noLayoutDataSaid_) showNotice(std::string(texts::keyboardLayout::kNoLayoutData.in(language())));
        noLayoutDataSaid_ = true;
        break;
    case LayoutCaps::Problem::UnknownLayout:
        showNotice(withTexts(texts::keyboardLayout::kChosenLayoutGone.in(language()), {keyLabels_->choice()}));
        break;
    case LayoutCaps::Problem::None:
        if (chosen) {
            const std::string name = keyLabels_->list().describe(applied.description, language());
            showNotice(withTexts(texts::keyboardLayout::kLabelledAs.in(language()), {name}));
        }
        break;
    }
}

void MainWindow::applyKeyLabels(const std::string& choice) {
    if (!keyLabels_) keyLabels_ = std::make_unique<KeyLabels>();
    const LayoutCaps& applied = keyLabels_->apply(choice);
    if (tester_) tester_->setCaps(applied.caps);
    // The pictures the window holds show the caps they were drawn with: drawn again.
    if (SkinResources::instance()) {
        using tables::Look;
        using tables::picture::mainWindow;
        setPictures({mainWindow(Look::Normal), mainWindow(Look::Hover), mainWindow(Look::Selected)});
    }
    update();
}

QString MainWindow::capAndName(int slot) const {
    if (!keyLabels_ || !KeyCaps::followsLayout(slot)) return {};
    const std::string cap = keyLabels_->applied().caps.text(slot);
    const std::string_view name = KeyLayout::label(slot);
    if (cap == name) return {};
    return toQString(withTexts(texts::keyboardLayout::kCapAndName.in(language()), {cap, name}));
}

bool MainWindow::event(QEvent* event) {
    // A key's tooltip: its cap and the name files keep, where they differ.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const SkinElement& e : elements_) {
            if (!isKeyElement(e) || !e.contains(help->pos().x(), help->pos().y())) continue;
            if (const QString tip = capAndName(e.code); !tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, this, toQRect(e.rect));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return SkinWindow::event(event);
}

void MainWindow::showMoreMenu() {
    const SkinElement* more = elementById(tables::mainid::More);
    if (!more) return;
    moreMenu_->popup(mapToGlobal(QPoint(more->rect.left, more->rect.bottom)));
    // From the keyboard the first command is chosen at once with Enter, and a screen reader says it.
    if (!moreMenu_->actions().isEmpty()) moreMenu_->setActiveAction(moreMenu_->actions().first());
}

void MainWindow::showPicture(PictureCommand command) {
    if (services_.layoutPicture) services_.layoutPicture(this, configuration_, pictureTitle_, command, language());
}

void MainWindow::compareWithFile() {
    const QString path = services_.chooseSettingsFile ? services_.chooseSettingsFile(this, false) : QString();
    if (path.isEmpty() || !services_.loadSettings) return;
    Configuration other;
    ConfigurationViews otherViews; // a comparison is of values
    const SettingsFileResult result = services_.loadSettings(other, otherViews, path.toStdString());
    if (!result.ok()) {
        const std::string why = result.status == SettingsFileStatus::NoSections ? describeSettingsSections(result, language())
                                                                                : result.reason.in(language());
        say(text(texts::device::kOpenFailed) + QString::fromStdString(why));
        return;
    }
    compareWith(other, QFileInfo(path).fileName());
}

void MainWindow::compareWithKeyboard() {
    if (!requireKeyboard()) return;
    // Read as Read All reads, into a copy: the window's configuration stays as it is.
    Configuration held = configuration_;
    const int outcome = ProgressDialog::runJob(DeviceJob::ReadAll, held, session_, services_, language(), this);
    if (outcome == ProgressDialog::Cancelled) return;
    if (outcome != ProgressDialog::Succeeded) {
        const std::string reason = session_.jobFailureReason(language());
        if (services_.report)
            services_.report(this, MessageKind::Warning, text(texts::outcome::kReadProblemTitle),
                             reason.empty() ? text(texts::device::kTransferFailed) : QString::fromStdString(reason));
        return;
    }
    keyboard_.read = held; // the comparison shows what it holds
    compareWith(held, QString());
}

void MainWindow::compareWith(const Configuration& other, const QString& name) {
    if (keyTestRunning()) setKeyTest(false);
    comparison_ = compareConfigurations(configuration_, other);
    comparedWith_ = name;
    comparing_ = true;
    showComparison();
    update();
}

void MainWindow::showComparison() {
    using namespace texts::compare;
    const std::string lang = language();
    const std::string name = comparedWith_.toStdString();
    std::string info;
    if (comparison_.empty()) {
        info = name.empty() ? std::string(kSameAsKeyboard.in(lang)) : withTexts(kSameAsFile.in(lang), {name});
    } else {
        info = name.empty() ? std::string(kWindowDiffersFromKeyboard.in(lang))
                            : withTexts(kWindowDiffersFromFile.in(lang), {name});
        for (const KeyDifference& key : comparison_.keys) info += "\r\n" + describeKeyDifference(key, lang);
        for (const AreaDifference& area : comparison_.areas) info += "\r\n" + describeAreaDifference(area, lang);
        for (const EntryDifference& entry : comparison_.entries) info += "\r\n" + describeEntryDifference(entry, lang);
    }
    showNotice(info);
}

bool MainWindow::keyDiffers(int slot) const {
    if (!comparing_) return false;
    return std::any_of(comparison_.keys.begin(), comparison_.keys.end(), [&](const KeyDifference& key) {
        return key.key.slot == slot && key.key.layer == currentLayer_;
    });
}

void MainWindow::endComparison() {
    if (!comparing_) return;
    comparing_ = false;
    comparison_ = {};
    comparedWith_.clear();
    showNotice({});
    afterHitTest();
    update();
}

void MainWindow::fillRecentFilesMenu() {
    // Named for screen readers; the files that no longer exist are gone from the list.
    recentFilesMenu_->clear();
    recentFilesMenu_->setTitle(text(texts::recentFiles::kMenu));
    recentFilesMenu_->setAccessibleName(text(texts::recentFiles::kMenu));
    const QStringList files = services_.preferences ? services_.preferences->recentFiles() : QStringList();
    if (files.isEmpty()) recentFilesMenu_->addAction(text(texts::recentFiles::kNone))->setEnabled(false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QFileInfo file(files[i]);
        QString folder = QDir::toNativeSeparators(file.absolutePath());
        const QString home = QDir::homePath();
        if (folder == home || folder.startsWith(home + "/")) folder = "~" + folder.mid(home.size());
        // "&1 keys.pro  (~/Documents)": the digit chooses it; & in a name is no mnemonic.
        QString name = file.fileName();
        name.replace("&", "&&");
        QAction* action = recentFilesMenu_->addAction(QString("&%1 %2  (%3)").arg(i + 1).arg(name, folder.replace("&", "&&")));
        action->setToolTip(files[i]);
        const QString path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { openSettingsFile(path); });
    }
    recentFilesMenu_->addSeparator();
    QAction* clear = recentFilesMenu_->addAction(text(texts::recentFiles::kClear));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        if (services_.preferences) services_.preferences->clearRecentFiles();
    });
}

void MainWindow::showRecentFiles() {
    const SkinElement* open = elementById(tables::mainid::Open);
    if (!open) return;
    recentFilesMenu_->popup(mapToGlobal(QPoint(open->rect.left, open->rect.bottom)));
    // From the keyboard the newest file is chosen at once with Enter, and a screen reader says it.
    if (!recentFilesMenu_->actions().isEmpty() && recentFilesMenu_->actions().first()->isEnabled())
        recentFilesMenu_->setActiveAction(recentFilesMenu_->actions().first());
}

bool MainWindow::showMenuOfFocus() {
    if (focusedIndex() < 0) return false;
    const SkinElement& e = elements_[static_cast<size_t>(focusedIndex())];
    if (e.id == tables::mainid::Open) {
        showRecentFiles();
        return true;
    }
    if (e.id == tables::mainid::More) {
        showMoreMenu();
        return true;
    }
    if (isKeyElement(e)) {
        keyboardMenu_->popup(mapToGlobal(QPoint(e.rect.left, e.rect.bottom)));
        return true;
    }
    return false;
}

QAction* MainWindow::keyTestAction(QMenu* menu) {
    QAction* action = menu->addAction(text(texts::keyTest::kMenuItem));
    action->setCheckable(true);
    action->setChecked(keyTestRunning());
    connect(action, &QAction::triggered, this, [this](bool on) { setKeyTest(on); });
    return action;
}

void MainWindow::setKeyTest(bool on) {
    if (on == keyTestRunning()) return;
    escapeHeld_->stop();
    escapeReleased_->stop();
    escapeDown_ = false;
    if (on) {
        infoBeforeTest_ = infoText_;
        tester_ = std::make_unique<KeyTester>(KeyTester::Clock{});
        if (keyLabels_) tester_->setCaps(keyLabels_->applied().caps);
        updateSelection();
        showKeyTest();
    } else {
        tester_.reset();
        updateSelection();
        showNotice(infoBeforeTest_);
    }
    fillTrayMenu();
    update();
}

void MainWindow::showKeyTest() {
    showNotice(text(texts::keyTest::kHowToLeave).toStdString() + "\r\n" + tester_->listText(language()));
}

void MainWindow::testKey(QKeyEvent* event, bool down) {
    const int slot = tester_->keyEvent(static_cast<int>(event->nativeScanCode()), down, event->isAutoRepeat(),
                                       QKeySequence(event->key()).toString().toStdString());
    const bool repeat = tester_->lastWasRepeat();
    if (event->key() == Qt::Key_Escape) {
        if (down) {
            escapeReleased_->stop();
            if (!escapeDown_) escapeHeld_->start();
            escapeDown_ = true;
        } else if (!repeat) {
            escapeReleased_->start();
        }
    }
    if (repeat) return;
    if (slot > 0) {
        if (SkinElement* key = mutableElementById(tables::mainid::key(slot))) {
            key->selected = down;
            invalidateElement(*key);
        }
    }
    showKeyTest();
}

int MainWindow::focusGroup(const SkinElement& e) const { return isKeyElement(e) ? 1 : 0; }

std::vector<int> MainWindow::tabStops() const {
    // The tool buttons left to right, the language and layer switches, the drawn keyboard, then the
    // window's own buttons.
    using namespace tables::mainid;
    std::vector<int> stops;
    auto add = [&](int id) {
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (elements_[i].id == id && isAvailable(elements_[i])) {
                stops.push_back(static_cast<int>(i));
                return;
            }
        }
    };
    for (int id : {Save, Open, Clear, WriteKeys, Backlight, ReadAll, Firmware, Language, More, Layer}) add(id);
    add(key(1)); // the keyboard, entered at Esc (or where its focus was last)
    for (int id : {Minimise, Help, Exit}) add(id);
    return stops;
}

SkinWindow::ElementAccess MainWindow::accessOf(const SkinElement& e) const {
    using namespace tables::mainid;
    ElementAccess access = SkinWindow::accessOf(e);
    if (isKeyElement(e) && KeyLayout::isValidSlot(e.code)) {
        // A key: named in words by its table, its cap where it differs from that name's label, and
        // what it does on the layer shown, as the information box says it.
        access.description = (text(currentLayer_ == 0 ? texts::mainWindow::kInfoUpperLayer : texts::mainWindow::kInfoLowerLayer) +
                              QString::fromStdString(describeKindAndAssignment(configuration_.keys[e.code][currentLayer_], language())))
                                 .trimmed();
        if (const QString cap = capAndName(e.code); !cap.isEmpty()) access.description = cap + " " + access.description;
        // While comparing, a key that differs says so first, and what differs.
        for (const KeyDifference& key : comparison_.keys) {
            if (!keyDiffers(e.code) || key.key.slot != e.code || key.key.layer != currentLayer_) continue;
            access.description = text(texts::compare::kKeyDiffers) +
                                 QString::fromStdString(describeKeyDifference(key, language())) + " " + access.description;
        }
        access.checkable = false;
        access.checked = false;
        return access;
    }
    if (e.id == Open) access.description = text(texts::recentFiles::kHowToReach);
    if (e.id == More) {
        // A button that opens a menu, which it describes.
        access.role = QAccessible::ButtonMenu;
        access.description = text(texts::layoutPicture::kExportPicture) + " " + text(texts::layoutPicture::kPrint) + " " +
                             QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText) + " " +
                             text(texts::compare::kWithFile) + " " + text(texts::compare::kWithKeyboard) + " " +
                             text(texts::keyboardLayout::kMenuItem);
    }
    if (e.id == Layer)
        access.description = text(currentLayer_ == 0 ? texts::kUpperLayer : texts::kLowerLayer);
    return access;
}

void MainWindow::focusMoved(int index) {
    // A focused key shows in the information box what the pointer over it shows; a comparison keeps
    // its listing there.
    if (index < 0 || keyTestRunning() || comparing_) return;
    const SkinElement& e = elements_[static_cast<size_t>(index)];
    if (isKeyElement(e)) updateInfoBox(e.code);
}

bool MainWindow::focusNextPrevChild(bool next) {
    if (keyTestRunning()) return false; // Tab is a key to test
    return SkinWindow::focusNextPrevChild(next);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (keyTestRunning()) {
        testKey(event, false);
        return;
    }
    SkinWindow::keyReleaseEvent(event);
}

void MainWindow::testMouseButton(Qt::MouseButton button, bool down) {
    const BilingualText* name = &texts::keyTest::kOtherButton;
    if (button == Qt::LeftButton) name = &texts::keyTest::kLeftButton;
    if (button == Qt::RightButton) name = &texts::keyTest::kRightButton;
    if (button == Qt::MiddleButton) name = &texts::keyTest::kMiddleButton;
    tester_->otherEvent(std::string(name->in(language())), down);
    showKeyTest();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (!keyTestRunning()) return SkinWindow::mousePressEvent(event);
    testMouseButton(event->button(), true); // listed, not acted on
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!keyTestRunning()) return SkinWindow::mouseReleaseEvent(event);
    testMouseButton(event->button(), false);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key: the menu of the element with the focus (in the key test, a key to test).
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (!keyTestRunning()) showMenuOfFocus();
        return;
    }
    // The Open button's recent files.
    if (const SkinElement* open = elementById(tables::mainid::Open); open && open->contains(event->pos().x(), event->pos().y())) {
        recentFilesMenu_->popup(event->globalPos());
        return;
    }
    // The drawn keyboard's menu: over any key, or between the keys of the keyboard.
    QRect keyboard;
    for (const SkinElement& e : elements_) {
        if (isKeyElement(e)) keyboard |= toQRect(e.rect);
    }
    if (!keyboard.contains(event->pos())) return;
    keyboardMenu_->popup(event->globalPos());
}

void MainWindow::paintExtras(QPainter& painter) {
    if (comparing_) {
        // Keys that differ on the shown layer: a frame inside the key and a corner, in a colour of their own.
        painter.save();
        const QColor mark = toQColor(tables::kDiffersMagenta);
        for (const SkinElement& e : elements_) {
            if (!isKeyElement(e) || !keyDiffers(e.code)) continue;
            const QRect key = toQRect(e.rect).adjusted(3, 3, -4, -4);
            painter.setPen(QPen(mark, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(key);
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            const QPoint corner = key.topRight();
            const QPoint triangle[] = {corner, corner + QPoint(-9, 0), corner + QPoint(0, 9)};
            painter.drawPolygon(triangle, 3);
        }
        painter.restore();
    }
    if (!tester_) return;
    // Keys seen since the test began: a bar in the accent colour along the bottom of the key.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tables::kAccentOrange));
    for (const SkinElement& e : elements_) {
        if (!isKeyElement(e) || !tester_->seen(e.code)) continue;
        const QRect key = toQRect(e.rect);
        painter.drawRect(QRect(key.left() + 6, key.bottom() - 6, key.width() - 12, 3));
    }
    painter.restore();
}

MainWindow::~MainWindow() { removeTrayIcon(); }

bool MainWindow::initDialog() {
    switch (session_.open()) {
    case DeviceSession::Presence::Present: break;
    case DeviceSession::Presence::Absent:
    case DeviceSession::Presence::OpenFailed: say(text(texts::device::kNotConnected)); return false;
    case DeviceSession::Presence::NoAccess:
        say(text(texts::device::kNoAccess));
        return false;
    }

    // The keys' caps before the pictures are first drawn.
    applyKeyLabels(services_.preferences ? services_.preferences->keyLabels() : std::string());
    using tables::Look;
    using tables::picture::mainWindow;
    setSkin({mainWindow(Look::Normal), mainWindow(Look::Hover), mainWindow(Look::Selected)}, toQRgb(tables::kShapeBlue));
    fillElements(tables::mainWindowElements());
    mutableElementById(tables::mainid::Language)->selected =
        language() == kLanguageEnglish; // mirrors the language
    currentLayer_ = 0;
    configuration_ = Configuration();
    views_ = ConfigurationViews();
    rememberSaved();

    infoBox_ = new QPlainTextEdit(this);
    const KeyRect& box = tables::kMainInfoBox;
    infoBox_->setGeometry(toQRect(box));
    styleDisplay(infoBox_, "QPlainTextEdit");
    infoBox_->setReadOnly(true);
    infoBox_->setTextInteractionFlags(Qt::NoTextInteraction); // never shows a caret
    infoBox_->setFocusPolicy(Qt::NoFocus);                   // keys go to the window
    infoBox_->setAccessibleName(text(texts::mainWindow::kInformationBox));
    infoBox_->setFrameShape(QFrame::NoFrame);
    infoBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoBox_->viewport()->setCursor(Qt::ArrowCursor);

    if (const int fd = session_.changeNotifier(); fd >= 0) {
        changeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(changeNotifier_, &QSocketNotifier::activated, this, &MainWindow::onDeviceChange);
    }
    applyLanguage();
    updateSelection();
    tellKeyLabels(false);
    return true;
}

int MainWindow::run() {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    show();
    return loop.exec();
}

QString MainWindow::titleText() const {
    using namespace texts::keyboardChanges;
    QString title = text(texts::mainWindow::kTitle);
    if (!documentName_.isEmpty())
        title = toQString(withTexts(kTitleWithFile.in(language()), {documentName_.toStdString(), title.toStdString()}));
    if (infoBox_ && hasUnsavedChanges()) title = toQString(kUnsavedMark) + title;
    return title;
}

void MainWindow::updateTitle() {
    if (const QString title = titleText(); windowTitle() != title) setWindowTitle(title);
}

void MainWindow::applyLanguage() {
    useQtTranslations(language()); // Qt's own dialogs speak the program's language
    updateTitle();
    if (infoBox_) infoBox_->setAccessibleName(text(texts::mainWindow::kInformationBox));
    fillTrayMenu();
}

void MainWindow::say(const QString& text) {
    if (services_.message) services_.message(this, text);
}

std::string MainWindow::composeInfoText(int slot) const {
    const std::string& language = this->language();
    auto layerText = [&](int layer) {
        const KeyOnLayer key{slot, layer};
        return key.inTables() ? describeKindAndAssignment(configuration_.assignment(key), language) : std::string();
    };
    std::string info(texts::mainWindow::kTitle.in(language));
    info += "\r\n\r\n";
    info += texts::mainWindow::kInfoUpperLayer.in(language);
    info += layerText(0) + "\r\n";
    info += texts::mainWindow::kInfoLowerLayer.in(language);
    info += layerText(1) + "\r\n";
    return info;
}

void MainWindow::updateInfoBox(int slot) {
    if (!infoBox_ || !KeyLayout::isValidSlot(slot)) return;
    std::string text = composeInfoText(slot);
    infoSlot_ = slot;
    if (text == infoText_) return;
    infoText_ = std::move(text);
    QString shown = QString::fromStdString(infoText_);
    shown.replace("\r\n", "\n");
    infoBox_->setPlainText(shown);
}

void MainWindow::afterHitTest() {
    if (keyTestRunning() || comparing_) return; // the information box lists the key events, or the differences
    const QPoint p = pointerPosition();
    for (const SkinElement& e : elements_) {
        if (isKeyElement(e) && e.contains(p.x(), p.y())) {
            updateInfoBox(e.code);
            return;
        }
    }
}

void MainWindow::updateSelection() {
    for (SkinElement& e : elements_) {
        if (!isKeyElement(e) || !KeyLayout::isValidSlot(e.code)) continue;
        e.selected = tester_ ? tester_->held(e.code) : configuration_.keys[e.code][currentLayer_].kind > KindNotSet;
    }
}

void MainWindow::changeConfiguration(Configuration configuration, ConfigurationViews views, const TextByLanguage& name) {
    history_.record(configuration_, views_, configuration, name);
    showConfiguration(std::move(configuration), std::move(views));
}

bool MainWindow::undo() {
    Configuration configuration = configuration_;
    ConfigurationViews views = views_;
    const std::optional<TextByLanguage> step = history_.undo(configuration, views);
    if (step) showConfiguration(std::move(configuration), std::move(views));
    showNotice(step ? text(texts::mainWindow::kUndone).toStdString() + step->in(language())
                    : text(texts::mainWindow::kNothingToUndo).toStdString());
    return step.has_value();
}

bool MainWindow::redo() {
    Configuration configuration = configuration_;
    ConfigurationViews views = views_;
    const std::optional<TextByLanguage> step = history_.redo(configuration, views);
    if (step) showConfiguration(std::move(configuration), std::move(views));
    showNotice(step ? text(texts::mainWindow::kRedone).toStdString() + step->in(language())
                    : text(texts::mainWindow::kNothingToRedo).toStdString());
    return step.has_value();
}

TextByLanguage MainWindow::keyStepName(int slot, int layer) const {
    // The key in words, as screen readers name it, and its layer in words.
    const BilingualText& onLayer = layer == 0 ? texts::mainWindow::kStepUpperLayer : texts::mainWindow::kStepLowerLayer;
    return withTextsInBoth(texts::mainWindow::kStepKeySettings, {ownedText(tables::keyName(slot)), ownedText(onLayer)});
}

void MainWindow::showNotice(const std::string& text) {
    if (!infoBox_) return;
    infoSlot_ = 0;
    infoText_ = text;
    QString shown = QString::fromStdString(infoText_);
    shown.replace("\r\n", "\n");
    infoBox_->setPlainText(shown);
}

void MainWindow::setConfiguration(Configuration configuration) {
    if (!(configuration == configuration_)) changedBesideHistory_ = true;
    showConfiguration(std::move(configuration), views_);
}

void MainWindow::showConfiguration(Configuration configuration, ConfigurationViews views) {
    const bool changed = !(configuration == configuration_);
    if (changed) endComparison(); // it compared the configuration as it was
    configuration_ = std::move(configuration);
    views_ = std::move(views);
    redraw(); // the title's unsaved mark too
    if (changed) emit configurationChanged();
}

void MainWindow::redraw() {
    applyLanguage();
    updateSelection();
    afterHitTest(); // the text of the key under the pointer follows language, layer and edits
    if (!keyTestRunning() && infoSlot_ > 0) updateInfoBox(infoSlot_); // so does a focused key's
    update();
}

void MainWindow::onCommand(int id) {
    using namespace tables::mainid;
    switch (id) {
    case Language: {
        SkinElement& button = *mutableElementById(Language);
        setLanguage(std::string(button.selected ? kLanguageChinese : kLanguageEnglish));
        button.selected = !button.selected;
        if (services_.preferences) services_.preferences->setLanguage(language()); // the next start's
        redraw();
        // The information box speaks the new language at once, wherever the pointer is.
        if (keyTestRunning()) {
            showKeyTest();
        } else if (comparing_) {
            showComparison();
        } else if (infoSlot_ > 0) {
            updateInfoBox(infoSlot_);
        }
        break;
    }
    case Help: {
        // Where the desktop opens nothing (no web browser set, none installed), the user learns
        // where the guide is, to open it by hand.
        const QString guide = helpFilePath(language());
        if (services_.openUrl && services_.openUrl(QUrl::fromLocalFile(guide))) break;
        if (services_.report) {
            services_.report(this, MessageKind::Warning, text(texts::mainWindow::kHelpNotOpenedTitle),
                             toQString(withTexts(texts::mainWindow::kHelpNotOpened.in(language()),
                                                 {QDir::toNativeSeparators(guide).toStdString()})));
        }
        break;
    }
    case Minimise: minimise(); break;
    case Exit: exitProgram(); break;
    case Save: useSettingsFile(true); break;
    case Open: useSettingsFile(false); break;
    case Clear:
        changeConfiguration(Configuration(), ConfigurationViews(), ownedText(texts::mainWindow::kStepClear));
        pictureTitle_.clear();
        documentName_.clear();
        updateTitle();
        showNotice(text(texts::keyboardChanges::kClearedAll).toStdString());
        break;
    case More: showMoreMenu(); break;
    case WriteKeys: writeKeys(); break;
    case Backlight:
        if (services_.backlightSettings) {
            Configuration edited = configuration_;
            const BacklightOutcome outcome = services_.backlightSettings(this, edited, session_, language());
            if (outcome != BacklightOutcome::Cancelled)
                changeConfiguration(std::move(edited), views_, ownedText(texts::mainWindow::kStepBacklight));
            if (outcome == BacklightOutcome::Written) {
                // The keyboard holds these colours now: they are no unsaved change.
                if (keyboard_.read) keyboard_.read->areaColour = configuration_.areaColour;
                saved_.areaColour = configuration_.areaColour;
                updateTitle();
                showNotice(session_.jobSuccessText(language()));
            }
        }
        break;
    case ReadAll: readAll(); break;
    case Firmware: {
        if (!requireKeyboard() || !services_.firmwareUpdate) break;
        const FirmwareWindowResult firmware = services_.firmwareUpdate(this, configuration_, views_, session_, language());
        // Saved before the download, the configuration is no longer unsaved work.
        if (firmware.savedSettings) rememberSaved();
        // A backup chosen there opens as Open opens a file.
        if (!firmware.backupToOpen.isEmpty()) {
            openSettingsFile(firmware.backupToOpen);
            redraw();
        }
        break;
    }
    case Layer: {
        currentLayer_ = 1 - currentLayer_;
        SkinElement& button = *mutableElementById(Layer);
        button.selected = !button.selected;
        redraw();
        break;
    }
    default:
        if (const SkinElement* key = elementById(id); key && isKeyElement(*key)) {
            currentKey_ = key->code;
            Configuration edited = configuration_;
            ConfigurationViews editedViews = views_;
            if (services_.keySettings &&
                services_.keySettings(this, edited, editedViews, {currentKey_, currentLayer_}, language()))
                changeConfiguration(std::move(edited), std::move(editedViews), keyStepName(currentKey_, currentLayer_));
        }
        break;
    }
}

bool MainWindow::requireKeyboard() {
    if (session_.isOpen()) return true;
    switch (session_.open()) {
    case DeviceSession::Presence::Present: keyboardLost_ = false; return true;
    case DeviceSession::Presence::NoAccess:
        say(text(texts::device::kNoAccess));
        return false;
    case DeviceSession::Presence::Absent:
    case DeviceSession::Presence::OpenFailed: say(text(texts::device::kNotConnected)); return false;
    }
    return false;
}

int MainWindow::readKeyboard(Configuration& read) {
    // Another program holding the keyboard is said, with the offer to try again.
    return ProgressDialog::runJob(DeviceJob::ReadAll, read, session_, services_, language(), this);
}

void MainWindow::showFromKeyboard(Configuration read, bool asStep) {
    // The sequences read show as they arrived.
    ConfigurationViews views = views_;
    showReadBack(read, views);
    keyboard_.read = read;
    keyboard_.sent.reset();
    if (asStep) {
        changeConfiguration(std::move(read), std::move(views), ownedText(texts::mainWindow::kStepReadAll));
    } else {
        showConfiguration(std::move(read), std::move(views));
    }
    pictureTitle_ = text(texts::layoutPicture::kKeyboardTitle);
    documentName_.clear();
    rememberSaved(); // the keyboard holds what the window shows
}

bool MainWindow::startFromKeyboard() {
    if (!session_.isOpen()) return false;
    const Configuration before = configuration_;
    Configuration read = configuration_;
    if (readKeyboard(read) != ProgressDialog::Succeeded) {
        showNotice(text(texts::keyboardChanges::kStartReadFailed).toStdString());
        return false;
    }
    if (!(configuration_ == before)) {
        // Changed meanwhile (an assistive tool may act past the progress window): the edit stays, and
        // what the keyboard holds is known for the next write.
        keyboard_.read = std::move(read);
        return false;
    }
    showFromKeyboard(std::move(read), false);
    showNotice(showingKeyboard(configuration_, language()));
    return true;
}

void MainWindow::readAll() {
    if (!requireKeyboard()) return;
    // A read changes the configuration only when it succeeds.
    Configuration read = configuration_;
    if (ProgressDialog::runAndReport(DeviceJob::ReadAll, read, session_, services_, language(), this) !=
        ProgressDialog::Succeeded)
        return;
    showFromKeyboard(std::move(read), true);
    showNotice(session_.jobSuccessText(language()));
}

bool MainWindow::confirmUnseen(const KeyChanges& unseen) {
    using namespace texts::keyboardChanges;
    if (!services_.confirm) return false;
    std::string body(kUnseenKeys.in(language()));
    const std::vector<KeyDifference> keys = unseen.all();
    for (size_t i = 0; i < keys.size() && i < kUnseenKeysListed; ++i)
        body += "\r\n" + describeKeyDifference(keys[i], language());
    if (keys.size() > kUnseenKeysListed)
        body += "\r\n" + withTexts(kMoreKeys.in(language()), {std::to_string(keys.size() - kUnseenKeysListed)});
    body += "\r\n\r\n" + std::string(kWriteAnyway.in(language()));
    return services_.confirm(this, {text(kUnseenTitle), toQString(body), text(kWrite), text(texts::kCancel)});
}

void MainWindow::writeKeys() {
    using namespace texts::keyboardChanges;
    if (!requireKeyboard()) return;
    // The key table is written whole. Unless the keyboard refuses it unread (keys it cannot hold, said
    // by the write), the keyboard is read first: the write then says what it changes there, and asks
    // before replacing keys the window has not shown.
    std::optional<KeyChanges> changes;
    if (keysOverLimit(configuration_).empty()) {
        Configuration now = configuration_;
        const int read = readKeyboard(now);
        if (read != ProgressDialog::Succeeded) {
            if (read == ProgressDialog::Cancelled) {
                showNotice(text(kNotWritten).toStdString());
                return;
            }
            const std::string reason = session_.jobFailureReason(language());
            const QString why = text(kCheckFailed) + "\r\n" +
                                (reason.empty() ? text(texts::device::kTransferFailed) : QString::fromStdString(reason));
            if (services_.report)
                services_.report(this, MessageKind::Warning, text(texts::outcome::kKeysProblemTitle), why);
            showNotice(why.toStdString());
            return;
        }
        const KeyChanges unseen = unseenChanges(keyboard_, now, configuration_);
        keyboard_.read = now;
        if (!unseen.empty() && !confirmUnseen(unseen)) {
            showNotice(text(kNotWritten).toStdString());
            return;
        }
        changes = keyChanges(now, configuration_);
    }
    Configuration written = configuration_;
    const QString detail = changes ? QString::fromStdString(describeKeyChanges(*changes, language())) : QString();
    const auto outcome =
        ProgressDialog::runAndReport(DeviceJob::WriteKeys, written, session_, services_, language(), this, detail);
    if (outcome == ProgressDialog::Cancelled) return; // the write runs on unseen; the next one reads again
    keyboard_.sent = configuration_;
    if (outcome != ProgressDialog::Succeeded) {
        const std::string reason = session_.jobFailureReason(language());
        showNotice(reason.empty() ? text(texts::device::kTransferFailed).toStdString() : reason);
        return;
    }
    keyboard_.read = configuration_;
    keyboard_.sent.reset();
    rememberSaved(); // the keyboard holds what the window shows
    std::string told = session_.jobSuccessText(language());
    if (!detail.isEmpty()) told += "\r\n" + detail.toStdString();
    showNotice(told);
}

void MainWindow::keyboardReturned() {
    // Asked over another window (the key settings, a firmware update), the question would stand
    // over work in progress: it waits until the window is alone again.
    if (QWidget* modal = QApplication::activeModalWidget(); (modal && modal != this) || QApplication::activePopupWidget()) {
        if (!readWhenFree_) {
            readWhenFree_ = true;
            QTimer::singleShot(500, this, [this] {
                readWhenFree_ = false;
                if (session_.isOpen()) keyboardReturned();
            });
        }
        return;
    }
    if (keyTestRunning() || !session_.isOpen()) return;
    using namespace texts::keyboardChanges;
    if (hasUnsavedChanges() &&
        (!services_.confirm ||
         !services_.confirm(this, {toQString(texts::kProgramName), text(kReadOnReturn), text(kRead), text(kKeepChanges)})))
        return;
    Configuration read = configuration_;
    if (readKeyboard(read) != ProgressDialog::Succeeded) return;
    showFromKeyboard(std::move(read), true);
    showNotice(showingKeyboard(configuration_, language()));
}

bool MainWindow::useSettingsFile(bool save) {
    const QString path = services_.chooseSettingsFile ? services_.chooseSettingsFile(this, save) : QString();
    bool done = false;
    if (!path.isEmpty()) done = save ? saveSettingsFile(path) : openSettingsFile(path);
    redraw();
    return done;
}

bool MainWindow::saveSettingsFile(const QString& path) {
    if (!services_.saveSettings) return false;
    if (const SettingsFileResult saved = services_.saveSettings(configuration_, views_, path.toStdString()); !saved.ok()) {
        say(text(texts::device::kSaveFailed) + QString::fromStdString(saved.reason.in(language())));
        return false;
    }
    pictureTitle_ = QFileInfo(path).fileName();
    documentName_ = pictureTitle_;
    rememberSaved();
    if (services_.preferences) services_.preferences->addRecentFile(path);
    showNotice(withTexts(texts::keyboardChanges::kSaved.in(language()), {documentName_.toStdString()}));
    return true;
}

bool MainWindow::openSettingsFile(const QString& path) {
    if (!services_.loadSettings) return false;
    Configuration opened = configuration_;
    ConfigurationViews openedViews = views_;
    const SettingsFileResult result = services_.loadSettings(opened, openedViews, path.toStdString());
    if (!result.ok()) {
        // A file with the right root but nothing to read is told in the window's language.
        const std::string why = result.status == SettingsFileStatus::NoSections ? describeSettingsSections(result, language())
                                                                                : result.reason.in(language());
        say(text(texts::device::kOpenFailed) + QString::fromStdString(why));
        redraw();
        return false;
    }
    TextByLanguage name = ownedText(texts::mainWindow::kStepOpen);
    const std::string fileName = QFileInfo(path).fileName().toStdString();
    name.chinese += " " + fileName;
    name.english += " " + fileName;
    pictureTitle_ = QFileInfo(path).fileName();
    documentName_ = pictureTitle_;
    changeConfiguration(std::move(opened), std::move(openedViews), name);
    rememberSaved();
    if (services_.preferences) services_.preferences->addRecentFile(path);
    showNotice(withTexts(texts::keyboardChanges::kOpened.in(language()), {documentName_.toStdString()}));
    if (const std::string told = describeSettingsSections(result, language()); !told.empty()) say(QString::fromStdString(told));
    return true;
}

void MainWindow::rememberSaved() {
    saved_ = configuration_;
    history_.markSaved();
    changedBesideHistory_ = false;
    updateTitle();
}

bool MainWindow::hasUnsavedChanges() const {
    // Undo and redo back to the mark give the saved configuration again; anything else (a new step
    // that happens to restore it, a change made without a step) is compared.
    if (history_.atSavedMark() && !changedBesideHistory_) return false;
    return !(configuration_ == saved_);
}

bool MainWindow::mayEnd() {
    if (!hasUnsavedChanges() || !services_.offerSave) return true;
    switch (services_.offerSave(this, text(texts::mainWindow::kSaveBeforeClosing), language())) {
    case SaveOffer::DontSave: return true;
    case SaveOffer::Save: return useSettingsFile(true);
    case SaveOffer::Cancel: break;
    }
    return false;
}

void MainWindow::onDeviceChange() {
    if (!session_.takeChange()) return;
    if (session_.detect()) {
        // Back (or newly attached): open it again; a keyboard we may not open is explained once.
        if (!session_.isOpen() && session_.open() == DeviceSession::Presence::NoAccess && !accessExplained_) {
            accessExplained_ = true;
            say(text(texts::device::kNoAccess));
        }
        if (session_.isOpen()) {
            const bool returned = keyboardLost_;
            keyboardLost_ = false;
            accessExplained_ = false;
            if (returned) keyboardReturned();
        }
        return;
    }
    if (session_.isOpen() || !keyboardLost_) {
        // Gone: say so once and keep the window with every edit.
        session_.close();
        keyboardLost_ = true;
        say(text(texts::device::kConnectionLost));
    }
}

void MainWindow::minimise() {
    const bool tray = services_.trayAvailable ? services_.trayAvailable() : false;
    if (!tray) {
        showMinimized();
        return;
    }
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>(windowIcon());
        tray_->setToolTip(toQString(texts::kProgramName));
        trayMenu_ = new QMenu(this);
        fillTrayMenu();
        tray_->setContextMenu(trayMenu_);
        // Panels speaking StatusNotifierItem report every click as a single activation, never as
        // a double-click: both show the window.
        connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) restoreFromTray();
        });
    }
    tray_->show();
    hide();
}

void MainWindow::fillTrayMenu() {
    if (!trayMenu_) return;
    trayMenu_->clear();
    trayMenu_->addAction(text(texts::mainWindow::kTrayShow), this, &MainWindow::restoreFromTray);
    trayMenu_->addAction(text(texts::mainWindow::kTrayExit), this, &MainWindow::exitProgram);
    trayMenu_->addSeparator();
    keyTestAction(trayMenu_);
}

void MainWindow::restoreFromTray() {
    showNormal();
    removeTrayIcon();
}

bool MainWindow::trayIconShown() const { return tray_ && tray_->isVisible(); }

void MainWindow::removeTrayIcon() {
    if (tray_) tray_->hide();
}

void MainWindow::exitProgram() {
    if (!mayEnd()) return;
    removeTrayIcon();
    done(QDialog::Accepted);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrlT = event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_T);
    if (keyTestRunning()) {
        if (ctrlT && !event->isAutoRepeat()) {
            setKeyTest(false);
        } else {
            testKey(event, true); // every other key, Escape and Tab included, is a key to test
        }
        return;
    }
    if (ctrlT) {
        setKeyTest(true);
        return;
    }
    if (event->matches(QKeySequence::Print)) {
        showPicture(PictureCommand::Print);
        return;
    }
    if (comparing_ && event->key() == Qt::Key_Escape) {
        endComparison();
        return;
    }
    // The menu key is a context menu event of its own; Shift+F10 is the same without one.
    if (event->keyCombination() == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10) && showMenuOfFocus()) return;
    if (handleFocusKey(event)) return; // Tab, the arrows, Enter and Space for the focused element
    if (handleHistoryKey(event)) return; // undo() and redo()
    // Escape and Return would end the main window like a dialog; the program ends only by exit.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    SkinWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close ends the program as exit does (a hidden window is not asked).
    if (isVisible() && !mayEnd()) {
        event->ignore();
        return;
    }
    removeTrayIcon();
    SkinWindow::closeEvent(event);
}

QString MainWindow::helpFilePath(const std::string& language) {
    const QString file = QString("guide.%1.html").arg(QString::fromStdString(language == kLanguageEnglish ? "en-US" : "zh-CN"));
    const QDir dir(QCoreApplication::applicationDirPath());
    const QStringList candidates{dir.filePath("help/" + file), dir.filePath("../share/zelvik/help/" + file)};
    for (const QString& path : candidates) {
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    }
    return QDir::cleanPath(candidates.last());
}

} // namespace zelvik
