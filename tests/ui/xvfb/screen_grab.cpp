// Writes what the X screen shows (every window, pop-up menus and tooltips included) to a PNG file,
// whole or a part of it; for screenshots of real windows under Xvfb. A name ending in .ppm gives a
// binary PPM instead, which a script can read without an image library.
//
//   zelvik-screen-grab FILE.png|FILE.ppm [X Y WIDTH HEIGHT]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: zelvik-screen-grab FILE.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QPixmap shot = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]),
                                                        std::atoi(argv[4]), std::atoi(argv[5]))
                                   : screen->grabWindow(0);
    const QString file = QString::fromLocal8Bit(argv[1]);
    return shot.save(file, file.endsWith(".ppm") ? "PPM" : "PNG") ? 0 : 1;
}
