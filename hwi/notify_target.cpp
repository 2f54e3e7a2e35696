#include "hwi/notify_target.h"

namespace zelvik {

// The library's receiver type is made here once, so that its type information and virtual table
// belong to the library's binary interface.
template class NoticeTarget<DeviceNotice>;

} // namespace zelvik
