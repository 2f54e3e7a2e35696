#include "app/cjx58_app.h"
#include "model/configuration_model.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    zelvik::CJX58App app;
    if (!app.initInstance(zelvik::theModel())) return 1;
    return 0;
}
