// The skin of the scroll bars: one cell per part and state, tables::kScrollCell pixels square.
#include "res/window_pictures.h"

#include <QPolygonF>

namespace zelvik::res {

// Draws all cells of the scroll bar skin into one image, as a grid of nine columns and three rows.
// The row picks the button, glyph and thumb colours; the column picks the shape. Columns 0 to 3
// are the vertical bar's two arrows, thumb and track, columns 4 to 7 the same for the horizontal
// bar, and column 8 gets background only. Coordinates are in logical pixels.
QImage scrollBarSkin(qreal dpr) {
    const int c = tables::kScrollCell;
    QImage img = canvas(9 * c, 3 * c, dpr);
    img.fill(kField);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < 3; ++row) {
        const QColor button = row == 0 ? QColor(46, 46, 52) : row == 1 ? QColor(70, 70, 78) : kAccentDark;
        const QColor glyph = row == 0 ? kText : QColor(255, 255, 255);
        const QColor thumb = row == 0 ? QColor(96, 96, 104) : row == 1 ? QColor(140, 140, 148) : kAccent;
        for (int col = 0; col < 9; ++col) {
            const QRectF cell(col * c, row * c, c, c);
            p.fillRect(cell, QColor(26, 26, 30));
            const bool vertical = col < 4;
            // The remainder gives the same part in both halves: columns 2 and 6 are both thumbs,
            // and vertical tells them apart.
            switch (col % 4) {
            case 0:
            case 1: {
                // 8 % 4 is 0, so the spare column lands here and must leave before an arrow button
                // is drawn.
                if (col == 8) break;
                fillRounded(p, cell.adjusted(1, 1, -1, -1), 3, button);
                p.setPen(Qt::NoPen);
                p.setBrush(glyph);
                QPolygonF t;
                const QPointF m = cell.center();
                const bool first = col % 4 == 0; // up or left
                if (vertical) {
                    // The sign mirrors the triangle about the centre: with d = -1 the tip is 3
                    // above it and the base 2 below, so it points up.
                    const qreal d = first ? -1 : 1;
                    t << QPointF(m.x(), m.y() + 3 * d) << QPointF(m.x() - 4, m.y() - 2 * d)
                      << QPointF(m.x() + 4, m.y() - 2 * d);
                } else {
                    const qreal d = first ? -1 : 1;
                    t << QPointF(m.x() + 3 * d, m.y()) << QPointF(m.x() - 2 * d, m.y() - 4)
                      << QPointF(m.x() - 2 * d, m.y() + 4);
                }
                p.drawPolygon(t);
                break;
            }
            case 2: // thumb: rounded ends within the first and last 3 pixels along the axis
                // The inset of 4 on each side leaves a thumb only while the cell is wider than 8.
                if (vertical) {
                    fillRounded(p, QRectF(cell.left() + 4, cell.top() + 0.5, c - 8, c - 1), 3.5, thumb);
                } else {
                    fillRounded(p, QRectF(cell.left() + 0.5, cell.top() + 4, c - 1, c - 8), 3.5, thumb);
                }
                break;
            case 3: // track
                if (vertical) {
                    // With an odd cell size, say 17, the centre is at 8.5 and the line covers
                    // exactly pixel column 8 at ratio 1.
                    p.fillRect(QRectF(cell.center().x() - 0.5, cell.top(), 1, c), QColor(44, 44, 50));
                } else {
                    p.fillRect(QRectF(cell.left(), cell.center().y() - 0.5, c, 1), QColor(44, 44, 50));
                }
                break;
            }
        }
    }
    return img;
}

} // namespace zelvik::res
