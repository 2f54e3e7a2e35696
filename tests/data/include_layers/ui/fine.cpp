// Include check fixture: the windows may include the editor and Qt.
#include "editor/key_settings_editor.h"
#include "res/zelvik_res.h"

#include <QWidget>
