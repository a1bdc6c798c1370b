// A fixture for the layer check: a computation that takes the whole state.
#include "state/program_state.h"
