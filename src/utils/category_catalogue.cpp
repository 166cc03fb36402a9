// The category catalogue (not yet built: A returns to the menu).
#include "utils/category_catalogue.h"

void AddCategories() {}
