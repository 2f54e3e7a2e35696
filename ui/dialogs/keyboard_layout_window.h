// The keyboard layout the configurator labels its keys with, and the window that chooses it.
//
// The choice is kept as the program keeps it (Preferences::keyLabels): empty for the desktop's
// layout, else an xkb layout name ("de", "us(dvorak)"). KeyLabels turns a choice into the key caps
// of keymap/layout_key_caps.h and gives them to the picture library (res::setKeyCaps), which draws
// the main window's and the backlight window's keyboards with them; the picture of the layout takes
// them from there too.
//
// KeyboardLayoutWindow lists the desktop's layout first, then every layout and variant of the
// system's list by its name in the window's language. Typing in the search field narrows the list
// to the rows whose name (in either language) or xkb name holds the words, and a layout's xkb name
// typed whole ("fr", "us(dvorak)") chooses its row; the arrows move in the list from the search
// field; Enter takes the row, Escape cancels. A plain Qt dialog whose controls
// are named for screen readers.
#pragma once

#include "keymap/layout_key_caps.h"
#include "model/language.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelvik {

// The program's key caps as a choice gives them.
class KeyLabels {
public:
    // Loads the system's list of layouts (once).
    KeyLabels();
    explicit KeyLabels(LayoutList list, SessionLookup lookup = {});

    // Makes the caps of `choice` the pictures' (res::setKeyCaps) and remembers what it gave: a
    // choice the list no longer has gives the desktop's layout (problem UnknownLayout), a machine
    // without layout data the program's own caps (NoLayoutData).
    const LayoutCaps& apply(std::string_view choice);
    // What the last apply() gave, and the choice it was asked for.
    const LayoutCaps& applied() const { return applied_; }
    const std::string& choice() const { return choice_; }
    // The description of the desktop's layout ("German"), found on first use.
    const std::string& sessionDescription();
    const LayoutList& list() const { return list_; }

private:
    LayoutList list_;
    SessionLookup lookup_;
    LayoutCaps applied_;
    std::string choice_;
    std::optional<std::string> session_;
};

class KeyboardLayoutWindow : public QDialog {
    Q_OBJECT

public:
    // The rows of `list`, the desktop's first (named `session`), the row of `current` chosen.
    KeyboardLayoutWindow(const LayoutList& list, const std::string& current, const std::string& session,
                         std::string language, QWidget* parent = nullptr);

    // The choice of the chosen row: empty for the desktop's layout; nothing while no row is chosen.
    std::optional<std::string> choice() const;
    QLineEdit* searchField() const { return search_; }
    QListWidget* layoutList() const { return rows_; }
    QPushButton* okButton() const { return ok_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the rows the search's words match, keeping the chosen one where it stays.
    void narrow(const QString& words);
    QString text(const BilingualText& t) const;

    std::string language_;
    QLineEdit* search_ = nullptr;
    QListWidget* rows_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the window until it is closed: the choice taken with OK or Enter, nothing after Cancel.
std::optional<std::string> runKeyboardLayoutWindow(QWidget* parent, const LayoutList& list, const std::string& current,
                                                   const std::string& session, std::string_view language);

} // namespace zelvik
