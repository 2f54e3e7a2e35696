// Writes every picture of the picture library as PNG files into a folder, for looking at them
// and for the user guide: zelvik-res-preview FOLDER [DEVICE_PIXEL_RATIO]
#include "forms/window_tables.h"
#include "res/zelvik_res.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double ratio = argc == 3 ? std::atof(argv[2]) : 1.0;
    if (argc < 2 || argc > 3 || !(ratio >= 0.5 && ratio <= 8)) {
        std::fprintf(stderr, "usage: zelvik-res-preview FOLDER [DEVICE_PIXEL_RATIO]\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) return 1;
    for (const zelvik::tables::PictureId id : zelvik::tables::pictureLoadOrder()) {
        const QString name = QString::fromStdString("picture-" + zelvik::tables::pictureName(id) + ".png");
        if (!zelvik::res::picture(id, ratio).save(folder.filePath(name))) return 1;
    }
    zelvik::res::programIcon(256).save(folder.filePath("icon-256.png"));
    return 0;
}
