// The program's icon for windows, the notification area and the task switcher: drawn by the picture
// library at whatever size the platform asks for, when it asks, so no size is drawn in advance.
#pragma once

#include <QIcon>

namespace zelvik {

QIcon programIcon();

} // namespace zelvik
