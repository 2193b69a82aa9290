#include "app/velorix_app.h"

void registerCatalogQmlTypes() {}
