#pragma once
// TRANSITION: the field helpers moved to app/fieldfactory.h.
#include "app/fieldfactory.h"
