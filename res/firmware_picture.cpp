// The firmware update window: the header, the version and path fields, the bar and the buttons.
#include "res/window_pictures.h"

namespace zelvik::res {

QImage firmwarePicture(State state, qreal dpr) {
    QImage img = windowBody(kSmallDialogBody, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    smallDialogHeader(p);
    editFrame(p, tables::kFirmwareVersionField, 3);
    editFrame(p, tables::kFirmwarePathField, 3);
    progressTrack(p, tables::kProgressBar, state == State::Pressed);
    drawButtons(p, tables::firmwareElements(), state);
    return img;
}

} // namespace zelvik::res
