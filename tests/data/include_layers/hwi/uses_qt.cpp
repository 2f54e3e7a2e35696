// Include check fixture: nothing below res/ includes Qt.
#include <QString>
#include <string>
