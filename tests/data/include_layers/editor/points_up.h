// Include check fixture: the editor builds on the window data, not on the pictures.
#include "forms/skin_element.h"
#include "res/zelvik_res.h"
