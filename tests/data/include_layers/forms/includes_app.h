// Include check fixture: nothing includes app/.
#include "app/start_up.h"
#include "model/texts.h"
