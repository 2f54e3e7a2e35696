// The start-up benchmark's yardstick: the least a Qt Widgets program does to show a window of the
// configurator's size (a QLabel with one line of text), built like the configurator.
#include "forms/window_tables.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Zelvik");
    label.setAlignment(Qt::AlignCenter);
    label.resize(zelvik::tables::kMainWindowSize.width, zelvik::tables::kMainWindowSize.height);
    label.show();
    return app.exec();
}
