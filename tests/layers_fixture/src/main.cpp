// A fixture for the layer check: an entry point that reaches into the state.
#include "state/program_state.h"
