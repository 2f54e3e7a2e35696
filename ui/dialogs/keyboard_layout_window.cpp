/*
 * Turns a stored layout choice into the key caps drawn in the keyboard pictures, and runs the
 * dialog in which that choice is made. KeyLabels resolves a choice against its layout list, falls
 * back to the desktop's layout when the list no longer has it, and hands the caps to the picture
 * library. The dialog stores a choice and a prepared search text in each row; typing hides rows by
 * the search text, and the current visible row is the answer. Throughout, an empty string means
 * the desktop's layout, while an empty optional means nothing was chosen.
 */
#include "ui/dialogs/keyboard_layout_window.h"

#include "model/texts.h"
#include "res/zelvik_res.h"
#include "ui/skin/ui_text.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvik {
namespace {

namespace words = texts::keyboardLayout;

// The string a row stands for, handed back by choice(); empty on the desktop's row.
constexpr int kChoiceRole = Qt::UserRole;
// Case-folded when the row is made, so narrow() has to fold only the typed words.
constexpr int kSearchRole = Qt::UserRole + 1;

// A label's words as a control's name: without the colon after them.
QString nameOf(QString label) {
    while (label.endsWith(':') || label.endsWith(QChar(0xFF1A)) || label.endsWith(' ')) label.chop(1);
    return label;
}

} // namespace

KeyLabels::KeyLabels() : KeyLabels(LayoutList::load()) {}

KeyLabels::KeyLabels(LayoutList list, SessionLookup lookup) : list_(std::move(list)), lookup_(std::move(lookup)) {}

const LayoutCaps& KeyLabels::apply(std::string_view choice) {
    // Keeps what was asked for even when the fallback below is applied; applied_ tells what came
    // of it.
    choice_ = std::string(choice);
    applied_ = capsOfChoice(choice, list_, lookup_);
    if (applied_.problem == LayoutCaps::Problem::UnknownLayout) {
        // Gone from the list (other layout data since): the desktop's, and the caller says so.
        LayoutCaps session = capsOfSession(list_, lookup_);
        // A problem of the desktop's own lookup outranks the missing choice. With a choice gone
        // from the list, a clean lookup reports UnknownLayout, but NoLayoutData stays
        // NoLayoutData.
        session.problem = session.problem == LayoutCaps::Problem::None ? LayoutCaps::Problem::UnknownLayout : session.problem;
        applied_ = std::move(session);
    }
    // Only an empty choice makes applied_ describe the desktop, so only then may its description
    // fill the cache and save sessionDescription() a lookup.
    if (choice.empty() && !session_) session_ = applied_.description;
    res::setKeyCaps(applied_.caps);
    return applied_;
}

// Looked up at most once per object: a desktop layout changed later does not show here. The
// reference points into this object.
const std::string& KeyLabels::sessionDescription() {
    if (!session_) session_ = capsOfSession(list_, lookup_).description;
    return *session_;
}

