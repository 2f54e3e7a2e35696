// The picture of a layout: the layers as the keyboard with every key's words fitted to its cap, and
// the legend; as one picture or as pages.
#include "res/layout_picture.h"

#include "base/atomic_file.h"
#include "forms/picture_layout.h"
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
constexpr int kWordsLargest = 12, kWordsSmallest = 8;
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

private:
    std::map<int, Type> types_;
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
std::optional<QStringList> wrapped(const QString& text, qreal width, const QFontMetricsF& metrics, bool cut,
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
        const qreal shownWidth = metrics.horizontalAdvance(shown);
        if (lineWidth + shownWidth <= width + 0.01) {
            line += piece;
            lineWidth += metrics.horizontalAdvance(piece);
            continue;
        }
        endLine();
        if (shownWidth <= width + 0.01) {
            if (piece.trimmed().isEmpty()) continue; // a line starts with no blank
            line = piece;
            lineWidth = metrics.horizontalAdvance(piece);
            continue;
        }
        if (!cut) return std::nullopt;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            const qreal w = metrics.horizontalAdvance(c);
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
                wrapped(text, box.width(), types.get(size, false, cap.cjk).metrics, false, betweenCharacters);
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

// One line of the legend.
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

    qreal legendHeight(qreal) const;
    std::vector<LegendPage> legendPages(qreal pageHeight) const;
    void paintSheet(QPainter& p, size_t index) const;
    void paintCap(QPainter& p, const Cap& cap) const;
    void paintLegend(QPainter& p, const LegendPage& page, bool withTitle) const;
    void drawLines(QPainter& p, const QStringList& lines, const Type& type, const QRectF& box, const QColor& colour) const;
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
    for (int layer : d.layers) {
        std::vector<Cap> caps;
        for (KeyWords& key : layerWords(configuration, layer, d.language())) {
            Cap cap;
            const KeyRect r = KeyLayout::rect(key.key.slot);
            cap.rect = QRectF(r.left, r.top, r.width(), r.height()).translated(kKeyOffset);
            const QString text = qs(key.words);
            if (key.assigned()) {
                const QSizeF box = wordsBox(cap.rect).size();
                cap.text = fitted(d.types, text, box, kWordsLargest, kWordsSmallest);
                for (size_t i = 0; !cap.text.fits && i < key.shorterWords.size(); ++i)
                    cap.text = fitted(d.types, qs(key.shorterWords[i]), box, kWordsLargest, kWordsSmallest);
            } else {
                cap.text = fitted(d.types, text, capOutline(cap.rect).adjusted(3, 3, -3, -3).size(), kLabelLargest,
                                  kLabelSmallest);
            }
            cap.words = std::move(key);
            if (cap.words.assigned() && (cap.words.hasSteps || !cap.text.fits)) {
                // Into the legend: its heading, what it holds, how it plays.
                cap.number = static_cast<int>(d.legend.size()) + 1;
                LegendEntry entry;
                auto add = [&](LegendRow::Kind kind, const std::string& what) {
                    const QString s = qs(what);
                    if (s.isEmpty()) return;
                    const bool cjk = holdsCjk(s);
                    const std::optional<QStringList> lines =
                        wrapped(s, legendWidth, d.type(kLegendSize, kind == LegendRow::Heading, cjk).metrics, true);
                    for (const QString& line : *lines) entry.rows.push_back({kind, line, 0, cjk});
                };
                add(LegendRow::Heading, cap.words.legendHeading);
                add(LegendRow::Text, cap.words.legendText);
                add(LegendRow::Details, cap.words.legendDetails);
                entry.rows.front().number = cap.number;
                for (const LegendRow& row : entry.rows) entry.height += rowHeight(row);
                entry.height += kLegendGap;
                d.legend.push_back(std::move(entry));
            }
            caps.push_back(std::move(cap));
        }
        d.caps.push_back(std::move(caps));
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

qreal LayoutPicture::Layout::legendHeight(qreal) const {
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
    return {kWidth, kSheetHeight * static_cast<qreal>(d.layers.size()) + d.legendHeight(0)};
}

void LayoutPicture::Layout::drawLines(QPainter& p, const QStringList& lines, const Type& type, const QRectF& box,
                                      const QColor& colour) const {
    const qreal lineHeight = type.font.pixelSize() * kLineSpacing;
    const qreal height = lineHeight * static_cast<qreal>(lines.size());
    qreal top = box.top() + (box.height() - height) / 2;
    p.setFont(type.font);
    p.setPen(colour);
    for (const QString& line : lines) {
        const qreal width = type.metrics.horizontalAdvance(line);
        const qreal baseline = top + (lineHeight - type.metrics.height()) / 2 + type.metrics.ascent();
        p.drawText(QPointF(box.center().x() - width / 2, baseline), line);
        top += lineHeight;
    }
}

void LayoutPicture::Layout::paintCap(QPainter& p, const Cap& cap) const {
    const Palette& c = *palette;
    const QRectF outline = capOutline(cap.rect);
    if (!cap.words.assigned()) {
        fillRounded(p, outline, 5, c.idleFill, c.idleBorder);
        const QRectF box = outline.adjusted(3, 3, -3, -3);
        if (cap.text.fits) {
            drawLines(p, cap.text.lines, type(cap.text.size, false, cap.text.cjk), box, c.idleLabel);
        } else {
            const Type& small = type(kLabelSmallest, false, cap.text.cjk);
            drawLines(p, wrapped(qs(cap.words.label), box.width(), small.metrics, true).value_or(QStringList()), small,
                      box, c.idleLabel);
        }
        return;
    }
    fillRounded(p, outline, 5, c.keyFill, c.keyBorder);
    // The kind along the top.
    fillRounded(p, QRectF(outline.left() + 4, outline.top() + 2.5, outline.width() - 8, 3), 1.5, kindColour(cap.words.kind));
    // The key's own label in the corner, its legend number in the other.
    const QString label = qs(cap.words.label);
    const Type& corner = type(kCornerSize, false, false);
    const Type& cornerBold = type(kCornerSize, true, false);
    const QString number = cap.number > 0 && cap.text.fits ? QString::number(cap.number) : QString();
    const qreal numberWidth = number.isEmpty() ? 0 : cornerBold.metrics.horizontalAdvance(number) + 3;
    const qreal labelRoom = outline.width() - 8 - numberWidth;
    const qreal cornerBaseline = outline.top() + 5 + corner.metrics.ascent();
    p.setFont(corner.font);
    p.setPen(c.corner);
    p.drawText(QPointF(outline.left() + 4, cornerBaseline), corner.metrics.elidedText(label, Qt::ElideRight, labelRoom));
    if (!number.isEmpty()) {
        p.setFont(cornerBold.font);
        p.setPen(c.number);
        p.drawText(QPointF(outline.right() - 4 - cornerBold.metrics.horizontalAdvance(number), cornerBaseline), number);
    }
    const QRectF box = wordsBox(cap.rect);
    if (cap.text.fits) {
        drawLines(p, cap.text.lines, type(cap.text.size, false, cap.text.cjk), box, c.words);
    } else {
        drawLines(p, {QString::number(cap.number)}, type(kNumberSize, true, false), box, c.number);
    }
}

void LayoutPicture::Layout::paintSheet(QPainter& p, size_t index) const {
    const Palette& c = *palette;
    const int layer = layers[index];
    const std::string_view lang = language();
    // The layer's name, and the title.
    const BilingualText& layerName = layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
    const QString heading = qs(withTexts(words::kLayerHeading.in(lang), {layerName.in(lang), std::to_string(layer + 1)}));
    const Type& headingType = type(kHeadingSize, true, holdsCjk(heading));
    p.setFont(headingType.font);
    p.setPen(c.heading);
    p.drawText(QPointF(kMargin + 2, 14 + headingType.metrics.ascent()), heading);
    const QString title = options.title.isEmpty() ? qs(texts::kProgramName) : options.title;
    const Type& titleType = type(kTitleSize, false, holdsCjk(title));
    p.setFont(titleType.font);
    p.setPen(c.dim);
    const QString shownTitle = titleType.metrics.elidedText(title, Qt::ElideMiddle, kWidth / 2);
    p.drawText(QPointF(kWidth - kMargin - 2 - titleType.metrics.horizontalAdvance(shownTitle),
                       14 + headingType.metrics.ascent()),
               shownTitle);

    // The keyboard.
    fillRounded(p, toQRectF(kCase).translated(kKeyOffset), 12, c.caseFill, c.caseBorder);
    for (const Cap& cap : caps[index]) paintCap(p, cap);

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
        const Type& t = type(kKindSize + 1, false, holdsCjk(none));
        p.setFont(t.font);
        p.setPen(c.dim);
        p.drawText(QPointF(x, top + t.metrics.ascent()), none);
        return;
    }
    for (int kind = KindSingle; kind < kKindCount; ++kind) {
        if (!kinds[kind]) continue;
        const QString name = qs(texts::kKindNames[kind].in(lang));
        const Type& t = type(kKindSize, false, holdsCjk(name));
        fillRounded(p, QRectF(x, top + 1, 14, 10), 2, kindColour(kind));
        x += 19;
        p.setFont(t.font);
        p.setPen(c.dim);
        p.drawText(QPointF(x, top + t.metrics.ascent()), name);
        x += t.metrics.horizontalAdvance(name) + 18;
    }
}

void LayoutPicture::Layout::paintLegend(QPainter& p, const LegendPage& page, bool withTitle) const {
    const Palette& c = *palette;
    qreal y = 0;
    if (withTitle) {
        const QString title = qs(words::kLegend.in(language()));
        const Type& t = type(kLegendTitleSize, true, holdsCjk(title));
        p.fillRect(QRectF(kMargin, 4, kWidth - 2 * kMargin, 1), c.idleBorder);
        p.setFont(t.font);
        p.setPen(c.heading);
        p.drawText(QPointF(kMargin + 2, 12 + t.metrics.ascent()), title);
        y = kLegendTitleHeight;
    }
    for (const LegendPart& part : page) {
        const LegendEntry& entry = legend[part.entry];
        for (size_t r = part.firstRow; r < part.endRow; ++r) {
            const LegendRow& row = entry.rows[r];
            const qreal h = rowHeight(row);
            if (row.number > 0) {
                const Type& n = type(kLegendSize + 1, true, false);
                p.setFont(n.font);
                p.setPen(c.number);
                const QString number = QString::number(row.number);
                p.drawText(QPointF(kMargin + kLegendNumberWidth - 12 - n.metrics.horizontalAdvance(number),
                                   y + (h - n.metrics.height()) / 2 + n.metrics.ascent()),
                           number);
            }
            const Type& t = type(kLegendSize, row.kind == LegendRow::Heading, row.cjk);
            p.setFont(t.font);
            p.setPen(row.kind == LegendRow::Details ? c.dim : c.heading);
            p.drawText(QPointF(kMargin + kLegendNumberWidth, y + (h - t.metrics.height()) / 2 + t.metrics.ascent()), row.text);
            y += h;
        }
        if (part.endRow == entry.rows.size()) y += kLegendGap;
    }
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

std::optional<QByteArray> encodeLayoutPicture(const LayoutPicture& picture, PictureFormat format,
                                              const PictureFileOptions& options, std::string& why) {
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
            why = "the SVG picture could not be drawn";
            return std::nullopt;
        }
        picture.paint(p);
        p.end();
        break;
    }
    case PictureFormat::Png: {
        const qreal scale = std::clamp<qreal>(options.pngScale, 1, 8);
        QImage image(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)),
                     QImage::Format_RGB32);
        if (image.isNull()) {
            why = "not enough memory for the picture";
            return std::nullopt;
        }
        QPainter p(&image);
        p.scale(scale, scale);
        picture.paint(p);
        p.end();
        if (!image.save(&buffer, "PNG")) {
            why = "the PNG picture could not be encoded";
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
            why = "the PDF pages could not be drawn";
            return std::nullopt;
        }
        break;
    }
    }
    buffer.close();
    return buffer.data();
}

std::string writeLayoutPicture(const LayoutPicture& picture, const QString& path, PictureFormat format,
                               const PictureFileOptions& options) {
    std::string why;
    const std::optional<QByteArray> bytes = encodeLayoutPicture(picture, format, options, why);
    if (!bytes) return why;
    const FileWriteResult written = writeFileAtomically(
        std::filesystem::path(path.toStdString()), std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())));
    return written.ok ? std::string() : written.reason;
}

} // namespace zelvik::res
