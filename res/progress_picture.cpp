// The progress window: the header, the panel around the notice and the bar, Cancel and close.
#include "res/window_pictures.h"

namespace zelvik::res {

void smallDialogHeader(QPainter& p) {
    rule(p, tables::layout::kSmallDialogHeaderRule);
    rule(p, tables::layout::kSmallDialogHeaderAccent, kAccent);
}

void progressPicture(QPainter& p, const QRect& part, State state) {
    paintGround(p, kSmallDialogBody);
    smallDialogHeader(p);
    panel(p, tables::layout::kProgressPanel);
    progressTrack(p, tables::kProgressBar, state == State::Pressed);
    drawButtons(p, part, tables::progressElements(), state);
}

} // namespace zelvik::res
