// Counts the pixels of one exact colour in a PNG file (a screenshot), for finding shape colour left
// on screen.
//
//   zelvik-colour-count FILE.png RRGGBB
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelvik-colour-count FILE.png RRGGBB\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    bool ok = false;
    const QRgb colour = 0xFF000000u | QString::fromLatin1(argv[2]).toUInt(&ok, 16);
    if (image.isNull() || !ok) {
        std::fprintf(stderr, "zelvik-colour-count: cannot read %s\n", image.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += line[x] == colour ? 1 : 0;
    }
    std::printf("%ld\n", count);
    return 0;
}
