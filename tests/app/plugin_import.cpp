#include "app/static_qml_plugins.h"