KeyboardLayoutWindow::KeyboardLayoutWindow(const LayoutList& list, const std::string& current, const std::string& session,
                                           std::string language, QWidget* parent)
    : QDialog(parent), language_(std::move(language)) {
    setWindowTitle(text(words::kWindowTitle));

    auto* searchCaption = new QLabel(text(words::kSearch), this);
    search_ = new QLineEdit(this);
    search_->setAccessibleName(nameOf(text(words::kSearch)));
    search_->setAccessibleDescription(text(words::kListHelp));
    search_->setClearButtonEnabled(true);
    searchCaption->setBuddy(search_);
    // Lets eventFilter() see the arrow and page keys before the line edit does.
    search_->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchCaption);
    searchRow->addWidget(search_, 1);

    rows_ = new QListWidget(this);
    rows_->setAccessibleName(text(words::kList));
    rows_->setAccessibleDescription(text(words::kListHelp));
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setUniformItemSizes(true);
    rows_->setMinimumSize(460, 360);

    // Giving the item its list as parent appends it, so rows stand in the order of the calls. The
    // signals are connected further down, so choosing the current row here triggers nothing.
    auto addRow = [&](const QString& shown, const std::string& choice, const QString& searched) {
        auto* item = new QListWidgetItem(shown, rows_);
        item->setData(kChoiceRole, QString::fromStdString(choice));
        item->setData(kSearchRole, searched.toCaseFolded());
        if (choice == current) rows_->setCurrentItem(item);
    };
    const std::string sessionShown = list.describe(session, language_);
    addRow(toQString(withTexts(words::kSession.in(language_), {sessionShown})), std::string(),
           text(words::kSession) + " " + QString::fromStdString(session + " " + sessionShown));
    for (const LayoutEntry& entry : list.entries()) {
        const std::string name = entry.name.text();
        const std::string shown = list.describe(entry.description, language_);
        // The xkb name, the untranslated description and the Chinese one are all searched,
        // whichever language the row is shown in.
        addRow(QString::fromStdString(shown + "  (" + name + ")"), name,
               QString::fromStdString(name + " " + entry.description + " " + list.describe(entry.description, kLanguageChinese)));
    }
    // A stored choice that matched no row falls back to the desktop's, which is added even when
    // the list is empty.
    if (!rows_->currentItem()) rows_->setCurrentRow(0);

    status_ = new QLabel(this);
    if (list.empty()) status_->setText(text(words::kNoLayoutData));
    ok_ = new QPushButton(uiText(texts::kOk, language_), this);
    auto* cancel = new QPushButton(uiText(texts::kCancel, language_), this);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(rows_, 1);
    layout->addLayout(buttons);
    setTabOrder(search_, rows_);
    setTabOrder(rows_, ok_);
    setTabOrder(ok_, cancel);

    connect(search_, &QLineEdit::textChanged, this, &KeyboardLayoutWindow::narrow);
    connect(rows_, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(rows_, &QListWidget::currentItemChanged, this, [this] { ok_->setEnabled(choice().has_value()); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (choice()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    search_->setFocus();
    resize(560, 520);
}

QString KeyboardLayoutWindow::text(const BilingualText& t) const { return uiText(t, language_); }

// A hidden current row counts as no choice, so OK cannot take a layout the user does not see.
std::optional<std::string> KeyboardLayoutWindow::choice() const {
    const QListWidgetItem* item = rows_->currentItem();
    if (item == nullptr || item->isHidden()) return std::nullopt;
    return item->data(kChoiceRole).toString().toStdString();
}

void KeyboardLayoutWindow::narrow(const QString& typed) {
    // Each word must occur somewhere in the row's text, in any order and also inside a word: "dvo
    // us" finds "us(dvorak)". Blank input gives no words, which every row satisfies, so the whole
    // list returns.
    const QStringList wanted = typed.toCaseFolded().split(' ', Qt::SkipEmptyParts);
    QListWidgetItem* firstShown = nullptr;
    for (int i = 0; i < rows_->count(); ++i) {
        QListWidgetItem* item = rows_->item(i);
        const QString searched = item->data(kSearchRole).toString();
        const bool shown = std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return searched.contains(w); });
        item->setHidden(!shown);
        if (shown && firstShown == nullptr) firstShown = item;
    }
    // A layout's own name typed chooses it ("fr": French, not the first of the French variants of
    // other countries); else the chosen row stays where it still shows, or the first that does.
    const QString name = typed.trimmed();
    // Compares the whole trimmed input, ignoring case, with each row's choice. The desktop's row
    // cannot match, as its choice is empty and the name is not.
    QListWidgetItem* named = nullptr;
    for (int i = 0; !name.isEmpty() && named == nullptr && i < rows_->count(); ++i) {
        if (rows_->item(i)->data(kChoiceRole).toString().compare(name, Qt::CaseInsensitive) == 0) named = rows_->item(i);
    }
    if (named != nullptr) {
        rows_->setCurrentItem(named);
    } else if (rows_->currentItem() == nullptr || rows_->currentItem()->isHidden()) {
        // With no match firstShown is null, which clears the current row; choice() is then empty
        // and OK goes grey.
        rows_->setCurrentItem(firstShown);
    }
    if (rows_->currentItem()) rows_->scrollToItem(rows_->currentItem());
    status_->setText(firstShown == nullptr ? text(words::kNoMatch) : QString());
    status_->setAccessibleName(status_->text());
    ok_->setEnabled(choice().has_value());
}

bool KeyboardLayoutWindow::eventFilter(QObject* watched, QEvent* event) {
    // From the search field the arrows and page keys move in the list, so that typing and choosing
    // need no Tab between them.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The list handles the key while the focus stays in the search field; returning true
            // keeps the line edit from handling it too. Other keys pass on as usual.
            QCoreApplication::sendEvent(rows_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<std::string> runKeyboardLayoutWindow(QWidget* parent, const LayoutList& list, const std::string& current,
                                                   const std::string& session, std::string_view language) {
    KeyboardLayoutWindow window(list, current, session, std::string(language), parent);
    // Cancelling must stay distinct from choosing the desktop's layout, which returns a present
    // but empty string; callers have to test for a value, not for emptiness.
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.choice();
}

} // namespace zelvik
