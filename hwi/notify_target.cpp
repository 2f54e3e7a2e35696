#include "hwi/notify_target.h"

namespace zelvik {

NotifyTarget::~NotifyTarget() = default;

} // namespace zelvik
