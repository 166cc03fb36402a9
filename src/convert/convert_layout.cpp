// The layout conversion (not yet built).
#include "convert/convert_layout.h"

void ConvertLayout() {}
