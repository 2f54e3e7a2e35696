// Writes every picture of the picture library as PNG files into a folder, for looking at them
// and for the user guide: zelvik-res-preview FOLDER
#include "forms/window_tables.h"
#include "res/zelvik_res.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvik-res-preview FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) return 1;
    for (int id : zelvik::tables::pictureLoadOrder()) {
        if (!zelvik::res::picture(id).save(folder.filePath(QString("picture-%1.png").arg(id)))) return 1;
    }
    zelvik::res::programIcon(256).save(folder.filePath("icon-256.png"));
    return 0;
}
