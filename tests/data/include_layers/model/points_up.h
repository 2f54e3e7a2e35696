// Include check fixture: the model may include hwi/, never ui/.
#include "hwi/jx58hwi.h"
#include "ui/skin/skin_window.h"
