// Include check fixture: the model knows neither the keyboard library nor the windows.
#include "hwi/keyboard.h"
#include "ui/skin/skin_window.h"
