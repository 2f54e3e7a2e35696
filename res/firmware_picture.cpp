// The firmware update window: the header, the version and path fields, the bar and the buttons.
#include "res/window_pictures.h"

namespace zelvik::res {

void firmwarePicture(QPainter& p, const QRect& part, State state) {
    paintGround(p, kSmallDialogBody);
    smallDialogHeader(p);
    editFrame(p, tables::kFirmwareVersionField, 3);
    editFrame(p, tables::kFirmwarePathField, 3);
    progressTrack(p, tables::kProgressBar, state == State::Pressed);
    drawButtons(p, part, tables::firmwareElements(), state);
}

} // namespace zelvik::res
