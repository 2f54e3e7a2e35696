// The picture of a layout: the layers as the keyboard with every key's words fitted to its cap, and
// the legend; as one picture or as pages.
#include "res/layout_picture.h"

#include "base/atomic_file.h"
#include "forms/picture_layout.h"
#include "model/file_fault.h"
#include "model/layout_words.h"
#include "model/texts.h"
#include "res/drawing_kit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace zelvik::res {
namespace {

namespace words = texts::layoutPicture;

// ---- Where things are, in units ----
constexpr qreal kWidth = 1238;       // every part of the picture
constexpr qreal kMargin = 16;
constexpr qreal kHeaderHeight = 50;  // the layer's name over its keyboard
constexpr qreal kSheetHeight = 426;  // one layer: its name, the keyboard, the kinds under it
constexpr KeyRect kCase = tables::layout::kMainKeyboardCase;
constexpr qreal kKindsTop = kHeaderHeight + (kCase.bottom - kCase.top) + 14;
// The keyboard as the main window draws it, moved under the layer's name.
const QPointF kKeyOffset(kMargin - kCase.left, kHeaderHeight - kCase.top);

// ---- Type sizes (pixel sizes, in units) ----
// 8 units print at about 5 points on A4: the smallest words a key cap gets.
constexpr int kWordsLargest = 12, kWordsComfortable = 10, kWordsSmallest = 8;
constexpr int kLabelLargest = 11, kLabelSmallest = 7;
constexpr int kCornerSize = 7, kNumberSize = 13;
constexpr int kHeadingSize = 18, kTitleSize = 13, kKindSize = 10;
constexpr int kLegendTitleSize = 14, kLegendSize = 11;
constexpr qreal kLineSpacing = 1.2;     // of the type size, on a key cap
constexpr qreal kLegendSpacing = 1.35;  // in the legend
constexpr qreal kLegendNumberWidth = 44;
constexpr qreal kLegendGap = 7;         // between two entries
constexpr qreal kLegendTitleHeight = 34;

struct Palette {
    QColor ground, caseFill, caseBorder;
    QColor keyFill, keyBorder, words, corner;
    QColor idleFill, idleBorder, idleLabel;
    QColor heading, dim, number;
};
const Palette kLightPalette{QColor(255, 255, 255), QColor(243, 243, 246), QColor(200, 200, 206),
                            QColor(255, 255, 255), QColor(130, 130, 140), QColor(20, 20, 26),  QColor(100, 100, 110),
                            QColor(234, 234, 238), QColor(198, 198, 204), QColor(150, 150, 158),
                            QColor(20, 20, 26),    QColor(90, 90, 100),   QColor(200, 88, 0)};
const Palette kDarkPalette{QColor(28, 28, 32),    QColor(20, 20, 23),    QColor(64, 64, 72),
                           QColor(60, 60, 68),    QColor(110, 110, 120), QColor(242, 242, 246), QColor(170, 170, 180),
                           QColor(38, 38, 43),    QColor(56, 56, 62),    QColor(110, 110, 120),
                           QColor(242, 242, 246), QColor(160, 160, 170), QColor(255, 138, 51)};

// A colour per kind, along the top of the key cap and in the row of kinds under the keyboard.
QColor kindColour(int32_t kind) {
    switch (kind) {
    case KindSingle: return QColor(61, 127, 214);
    case KindCombo: return QColor(42, 157, 143);
    case KindMacro: return QColor(224, 122, 31);
    case KindEmulation: return QColor(142, 91, 209);
    case KindMultimedia: return QColor(58, 163, 91);
    case KindMouse: return QColor(31, 163, 196);
    case KindFunction: return QColor(209, 73, 91);
    case KindPower: return QColor(122, 82, 48);
    default: return QColor(128, 128, 128);
    }
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool isCjk(QChar c) { return c.unicode() >= 0x2E80; }

// Punctuation that closes what comes before it: no line starts with it.
bool closes(QChar c) { return QStringView(u",.;:!?)]}，、。：；！？）」』”’》〉").contains(c); }

bool holdsCjk(const QString& s) { return std::any_of(s.begin(), s.end(), isCjk); }

// The fonts of the picture: a text that holds Chinese is set in a font that covers it whole, so it
// stays one run of text (one element of an SVG, one embedded font of a PDF). Unhinted, so that a text
// measures the same on every device and at every scale.
QFont pictureFont(int size, bool bold, bool cjk) {
    QFont f;
    f.setFamilies(cjk ? QStringList{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC", "Droid Sans Fallback",
                                    "DejaVu Sans"}
                      : QStringList{"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial", "WenQuanYi Micro Hei",
                                    "Noto Sans CJK SC"});
    f.setPixelSize(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

struct Type {
    QFont font;
    QFontMetricsF metrics;
};

// The types of a picture, and the widths of the texts measured in them. The fonts are unhinted, so a
// text's width grows with the type size in proportion: each text is measured once per face, at a
// large size, whatever size it is fitted in.
class TypeCase {
public:
    const Type& get(int size, bool bold, bool cjk) {
        const int key = size * 4 + (bold ? 2 : 0) + (cjk ? 1 : 0);
        auto it = types_.find(key);
        if (it == types_.end()) {
            const QFont font = pictureFont(size, bold, cjk);
            it = types_.emplace(key, Type{font, QFontMetricsF(font)}).first;
        }
        return it->second;
    }
    // The width of the text in the type.
    qreal width(const QString& text, int size, bool bold, bool cjk) {
        const int face = (bold ? 2 : 0) + (cjk ? 1 : 0);
        auto it = widths_[face].find(text);
        if (it == widths_[face].end())
            it = widths_[face].emplace(text, get(kMeasuredSize, bold, cjk).metrics.horizontalAdvance(text)).first;
        return it->second * size / kMeasuredSize;
    }

private:
    static constexpr int kMeasuredSize = 100;
    std::map<int, Type> types_;
    std::map<QString, qreal> widths_[4];
};

// A type and the widths of texts set in it.
struct Measure {
    TypeCase& types;
    int size;
    bool bold;
    bool cjk;
    qreal operator()(const QString& text) const { return types.width(text, size, bold, cjk); }
};

// A text in pieces, each ending where a line may end: after a blank, "+", "/", "-" or a comma, before
// a capital that follows a small letter ("Prt|Screen"), and, with `betweenCharacters`, around Chinese
// characters; never before closing punctuation.
QStringList piecesOf(const QString& text, bool betweenCharacters) {
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool breakBefore = !piece.isEmpty() && !c.isLowSurrogate() && !closes(c) &&
                                 ((betweenCharacters && isCjk(c)) || (c.isUpper() && piece.back().isLower()));
        if (breakBefore) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
        const bool nextCloses = i + 1 < text.size() && closes(text[i + 1]);
        const bool breakAfter = !nextCloses && (c == ' ' || c == '+' || c == '/' || c == '-' || c == ',' ||
                                                c == u'，' || c == u'、' ||
                                                (betweenCharacters && isCjk(c) && !c.isHighSurrogate()));
        if (breakAfter) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

// The text in lines no wider than `width`, broken where piecesOf allows. Nothing when one piece alone
// is wider, unless `cut`, which cuts such a piece between characters.
std::optional<QStringList> wrapped(const QString& text, qreal width, const Measure& measure, bool cut,
                                   bool betweenCharacters = true) {
    QStringList lines;
    QString line;
    qreal lineWidth = 0; // of `line` with its trailing blanks
    auto endLine = [&] {
        const QString done = line.trimmed();
        if (!done.isEmpty()) lines << done;
        line.clear();
        lineWidth = 0;
    };
    for (const QString& piece : piecesOf(text, betweenCharacters)) {
        QString shown = piece;
        while (shown.endsWith(' ')) shown.chop(1);
        const qreal shownWidth = measure(shown);
        if (lineWidth + shownWidth <= width + 0.01) {
            line += piece;
            lineWidth += measure(piece);
            continue;
        }
        endLine();
        if (shownWidth <= width + 0.01) {
            if (piece.trimmed().isEmpty()) continue; // a line starts with no blank
            line = piece;
            lineWidth = measure(piece);
            continue;
        }
        if (!cut) return std::nullopt;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            const qreal w = measure(QString(c));
            if (!c.isLowSurrogate() && !line.isEmpty() && lineWidth + w > width) endLine();
            line += c;
            lineWidth += w;
        }
    }
    endLine();
    return lines;
}

// The words on a key cap as laid out: their lines and type, or that they do not fit.
struct CapText {
    QStringList lines;
    int size = 0;
    bool cjk = false;
    bool fits = false;
};

// The largest type in which the text fits the box; Chinese is broken between its characters only
// where it fits no other way ("播放/" "暂停", not "播放/暂" "停").
CapText fitted(TypeCase& types, const QString& text, const QSizeF& box, int largest, int smallest) {
    CapText cap;
    cap.cjk = holdsCjk(text);
    for (bool betweenCharacters : {false, true}) {
        if (betweenCharacters && !cap.cjk) break;
        for (int size = largest; size >= smallest; --size) {
            const int room = static_cast<int>(std::floor(box.height() / (size * kLineSpacing) + 0.01));
            if (room < 1) continue;
            const std::optional<QStringList> lines =
                wrapped(text, box.width(), Measure{types, size, false, cap.cjk}, false, betweenCharacters);
            if (lines && lines->size() <= room && !lines->isEmpty()) {
                cap.lines = *lines;
                cap.size = size;
                cap.fits = true;
                return cap;
            }
        }
    }
    return cap;
}

// A key as the picture draws it.
struct Cap {
    KeyWords words;
    QRectF rect; // in the layer's sheet
    CapText text;
    int number = 0; // its legend entry; 0: none
};

// The outline of a cap and where its words go.
QRectF capOutline(const QRectF& rect) { return rect.adjusted(1, 1, -1, -1); }
QRectF wordsBox(const QRectF& rect) { return capOutline(rect).adjusted(3, 13, -3, -2); }

// One line of the legend; every line is as high (rowHeight).
struct LegendRow {
    enum Kind { Heading, Text, Details } kind = Text;
    QString text;
    int number = 0; // on an entry's first row
    bool cjk = false;
};

struct LegendEntry {
    std::vector<LegendRow> rows;
    qreal height = 0; // with the gap after it
};

qreal rowHeight(const LegendRow&) { return kLegendSize * kLegendSpacing; }

// Legend rows for one page: from (entry, row) up to but not including (entry, row).
struct LegendPart {
    size_t entry;
    size_t firstRow;
    size_t endRow;
};
using LegendPage = std::vector<LegendPart>;

} // namespace

struct LayoutPicture::Layout {
    LayoutPictureOptions options;
    const Palette* palette = &kLightPalette;
    std::vector<int> layers;               // drawn, in order
    std::vector<std::vector<Cap>> caps;    // per layer drawn
    std::vector<LegendEntry> legend;
    mutable TypeCase types;

    std::string_view language() const { return options.language; }
    const Type& type(int size, bool bold, bool cjk) const { return types.get(size, bold, cjk); }

    // The legend as one part of the picture, with its heading and the margin under it; 0 without one.
    qreal legendHeight() const;
    std::vector<LegendPage> legendPages(qreal pageHeight) const;
    void paintSheet(QPainter& p, size_t index) const;
    void paintLegend(QPainter& p, const LegendPage& page, bool withTitle) const;

    // What a part of the picture draws, collected first and drawn by look and by type.
    struct Ink {
        struct Shape {
            QColor fill;
            QColor border; // none: no outline
            qreal radius;
            QRectF rect;
        };
        struct Text {
            QColor colour;
            int size;
            bool bold;
            bool cjk;
            QPointF at; // the start of the baseline
            QString text;
        };
        std::vector<Shape> shapes;
        std::vector<Text> texts;
    };
    void addCap(Ink& ink, const Cap& cap) const;
    // Lines centred in the box, one under the other.
    void addLines(Ink& ink, const QStringList& lines, int size, bool bold, bool cjk, const QRectF& box,
                  const QColor& colour) const;
    // Draws the shapes, then the texts (in the order of their types where `byType`), and empties
    // the ink.
    void draw(QPainter& p, Ink& ink, bool byType) const;
};

LayoutPicture::LayoutPicture(const Configuration& configuration, const LayoutPictureOptions& options)
    : layout_(std::make_unique<Layout>()) {
    Layout& d = *layout_;
    d.options = options;
    d.palette = options.dark ? &kDarkPalette : &kLightPalette;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (options.layers[static_cast<size_t>(layer)]) d.layers.push_back(layer);
    }
    if (d.layers.empty()) d.layers = {0, 1};

    const qreal legendWidth = kWidth - 2 * kMargin - kLegendNumberWidth;
    // The legend's entries as the keys come: the first key of each, then the places of all.
    struct Group {
        KeyWords first; // what its keys do
        std::vector<std::string> places;
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> entryOf;
    d.caps.reserve(d.layers.size());
    for (int layer : d.layers) {
        std::vector<Cap> caps;
        for (KeyWords& key : layerWords(configuration, layer, d.language(), options.caps)) {
            Cap cap;
            const KeyRect r = KeyLayout::rect(key.key.slot);
            cap.rect = QRectF(r.left, r.top, r.width(), r.height()).translated(kKeyOffset);
            const QString text = qs(key.words);
            if (key.assigned()) {
                // The words in the largest type down to a comfortable one, or as many of the first
                // keys as fit in it; else the words, or the most first keys, down to the smallest.
                const QSizeF box = wordsBox(cap.rect).size();
                std::vector<QString> choices{text};
                for (const std::string& shorter : key.shorterWords) choices.push_back(qs(shorter));
                for (size_t i = 0; !cap.text.fits && i < choices.size(); ++i)
                    cap.text = fitted(d.types, choices[i], box, kWordsLargest, kWordsComfortable);
                for (size_t i = 0; !cap.text.fits && i < choices.size(); ++i)
                    cap.text = fitted(d.types, choices[i], box, kWordsComfortable - 1, kWordsSmallest);
            } else {
                cap.text = fitted(d.types, text, capOutline(cap.rect).adjusted(3, 3, -3, -3).size(), kLabelLargest,
                                  kLabelSmallest);
            }
            cap.words = std::move(key);
            if (cap.words.assigned() && (cap.words.hasSteps || !cap.text.fits)) {
                // Into the legend, in the entry of the keys that do the same, or a new one.
                const std::string what = std::to_string(cap.words.kind) + '\x1f' + cap.words.legendKind + '\x1f' +
                                         cap.words.legendText + '\x1f' + cap.words.legendDetails;
                auto [group, added] = entryOf.emplace(what, groups.size());
                if (added) groups.push_back({cap.words, {}});
                cap.number = static_cast<int>(group->second) + 1;
            }
            caps.push_back(std::move(cap));
        }
        d.caps.push_back(std::move(caps));
    }
    // The places of each entry's keys in the order of the layers and slots, then its lines: the keys
    // and what they are, what they hold, how they play.
    for (const std::vector<Cap>& layer : d.caps) {
        for (const Cap& cap : layer) {
            if (cap.number > 0) groups[static_cast<size_t>(cap.number - 1)].places.push_back(cap.words.legendPlace);
        }
    }
    const std::string_view lang = d.language();
    for (size_t g = 0; g < groups.size(); ++g) {
        const KeyWords& key = groups[g].first;
        std::string heading;
        for (const std::string& place : groups[g].places) {
            if (!heading.empty()) heading += words::kLegendPlaceSeparator.in(lang);
            heading += place;
        }
        heading += words::kLegendHeadingSeparator.in(lang);
        heading += key.legendKind;
        LegendEntry entry;
        auto add = [&](LegendRow::Kind kind, const std::string& text) {
            const QString s = qs(text);
            if (s.isEmpty()) return;
            const bool cjk = holdsCjk(s);
            const std::optional<QStringList> lines =
                wrapped(s, legendWidth, Measure{d.types, kLegendSize, kind == LegendRow::Heading, cjk}, true);
            for (const QString& line : *lines) entry.rows.push_back({kind, line, 0, cjk});
        };
        add(LegendRow::Heading, heading);
        add(LegendRow::Text, key.legendText);
        add(LegendRow::Details, key.legendDetails);
        entry.rows.front().number = static_cast<int>(g) + 1;
        for (const LegendRow& row : entry.rows) entry.height += rowHeight(row);
        entry.height += kLegendGap;
        d.legend.push_back(std::move(entry));
    }
}

LayoutPicture::~LayoutPicture() = default;

int LayoutPicture::legendEntries() const { return static_cast<int>(layout_->legend.size()); }

namespace {
const Cap* findCap(const std::vector<std::vector<Cap>>& caps, KeyOnLayer key) {
    for (const std::vector<Cap>& layer : caps) {
        for (const Cap& cap : layer) {
            if (cap.words.key == key) return &cap;
        }
    }
    return nullptr;
}
} // namespace

int LayoutPicture::legendNumber(KeyOnLayer key) const {
    const Cap* cap = findCap(layout_->caps, key);
    return cap ? cap->number : 0;
}

bool LayoutPicture::wordsFit(KeyOnLayer key) const {
    const Cap* cap = findCap(layout_->caps, key);
    return cap && cap->text.fits;
}

qreal LayoutPicture::Layout::legendHeight() const {
    if (legend.empty()) return 0;
    qreal height = kLegendTitleHeight + kMargin;
    for (const LegendEntry& entry : legend) height += entry.height;
    return height;
}

std::vector<LegendPage> LayoutPicture::Layout::legendPages(qreal pageHeight) const {
    std::vector<LegendPage> pages;
    if (legend.empty()) return pages;
    pages.emplace_back();
    qreal y = kLegendTitleHeight;
    for (size_t e = 0; e < legend.size(); ++e) {
        const LegendEntry& entry = legend[e];
        // An entry stays on one page where a page can hold it.
        if (y + entry.height > pageHeight && entry.height <= pageHeight && y > 0) {
            pages.emplace_back();
            y = 0;
        }
        size_t first = 0;
        for (size_t r = 0; r < entry.rows.size(); ++r) {
            const qreal h = rowHeight(entry.rows[r]);
            if (y + h > pageHeight && y > 0) {
                if (r > first) pages.back().push_back({e, first, r});
                pages.emplace_back();
                y = 0;
                first = r;
            }
            y += h;
        }
        pages.back().push_back({e, first, entry.rows.size()});
        y += kLegendGap;
    }
    return pages;
}

QSizeF LayoutPicture::size() const {
    const Layout& d = *layout_;
    return {kWidth, kSheetHeight * static_cast<qreal>(d.layers.size()) + d.legendHeight()};
}

void LayoutPicture::Layout::addLines(Ink& ink, const QStringList& lines, int size, bool bold, bool cjk,
                                     const QRectF& box, const QColor& colour) const {
    const Type& t = type(size, bold, cjk);
    const qreal lineHeight = size * kLineSpacing;
    qreal top = box.top() + (box.height() - lineHeight * static_cast<qreal>(lines.size())) / 2;
    for (const QString& line : lines) {
        const qreal width = types.width(line, size, bold, cjk);
        const qreal baseline = top + (lineHeight - t.metrics.height()) / 2 + t.metrics.ascent();
        ink.texts.push_back({colour, size, bold, cjk, QPointF(box.center().x() - width / 2, baseline), line});
        top += lineHeight;
    }
}

void LayoutPicture::Layout::addCap(Ink& ink, const Cap& cap) const {
    const Palette& c = *palette;
    const QRectF outline = capOutline(cap.rect);
    if (!cap.words.assigned()) {
        ink.shapes.push_back({c.idleFill, c.idleBorder, 5, outline});
        const QRectF box = outline.adjusted(3, 3, -3, -3);
        if (cap.text.fits) {
            addLines(ink, cap.text.lines, cap.text.size, false, cap.text.cjk, box, c.idleLabel);
        } else {
            const Measure small{types, kLabelSmallest, false, cap.text.cjk};
            addLines(ink, wrapped(qs(cap.words.label), box.width(), small, true).value_or(QStringList()), kLabelSmallest,
                     false, cap.text.cjk, box, c.idleLabel);
        }
        return;
    }
    ink.shapes.push_back({c.keyFill, c.keyBorder, 5, outline});
    // The kind along the top.
    ink.shapes.push_back({kindColour(cap.words.kind), QColor(), 1.5,
                          QRectF(outline.left() + 4, outline.top() + 2.5, outline.width() - 8, 3)});
    // The key's own label in the corner, its legend number in the other.
    const QString label = qs(cap.words.label);
    const Type& corner = type(kCornerSize, false, false);
    const QString number = cap.number > 0 && cap.text.fits ? QString::number(cap.number) : QString();
    const qreal numberWidth = number.isEmpty() ? 0 : types.width(number, kCornerSize, true, false);
    const qreal labelRoom = outline.width() - 8 - (number.isEmpty() ? 0 : numberWidth + 3);
    const qreal cornerBaseline = outline.top() + 5 + corner.metrics.ascent();
    ink.texts.push_back({c.corner, kCornerSize, false, false, QPointF(outline.left() + 4, cornerBaseline),
                         types.width(label, kCornerSize, false, false) <= labelRoom
                             ? label
                             : corner.metrics.elidedText(label, Qt::ElideRight, labelRoom)});
    if (!number.isEmpty())
        ink.texts.push_back({c.number, kCornerSize, true, false, QPointF(outline.right() - 4 - numberWidth, cornerBaseline), number});
    const QRectF box = wordsBox(cap.rect);
    if (cap.text.fits) {
        addLines(ink, cap.text.lines, cap.text.size, false, cap.text.cjk, box, c.words);
    } else {
        addLines(ink, {QString::number(cap.number)}, kNumberSize, true, false, box, c.number);
    }
}

void LayoutPicture::Layout::draw(QPainter& p, Ink& ink, bool byType) const {
    // By look, and by type where the order of the texts does not matter (the keys: nothing of one
    // overlaps another's, and each key's lines keep their order), so that an SVG or a PDF changes its
    // state seldom. The legend keeps its reading order, for text taken from the files.
    std::stable_sort(ink.shapes.begin(), ink.shapes.end(), [](const Ink::Shape& a, const Ink::Shape& b) {
        return std::make_tuple(a.fill.rgba(), a.border.rgba(), a.radius) < std::make_tuple(b.fill.rgba(), b.border.rgba(), b.radius);
    });
    if (byType) {
        std::stable_sort(ink.texts.begin(), ink.texts.end(), [](const Ink::Text& a, const Ink::Text& b) {
            return std::make_tuple(a.colour.rgba(), a.size, a.bold, a.cjk) < std::make_tuple(b.colour.rgba(), b.size, b.bold, b.cjk);
        });
    }
    p.save();
    for (size_t i = 0; i < ink.shapes.size(); ++i) {
        const Ink::Shape& shape = ink.shapes[i];
        if (i == 0 || shape.fill != ink.shapes[i - 1].fill || shape.border != ink.shapes[i - 1].border) {
            p.setBrush(shape.fill);
            p.setPen(shape.border.isValid() ? QPen(shape.border, 1) : QPen(Qt::NoPen));
        }
        p.drawRoundedRect(shape.border.isValid() ? shape.rect.adjusted(0.5, 0.5, -0.5, -0.5) : shape.rect, shape.radius,
                          shape.radius);
    }
    for (size_t i = 0; i < ink.texts.size(); ++i) {
        const Ink::Text& text = ink.texts[i];
        const Ink::Text* last = i > 0 ? &ink.texts[i - 1] : nullptr;
        if (!last || text.colour != last->colour) p.setPen(text.colour);
        if (!last || text.size != last->size || text.bold != last->bold || text.cjk != last->cjk)
            p.setFont(type(text.size, text.bold, text.cjk).font);
        p.drawText(text.at, text.text);
    }
    p.restore();
    ink.shapes.clear();
    ink.texts.clear();
}

void LayoutPicture::Layout::paintSheet(QPainter& p, size_t index) const {
    const Palette& c = *palette;
    const int layer = layers[index];
    const std::string_view lang = language();
    Ink ink;
    // The layer's name, and the title.
    const BilingualText& layerName = layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
    const QString heading = qs(withTexts(words::kLayerHeading.in(lang), {layerName.in(lang), std::to_string(layer + 1)}));
    const Type& headingType = type(kHeadingSize, true, holdsCjk(heading));
    const qreal headingBaseline = 14 + headingType.metrics.ascent();
    ink.texts.push_back({c.heading, kHeadingSize, true, holdsCjk(heading), QPointF(kMargin + 2, headingBaseline), heading});
    const QString title = options.title.isEmpty() ? qs(texts::kProgramName) : options.title;
    const bool titleCjk = holdsCjk(title);
    const QString shownTitle = type(kTitleSize, false, titleCjk).metrics.elidedText(title, Qt::ElideMiddle, kWidth / 2);
    ink.texts.push_back({c.dim, kTitleSize, false, titleCjk,
                         QPointF(kWidth - kMargin - 2 - types.width(shownTitle, kTitleSize, false, titleCjk), headingBaseline),
                         shownTitle});

    // The keyboard: its case first, then its keys.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.caseBorder, 1));
    p.setBrush(c.caseFill);
    p.drawRoundedRect(toQRectF(kCase).translated(kKeyOffset).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.restore();
    for (const Cap& cap : caps[index]) addCap(ink, cap);

    // The kinds found on this layer, each with its colour; or that none is assigned.
    bool kinds[kKindCount] = {};
    bool any = false;
    for (const Cap& cap : caps[index]) {
        if (!cap.words.assigned()) continue;
        any = true;
        if (cap.words.kind < kKindCount) kinds[cap.words.kind] = true;
    }
    qreal x = kMargin + 4;
    const qreal top = kKindsTop;
    if (!any) {
        const QString none = qs(words::kNothingAssigned.in(lang));
        const bool cjk = holdsCjk(none);
        ink.texts.push_back({c.dim, kKindSize + 1, false, cjk, QPointF(x, top + type(kKindSize + 1, false, cjk).metrics.ascent()), none});
    }
    for (int kind = KindSingle; any && kind < kKindCount; ++kind) {
        if (!kinds[kind]) continue;
        const QString name = qs(texts::kKindNames[kind].in(lang));
        const bool cjk = holdsCjk(name);
        ink.shapes.push_back({kindColour(kind), QColor(), 2, QRectF(x, top + 1, 14, 10)});
        x += 19;
        ink.texts.push_back({c.dim, kKindSize, false, cjk, QPointF(x, top + type(kKindSize, false, cjk).metrics.ascent()), name});
        x += types.width(name, kKindSize, false, cjk) + 18;
    }
    draw(p, ink, true);
}

void LayoutPicture::Layout::paintLegend(QPainter& p, const LegendPage& page, bool withTitle) const {
    const Palette& c = *palette;
    Ink ink;
    qreal y = 0;
    if (withTitle) {
        const QString title = qs(words::kLegend.in(language()));
        const bool cjk = holdsCjk(title);
        p.fillRect(QRectF(kMargin, 4, kWidth - 2 * kMargin, 1), c.idleBorder);
        ink.texts.push_back({c.heading, kLegendTitleSize, true, cjk,
                             QPointF(kMargin + 2, 12 + type(kLegendTitleSize, true, cjk).metrics.ascent()), title});
        y = kLegendTitleHeight;
    }
    for (const LegendPart& part : page) {
        const LegendEntry& entry = legend[part.entry];
        for (size_t r = part.firstRow; r < part.endRow; ++r) {
            const LegendRow& row = entry.rows[r];
            const qreal h = rowHeight(row);
            if (row.number > 0) {
                const Type& n = type(kLegendSize + 1, true, false);
                const QString number = QString::number(row.number);
                ink.texts.push_back({c.number, kLegendSize + 1, true, false,
                                     QPointF(kMargin + kLegendNumberWidth - 12 - types.width(number, kLegendSize + 1, true, false),
                                             y + (h - n.metrics.height()) / 2 + n.metrics.ascent()),
                                     number});
            }
            const bool bold = row.kind == LegendRow::Heading;
            const Type& t = type(kLegendSize, bold, row.cjk);
            ink.texts.push_back({row.kind == LegendRow::Details ? c.dim : c.heading, kLegendSize, bold, row.cjk,
                                 QPointF(kMargin + kLegendNumberWidth, y + (h - t.metrics.height()) / 2 + t.metrics.ascent()),
                                 row.text});
            y += h;
        }
        if (part.endRow == entry.rows.size()) y += kLegendGap;
    }
    draw(p, ink, false);
}

void LayoutPicture::paint(QPainter& p) const {
    const Layout& d = *layout_;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(QPointF(0, 0), size()), d.palette->ground);
    for (size_t i = 0; i < d.layers.size(); ++i) {
        p.save();
        p.translate(0, kSheetHeight * static_cast<qreal>(i));
        d.paintSheet(p, i);
        p.restore();
    }
    if (!d.legend.empty()) {
        p.translate(0, kSheetHeight * static_cast<qreal>(d.layers.size()));
        const std::vector<LegendPage> pages = d.legendPages(std::numeric_limits<qreal>::max());
        d.paintLegend(p, pages.front(), true);
    }
    p.restore();
}

namespace {
// A page's height in units when the picture's width fills the page's width.
qreal pageHeightInUnits(qreal width, qreal height) { return width > 0 ? kWidth * height / width : 0; }
} // namespace

int LayoutPicture::pageCount(const QPageLayout& layout) const {
    const QRectF page = layout.paintRect(QPageLayout::Point);
    return static_cast<int>(layout_->layers.size() + layout_->legendPages(pageHeightInUnits(page.width(), page.height())).size());
}

bool LayoutPicture::paintPages(QPagedPaintDevice& device) const {
    const Layout& d = *layout_;
    QPainter p;
    if (!p.begin(&device)) return false;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const qreal scale = device.width() / kWidth;
    const qreal pageHeight = pageHeightInUnits(device.width(), device.height());
    // The painter's origin is the paint rectangle's corner; the ground covers the margins too.
    const QPageLayout page = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect paper = page.fullRectPixels(dpi).translated(-page.paintRectPixels(dpi).topLeft());
    bool first = true;
    auto startPage = [&] {
        if (!first && !device.newPage()) return false;
        first = false;
        p.resetTransform();
        p.fillRect(paper, d.palette->ground);
        p.scale(scale, scale);
        return true;
    };
    for (size_t i = 0; i < d.layers.size(); ++i) {
        if (!startPage()) return false;
        d.paintSheet(p, i);
    }
    const std::vector<LegendPage> pages = d.legendPages(pageHeight);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!startPage()) return false;
        d.paintLegend(p, pages[i], i == 0);
    }
    return p.end();
}

QPageLayout picturePageLayout(PaperSize paper) {
    return QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

std::optional<PictureFormat> pictureFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "svg") return PictureFormat::Svg;
    if (suffix == "png") return PictureFormat::Png;
    if (suffix == "pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

QImage renderLayoutPicture(const LayoutPicture& picture, qreal scale) {
    scale = std::clamp<qreal>(scale, 1, 8);
    const QSizeF size = picture.size();
    QImage image(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)),
                 QImage::Format_RGB32);
    if (image.isNull()) return image;
    QPainter p(&image);
    p.scale(scale, scale);
    picture.paint(p);
    p.end();
    return image;
}

std::optional<QByteArray> encodeLayoutPicture(const LayoutPicture& picture, PictureFormat format,
                                              const PictureFileOptions& options, TextByLanguage& why) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF size = picture.size();
    const QString title = QStringLiteral("Zelvik");
    switch (format) {
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))));
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(title);
        QPainter p;
        if (!p.begin(&svg)) {
            why = ownedText(texts::layoutPicture::kSvgNotDrawn);
            return std::nullopt;
        }
        picture.paint(p);
        p.end();
        break;
    }
    case PictureFormat::Png: {
        const QImage image = renderLayoutPicture(picture, options.pngScale);
        if (image.isNull()) {
            why = ownedText(texts::layoutPicture::kNoMemory);
            return std::nullopt;
        }
        // Quality 80 is zlib's fastest compression: a picture of flat colours compresses well anyway.
        if (!image.save(&buffer, "PNG", 80)) {
            why = ownedText(texts::layoutPicture::kPngNotEncoded);
            return std::nullopt;
        }
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(picturePageLayout(options.paper));
        pdf.setResolution(300);
        pdf.setTitle(title);
        pdf.setCreator(title);
        if (!picture.paintPages(pdf)) {
            why = ownedText(texts::layoutPicture::kPdfNotDrawn);
            return std::nullopt;
        }
        break;
    }
    }
    buffer.close();
    return buffer.data();
}

TextByLanguage writeLayoutPicture(const LayoutPicture& picture, const QString& path, PictureFormat format,
                                  const PictureFileOptions& options) {
    TextByLanguage why;
    const std::optional<QByteArray> bytes = encodeLayoutPicture(picture, format, options, why);
    if (!bytes) return why;
    const FileWriteResult written = writeFileAtomically(
        std::filesystem::path(path.toStdString()), std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())));
    return fileWriteFault(written);
}

} // namespace zelvik::res
